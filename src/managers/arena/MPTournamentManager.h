#pragma once

#include "platform/core/Core.h"

namespace driftkin {

class Battle;
class Pet;
class Player;
class TournamentEvent;
class TournamentPlayer;
class TournamentPool;
struct TournamentRestrictionTag;
struct TournamentRewardTag;

/// The client's view of the multiplayer tournaments, kept up to date from the server.
class MPTournamentManager {
public:
    using ReplyCallback = Callback<void(const Value& reply)>;

    enum Status : int {
        kTournamentStatusNone = 0,
        kTournamentStatusRegistrationOpen = 1,
        kTournamentStatusRegistered = 2,
        kTournamentStatusMatchmaking = 3,
        kTournamentStatusActive = 4,
        kTournamentStatusClosing = 5,
        kTournamentStatusEnded = 6,
        kTournamentStatusMax = 6,
    };
    enum Cup : int { kBronzeCup = 0, kSilverCup = 1, kGoldCup = 2, kPlatinumCup = 3 };
    enum BattleResult : int { kTournamentBattleResultVictory = 1, kTournamentBattleResultLoss = 2 };

    /// In seconds.
    static constexpr int kRefreshInterval = 7;
    static constexpr char kTournamentsInfoChanged[] = "tournament info changed";
    static constexpr char kTournamentPoolInfoChanged[] = "tournament pool info changed";

    /// By event id.
    static inline std::map<int, Ref<TournamentEvent>> s_CurrentTournaments;
    /// By pool id.
    static inline std::map<int, Ref<TournamentPool>> s_CurrentPools;
    /// The player's own profile; null until it has arrived.
    static inline Ref<TournamentPlayer> s_Player;
    /// The medals at stake in the next battle. `s_LoseElo` is negative.
    static inline int s_WinElo = 0;
    static inline int s_LoseElo = 0;

    // ---- Loading ----

    static void registerClassAliases();
    static void init();
    static bool inited();
    /// Announces the two changes above to the tournament screens.
    static EventDispatcher& events();

    /// Reloads everything. Given a reply, first takes the medals at stake from it.
    static void loadInfo(const Value& result = {});
    static void registerAndLoadInfo(const Value& result, int eventId);
    static void loadPlayerInfo();
    static void loadPoolInfo();
    static void loadTournamentInfo();
    static void loadRegisteredInfo();
    static void purgePlayerEvents();
    /// Runs once, when no reply is outstanding any more.
    static void setLoadCallback(Callback<void()> callback);
    static void incLoadCount();
    static void checkLoadComplete();
    /// Reloads unless that was done within `kRefreshInterval`.
    static void refreshTournamentInfo();

    // ---- Lookups ----

    /// By event id only, since pool ids are counted apart: the player's pool in that event, or else the event.
    static Ref<TournamentEvent> getEvent(int eventId);
    static Ref<TournamentPool> getPool(int poolId);
    static std::vector<Ref<TournamentPool>> getPools();
    /// The pools, and the events that are open or closing for the player, in display order.
    static std::vector<Ref<TournamentEvent>> getAllEvents();
    static Ref<TournamentRewardTag> getRewards(int cup);
    static Ref<TournamentRestrictionTag> getTournamentRestriction(int restrictionId);
    static Ref<TournamentRestrictionTag> getTournamentRestriction(const TournamentEvent& event);

    // The players of the leaderboards.
    static void addTournamentPlayer(TournamentPlayer& player);
    static Ref<TournamentPlayer> getTournamentPlayer(std::int64_t id);
    static std::vector<Ref<TournamentPlayer>> getTournamentPlayers(const std::vector<std::int64_t>& ids);

    static int getCup(int medals);
    static int getCup(const TournamentEvent& event);
    static int getTier(const TournamentEvent& event);
    static std::string getLocalizedTier(const TournamentEvent& event);

    // ---- Phases ----

    static bool isActive(const Ref<TournamentEvent>& event);
    static bool isRegistrationOpen(const Ref<TournamentEvent>& event);
    /// Only for an event that the player is registered for.
    static bool isClosing(const Ref<TournamentEvent>& event);
    static bool isFinished(const Ref<TournamentEvent>& event);
    static bool isRegistered(int eventId);
    /// Also true of any pool.
    static bool registered(const TournamentEvent& event);
    static bool canRegister(const TournamentEvent& event);
    static bool isAnyActive();
    static bool isAnyRegistrationOpen();
    static bool isLosingAny();

    // ---- Beasts and parties ----

    static int countOfEligiblePets(const TournamentEvent& event);
    static std::vector<Ref<Pet>> getAvailableTournamentPets(const TournamentEvent& event);
    /// Six slots, null where one is empty; no slots for a negative event id.
    static std::vector<Ref<Pet>> getPartyAsArray(Player& player, int eventId);
    static bool getPetIsInMPTournament(const Pet& pet);
    /// The three species of the two-of-three rule.
    static std::vector<int> getRandomIds(const TournamentEvent& event);
    static std::vector<std::string> getRandomNames(const TournamentEvent& event);

    // ---- Actions ----

    static void registerForTournament(int eventId);
    /// `result` is the confirmation's answer; 0 does nothing. The callback runs after the reload that follows.
    static void cancelRegistration(int result, Callback<void()> callback, int tournamentId);
    static void canBattlePlayer(ReplyCallback callback, std::int64_t enemyId, int poolId);
    static void chargeAttack(ReplyCallback callback, std::int64_t enemyId, int poolId);
    /// Reports the end of a battle, won or lost.
    static void tournamentBattleVictory(Battle& battle, ReplyCallback callback, std::int64_t playerId, int poolId,
                                        int tournamentBattleId, int battleId);
    /// Gives the rewards of the pool, and has the server count them collected once it stores the save that holds them.
    static void claimRewards(const TournamentPool& pool, const std::function<void()>& giveRewards);
    /// Whether the rewards of that pool are given, and wait for the server to store them.
    static bool isClaimPending(int poolId);
};

}  // namespace driftkin
