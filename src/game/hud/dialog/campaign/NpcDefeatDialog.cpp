/*
 * Shows the boss's portrait and closing line, then runs the given callback when the confirmation
 * dialog reports its answer. The texts and picture come from the battle tag, so it is set in the
 * constructor before anything reads it.
 */
#include "game/hud/dialog/campaign/NpcDefeatDialog.h"

#include "game/hud/HudValueNames.h"
#include "managers/campaign/CampaignBattleTag.h"

namespace driftkin {

NpcDefeatDialog::NpcDefeatDialog(Callback<void()> beginEndBattle, CampaignBattleTag& battleTag, bool didWin)
    : ConfirmationDialog(kSymbol, kDialogFlagHaveBlackBackground, {}),
      m_BeginEndBattle(std::move(beginEndBattle)),
      m_WasBattleVictory(didWin) {
    // The member is inherited, so it can't stand in the initialiser list.
    m_BattleTag = Ref<CampaignBattleTag>(&battleTag);
}

void NpcDefeatDialog::describe(Members<NpcDefeatDialog>& m) {
    m.getter("showWinSlashLoseText", &NpcDefeatDialog::showWinSlashLoseText)
        .getter("npcPortrait", &NpcDefeatDialog::npcPortrait);
}

std::string NpcDefeatDialog::npcPortrait() const {
    return m_BattleTag->getIconPath();
}

std::string NpcDefeatDialog::showWinSlashLoseText() const {
    // The texts are named from the boss's side: a player's victory picks the defeated line.
    return m_WasBattleVictory ? m_BattleTag->m_NpcBattleDefeated : m_BattleTag->m_NpcBattleVictory;
}

void NpcDefeatDialog::initVariablesInternal() {
    addVariable(m_BattleTag, HudValueNames::kBattleSelectBattleTag);
    ConfirmationDialog::initVariablesInternal();
}

void NpcDefeatDialog::initButtons() {
    m_AcceptButton = getChildElementByName<ButtonElement>(kDoneButton);
    if (m_AcceptButton) m_AcceptButton->addClickFunction(weakly(this, &NpcDefeatDialog::onAcceptClick));
}

void NpcDefeatDialog::sendCallBackInternal() {
    // Accept, decline and the back key all lead to the results.
    if (auto next = std::exchange(m_BeginEndBattle, nullptr)) next();
}

}  // namespace driftkin
