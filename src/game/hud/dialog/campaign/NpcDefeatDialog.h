#pragma once

#include "game/hud/dialog/ConfirmationDialog.h"

namespace driftkin {

/// The boss's last words after a boss battle of the campaign, before the battle's results. However it closes, it
/// goes on to those results once.
class NpcDefeatDialog : public ConfirmationDialog {
public:
    static constexpr char kSymbol[] = "NpcLoseDialogMC";
    static constexpr char kDoneButton[] = "Done";

    NpcDefeatDialog(Callback<void()> beginEndBattle, CampaignBattleTag& battleTag, bool didWin);
    static void describe(Members<NpcDefeatDialog>& m);

    /// What the boss says when beaten after a victory, and its taunt after a defeat.
    std::string showWinSlashLoseText() const;
    bool wasBattleVictory() const { return m_WasBattleVictory; }
    /// The boss's picture.
    std::string npcPortrait() const;

protected:
    void initVariablesInternal() override;
    void initButtons() override;
    void sendCallBackInternal() override;

private:
    Callback<void()> m_BeginEndBattle;
    bool m_WasBattleVictory;
};

}  // namespace driftkin
