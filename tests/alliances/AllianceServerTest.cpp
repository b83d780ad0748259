// The player's alliance and the alliance challenge as a scripted server reports them.

#include <gmock/gmock.h>

#include "engine/events/CustomEvent.h"
#include "game/Globals.h"
#include "game/hud/HudManager.h"
#include "game/player/Player.h"
#include "generated/io2/PlayerSaveData.h"
#include "managers/alliances/AllianceManager.h"
#include "managers/alliances/AllianceVO.h"
#include "managers/alliances/ChallengeStateVO.h"
#include "managers/network/TimeManager.h"
#include "managers/social/FriendsInfoVO.h"
#include "server/Features.h"
#include "support/game/OnlineTest.h"
#include "support/game/RulesTest.h"
#include "support/game/ScreenTest.h"

namespace driftkin {
namespace {

using testing::ElementsAre;

// The replies send this id both as the text "12" and as a number, and it has to differ from the
// rival's 44 and the unrelated 99 used further down.
constexpr int kAllianceId = 12;
constexpr int kCaptain = 2;

// Fixture that logs a player in to a scripted server and lets each test choose the replies.
// Handlers and tests share the reply lists and counters through shared pointers, so a test can
// change an answer or read a count after the server has started.
class AllianceServer : public test::OnlineTest {
protected:
    void SetUp() override {
        test::loadPackedContent();
        test::useDialogStage(Globals::s_UIStageWidth, Globals::s_UIStageHeight);
        server::Registry registry = accountsAndSaves();
        server::registerReports(registry);
        server::registerPlayerInfos(registry);
        // The lambda copies the pointer, not the list, and dereferences it on every call, so
        // whatever the test stored last is what goes out.
        registry.addHandler("refreshPlayerAlliance", [reply = m_Refresh, count = m_Refreshes](server::Call&) {
            ++*count;
            return *reply;
        });
        // The id is recorded before the outcome is decided, so refused requests show up in the
        // list as well as answered ones.
        registry.addHandler("getAlliance", [asked = m_AllianceAsked, known = m_KnownAlliance](server::Call& call) {
            const int id = call.params()[0].asInt();
            asked->push_back(id);
            if (*known == id) return listOf(ValueMap{{"id", id}, {"name", "Known"}});
            return listOf(ValueMap{{"error", true}, {"errorName", "noalliance"}});
        });
        registry.addHandler("getAllianceMessages", [](server::Call&) { return listOf(ValueList()); });
        registry.addHandler("getChallengeInfo", [reply = m_Challenge](server::Call&) { return *reply; });
        startServer(std::move(registry));
        useServer(gameServer().url());
        logIn();

        test::makeMainPlayer();
        // The manager's state is static and outlives a single test, so its challenge data and the
        // player's alliance are put back to "none" here. Otherwise a membership from an earlier
        // test could satisfy the next one's checks.
        AllianceManager::init();
        AllianceManager::clearChallengeData();
        AllianceManager::playerAllianceId = -1;
        AllianceManager::playerAllianceRank = -1;
        AllianceManager::playerAlliance = nullptr;
        // The listener is attached to the player created above, so this has to follow
        // makeMainPlayer().
        Player::player->addEventListener(Player::EVENT_ALLIANCE_REFRESH_COMPLETE, Player::player.get(),
                                         [count = m_RefreshEvents] { ++*count; });
    }

    void TearDown() override {
        HudManager::resetLoading();
        Player::player = nullptr;
    }

    // Replaces the contents of the shared list. Assigning a new pointer to m_Refresh instead would
    // leave the handler answering from the old list.
    void answerRefresh(const Value& reply) { *m_Refresh = listOf(reply); }

    // Settling before returning lets the reply arrive and be applied, so a test can check the
    // outcome on the next line. The reply must be set beforehand.
    static void refresh() {
        AllianceManager::refreshPlayerAlliance();
        settle();
    }

    // Dereferences the current player, so it is usable only between SetUp() and TearDown(), which
    // clears that pointer.
    static PlayerSaveData& save() { return *Player::player->m_PlayerSaveData; }

    std::shared_ptr<ValueList> m_Refresh = std::make_shared<ValueList>();
    std::shared_ptr<ValueList> m_Challenge = std::make_shared<ValueList>();
    std::shared_ptr<int> m_Refreshes = std::make_shared<int>(0);
    std::shared_ptr<int> m_RefreshEvents = std::make_shared<int>(0);
    std::shared_ptr<std::vector<int>> m_AllianceAsked = std::make_shared<std::vector<int>>();
    // The one id that getAlliance recognises. While it stays 0, a lookup of any real id is refused
    // with "noalliance".
    std::shared_ptr<int> m_KnownAlliance = std::make_shared<int>(0);
};

TEST_F(AllianceServer, LookupsOfAnAllianceOnItsWayShareOneRequest) {
    *m_KnownAlliance = 31;
    // The callbacks capture this by reference, so they must have run before the test body ends;
    // settle() below sees to that.
    int answered = 0;
    for (int lookup = 0; lookup < 3; ++lookup)
        EXPECT_EQ(AllianceManager::getCachedAlliance(31, false,
                                                     [&](AllianceVO& alliance) {
                                                         EXPECT_EQ(alliance.name, "Known");
                                                         ++answered;
                                                     }),
                  nullptr);
    // No completion is passed here, so sharing a request must also work for lookups without a
    // callback.
    EXPECT_EQ(AllianceManager::getCachedAlliance(40), nullptr);
    EXPECT_EQ(AllianceManager::getCachedAlliance(40), nullptr);
    settle();
    // Five lookups led to two requests, one for each id, in the order in which the ids were first
    // asked for.
    EXPECT_THAT(*m_AllianceAsked, ElementsAre(31, 40));
    EXPECT_EQ(answered, 3) << "every lookup's completion arrives";
    ASSERT_NE(AllianceManager::getCachedAlliance(31), nullptr);

    // A refused lookup is asked again at the next look.
    EXPECT_EQ(AllianceManager::getCachedAlliance(40), nullptr);
    settle();
    EXPECT_THAT(*m_AllianceAsked, ElementsAre(31, 40, 40));
}

// Builds a successful reply for a member of kAllianceId. The extra entries are set last, so an
// entry with the same key replaces the default and a new key is added.
ValueMap memberReply(ValueMap extra = {}) {
    ValueMap reply{{"success", true},
                   {"refresh_time", "900"},
                   {"alliance_id", std::to_string(kAllianceId)},
                   {"alliance_rank", kCaptain},
                   {"alliance_points", 40}};
    for (const auto& [key, value] : extra) reply.set(key, value);
    return reply;
}

TEST_F(AllianceServer, RefreshRepliesChangeThePlayersAllianceOnlyWhenTheySucceed) {
    // Numbers as text, a member named by a blank, and a join that the save remembers.
    answerRefresh(memberReply(
        {{"alliance_data",
          ValueMap{{"id", kAllianceId},
                   {"name", "Comets"},
                   {"members", ValueList{ValueMap{{"player_id", "5"}, {"name", " "}, {"alliance_rank", 0}}}}}}}));
    refresh();
    ASSERT_TRUE(AllianceManager::isInAlliance());
    ASSERT_TRUE(AllianceManager::playerAlliance);
    EXPECT_EQ(AllianceManager::playerAlliance->name, "Comets");
    EXPECT_EQ(AllianceManager::playerAllianceRefreshTime, 900);
    ASSERT_TRUE(AllianceManager::getPlayerAllianceMember(5));
    EXPECT_EQ(AllianceManager::getPlayerAllianceMember(5)->name, "anonymous");
    EXPECT_EQ(save().getLastAllianceId(), kAllianceId);
    EXPECT_EQ(save().getLastAllianceRank(), kCaptain);
    EXPECT_EQ(*m_RefreshEvents, 1);

    // A failed reply and one that is no object change nothing and announce nothing.
    for (const Value& reply : {Value(ValueMap{{"success", false}}), Value("broken"), Value()}) {
        *m_Refresh = reply.isNull() ? ValueList() : listOf(reply);
        // The null Value was turned into an empty list above, so the three rounds cover a refusal,
        // a text where an object belongs, and a reply with no element at all.
        refresh();
        EXPECT_TRUE(AllianceManager::isInAlliance());
        EXPECT_EQ(save().getLastAllianceId(), kAllianceId);
    }
    EXPECT_EQ(*m_RefreshEvents, 1);

    // Being removed: the old alliance is asked for again with its members, and the save follows.
    answerRefresh(ValueMap{{"success", true}, {"alliance_id", 0}, {"alliance_rank", 6}});
    refresh();
    EXPECT_FALSE(AllianceManager::isInAlliance());
    EXPECT_EQ(AllianceManager::playerAlliance, nullptr);
    EXPECT_EQ(save().getLastAllianceRank(), 6);
    // The first reply carried its own alliance_data and needed no lookup, so the single request
    // recorded comes from the removal. It is refused, as m_KnownAlliance is still 0.
    EXPECT_THAT(*m_AllianceAsked, ElementsAre(kAllianceId));
}

TEST_F(AllianceServer, AReloadReleasesTheLockOfTheAllianceScreens) {
    answerRefresh(ValueMap{{"success", true}, {"alliance_id", -1}, {"alliance_rank", -1}});
    AllianceManager::lockAllianceUI();
    AllianceManager::displayAllianceUI();
    settle();
    EXPECT_EQ(*m_Refreshes, 0) << "locked, as while a change of alliance is under way";

    // The change's reply was lost with the old session; the game loads again.
    AllianceManager::onGameLoadComplete();
    settle();
    // Loading may send refreshes of its own, so the count is taken as a baseline and only the one
    // added by displayAllianceUI() is checked.
    const int afterLoad = *m_Refreshes;
    AllianceManager::displayAllianceUI();
    settle();
    EXPECT_EQ(*m_Refreshes, afterLoad + 1);
}

TEST_F(AllianceServer, ChallengePlanetsOutsideTheListAreSkipped) {
    answerRefresh(memberReply({{"alliance_data", ValueMap{{"id", kAllianceId}, {"status", 4}}}}));
    refresh();
    // Takes a Value rather than an int so that an id can also be sent as text, as "1" is below.
    const auto planet = [](const Value& id) { return ValueMap{{"planetId", id}, {"captureCount", 1}}; };
    *m_Challenge = listOf(ValueMap{
        {"success", true},
        {"status", 4},
        {"challenge",
         ValueMap{{"challengeId", 3},
                  {"status", 4},
                  {"challengePlanets", ValueList{planet(0), planet(5), planet(-1), planet("1"), planet(2)}}}}});
    AllianceManager::refreshChallenge();
    settle();
    const Ref<ChallengeStateVO> challenge = AllianceManager::getChallengeState();
    ASSERT_TRUE(challenge);
    std::vector<int> ids;
    for (const auto& state : challenge->m_ChallengePlanetStates) ids.push_back(state->m_Id);
    // Of the ids sent, 0, 5, -1, "1" and 2, the text is read as the number 1, while 5 and -1 are
    // dropped without losing the entries after them.
    EXPECT_THAT(ids, ElementsAre(0, 1, 2)) << "ids beyond the end of the list or below 0 are no planets";
}

TEST_F(AllianceServer, HeldPlanetsEarnPointsInGrowingStepsUntilTheServerBanksThem) {
    answerRefresh(memberReply({{"alliance_data", ValueMap{{"id", kAllianceId}, {"status", 4}}}}));
    refresh();
    constexpr int kRival = 44;
    constexpr std::int64_t kHolder = 77;
    // Each period of an hour brings the planet's rate, which grows by one every six periods up to four.
    const double now = TimeManager::getServerTime();
    // The extra 60 seconds put each capture safely past its hour mark: 1 hour becomes 3660
    // seconds, one full period, while half an hour becomes 1860 seconds and still completes none.
    const auto heldFor = [now](int planetId, double hours, int alliance, std::int64_t player = 0) {
        return ValueMap{{"planetId", planetId},
                        {"defendingAllianceId", alliance},
                        {"defendingPlayerId", player},
                        {"captureTimeSec", now - hours * 3600 - 60}};
    };
    // 8 hours: 6 x 1 + 2 x 2; 25 hours: 6 + 12 + 18 + 7 x 4; half an hour: nothing yet.
    const ValueList held{heldFor(0, 8, kAllianceId), heldFor(1, 25, kAllianceId, kHolder), heldFor(2, 0.5, kRival),
                         heldFor(3, 1, kRival)};
    // Only the inner challenge status varies; the outer one stays 4 and the planets stay the same,
    // so a change in the points can only come from the challenge's own status.
    const auto challenge = [&](int status) {
        return listOf(ValueMap{{"success", true},
                               {"status", 4},
                               {"challenge", ValueMap{{"challengeId", 3},
                                                      {"status", status},
                                                      {"allianceId0", kAllianceId},
                                                      {"allianceId1", kRival},
                                                      {"challengePlanets", held}}}});
    };
    *m_Challenge = challenge(4);
    AllianceManager::refreshChallenge();
    settle();
    EXPECT_EQ(AllianceManager::getChallengePendingPointsForAlliance(kAllianceId), 10 + 64);
    // Only planet 1 names this player as its defender. Planet 0 counts for the alliance but has
    // player 0, so its 10 points are left out.
    EXPECT_EQ(AllianceManager::getChallengePendingPointsForPlayer(kHolder), 64);
    // Planet 2 has no full period yet and gives 0, planet 3 has one period at rate 1.
    EXPECT_EQ(AllianceManager::getChallengePendingPointsForAlliance(kRival), 1);
    EXPECT_EQ(AllianceManager::getChallengePendingPointsForAlliance(99), 0) << "neither side";

    // Once the challenge is no longer active nothing is pending.
    *m_Challenge = challenge(5);
    AllianceManager::refreshChallenge();
    settle();
    EXPECT_EQ(AllianceManager::getChallengePendingPointsForAlliance(kAllianceId), 0);
}

}  // namespace
}  // namespace driftkin
