// Tournament rows as the server sends them, the manager's lookups and counts, and the leaderboards' alliance rows.

#include <gmock/gmock.h>

#include "game/Globals.h"
#include "managers/arena/MPTournamentManager.h"
#include "managers/arena/TournamentEvent.h"
#include "managers/arena/TournamentPlayer.h"
#include "managers/arena/TournamentPool.h"
#include "managers/arena/TournamentRewardTag.h"
#include "managers/data/GlobalDataManager.h"
#include "managers/data/Macro.h"
#include "managers/network/TimeManager.h"

namespace driftkin {
namespace {

using testing::ElementsAre;

// The other player ids in these tests differ from 7, so only rows with this id count as the own
// player's.
constexpr std::int64_t kOwnId = 7;

// Works on rows and static state directly, with no server. It fixes the own player id and the
// clock, since rows are read relative to both.
class Tournaments : public testing::Test {
protected:
    void SetUp() override {
        Globals::playerID = kOwnId;
        TimeManager::init();
        TimeManager::setServerTime(1000);
    }

    // Replaces the whole macro list with the given names and values. The list has to be in place
    // before Macro::init() runs, and a test must call this before it asks for cups or tiers.
    static void setTuning(const std::vector<std::pair<std::string, double>>& values) {
        std::vector<Ref<MacroValVO>> tags;
        for (const auto& [name, value] : values) {
            const auto tag = make<MacroValVO>();
            // Ids count up from 1, because the size is read before the tag is added.
            tag->id = static_cast<int>(tags.size()) + 1;
            tag->name = name;
            tag->valArr = {{value}};
            tags.push_back(tag);
        }
        GlobalDataManager::setList("Macro.s_AllTags", tags);
        Macro::init();
    }
};

std::vector<std::int64_t> idsOf(const std::vector<Ref<TournamentPlayer>>& players) {
    std::vector<std::int64_t> ids;
    for (const auto& player : players) ids.push_back(player->m_PlayerId);
    return ids;
}

TEST_F(Tournaments, RowsTakeTheirDefaults) {
    EXPECT_EQ(TournamentEvent(ValueMap{{"id", 3}}).m_RestrictionId, -1);
    // A restriction of 0 means the same as a missing one, and both become -1.
    EXPECT_EQ(TournamentEvent(ValueMap{{"restrict_id", 0}}).m_RestrictionId, -1);
    EXPECT_EQ(TournamentEvent(ValueMap{{"restrict_id", "12"}}).m_RestrictionId, 12);

    // A missing flag counts as collected. Text is judged by its leading number: "2x" reads as 2
    // and is true, while "x" has no number and is false.
    const struct {
        Value collected;
        bool expected;
    } cases[] = {{Value(), true}, {"0", false}, {"1", true}, {0, false}, {"2x", true}, {"x", false}};
    for (const auto& c : cases) {
        ValueMap row{{"player_id", 5}};
        // Leaves the key out altogether for the null case, so that the default is tested and not a
        // stored null.
        if (!c.collected.isNull()) row.set("collected", c.collected);
        EXPECT_EQ(TournamentPlayer(row).m_Collected, c.expected) << c.collected.asText();
    }
    const TournamentPlayer noAlliance(ValueMap{{"alliance_id", 0}, {"playerTitle", 0}});
    EXPECT_EQ(noAlliance.m_AllianceId, -1);
    EXPECT_EQ(noAlliance.m_PlayerTitle, -1);
}

TEST_F(Tournaments, APoolAddsNewPlayersQuietlyAndReportsChangedCounts) {
    TournamentPool pool(ValueMap{{"tournamentPoolId", 4}, {"tournamentId", 9}, {"id", 9}});
    EXPECT_EQ(pool.m_Id, 9);
    // The first row for a player adds it and returns false. Only a later row that changes a count
    // returns true, as when the tokens go from 3 to 4 below.
    EXPECT_FALSE(pool.updatePlayer(ValueMap{{"player_id", kOwnId}, {"token", 3}}));
    ASSERT_TRUE(pool.m_Player);
    // The player carries the pool's own id, 4, while the pool's m_Id is the tournament's, 9.
    EXPECT_EQ(pool.m_Player->m_PoolId, 4);
    EXPECT_TRUE(pool.updatePlayer(ValueMap{{"player_id", kOwnId}, {"token", 4}}));
    EXPECT_EQ(pool.m_Player->getTokens(), 4);

    const TournamentPlayer outsider(ValueMap{{"player_id", 99}});
    // The two calls mark a missing place differently: a pool answers 0 for a player it does not
    // hold, and a player without a pool answers -1.
    EXPECT_EQ(pool.getPlace(outsider), 0);
    EXPECT_EQ(outsider.getPlace(), -1);
}

TEST_F(Tournaments, PlacesGoByTokensThenRecordThenMedals) {
    TournamentPool pool(ValueMap{{"tournamentPoolId", 1}});
    pool.updatePlayer(ValueMap{{"player_id", 1}, {"token", 5}, {"wins", 1}, {"losses", 3}});
    pool.updatePlayer(ValueMap{{"player_id", 2}, {"token", 5}, {"wins", 3}, {"losses", 1}});
    pool.updatePlayer(ValueMap{{"player_id", 3}, {"token", 9}});
    pool.updatePlayer(ValueMap{{"player_id", 4}, {"token", 1}});
    // Player 3 leads with 9 tokens. Players 1 and 2 tie at 5, and the record of 3 wins to 1 loss
    // puts 2 ahead of 1. Player 4 comes last with 1 token.
    EXPECT_THAT(idsOf(pool.getPlayers()), ElementsAre(3, 2, 1, 4));
    // Places count from 1, so the third entry in the order has place 3.
    EXPECT_EQ(pool.getPlace(*pool.getPlayer(1)), 3);
}

TEST_F(Tournaments, OnlyBattlesByOthersSinceTheLastLookAreUnseen) {
    Globals::m_LastActiveTime = 100;
    const ValueList battles{ValueMap{{"attacker_id", 8}, {"finished_at", 150}, {"victory", "1"}},
                            ValueMap{{"attacker_id", 8}, {"finished_at", "50"}},
                            ValueMap{{"attacker_id", kOwnId}, {"finished_at", 200}}};
    TournamentPool pool(ValueMap{{"tournamentPoolId", 1}, {"battles", battles}});
    ASSERT_EQ(pool.getBattles().size(), 3U);
    EXPECT_TRUE(pool.getBattles()[0]->victory);
    // Measured against the last look at 100, the battle at 150 by player 8 counts. The one at 50
    // is too old, and the one at 200 was the own player's attack.
    EXPECT_EQ(pool.m_UnseenReplaysCount, 1);
    // The same battles arrive again. The count is worked out afresh rather than added to, so it
    // stays at 1 instead of growing to 2.
    pool.update(ValueMap{{"tournamentPoolId", 1}, {"battles", battles}});
    EXPECT_EQ(pool.m_UnseenReplaysCount, 1);
    pool.resetBattleLog();
    EXPECT_EQ(pool.m_UnseenReplaysCount, 0);

    TournamentPool empty(ValueMap{{"tournamentPoolId", 2}});
    EXPECT_TRUE(empty.getBattles().empty());
    EXPECT_EQ(empty.m_UnseenReplaysCount, 0);
}

TEST_F(Tournaments, EventIdsAndPoolIdsAreLookedUpApart) {
    // Id 5 is used on purpose for both a pool and an unrelated event, and the pool belongs to
    // event 9. A lookup that mixed the two kinds of id would return the pool for event 5.
    MPTournamentManager::s_CurrentPools[5] =
        make<TournamentPool>(ValueMap{{"tournamentPoolId", 5}, {"tournamentId", 9}});
    MPTournamentManager::s_CurrentTournaments[5] = make<TournamentEvent>(ValueMap{{"id", 5}});
    MPTournamentManager::s_CurrentTournaments[9] = make<TournamentEvent>(ValueMap{{"id", 9}});
    EXPECT_EQ(MPTournamentManager::getEvent(5), MPTournamentManager::s_CurrentTournaments[5]);
    // Event 9 has an entry of its own, but the pool played for it takes precedence.
    EXPECT_EQ(MPTournamentManager::getEvent(9), MPTournamentManager::s_CurrentPools[5]);
    EXPECT_EQ(MPTournamentManager::getEvent(4), nullptr);
    EXPECT_EQ(MPTournamentManager::getPool(5)->m_Id, 9);
}

TEST_F(Tournaments, TheCallbackWaitsForEveryReplyAndTheCountNeverGoesBelowZero) {
    int calls = 0;
    // Two replies are outstanding, so the first check leaves one open and only the second runs the
    // callback.
    MPTournamentManager::incLoadCount();
    MPTournamentManager::incLoadCount();
    MPTournamentManager::setLoadCallback([&] { ++calls; });
    MPTournamentManager::checkLoadComplete();
    EXPECT_EQ(calls, 0);
    MPTournamentManager::checkLoadComplete();
    EXPECT_EQ(calls, 1);
    // A check with nothing outstanding must leave the count at zero. At -1, the next
    // incLoadCount() would only bring it back to 0, and the following load would be counted one
    // short.
    MPTournamentManager::checkLoadComplete();

    MPTournamentManager::incLoadCount();
    MPTournamentManager::setLoadCallback([&] { calls += 10; });
    MPTournamentManager::checkLoadComplete();
    // The sum 1 + 10 shows that the second callback ran once and that the first did not run again.
    EXPECT_EQ(calls, 11);
}

TEST_F(Tournaments, CupsAndTiersFollowTheThresholdsAndAMissingProfileHasNoMedals) {
    setTuning({{"TournamentCupSilver", 300},
               {"TournamentCupGold", 600},
               {"TournamentCupPlatinum", 900},
               {"TournamentTier2", 100},
               {"TournamentTier3", 200}});
    // A threshold must be exceeded, not just reached: 300 medals are still bronze and 301 are
    // silver.
    EXPECT_EQ(MPTournamentManager::getCup(300), MPTournamentManager::kBronzeCup);
    EXPECT_EQ(MPTournamentManager::getCup(301), MPTournamentManager::kSilverCup);
    EXPECT_EQ(MPTournamentManager::getCup(901), MPTournamentManager::kPlatinumCup);

    const TournamentEvent event(ValueMap{{"id", 1}});
    // With no profile there are no medals to compare, so the lowest cup and tier 1 come back
    // instead of a failure.
    MPTournamentManager::s_Player = nullptr;
    EXPECT_EQ(MPTournamentManager::getCup(event), MPTournamentManager::kBronzeCup);
    EXPECT_EQ(MPTournamentManager::getTier(event), 1);
}

TEST_F(Tournaments, PlacesAboveThreeTakeTheDefaultRewards) {
    TournamentRewardTag rewards;
    rewards.m_First[1] = {nullptr};
    rewards.m_Default[1] = {nullptr, nullptr};
    // Addresses are compared, so the checks tell which table was chosen whatever it contains.
    // Place 0, which stands for no place, falls back to the defaults just as place 4 does.
    EXPECT_EQ(&rewards.getPlaceRewards(1), &rewards.m_First);
    EXPECT_EQ(&rewards.getPlaceRewards(4), &rewards.m_Default);
    EXPECT_EQ(&rewards.getPlaceRewards(0), &rewards.m_Default);
}

}  // namespace
}  // namespace driftkin
