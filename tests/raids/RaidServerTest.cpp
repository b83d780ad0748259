// Raids against a server whose answers each test scripts: records by id, the battle log, the search, the view guard.

#include <gmock/gmock.h>

#include "game/player/Player.h"
#include "managers/network/TimeManager.h"
#include "managers/raids/BattleLogRecordVO.h"
#include "managers/raids/PvpManager.h"
#include "managers/social/PlayerInfoManager.h"
#include "managers/social/PlayerInfoVO.h"
#include "platform/core/Clock.h"
#include "server/Features.h"
#include "server/core/PostPace.h"
#include "server/core/Sessions.h"
#include "support/game/OnlineTest.h"

namespace driftkin {
namespace {

using testing::ElementsAre;
using testing::IsEmpty;

/// Each call that the server received, with its parameters.
struct Calls {
    // The parameter lists come back in the order in which the calls arrived, so `of(name)[1][0]`
    // is the first parameter of the second call. A name that was not called gives an empty vector,
    // which is why the tests assert the size before they index.
    std::vector<ValueList> of(const std::string& name) const {
        std::vector<ValueList> found;
        for (const auto& [called, params] : log)
            if (called == name) found.push_back(params);
        return found;
    }
    // Filled by the handlers that start() adds, so a call shows up here when its name was
    // scripted. Calls answered by the game's own features leave no entry.
    std::vector<std::pair<std::string, ValueList>> log;
};

/// The game's features, less those whose answers a test scripts.
server::Registry featuresWithout(const std::map<std::string, std::function<ValueList(const ValueList&)>>& answers) {
    // True if at least one of the names has a scripted answer. It decides per feature group,
    // because a group registers its handlers together.
    const auto scripted = [&answers](std::initializer_list<const char*> names) {
        return std::ranges::any_of(names, [&answers](const char* name) { return answers.contains(name); });
    };
    server::Registry registry;
    server::Players::registerTables(registry);
    server::Sessions::registerTables(registry);
    server::PostPace::registerTables(registry);
    server::registerAccounts(registry);
    server::registerAdmin(registry);
    server::registerAlliances(registry);
    server::registerArena(registry);
    server::registerNotifications(registry);
    // A scripted name must not be registered here as well, since start() adds its own handler
    // under the same name.
    if (!scripted({"getPlayerInfos"})) server::registerPlayerInfos(registry);
    // The raid handlers come as one block: scripting one of these eight names leaves out
    // registerRaids() altogether. A test that scripts getBattleRecords alone therefore gets no
    // checkPvp or initBattle from the raid feature, and must script every further raid call that
    // it relies on.
    if (!scripted({"getLastViewTime", "getBattleLog", "getBattleRecords", "getRandomPvpOpponent", "checkPvp",
                   "initBattle", "finalizeBattle", "setFinishedViewTime"}))
        server::registerRaids(registry);
    server::registerReferrals(registry);
    server::registerReports(registry);
    server::registerSaves(registry);
    server::registerSpecialOffers(registry);
    return registry;
}

// Each test calls start() first with its scripted answers, then drives the managers and compares
// what they did with what the server was asked.
class RaidServer : public test::OnlineTest {
protected:
    using Answer = std::function<ValueList(const ValueList& params)>;

    // Empty on purpose: the answers differ from test to test and must be in the registry before
    // the server starts, so the start is left to start().
    void SetUp() override {}

    /// Starts the server with these answers in place of the game's own, and logs in.
    void start(const std::map<std::string, Answer>& answers) {
        server::Registry registry = featuresWithout(answers);
        for (const auto& [name, answer] : answers) {
            // The name, the answer and the log pointer are captured by copy. The handler lives on
            // in the server after start() has returned, when the map that the test passed as a
            // temporary is gone.
            registry.addHandler(name, [calls = m_Calls, name, answer](server::Call& call) {
                // Logged before the answer runs, so that a call whose answer throws a refusal is
                // counted too.
                calls->log.emplace_back(name, call.params());
                return answer(call.params());
            });
        }
        // The order matters: the registry is moved into the server, so all handlers must be in it
        // by now, and the server must be running before its address is used and the login goes
        // out.
        startServer(std::move(registry));
        useServer(gameServer().url());
        logIn();
    }

    /// Runs frames and the server-time ticks for that long.
    static void runWithTicks(std::int64_t millis) {
        // The end is fixed once, before the first frame. The frame and the tick run in turn until
        // the clock reaches it, so work that hangs on either of them gets its chance during the
        // wait.
        for (const std::int64_t end = Clock::millis() + millis; Clock::millis() < end;) {
            frame();
            TimeManager::update();
        }
    }

    const Calls& calls() const { return *m_Calls; }

private:
    // Shared with the handlers, which write to it from the server's side while the test reads it
    // through calls().
    std::shared_ptr<Calls> m_Calls = std::make_shared<Calls>();
};

// A row with just enough for a record: an id, a time and the finalized mark. The mark keeps
// loadBattleLog() from reporting the raid, as the test with an unfinalized row shows.
Value battleRow(int id, int time) {
    return ValueMap{{"battleId", id}, {"battleTime", time}, {"finalized", 1}};
}

// Keeps the order of the records, so that a test can check the sorting as well as the content.
std::vector<int> idsOf(const PvpManager::Records& records) {
    std::vector<int> ids;
    for (const auto& record : records) ids.push_back(record->m_Id);
    return ids;
}

// Three lookups are made before settle(), so they fall into one batch. The server knows raids 1
// and 3 but not 2.
TEST_F(RaidServer, RecordLookupsOfOneBatchGoOutTogetherAndEachGetsItsOwn) {
    start(
        {{"getBattleRecords", [](const ValueList&) { return listOf(ValueList{battleRow(1, 10), battleRow(3, 30)}); }}});
    Ref<BattleLogRecordVO> first;
    // Starts as a real record, so that a null afterwards can come from nothing but the callback.
    Ref<BattleLogRecordVO> missing = make<BattleLogRecordVO>();
    PvpManager::Records listed;
    bool missingAnswered = false;
    PvpManager::getRecord(1, [&](const Ref<BattleLogRecordVO>& record) { first = record; });
    PvpManager::getRecord(2, [&](const Ref<BattleLogRecordVO>& record) {
        missing = record;
        missingAnswered = true;
    });
    PvpManager::getRecords({3, 2, 1}, [&](const PvpManager::Records& records) { listed = records; });
    settle();

    ASSERT_EQ(calls().of("getBattleRecords").size(), 1U);
    // The ids 1, 2 and 3, 2, 1 are merged, freed of duplicates and sorted into 1, 2, 3.
    EXPECT_EQ(calls().of("getBattleRecords")[0][0], Value(ValueList{1, 2, 3}));
    ASSERT_TRUE(first);
    EXPECT_EQ(first->m_Id, 1);
    EXPECT_TRUE(missingAnswered);
    EXPECT_EQ(missing, nullptr);
    // The list follows the order asked for, 3, 2, 1, and not the server's 1, 3. The unknown raid 2
    // is left out and puts no null in the list.
    EXPECT_THAT(idsOf(listed), ElementsAre(3, 1));

    // Nothing is left to ask for.
    runWithTicks(2000);
    // Raid 2 stayed unanswered by the server, yet it is not asked for again during the two
    // seconds.
    EXPECT_EQ(calls().of("getBattleRecords").size(), 1U);
}

TEST_F(RaidServer, ARefusedRevengeCheckIsNoLeaveToRaid) {
    // The lambda just throws, so its return type has to be written out: it would otherwise be void
    // and not fit Answer.
    start({{"checkPvp", [](const ValueList&) -> ValueList { throw server::Refusal("no raid of that player's"); }}});
    std::vector<int> answers;
    PvpManager::checkPvp(7, [&](int result) { answers.push_back(result); });
    settle();
    // The callback still runs, exactly once, with the error code in place of a result.
    EXPECT_THAT(answers, ElementsAre(PvpManager::kCheckPvpErrorRefused));
}

TEST_F(RaidServer, AnUnreportedAttackIsFinalizedAsAWonDefenceAndTheLogIsNewestFirst) {
    start({{"getBattleLog",
            [](const ValueList&) {
                // Three rows: raid 4 at time 100 is finalized, raid 5 at time 200 is not, and its
                // mark is the string "0" rather than a number. The last row has no battleId.
                return listOf(ValueList{battleRow(4, 100),
                                        ValueMap{{"battleId", 5},
                                                 {"battleTime", 200},
                                                 {"attackerId", 8},
                                                 {"defenderId", 7},
                                                 {"attackerMedals", 1000},
                                                 {"defenderMedals", 1000},
                                                 {"finalized", "0"}},
                                        ValueMap{{"attackerId", 9}}});
            }},
           {"finalizeBattle", [](const ValueList&) { return ValueList(); }}});
    PvpManager::loadBattleLog();
    settle();

    // Raid 5 with time 200 goes before raid 4 with time 100, and the row without an id is dropped.
    EXPECT_THAT(idsOf(PvpManager::s_BattleLog), ElementsAre(5, 4));
    const auto reports = calls().of("finalizeBattle");
    // One report for the one raid that was open; raid 4 causes none.
    ASSERT_EQ(reports.size(), 1U);
    const Value report = reports[0][0];
    EXPECT_EQ(report["defenderId"].asInt(), 7);
    EXPECT_EQ(report["battleId"].asInt(), 5);
    // Zero stars and no lunar stolen: the attacker gained nothing, which makes it a won defence.
    EXPECT_EQ(report["starRating"].asInt(), 0);
    EXPECT_EQ(report["lunarStolen"].asInt(), 0);
    EXPECT_FALSE(report.has("recordString"));
    // The report does not change the record in the loaded log, which keeps the mark that the
    // server sent.
    EXPECT_FALSE(PvpManager::s_BattleLog[0]->m_Finalized);
}

TEST_F(RaidServer, ALogReplyWithoutAListKeepsTheLogAndOnlyAPositiveBattleIdIsTaken) {
    // Held by pointer so that the test can swap the reply between two loads while the server runs.
    auto log = std::make_shared<ValueList>(listOf(ValueList{battleRow(4, 100)}));
    // One value is used up per initBattle call: zero, a negative number as a string, null, and a
    // positive number as a string.
    auto battleIds = std::make_shared<std::vector<Value>>(std::vector<Value>{0, "-3", Value(), "12"});
    start({{"getBattleLog", [log](const ValueList&) { return *log; }}, {"initBattle", [battleIds](const ValueList&) {
                                                                            // Takes the next value off the front. There are four
                                                                            // values, so the test may make no more than four
                                                                            // calls.
                                                                            const Value id = battleIds->front();
                                                                            battleIds->erase(battleIds->begin());
                                                                            // Null stands for a reply without any value in it,
                                                                            // as opposed to a reply that holds one.
                                                                            return id.isNull() ? ValueList()
                                                                                               : listOf(id);
                                                                        }}});
    PvpManager::loadBattleLog();
    settle();
    EXPECT_THAT(idsOf(PvpManager::s_BattleLog), ElementsAre(4));
    // The first reply has a string where the list belongs, the second has nothing at all. Raid 4
    // stays in the log after both.
    for (const ValueList& reply : {listOf("broken"), ValueList()}) {
        *log = reply;
        PvpManager::loadBattleLog();
        settle();
        EXPECT_THAT(idsOf(PvpManager::s_BattleLog), ElementsAre(4));
    }
    *log = listOf(ValueList{ValueMap{{"battleTime", 5}}});
    PvpManager::loadBattleLog();
    settle();
    EXPECT_THAT(PvpManager::s_BattleLog, IsEmpty()) << "a list without a valid row empties the log";

    std::vector<int> registered;
    for (int i = 0; i < 4; ++i)
        PvpManager::initBattle(5, 9, PvpManager::kBattleTypeRevenge, [&](int id) { registered.push_back(id); });
    settle();
    // Four calls give one callback: 0, "-3" and the empty reply are passed over in silence, and
    // "12" arrives as the number 12.
    EXPECT_THAT(registered, ElementsAre(12));
    const auto requests = calls().of("initBattle");
    ASSERT_EQ(requests.size(), 4U);
    EXPECT_EQ(requests[0][0]["battleType"].asInt(), PvpManager::kBattleTypeRevenge);
}

TEST_F(RaidServer, ASearchAsksAgainWithTheAttemptCountedUntilItIsStopped) {
    // An answer of 0 names no opponent, so the search goes on.
    start({{"getRandomPvpOpponent", [](const ValueList&) { return listOf(0); }}});
    bool found = false;
    PvpManager::getPvpOpponent([&](Player&) { found = true; }, {11, 12});
    settle();
    runWithTicks(13'000);
    PvpManager::stopOpponentLookup();
    // Counted right after the stop; the further 13 seconds must not add to it.
    const std::size_t asked = calls().of("getRandomPvpOpponent").size();
    runWithTicks(13'000);

    const auto requests = calls().of("getRandomPvpOpponent");
    ASSERT_GE(requests.size(), 3U);
    EXPECT_EQ(requests.size(), asked);
    for (std::size_t attempt = 0; attempt < requests.size(); ++attempt) {
        // The attempt is counted from 0, so the third request carries 2, while the excluded
        // players 11 and 12 go along unchanged each time.
        EXPECT_EQ(requests[attempt][0].asInt(), static_cast<int>(attempt));
        EXPECT_EQ(requests[attempt][1], Value(ValueList{11, 12}));
    }
    EXPECT_FALSE(found);
}

TEST_F(RaidServer, AnOpponentWhoNeverLoadsIsGivenUpForAnother) {
    // The opponent's save loads, but no public information on the opponent ever comes.
    const auto opponent = std::make_shared<std::int64_t>(0);
    // The id is read when the call comes in, since addPlayer() needs the running server and can
    // fill it in only after start().
    start({{"getRandomPvpOpponent", [opponent](const ValueList&) { return listOf(*opponent); }},
           {"getPlayerInfos", [](const ValueList&) { return listOf(ValueList()); }}});
    *opponent = addPlayer("Opponent");
    PvpManager::getPvpOpponent([](Player&) {});
    settle();
    // Long enough for the search to give up on the loading opponent and ask once more.
    runWithTicks(25'000);
    PvpManager::stopOpponentLookup();

    const auto requests = calls().of("getRandomPvpOpponent");
    ASSERT_GE(requests.size(), 2U);
    EXPECT_EQ(requests[1][0].asInt(), 1);
    // The search began without exclusions; the opponent given up is added by the search itself, so
    // that the next answer can be somebody else.
    EXPECT_EQ(requests[1][1], Value(ValueList{*opponent}));
}

TEST_F(RaidServer, AnOpponentGivenUpCanStillBeLoadedLater) {
    const auto opponent = std::make_shared<std::int64_t>(0);
    const auto described = std::make_shared<bool>(false);
    start({{"getRandomPvpOpponent", [opponent](const ValueList&) { return listOf(*opponent); }},
           {"getPlayerInfos", [opponent, described](const ValueList&) {
                // Describes nobody until the flag is set, so the same handler serves the failed
                // load and the later good one.
                return listOf(*described ? ValueList{ValueMap{{"player_id", *opponent}}} : ValueList());
            }}});
    *opponent = addPlayer("Opponent");
    PvpManager::getPvpOpponent([](Player&) {});
    settle();
    runWithTicks(25'000);
    PvpManager::stopOpponentLookup();

    // Later, for a revenge, the same player's information is there.
    *described = true;
    // Zero is no player's id here, so the final comparison fails if the callback does not run.
    std::int64_t loaded = 0;
    PvpManager::loadPvpPlayer(*opponent, [&loaded](Player& player) {
        loaded = player.playerID;
        player.cleanup();
    });
    settle();
    EXPECT_EQ(loaded, *opponent);
}

// A cancelled load ends there: the player that it made goes, whether or not its answers come, and a player that is
// taken up afterwards (for a raid on it) is the one that loads, and stays.
TEST_F(RaidServer, ACancelledLoadEndsAndLeavesAPlayerTakenUpLaterAlone) {
    const auto opponent = std::make_shared<std::int64_t>(0);
    const auto described = std::make_shared<bool>(false);
    start({{"getPlayerInfos", [opponent, described](const ValueList&) {
                return listOf(*described ? ValueList{ValueMap{{"player_id", *opponent}}} : ValueList());
            }}});
    *opponent = addPlayer("Opponent");
    bool called = false;
    PvpManager::loadPvpPlayer(*opponent, [&called](Player&) { called = true; });
    settle();
    // The first load is cancelled after its answers are in, with the public information still
    // lacking.
    PvpManager::cancelPlayerLoad(*opponent);
    settle();
    EXPECT_FALSE(Player::getInstance(*opponent)) << "the load whose information never came has ended";

    *described = true;
    PvpManager::loadPvpPlayer(*opponent, [&called](Player&) { called = true; });
    // The second load is cancelled before settle(), so its answers are still outstanding when the
    // raid creates a player with the same id.
    PvpManager::cancelPlayerLoad(*opponent);
    const Ref<Player> raided = Player::createInstance(*opponent, {.playerID = *opponent});
    settle();
    // The flag is shared by both loads, so this covers the two cancellations together.
    EXPECT_FALSE(called);
    EXPECT_TRUE(raided->m_PlayerDataLoaded);
    EXPECT_FALSE(raided->m_Destroyed) << "the cancelled load cleaned up the player that the raid took up";
    raided->cleanup();
}

TEST_F(RaidServer, ASearchWithoutExclusionsSendsTheAttemptAlone) {
    // A negative id counts as no opponent, just like 0.
    start({{"getRandomPvpOpponent", [](const ValueList&) { return listOf(-1); }}});
    PvpManager::getPvpOpponent([](Player&) {});
    settle();
    PvpManager::stopOpponentLookup();
    const auto requests = calls().of("getRandomPvpOpponent");
    ASSERT_EQ(requests.size(), 1U);
    // Without exclusions the second parameter is left out, not sent as an empty list.
    EXPECT_EQ(requests[0].size(), 1U);
}

TEST_F(RaidServer, ThePlayerWaitsUntilARaidOnTheHomeworldCouldHaveEnded) {
    auto viewTime = std::make_shared<int>(0);
    start({{"getLastViewTime", [viewTime](const ValueList&) { return listOf(*viewTime); }}});
    *viewTime = static_cast<int>(TimeManager::getServerTime()) - 140;
    // The end times passed to the waiting callback; one entry means that the wait was announced
    // once.
    std::vector<int> waitingUntil;
    int passed = 0;
    PvpManager::checkValidLogin([&] { ++passed; }, [&](int endTime) { waitingUntil.push_back(endTime); });
    settle();
    ASSERT_EQ(waitingUntil.size(), 1U);
    // The view was 140 seconds ago and the wait still runs, so the end lies at the view time plus
    // the length of a raid, not at the present time plus that length.
    EXPECT_EQ(waitingUntil[0], *viewTime + PvpManager::kPvpBattleTime);
    EXPECT_EQ(passed, 0);

    runWithTicks(11'000);
    settle();
    // Within the 11 seconds the end time goes by, and the login passes without a second call from
    // the test.
    EXPECT_EQ(passed, 1);
    EXPECT_EQ(PvpManager::getLastViewTime(), 0);
    // Asked once at the start and once more when the wait was over, so a newer view time would
    // have been noticed.
    EXPECT_EQ(calls().of("getLastViewTime").size(), 2U);
}

TEST_F(RaidServer, ALookupOfLogPlayersMadeWhileAnotherRunsIsAnsweredToo) {
    start({{"getPlayerInfos", [](const ValueList& params) {
                ValueList rows;
                // Answers with a row for each id asked, whichever way the lookups are split into
                // requests.
                for (const Value& id : params[0].list()) rows.emplace_back(ValueMap{{"player_id", id}, {"medals", 10}});
                return listOf(std::move(rows));
            }}});
    const PvpManager::Records first =
        PvpManager::recordsFromArray(ValueList{ValueMap{{"battleId", 1}, {"attackerId", 21}, {"defenderId", 22}}});
    // Shares defender 22 with the first record, while attacker 23 occurs in this one alone.
    const PvpManager::Records second =
        PvpManager::recordsFromArray(ValueList{ValueMap{{"battleId", 2}, {"attackerId", 23}, {"defenderId", 22}}});
    std::vector<int> answered;
    PvpManager::loadReplayPlayerInfo(first, [&] { answered.push_back(1); });
    // Made before settle(), while the first lookup is still open.
    PvpManager::loadReplayPlayerInfo(second, [&] { answered.push_back(2); });
    settle();

    EXPECT_THAT(answered, ElementsAre(1, 2));
    ASSERT_TRUE(second[0]->m_AttackerPlayerInfo);
    // Player 23 was not part of the first lookup, so this shows that the second was carried out
    // and not just called back.
    EXPECT_EQ(second[0]->m_AttackerPlayerInfo->m_Id, 23);
    ASSERT_TRUE(first[0]->m_DefenderPlayerInfo);
    EXPECT_EQ(first[0]->m_DefenderPlayerInfo->m_Id, 22);
}

TEST_F(RaidServer, PlayerInfoLookupsOfOneBatchAskForEachPlayerOnce) {
    start({{"getPlayerInfos", [](const ValueList&) {
                // Players 5 and 7 are described, 6 is not.
                return listOf(ValueList{ValueMap{{"player_id", 5}, {"username", "Ann"}, {"playerTitle", 0}},
                                        ValueMap{{"player_id", 7}, {"alliance_id", 3}, {"alliance_rank", 7}}});
            }}});
    std::vector<std::string> names;
    PlayerInfoManager::getPlayerInfo(5, [&](const Ref<PlayerInfoVO>& info) { names.push_back(info->m_Name); });
    PlayerInfoManager::getPlayerInfos(
        {5, 6, 7}, [&](const PlayerInfoManager::PlayerInfos& infos) { names.push_back(std::to_string(infos.size())); });
    settle();

    ASSERT_EQ(calls().of("getPlayerInfos").size(), 1U);
    // Player 5 is wanted by both lookups but appears once in the request.
    EXPECT_EQ(calls().of("getPlayerInfos")[0][0], Value(ValueList{5, 6, 7}));
    // The list stops before the first player that the server did not describe.
    EXPECT_THAT(names, ElementsAre("Ann", "1"));
    const Ref<PlayerInfoVO> ann = PlayerInfoManager::getCachedPlayerInfo(5);
    ASSERT_TRUE(ann);
    // A title of 0 from the server is stored as -1.
    EXPECT_EQ(ann->m_PlayerTitle, -1);
    const Ref<PlayerInfoVO> pending = PlayerInfoManager::getCachedPlayerInfo(7);
    ASSERT_TRUE(pending);
    // The row names alliance 3 with rank 7, and the info keeps the rank but gives -1 for the
    // alliance.
    EXPECT_EQ(pending->m_AllianceId, -1);
    EXPECT_EQ(pending->m_AllianceRank, 7);
}

}  // namespace
}  // namespace driftkin
