#pragma once

#include "game/hud/dialog/Dialog.h"

namespace driftkin {

class Pet;
class Player;
class TournamentPlayer;
class TournamentPool;

/// The card of an opponent in the player's pool: the defending party, tier and cup, and the way into a battle.
class TournamentMultiplayerInfoDialog : public Dialog {
public:
    static constexpr std::uint32_t kFlags = kDialogFlagAlwaysInBack | kDialogFlagHaveBlackBackground;
    static constexpr char kSymbol[] = "MPTournamentConfirmationDialogMC";
    static constexpr char kBattleButton[] = "MultiplayerBattleButtonMC";
    static constexpr int kPartySlots = 6;

    TournamentMultiplayerInfoDialog(TournamentPlayer& playerInfo, Player& player, TournamentPool& pool);
    void start() override;

    /// Called by the party editor when its close button leaves the battle: releases the opponent and closes.
    void cancelLoadoutForMPBattle();
    const Ref<TournamentPlayer>& getEnemyInfo() const { return m_EnemyInfo; }
    const Ref<TournamentPool>& getPool() const { return m_Pool; }

protected:
    void initVariablesInternal() override;
    void initCompletedInternal() override;
    void cleanupInternal() override;

private:
    void onBattleNow();
    void onCanBattle(const Value& reply);
    void onPartyEditorClosed();
    void stopListening();
    void releaseEnemy();

    Ref<TournamentPlayer> m_EnemyInfo;
    Ref<Player> m_Enemy;
    Ref<TournamentPool> m_Pool;
    std::vector<Ref<Pet>> m_EnemyParty;
    Ref<Dialog> m_PartyEditor;
    Ref<Dialog> m_Loading;
};

}  // namespace driftkin
