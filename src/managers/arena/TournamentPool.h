#pragma once

#include "managers/arena/TournamentEvent.h"

namespace driftkin {

class TournamentPlayer;

/// One battle of a pool.
struct TournamentPoolBattleRecord : Object {
    int battleId = 0;
    double battleTime = 0;
    int poolId = 0;
    std::int64_t attackerId = 0;
    std::int64_t defenderId = 0;
    int rankChange = 0;
    int attackerChips = 0;
    int defenderChips = 0;
    /// The attacker won.
    bool victory = false;
    std::string record;

    static void describe(Members<TournamentPoolBattleRecord>& m);
};

/// The group of players among whom the player fights in one tournament. `m_Id` is the tournament's id.
class TournamentPool : public TournamentEvent {
public:
    int m_PoolId = 0;
    int m_Cup = 0;
    /// From 1 to 3.
    int m_Tier = 0;
    std::vector<Ref<TournamentPoolBattleRecord>> m_BattleRecords;
    int m_UnseenReplaysCount = 0;
    double m_LastViewTime = NAN;
    std::vector<Ref<TournamentPlayer>> m_Players;
    /// The player's own entry, once it has arrived.
    Ref<TournamentPlayer> m_Player;

    explicit TournamentPool(const Value& row = {});

    bool equals(const TournamentEvent& other) const override;
    bool update(const Value& row) override;
    /// Adding a player does not count as a change.
    bool updatePlayer(const Value& row);
    void addPlayer(TournamentPlayer& player);

    /// By place; `getPlayers` and `getPlace` sort first.
    void sort();
    const std::vector<Ref<TournamentPlayer>>& getPlayers();
    Ref<TournamentPlayer> getPlayer(std::int64_t id) const;
    /// From 1; 0 for a player outside the pool.
    int getPlace(const TournamentPlayer& player);

    const std::vector<Ref<TournamentPoolBattleRecord>>& getBattles() const { return m_BattleRecords; }
    void parseBattles(const Value& rows);
    void resetBattleLog();

    static void describe(Members<TournamentPool>& m);
};

}  // namespace driftkin
