#pragma once

#include "platform/core/Core.h"

namespace driftkin {

struct LeaderboardAllianceVO;
struct PlayerInfoVO;

/// Fetches the leaderboards and keeps them, best first.
class LeaderboardManager {
public:
    static inline std::vector<Ref<PlayerInfoVO>> s_TopPlayersMedals;
    static inline std::vector<Ref<PlayerInfoVO>> s_TopPlayersLunarJack;
    static inline std::vector<Ref<LeaderboardAllianceVO>> s_TopAlliancesMedals;
    static inline std::vector<Ref<LeaderboardAllianceVO>> s_TopAlliancesOccupation;
    /// The main player's medals that the totals of `s_TopAlliancesMedals` hold; none before the first reply.
    static inline std::optional<int> s_OwnMedalsAtFetch;
    static inline std::vector<Ref<LeaderboardAllianceVO>> s_TopAlliancesChallenges;

    // Player ids, for `MPTournamentManager::getTournamentPlayers`.
    static inline std::vector<std::int64_t> s_TopCommonPlayers;
    static inline std::vector<std::int64_t> s_TopUncommonPlayers;
    static inline std::vector<std::int64_t> s_TopRarePlayers;
    static inline std::vector<std::int64_t> s_TopElitePlayers;
    static inline std::vector<std::int64_t> s_TopEpicPlayers;
    static inline std::vector<std::int64_t> s_TopLegendaryPlayers;

    static void onGameLoadComplete();
    /// A second call before the reply replaces the callback.
    static void refreshLeaderboardData(Callback<void()> callback);
    /// Sorts again, since other replies update the records.
    static const std::vector<Ref<PlayerInfoVO>>& getTopPlayersByMedals();
    static const std::vector<Ref<PlayerInfoVO>>& getTopPlayersByLunarJacked();
    /// `s_TopAlliancesMedals`, with the player's own alliance holding the medals that the player won or lost since
    /// the fetch, sorted again.
    static const std::vector<Ref<LeaderboardAllianceVO>>& getTopAlliancesByMedals();

    // -1 when `x` ranks higher.
    static int leaderboardAllianceSortByMedals(const LeaderboardAllianceVO& x, const LeaderboardAllianceVO& y);
    static int leaderboardAllianceSortByWins(const LeaderboardAllianceVO& x, const LeaderboardAllianceVO& y);
};

}  // namespace driftkin
