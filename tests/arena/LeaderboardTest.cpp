// The leaderboards as a scripted server sends them.

#include <gmock/gmock.h>

#include "managers/alliances/AllianceManager.h"
#include "managers/arena/LeaderboardAllianceVO.h"
#include "managers/arena/LeaderboardManager.h"
#include "managers/arena/MPTournamentManager.h"
#include "managers/data/LocalizationManager.h"
#include "managers/social/PlayerInfoVO.h"
#include "server/Features.h"
#include "support/game/OnlineTest.h"
#include "support/game/RulesTest.h"

namespace driftkin {
namespace {

using testing::ElementsAre;

// Scripts the server's answer to the leaderboard request and checks what LeaderboardManager makes
// of it. The reply is a list of six entries told apart by position; the first three hold players
// by lunar, players by medals and alliances by medals, and the last maps tournament names to
// players. A test starts the server with its reply, logs in, asks for a refresh and lets it settle
// before it reads the lists. Those lists are static, so they outlast a single refresh, and a new
// reply has to replace what the one before left.
class Leaderboards : public test::OnlineTest {
protected:
    // Left empty so that no server starts before the test has put its own handler into the
    // registry.
    void SetUp() override {}

    /// The game's features, with the leaderboards answered by `reply`.
    void start(ValueList reply) {
        server::Registry registry = accountsAndSaves();
        // The same reply is given on each request, however often the test fetches.
        registry.addHandler("getLeaderboardTopPlayersAndAlliances",
                            [reply = std::move(reply)](server::Call&) { return reply; });
        startServer(std::move(registry));
        useServer(gameServer().url());
        logIn();
    }
};

// The extra fields are set first, so the name and trophies given here win over entries of the same
// key.
Value alliance(const std::string& name, int trophies, ValueMap extra = {}) {
    extra.set("name", name);
    extra.set("trophies", trophies);
    return extra;
}

TEST_F(Leaderboards, AlliancesRankByTrophiesAndANullOpponentIsNone) {
    // Four alliances go in and two come out: the one that bears the localized text for no name and
    // the one without a name are dropped, though their 50 and 70 trophies beat Low's 10.
    const ValueList alliances{alliance("Low", 10, {{"enemy_alliance_id", Value()}}),
                              alliance("High", 90, {{"enemy_alliance_id", 7}}),
                              alliance(LocalizationManager::msg("no_name"), 50), ValueMap{{"trophies", 70}}};
    // The entry with player_id 0 is dropped, which leaves one player in the first list.
    start(listOf(ValueList{ValueMap{{"player_id", 3}, {"lunarJacked", 5}}, ValueMap{{"player_id", 0}}},
                 ValueList{ValueMap{{"player_id", 4}, {"medals", 100}}, ValueMap{{"player_id", 5}, {"medals", 900}}},
                 alliances, ValueList(), alliances, ValueMap{{"rare", ValueList{ValueMap{{"player_id", 6}}}}}));
    bool refreshed = false;
    LeaderboardManager::refreshLeaderboardData([&] { refreshed = true; });
    settle();

    ASSERT_TRUE(refreshed);
    ASSERT_EQ(LeaderboardManager::s_TopAlliancesMedals.size(), 2U);
    const auto& high = LeaderboardManager::s_TopAlliancesMedals[0];
    const auto& low = LeaderboardManager::s_TopAlliancesMedals[1];
    EXPECT_EQ(high->m_Name, "High");
    // An opponent known by id alone still becomes an object, while the null id of Low gives no
    // object at all.
    ASSERT_TRUE(high->m_OpposingAlliance);
    EXPECT_EQ(high->m_OpposingAlliance->m_Id, 7);
    EXPECT_EQ(high->m_OpposingAlliance->m_Name, "");
    EXPECT_EQ(low->m_OpposingAlliance, nullptr);
    EXPECT_TRUE(LeaderboardManager::s_TopAlliancesOccupation.empty());

    ASSERT_EQ(LeaderboardManager::s_TopPlayersLunarJack.size(), 1U);
    std::vector<std::int64_t> byMedals;
    for (const auto& info : LeaderboardManager::getTopPlayersByMedals()) byMedals.push_back(info->m_Id);
    // Player 4 was sent first, but 900 medals put player 5 ahead.
    EXPECT_THAT(byMedals, ElementsAre(5, 4));
    EXPECT_THAT(LeaderboardManager::s_TopRarePlayers, ElementsAre(6));
    EXPECT_TRUE(LeaderboardManager::s_TopEpicPlayers.empty());
    EXPECT_TRUE(MPTournamentManager::getTournamentPlayer(6));
}

// The server sums each alliance's medals as it answers; the player's own alliance then moves with the player's medals,
// and the next reply, which holds them, starts the count again.
TEST_F(Leaderboards, TheOwnAllianceTotalFollowsThePlayersMedalsFromEachFetch) {
    const ValueList alliances{alliance("Mine", 990, {{"id", 8}}), alliance("Other", 980, {{"id", 9}})};
    start(listOf(ValueList(), ValueList(), alliances, ValueList(), ValueList(), ValueMap()));
    test::makeMainPlayer();
    AllianceManager::playerAllianceId = 8;
    // Set before the first fetch, so that 664 is the count from which later changes are measured.
    Player::player->m_PlayerSaveData->setMedals(664);
    const auto lose = [](int medals) {
        Player::player->m_PlayerSaveData->setMedals(Player::player->getMedals() - medals);
    };
    const auto fetch = [] {
        LeaderboardManager::refreshLeaderboardData([] {});
        settle();
    };
    using Shown = std::vector<std::pair<std::string, int>>;
    const auto shown = [] {
        Shown rows;
        for (const auto& row : LeaderboardManager::getTopAlliancesByMedals())
            rows.emplace_back(row->m_Name, row->m_Trophies);
        return rows;
    };
    fetch();
    lose(18);
    // 990 - 18 = 972 falls below 980, so the own alliance must be sorted again and not just
    // changed in place.
    EXPECT_EQ(shown(), (Shown{{"Other", 980}, {"Mine", 972}}));
    // Reading must not take the loss a second time, which would give 954.
    EXPECT_EQ(shown(), (Shown{{"Other", 980}, {"Mine", 972}})) << "the change is taken once";
    lose(10);
    fetch();
    // The scripted reply says 990 again and is taken to include both losses. Carrying the last 10
    // over would show 980, and all 28 would show 962.
    EXPECT_EQ(shown(), (Shown{{"Mine", 990}, {"Other", 980}})) << "the new reply holds every medal of now";
}

TEST_F(Leaderboards, EmptyAbsentAndMalformedRepliesGiveEmptyListsAndStillAnswer) {
    // The handler shares this list with the test, so each case can swap the reply while one server
    // keeps running; start() would fix a single reply.
    const auto reply = std::make_shared<ValueList>();
    server::Registry registry = accountsAndSaves();
    registry.addHandler("getLeaderboardTopPlayersAndAlliances", [reply](server::Call&) { return *reply; });
    startServer(std::move(registry));
    useServer(gameServer().url());
    logIn();

    const ValueList good =
        listOf(ValueList{ValueMap{{"player_id", "3"}, {"lunarJacked", "5"}}},
               ValueList{ValueMap{{"player_id", 4}, {"medals", "100"}}}, ValueList{alliance("High", 90)}, ValueList(),
               ValueList(), ValueMap{{"epic", ValueList{ValueMap{{"player_id", 6}}}}});
    struct Case {
        const char* what;
        ValueList reply;
        // The expected size of four lists at once, as the good reply has one entry for each of
        // them.
        std::size_t players;
    };
    const std::vector<Case> cases{
        {"good, numbers as text", good, 1},
        {"empty lists", listOf(ValueList(), ValueList(), ValueList(), ValueList(), ValueList(), ValueMap()), 0},
        {"absent", {}, 0},
        {"malformed", listOf("top", 5, ValueMap{{"x", 1}}, Value(), "none", ValueList{1, 2}), 0},
    };
    // The good reply comes first, so the cases after it also prove that old entries are cleared
    // and not kept.
    for (const Case& each : cases) {
        SCOPED_TRACE(each.what);
        *reply = each.reply;
        bool refreshed = false;
        LeaderboardManager::refreshLeaderboardData([&] { refreshed = true; });
        settle();
        // The callback must run even for a reply that can't be used, or whoever waits for the
        // refresh would wait on.
        EXPECT_TRUE(refreshed);
        EXPECT_EQ(LeaderboardManager::s_TopPlayersLunarJack.size(), each.players);
        EXPECT_EQ(LeaderboardManager::getTopPlayersByMedals().size(), each.players);
        EXPECT_EQ(LeaderboardManager::s_TopAlliancesMedals.size(), each.players);
        EXPECT_EQ(LeaderboardManager::s_TopEpicPlayers.size(), each.players);
        EXPECT_TRUE(LeaderboardManager::s_TopCommonPlayers.empty());
    }
}

}  // namespace
}  // namespace driftkin
