#pragma once

#include "game/hud/dialog/Dialog.h"

namespace driftkin {

class BattleStyleButton;
class ChallengePlanet;
class Monster;
class PartySetupCollection;
class Player;
class TournamentPlayer;
class TournamentPool;

/// What the two pre-battle dialogs against another player's party share: both parties sliding in, the battle style,
/// and the per-slot bindings of both parties.
class PlayerPreBattleDialog : public Dialog {
public:
    static constexpr char kStartButton[] = "battleButton";
    static constexpr char kCancelButton[] = "cancelButton";
    static constexpr char kStyleButton[] = "autoButton";
    static constexpr char kAttackers[] = "attackers";
    static constexpr char kDefenders[] = "defenders";
    static constexpr char kPartySlot[] = "party";
    static constexpr char kEnemySlot[] = "enemy";
    static constexpr int kSlots = 6;
    /// No status marks on either party's beasts.
    static constexpr int kNoStatusMarks = 15;

    using Dialog::Dialog;
    void start() override;

protected:
    void initVariablesInternal() override;
    void initCompletedInternal() override;
    void cleanupInternal() override;
    virtual std::vector<Ref<Monster>> ownParty() const = 0;
    virtual void onStartClick() = 0;
    virtual void onCancelClick() { close(); }

    Ref<ButtonElement> m_StartButton;
    Ref<BattleStyleButton> m_BattleStyleButton;
    std::vector<Ref<Monster>> m_EnemyMonsters;
    Ref<PartySetupCollection> m_Attackers;
    Ref<PartySetupCollection> m_Defenders;

private:
    void onBattleStyleClick();
    std::vector<std::string> m_BoundSlots;
};

/// Before a tournament fight: the player's tournament party against the opponent's, with the medals at stake. The
/// start charges the attack on the server and starts the battle only when the server agrees.
class MPPreBattleDialog final : public PlayerPreBattleDialog {
public:
    static constexpr char kSymbol[] = "MPPreBattleDialogMC";
    static constexpr char kNoEventError[] = "Tried to start battle without a selected event.";
    static constexpr std::array<const char*, 4> kEmblems = {"leftSymbol", "rightSymbol", "topSymbol", "bottomSymbol"};

    /// The open one, or null.
    static inline Weak<MPPreBattleDialog> s_CurrentDialog;

    MPPreBattleDialog(Player& enemy, TournamentPlayer& enemyInfo, TournamentPool& pool);
    void start() override;
    static void describe(Members<MPPreBattleDialog>& m);
    /// While the charge is on its way the dialog waits for the reply, which starts the battle that it paid for.
    void onAndroidBackButton() override { onCancelClick(); }

    void startBattle();
    void onStartMPBattleComplete(const std::vector<Ref<Monster>>& enemies, const Value& reply);
    Ref<TournamentPool> getPool() const { return m_Pool; }
    bool chargedAttack() const { return m_ChargedAttack; }

    int gainMedals() const;
    int loseMedals() const;

protected:
    void initVariablesInternal() override;
    void initCompletedInternal() override;
    void cleanupInternal() override;
    std::vector<Ref<Monster>> ownParty() const override;
    void onStartClick() override { startBattle(); }
    void onCancelClick() override;
    void onCloseClick() override { onCancelClick(); }

private:
    Ref<TournamentPool> m_Pool;
    Ref<TournamentPlayer> m_EnemyInfo;
    bool m_ChargedAttack = false;
    Ref<Player> m_Enemy;
};

/// Before an alliance-challenge battle: party 1 against the defenders of a planet. The start checks the challenge
/// fuel and leaves the rest to the alliance manager.
class OccPreBattleDialog final : public PlayerPreBattleDialog {
public:
    static constexpr char kSymbol[] = "OccPreBattleDialogMC";
    static constexpr int kChallengeParty = 1;

    explicit OccPreBattleDialog(ChallengePlanet& planet);
    void onAndroidBackButton() override { onCancelClick(); }
    Ref<ChallengePlanet> planet() const { return m_ChallengePlanet; }

protected:
    void initVariablesInternal() override;
    void cleanupInternal() override;
    std::vector<Ref<Monster>> ownParty() const override;
    void onStartClick() override;
    void onCancelClick() override;

private:
    Ref<ChallengePlanet> m_ChallengePlanet;
};

}  // namespace driftkin
