/*
 * Shows one talisman with its skill, crystals and, where allowed, the beast that wears it. Fixed
 * choices such as the buttons are made in start, while updateDisplayInternal recomputes whatever
 * can change: dividers, crystals and wearer. Closing the dialog that onModify opens triggers that
 * refresh again. The constructor takes the talisman by reference, so the methods use m_Talisman
 * without a null check.
 */
#include "game/hud/dialog/talismans/TalismanInfoDialog.h"

#include "engine/objects/Pet.h"
#include "engine/vo/MonsterSkillVO.h"
#include "game/hud/HudCreationManager.h"
#include "game/hud/talismans/TalismanForge.h"
#include "game/player/Player.h"
#include "game/tracked/TalismanDataVO.h"
#include "managers/talismans/TalismanManager.h"

namespace driftkin {
namespace {

constexpr const char* kDividers[] = {"divider0", "divider1", "divider2"};

}  // namespace

TalismanInfoDialog::TalismanInfoDialog(TalismanDataVO& talisman, bool showButtons, bool stopRecursion)
    : Dialog(kSymbol, kFlags), m_Talisman(&talisman), m_ShowButtons(showButtons), m_StopRecursion(stopRecursion) {}

void TalismanInfoDialog::describe(Members<TalismanInfoDialog>& m) {
    m.getter("getTalismanName", &TalismanInfoDialog::getTalismanName)
        .getter("getSkillName", &TalismanInfoDialog::getSkillName)
        .getter("getSkillDescription", &TalismanInfoDialog::getSkillDescription);
}

void TalismanInfoDialog::start() {
    Dialog::start();
    bindButton("DoneButtonMC", &TalismanInfoDialog::close);
    if (const auto equip = findChild<ButtonElement>("EquipButtonMC")) equip->setVisible(false);
    auto& modify = bindButton("ModifyButtonMC", &TalismanInfoDialog::onModify);
    // Both conditions must hold: the opener allows buttons and the talisman can take crystals.
    // Otherwise the button is hidden as well as disabled.
    const bool canModify = m_ShowButtons && m_Talisman->canAddCrystals();
    modify.setVisible(canModify);
    modify.setEnabled(canModify);
    if (const auto panel = namedPart(*this, kWearerPanel); panel && m_StopRecursion) panel->setVisible(false);
}

void TalismanInfoDialog::initVariablesInternal() {
    addVariable(m_Talisman, kValueCenterSelectItem);
    addVariable(m_Talisman, kValueTalisman);
    addVariable(this, kValueInfo);
    // Holds the place of the wearer, who is looked up in updateDisplayInternal.
    addVariable(nullptr, kValuePet);
    Dialog::initVariablesInternal();
}

std::string TalismanInfoDialog::getTalismanName() const {
    return m_Talisman->describeTalismanName();
}

std::string TalismanInfoDialog::getSkillName() const {
    const auto skill = m_Talisman->getSkill();
    return skill ? skill->name() : "";
}

std::string TalismanInfoDialog::getSkillDescription() const {
    const auto skill = m_Talisman->getSkill();
    return skill ? skill->description() : "";
}

void TalismanInfoDialog::updateDisplayInternal() {
    Dialog::updateDisplayInternal();
    const int slots = static_cast<int>(m_Talisman->m_CrystalSlots.size());
    for (int i = 0; i < static_cast<int>(std::size(kDividers)); ++i) {
        // Divider i shows when there are more than i slots. Two slots show divider0 and divider1
        // and hide divider2, and no slots hide all three.
        if (const auto divider = findChild(kDividers[i])) divider->setVisible(slots > i);
    }
    // Bound again on each refresh, as the crystals may have changed in the dialog opened by
    // onModify.
    bindTalismanCrystals(*this, m_Talisman);

    // Index 0 is a real beast, and anything below it means that nobody wears the talisman. A
    // lookup that finds no beast also hides the panel.
    const auto wearer = m_Talisman->m_EquipedPet > -1 && Player::player
                            ? Player::player->getPetByPetIndex(m_Talisman->m_EquipedPet)
                            : nullptr;
    addVariable(wearer, kValuePet);
    if (const auto panel = namedPart(*this, kWearerPanel)) panel->setVisible(wearer && !m_StopRecursion);
    // The base class refreshed the display before the wearer was published, so the portrait needs
    // an update of its own.
    if (const auto portrait = findChild("PetProfileIconMC"); portrait && wearer) portrait->updateDisplay();
}

void TalismanInfoDialog::onModify() {
    // While the forge is being upgraded the player gets a notice, and no crystal dialog opens.
    if (isCosmicForgeUpgrading()) return showCosmicForgeUpgradeNotice();
    const auto fitting = HudCreationManager::talismanModifyDialog(m_Talisman);
    // Refreshes this dialog when the other one closes, so that newly fitted crystals appear.
    if (fitting) fitting->addEventListener(kEventTypeClose, this, &TalismanInfoDialog::updateDisplay);
}

void TalismanInfoDialog::cleanupInternal() {
    removeVariable(kValueCenterSelectItem);
    removeVariable(kValueInfo);
    removeVariable(kValueTalisman);
    removeVariable(kValuePet);
    // Undoes the binding that updateDisplayInternal made, alongside the variables published by
    // this dialog.
    unbindTalismanCrystals(*this);
    Dialog::cleanupInternal();
}

}  // namespace driftkin
