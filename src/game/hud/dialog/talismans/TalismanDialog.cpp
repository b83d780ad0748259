/*
 * Presents one talisman and leads on to fitting crystals into it or equipping it. Modify and Equip
 * open the next dialog, set m_Exit and close this one, while Done closes it with m_Exit still
 * false. closeInternal hands that flag to whoever reads the close data.
 */
#include "game/hud/dialog/talismans/TalismanDialog.h"

#include "game/hud/HudCreationManager.h"
#include "game/hud/talismans/TalismanForge.h"
#include "game/tracked/TalismanDataVO.h"

namespace driftkin {

TalismanDialog::TalismanDialog(TalismanDataVO& talisman) : Dialog(kSymbol, kFlags), m_Talisman(&talisman) {}

void TalismanDialog::start() {
    Dialog::start();
    bindButton("DoneButtonMC", &TalismanDialog::close);
    bindButton("ModifyButtonMC", &TalismanDialog::onModify).setEnabled(m_Talisman->canAddCrystals());
    bindButton("EquipButtonMC", &TalismanDialog::onEquip);
}

void TalismanDialog::initVariablesInternal() {
    addVariable(m_Talisman, kValueTalisman);
    addVariable(m_Talisman, kValueCenterSelectItem);
    bindTalismanCrystals(*this, m_Talisman);
    Dialog::initVariablesInternal();
}

void TalismanDialog::onModify() {
    if (!m_Talisman->canAddCrystals()) return;
    HudCreationManager::talismanModifyDialog(m_Talisman);
    // Has to be set before close, because closeInternal copies m_Exit into the close data.
    m_Exit = true;
    close();
}

void TalismanDialog::onEquip() {
    HudCreationManager::talismanEquipDialog(nullptr, m_Talisman);
    m_Exit = true;
    close();
}

void TalismanDialog::closeInternal() {
    // Filled in before the base class closes, so that the "exit" entry is there by the time
    // Dialog::closeInternal runs.
    m_CloseData = ValueMap{{"exit", m_Exit}};
    Dialog::closeInternal();
}

void TalismanDialog::cleanupInternal() {
    removeVariable(kValueTalisman);
    removeVariable(kValueCenterSelectItem);
    unbindTalismanCrystals(*this);
    Dialog::cleanupInternal();
}

}  // namespace driftkin
