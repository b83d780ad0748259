#pragma once

#include "game/hud/dialog/Dialog.h"

namespace driftkin {

struct ChallengeTag;
struct TournamentTag;

/// The card of one trial at one difficulty: the enemies, the rules, the first reward, and the way into the battle.
class TournamentChallengeInfoDialog : public Dialog {
public:
    static constexpr std::uint32_t kFlags = kDialogFlagHaveBlackBackground | kDialogFlagAlwaysInBack;
    static constexpr char kSymbol[] = "ChallengeConfirmationDialogMC";
    static constexpr char kBattleButton[] = "BattleNowButtonMC";
    static constexpr int kEnemySlots = 6;

    TournamentChallengeInfoDialog(ChallengeTag& challenge, int difficulty);
    void start() override;

protected:
    void initVariablesInternal() override;
    void initCompletedInternal() override;
    void cleanupInternal() override;

private:
    void onBattleNow();
    void onPartyEditorClosed();

    Ref<ChallengeTag> m_Challenge;
    int m_Difficulty;
    Ref<Dialog> m_PartyEditor;
};

/// Tells the player that the heroic trials of a ladder have opened.
class UnlockNextChallengeDifficultyDialog : public Dialog {
public:
    static constexpr std::uint32_t kFlags =
        kDialogFlagHomeworldOnly | kDialogFlagHaveBlackBackground | kDialogFlagAlwaysInFront;
    static constexpr char kSymbol[] = "UnlockNextChallengeDifficultyDialogMC";

    UnlockNextChallengeDifficultyDialog(TournamentTag& ladder, int difficulty);
    void start() override;
    static void describe(Members<UnlockNextChallengeDifficultyDialog>& m);

    std::string infoTitle() const { return m_Title; }
    std::string infoText() const { return m_Text; }

protected:
    void initVariablesInternal() override;
    void initCompletedInternal() override;
    void cleanupInternal() override;

private:
    std::string m_Title;
    std::string m_Text;
    int m_Difficulty;
};

}  // namespace driftkin
