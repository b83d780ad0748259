/*
 * Fills a read-only card from one beast. The texts come from getters that describe() registers by
 * name, and initialisation publishes the dialog itself next to the beast and its talisman.
 * Initialisation also decides once which parts of the card are visible, while each later redraw
 * refreshes just the stat bars. Cleanup withdraws the shared values and the listeners before the
 * base class finishes.
 */
#include "game/hud/dialog/beasts/PetInfoLightDialog.h"

#include "engine/objects/Monster.h"
#include "engine/vo/MonsterSkillVO.h"
#include "game/hud/HudCreationManager.h"
#include "game/hud/HudVariableManager.h"
#include "game/hud/common/HudText.h"
#include "game/hud/dialog/beasts/CardParts.h"
#include "game/hud/dialog/beasts/PetCardRules.h"
#include "game/hud/dialog/beasts/PetInfoDialog.h"
#include "game/tracked/TalismanDataVO.h"
#include "managers/battle/ElementManager.h"
#include "managers/data/LocalizationManager.h"

namespace driftkin {
namespace {

constexpr char kNoSkillKey[] = "no_pet_skill";

// Gives null when there is no beast, no talisman on it or no skill in the talisman, so callers
// need a single check.
Ref<MonsterSkillVO> talismanSkill(const Monster* pet) {
    const Ref<TalismanDataVO> talisman = pet ? pet->getEquipedTalisman() : nullptr;
    return talisman ? talisman->getSkill() : nullptr;
}

}  // namespace

// The flags go to the base class here and are set again by setDialogFlags(); both use kFlags, so a
// change there reaches both.
PetInfoLightDialog::PetInfoLightDialog(Monster& pet) : Dialog(kSymbol, kFlags), m_PetInfo(&pet) {}

void PetInfoLightDialog::describe(Members<PetInfoLightDialog>& m) {
    m.getter("skillOneTitle", &PetInfoLightDialog::skillOneTitle)
        .getter("skillOneInfo", &PetInfoLightDialog::skillOneInfo)
        .getter("skillTwoTitle", &PetInfoLightDialog::skillTwoTitle)
        .getter("skillTwoInfo", &PetInfoLightDialog::skillTwoInfo)
        .getter("talismanSkillTitle", &PetInfoLightDialog::talismanSkillTitle)
        .getter("talismanSkillInfo", &PetInfoLightDialog::talismanSkillInfo)
        .getter("petPicture", &PetInfoLightDialog::petPicture)
        .getter("rarityName", &PetInfoLightDialog::rarityName);
}

// Skills are counted from 0, so the first one is at index 0. An empty slot shows the localized "no
// skill" text as its title and leaves the description blank.
std::string PetInfoLightDialog::skillOneTitle() const {
    const auto skill = PetCardRules::skillAt(m_PetInfo.get(), 0);
    return skill ? skill->name() : LocalizationManager::msg(kNoSkillKey);
}

std::string PetInfoLightDialog::skillOneInfo() const {
    const auto skill = PetCardRules::skillAt(m_PetInfo.get(), 0);
    return skill ? skill->description() : "";
}

std::string PetInfoLightDialog::skillTwoTitle() const {
    const auto skill = PetCardRules::skillAt(m_PetInfo.get(), 1);
    return skill ? skill->name() : LocalizationManager::msg(kNoSkillKey);
}

std::string PetInfoLightDialog::skillTwoInfo() const {
    const auto skill = PetCardRules::skillAt(m_PetInfo.get(), 1);
    return skill ? skill->description() : "";
}

// Unlike an empty skill slot, a missing talisman skill gets no replacement text: title and
// description both stay empty.
std::string PetInfoLightDialog::talismanSkillTitle() const {
    const auto skill = talismanSkill(m_PetInfo.get());
    return skill ? skill->name() : "";
}

std::string PetInfoLightDialog::talismanSkillInfo() const {
    const auto skill = talismanSkill(m_PetInfo.get());
    return skill ? skill->description() : "";
}

std::string PetInfoLightDialog::petPicture() const {
    return m_PetInfo ? m_PetInfo->getHudFilenameFullBody() : "";
}

std::string PetInfoLightDialog::rarityName() const {
    return m_PetInfo ? m_PetInfo->rarityLabel() : "";
}

void PetInfoLightDialog::initVariablesInternal() {
    const Ref<TalismanDataVO> talisman = m_PetInfo->getEquipedTalisman();
    // These values are in place before the base class runs its own initialisation below.
    addVariable(m_PetInfo, kValuePet);
    addVariable(this, kValueInfo);
    addVariable(talisman, kValueCenterSelectItem);
    // Registers for changes of the beast's level and training points; cleanupInternal() drops both
    // with one call.
    HudVariableManager::addListener(*this, "pet$incLevel");
    HudVariableManager::addListener(*this, "pet$trainingXp");
    if (const auto power = findChild<HudText>("pet$dps")) power->setAbbrieviatedText();
    Dialog::initVariablesInternal();

    // The background and the button follow the same condition, so a beast without a talisman shows
    // neither.
    setCardPartVisible(*this, kTalismanBackground, talisman != nullptr);
    PetInfoDialog::playElementSound(ElementManager::idToName(m_PetInfo->getElementId()));
    if (const auto button = findChild<ButtonElement>(kTalismanButton)) {
        if (talisman) {
            button->addClickFunction(weakly(this, &PetInfoLightDialog::onTalismanClick));
            // The third argument names the button, so this value is meant for that child and not
            // for the whole card.
            addVariable(talisman, kValueTalisman, kTalismanButton);
        } else {
            button->setVisible(false);
        }
    }
    // Decided once: a later redraw for a new level leaves these as they are.
    const int percent = PetCardRules::crystalPercent(*m_PetInfo);
    if (const auto text = findChild<HudText>(kCrystalLevel))
        text->setText(percent != 0 ? LocalizationManager::percentText(percent) : "");
    if (percent == 0) setCardPartVisible(*this, kCrystalClip, false);
    // Hidden when none of the beast's skills supplies an attack shape.
    setCardPartVisible(*this, kAttackShape, m_PetInfo->getAttackShapeFromSkills() != nullptr);
}

// The bars are filled before the base class redraws, and skipped if there is no beast.
void PetInfoLightDialog::updateDisplayInternal() {
    if (m_PetInfo) fillStatBars(*this, *m_PetInfo);
    Dialog::updateDisplayInternal();
}

void PetInfoLightDialog::onTalismanClick() {
    // The talisman is fetched at the time of the click and not remembered from initialisation, so
    // if it has been taken off since, nothing opens.
    if (const Ref<TalismanDataVO> talisman = m_PetInfo ? m_PetInfo->getEquipedTalisman() : nullptr) {
        HudCreationManager::talismanInfoDialog(*talisman, false, true);
    }
}

void PetInfoLightDialog::setDialogFlags() {
    m_DialogFlag = kFlags;
}

void PetInfoLightDialog::cleanupInternal() {
    removeVariable(kValuePet);
    removeVariable(kValueInfo);
    removeVariable(kValueCenterSelectItem);
    HudVariableManager::removeListeners(*this);
    Dialog::cleanupInternal();
}

}  // namespace driftkin
