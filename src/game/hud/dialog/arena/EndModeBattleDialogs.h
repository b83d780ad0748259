#pragma once

#include "game/hud/dialog/ConfirmationDialog.h"

namespace driftkin {

class Battle;
class ChallengePlanet;
class TournamentPool;
struct ChallengeTag;
struct EndBattleItemsVO;
struct GameplayTipVO;

/// What the three end dialogs of the trials, the tournaments and the alliance challenges share: victory or defeat,
/// the party that fought, and a tip of the mode's category.
class EndModeBattleDialog : public ConfirmationDialog {
public:
    static constexpr int kPartySlots = 6;
    /// Hides every status mark of the beasts shown.
    static constexpr int kNoStatusMarks = 15;

    EndModeBattleDialog(const std::string& symbol, ConfirmationCallback callback, Battle& battle, int partyId);
    void start() override;
    static void describe(Members<EndModeBattleDialog>& m);

    bool isVictory() const;
    std::string getBattleTip() const;

protected:
    void initVariablesInternal() override;
    void cleanupInternal() override;
    /// Binds the button of that name or symbol to accept.
    void bindDone(const std::string& nameOrSymbol);
    virtual Ref<GameplayTipVO> pickTip() const = 0;

    Ref<Battle> m_EndedBattle;

private:
    int m_PartyId;
    mutable std::optional<std::string> m_Tip;
};

/// After a trial battle: its reward and difficulty, and a way to fight it again.
class EndChallengeBattleDialog : public EndModeBattleDialog {
public:
    static constexpr char kSymbol[] = "ChallengeEndBattleDialogMC";

    EndChallengeBattleDialog(ConfirmationCallback callback, Battle& battle, EndBattleItemsVO& items,
                             ChallengeTag& challenge, int difficulty);
    static void describe(Members<EndChallengeBattleDialog>& m) { m.include<EndModeBattleDialog>(); }

protected:
    void initVariablesInternal() override;
    void initCompletedInternal() override;
    void initButtons() override;
    void cleanupInternal() override;
    Ref<GameplayTipVO> pickTip() const override;

private:
    Ref<EndBattleItemsVO> m_GainedItems;
    Ref<ChallengeTag> m_ChallengeHold;
    int m_ChallengeDifficultyHold;
    Ref<ButtonElement> m_RebattleButton;
};

/// After a tournament battle: the medals that were at stake.
class EndMPTournamentBattleDialog : public EndModeBattleDialog {
public:
    static constexpr char kSymbol[] = "MPTournamentEndBattleDialogMC";

    EndMPTournamentBattleDialog(ConfirmationCallback callback, Battle& battle, TournamentPool& pool);
    static void describe(Members<EndMPTournamentBattleDialog>& m) { m.include<EndModeBattleDialog>(); }

protected:
    void initVariablesInternal() override;
    void initCompletedInternal() override;
    void initButtons() override;
    Ref<GameplayTipVO> pickTip() const override;

private:
    Ref<TournamentPool> m_Pool;
};

/// After an alliance challenge battle: the challenge points won.
class EndAllianceChallengeBattleDialog : public EndModeBattleDialog {
public:
    static constexpr char kSymbol[] = "AllianceChallengeEndBattleDialogMC";

    EndAllianceChallengeBattleDialog(ConfirmationCallback callback, Battle& battle, EndBattleItemsVO& items,
                                     ChallengePlanet& planet);
    static void describe(Members<EndAllianceChallengeBattleDialog>& m);

    std::string challengePoints() const;

protected:
    void initVariablesInternal() override;
    void initButtons() override;
    void cleanupInternal() override;
    Ref<GameplayTipVO> pickTip() const override;

private:
    Ref<EndBattleItemsVO> m_GainedItems;
    Ref<ChallengePlanet> m_ChallengePlanet;
};

}  // namespace driftkin
