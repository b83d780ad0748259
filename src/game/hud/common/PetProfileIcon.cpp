/*
 * Shows a creature's power and opens its card on a tap. The constructor turns off mouse input for
 * the children, `start` listens for taps unless an enclosing list entry handles them, and
 * `onProfileClick` chooses between the light card and the one with training. The latter is
 * remembered weakly, so that its closing redraws the icon and cleanup can stop listening to it.
 */
#include "game/hud/common/PetProfileIcon.h"

#include "engine/objects/Pet.h"
#include "game/hud/HudCreationManager.h"
#include "game/hud/beasts/PetSelectorInfo.h"
#include "game/hud/common/HudText.h"
#include "game/hud/dialog/Dialog.h"
#include "platform/display/DisplayObjectContainer.h"
#include "platform/display/Events.h"

namespace driftkin {
namespace {

constexpr char kPowerText[] = "pet$dps";
constexpr char kPowerBackground[] = "powBg";
constexpr char kPowerCaption[] = "dpsText";
/// The caption before the level, on the larger cards that show one.
constexpr char kLevelCaption[] = "levelText";

// Does nothing if the child is absent, so icons with fewer parts can share the same redraw.
void showChild(const HudElement& icon, const char* name, bool visible) {
    if (const auto container = icon.getDisplayAsContainer()) {
        if (const auto child = container->getChildByName(name)) child->setVisible(visible);
    }
}

}  // namespace

PetProfileIcon::PetProfileIcon(display::DisplayObject& display, const Ref<HudElement>& parent)
    : HudElement(display, parent) {
    // The icon takes the taps itself, whatever lies inside it.
    if (const auto container = getDisplayAsContainer()) {
        for (int i = 0; i < container->numChildren(); ++i) {
            const auto child = container->getChildAt(i);
            // Two switches are needed: this one covers the child itself, the next one everything
            // nested in it.
            if (const auto interactive = refCast<display::InteractiveObject>(child))
                interactive->setMouseEnabled(false);
            if (const auto inner = refCast<display::DisplayObjectContainer>(child)) inner->setMouseChildren(false);
        }
    }
}

void PetProfileIcon::start() {
    HudElement::start();
    // Inside a list entry the list tells a tap from a scroll, and opens the card itself.
    if (getParentByType<PetSelectorInfo>()) return;
    m_Display->addEventListener(display::MouseEvent::kClick, this, &PetProfileIcon::onTap);
    // Remembered so that cleanup removes the listener only where it was added.
    m_ListensToTaps = true;
}

void PetProfileIcon::initVariablesInternal() {
    addVariable(this, kValueInfo);
    HudElement::initVariablesInternal();
    if (const auto power = findChild<HudText>(kPowerText))
        power->setAbbrieviatedText(HudText::kAbbreiviationValueTenThousand);
}

void PetProfileIcon::updateDisplayInternal() {
    const bool hasPet = getObject<Monster>(kValuePet) != nullptr;
    if (!hasPet) {
        // A bound text keeps its last content when its value is null, so the power of the previous
        // creature has to be cleared by hand.
        if (const auto power = findChild<HudText>(kPowerText)) power->setText("");
    }
    showChild(*this, kPowerBackground, hasPet);
    showChild(*this, kPowerCaption, hasPet);
    showChild(*this, kLevelCaption, hasPet);
}

void PetProfileIcon::onTap() {
    onProfileClick();
}

void PetProfileIcon::onProfileClick() {
    const auto creature = getObject<Monster>(kValuePet);
    if (!creature) return;
    const auto pet = refCast<Pet>(creature);
    // The card with training needs a `Pet`. Any other creature gets the light card, even when the
    // override is set.
    if (!getValue(kValuePetInfoOverrider).asBool() || !pet) {
        HudCreationManager::petInfoLightDialog(*creature);
        return;
    }
    const auto card = HudCreationManager::petInfoDialog(kPetInfoLightWithTraining, *pet);
    if (!card) return;
    // Only this card is watched for closing; the light one is opened and left alone.
    card->addEventListener(kEventTypeClose, this, &PetProfileIcon::onCardClosed);
    m_OpenCard = card;
}

void PetProfileIcon::onCardClosed() {
    m_OpenCard = nullptr;
    // The beast may have changed while its card was open.
    updateDisplay();
}

void PetProfileIcon::cleanupInternal() {
    // The card can be gone before the icon, in which case there is nothing to detach from.
    if (const auto card = m_OpenCard.lock())
        card->removeEventListener(kEventTypeClose, this, &PetProfileIcon::onCardClosed);
    m_OpenCard = nullptr;
    if (m_ListensToTaps) m_Display->removeEventListener(display::MouseEvent::kClick, this, &PetProfileIcon::onTap);
    m_ListensToTaps = false;
    HudElement::cleanupInternal();
}

}  // namespace driftkin
