#include "game/hud/beasts/PetSelectorInfo.h"

#include "engine/objects/Pet.h"
#include "engine/tags/MonsterTag.h"
#include "game/hud/common/HudText.h"
#include "game/hud/common/PetProfileIcon.h"
#include "game/player/Player.h"
#include "managers/data/LocalizationManager.h"
#include "platform/display/DisplayObjectContainer.h"

namespace driftkin {

PetSelectorInfo::PetSelectorInfo(display::DisplayObject& display, const Ref<HudElement>& parent)
    : HudElement(display, parent) {
    // A press anywhere on the entry lands on the entry itself, which the list recognises.
    if (const auto container = getDisplayAsContainer()) container->setMouseChildren(false);
}

void PetSelectorInfo::describe(Members<PetSelectorInfo>& m) {
    m.getter("infoText", &PetSelectorInfo::infoText).getter("getTargetPet", &PetSelectorInfo::getTargetPet);
}

void PetSelectorInfo::initVariablesInternal() {
    m_TargetPet = getObject<Pet>(kValuePet);
    addVariable(this, kValueInfo);
    HudElement::initVariablesInternal();
}

void PetSelectorInfo::updateDisplayInternal() {
    // Showing is the list's business: it hides the entries outside its window.
    if (!m_TargetPet) setVisible(false);
}

void PetSelectorInfo::cleanupInternal() {
    removeVariable(kValueInfo);
    m_TargetPet = nullptr;
    m_SelectionBackground = nullptr;
    HudElement::cleanupInternal();
}

Ref<display::MovieClip> PetSelectorInfo::selectionBackground() {
    // A list sets every entry in each frame of a fling, so the child is not searched for by name each time; it is
    // looked for again only once it is no longer the entry's own.
    const EventDispatcher* entry = m_Display.get();
    if (!m_SelectionBackground || m_SelectionBackground->eventParent() != entry) {
        const auto container = getDisplayAsContainer();
        m_SelectionBackground =
            container ? container->getChildByName<display::MovieClip>(kSelectionBackground) : nullptr;
    }
    return m_SelectionBackground;
}

void PetSelectorInfo::showSelectionFrame(const std::string& label) {
    const auto background = selectionBackground();
    if (!background || !background->hasLabel(label)) return;
    // A list sets every entry again whenever its selection moves, as it does in each frame of a fling; nearly all of
    // them already show what they are set to.
    if (!background->isPlaying() && background->currentLabel() == label) return;
    background->gotoAndStop(label);
}

void PetSelectorInfo::selected() {
    showSelectionFrame(kSelectedFrame);
}

void PetSelectorInfo::deselected() {
    showSelectionFrame(kDeselectedFrame);
}

void PetSelectorInfo::showPetInfo() {
    if (const auto icon = getChildElement<PetProfileIcon>()) icon->onProfileClick();
}

std::string PetSelectorInfo::infoText() const {
    if (!m_TargetPet || getValue(kValuePetBpOverrider).asBool()) return "";
    // Only a list that offers beasts for a party has anything to say.
    const Value partyValue = getValue(kValuePetPartyId);
    const Value limitValue = getValue(kValueSpaceshipLimit);
    if (partyValue.isNull() && limitValue.isNull()) return "";
    const int party = partyValue.asInt();
    const int limit = limitValue.asInt();
    if (m_TargetPet->inParty(party)) return LocalizationManager::msg("spaceshipdialog_2_info");
    const int size = Player::player ? Player::player->getCurrentSpaceShipSize(party) : 0;
    if (m_TargetPet->tag && size + m_TargetPet->tag->spaceShipSlots() > limit)
        return LocalizationManager::msg("spaceshipdialog_1_info");
    return "";
}

// ---- The light entry ----

int PetSelectorInfoLight::crystalPercentage(const Pet& pet) {
    const int maximum = pet.getCrystalEnhancementMax();
    if (maximum <= 0) return 0;
    return static_cast<int>(std::floor(static_cast<double>(pet.getCrystalEnhancement()) / maximum * 100));
}

void PetSelectorInfoLight::showCrystalPercentage(const HudElement& owner, const Pet* pet) {
    const int percentage = pet ? crystalPercentage(*pet) : 0;
    if (const auto text = owner.findChild<HudText>(kCrystalText))
        text->setText(percentage != 0 ? LocalizationManager::percentText(percentage) : "");
    const auto container = owner.getDisplayAsContainer();
    if (const auto clip = container ? container->getChildByName(kCrystalClip) : nullptr)
        clip->setVisible(percentage != 0);
}

void PetSelectorInfoLight::updateDisplayInternal() {
    PetSelectorInfo::updateDisplayInternal();
    showCrystalPercentage(*this, m_TargetPet.get());
}

}  // namespace driftkin
