// Requests to join an alliance as a hostile client could send them: spoken over the wire without the game's help,
// against the real server. A player outside an alliance reaches its board only through a request.

#include <gmock/gmock.h>

#include <set>

#include "platform/core/Clock.h"
#include "server/ServerClient.h"

namespace driftkin::server {
namespace {

class AllianceRequests : public Server {
protected:
    // Time stands still unless a test moves it, so that the pace of posts is counted within one minute.
    void SetUp() override {
        Clock::useVirtualTime(1'900'000'000'000);
        Server::SetUp();
        foundTheAlliance();
    }
    void TearDown() override {
        server.reset();
        Clock::useRealTime();
    }

    void foundTheAlliance() {
        leader = logIn("leader");
        allianceId = reply(leader, "startAlliance", listOf("Stars", "", 0, 0, 0, 1, 0))["alliance_id"].asInt64();
        ASSERT_GT(allianceId, 0);
    }

    Value reply(const Login& login, const std::string& name, ValueList params = {}) {
        return batch(login, listOf(call(name, std::move(params))))[1][0][1];
    }

    /// How many messages of that type the leader reads on the board.
    std::size_t onBoard(int type) {
        std::size_t count = 0;
        for (const Value& message : reply(leader, "getAllianceMessages", listOf(0)).list())
            count += message["type"].asInt() == type ? 1 : 0;
        return count;
    }

    static constexpr std::int64_t kMinuteMillis = 60 * 1000;
    static constexpr int kChat = 1;
    static constexpr int kJoinRequest = 4;
    static constexpr int kDeleted = 6;

    Login leader;
    std::int64_t allianceId = 0;
};

TEST_F(AllianceRequests, ARequestSentAgainWhileItStandsIsTheSameRequest) {
    const Login asker = logIn("asker");
    for (int time = 0; time < 5; ++time) {
        const Value answer = reply(asker, "joinAllianceRequest", listOf(allianceId, "let me in"));
        EXPECT_TRUE(answer["success"].asBool());
        EXPECT_EQ(answer["alliance_rank"].asInt(), 7) << "requested";
    }
    EXPECT_EQ(onBoard(kJoinRequest), 1U) << "an outsider's resends do not fill another alliance's board";
    EXPECT_EQ(onBoard(kDeleted), 0U);

    // Once answered, a request is a new one.
    ASSERT_TRUE(reply(leader, "changeAllianceMemberRank", listOf(asker.playerId, 9))["success"].asBool());
    reply(asker, "joinAllianceRequest", listOf(allianceId, "please"));
    EXPECT_EQ(onBoard(kJoinRequest), 2U);
}

// An open alliance lets the asker in at once, and the words that came with the request are posted on its board in the
// asker's name, after the board's word that the asker joined; a request without words posts nothing more.
TEST_F(AllianceRequests, TheWordsOfARequestThatAnOpenAllianceTakesAtOnceAreOnItsBoard) {
    const Login founder = logIn("founder");
    const std::int64_t open =
        reply(founder, "startAlliance", listOf("Open Skies", "", 0, 0, 0, 0, 0))["alliance_id"].asInt64();
    ASSERT_GT(open, 0);
    const auto chatOnBoard = [&] {
        std::vector<std::pair<std::int64_t, std::string>> chat;
        for (const Value& message : reply(founder, "getAllianceMessages", listOf(0)).list()) {
            if (message["type"].asInt() == kChat)
                chat.emplace_back(message["player_id"].asInt64(), message["content"].asText());
        }
        return chat;
    };
    const Login talker = logIn("talker");
    const Value joined = reply(talker, "joinAllianceRequest", listOf(open, "  Hello, skies!  "));
    EXPECT_EQ(joined["alliance_rank"].asInt(), 4) << "a cadet at once";
    EXPECT_THAT(chatOnBoard(), testing::ElementsAre(std::pair(talker.playerId, std::string("Hello, skies!"))));

    const Login quiet = logIn("quiet");
    EXPECT_EQ(reply(quiet, "joinAllianceRequest", listOf(open, ""))["alliance_rank"].asInt(), 4);
    EXPECT_EQ(chatOnBoard().size(), 1U);

    // The words, the request and the board's word that the talker joined or left count among the talker's posts of
    // the minute, which the board itself no longer holds: it keeps only its newest messages. A talker who leaves and
    // joins again and again, with words each time, is held to the pace of a member who talks.
    std::set<std::int64_t> linesSeen;
    const auto readTalkersLines = [&] {
        for (const Value& message : reply(founder, "getAllianceMessages", listOf(0)).list()) {
            if (message["type"].asInt() == kChat && message["player_id"].asInt64() == talker.playerId)
                linesSeen.insert(message["id"].asInt64());
        }
    };
    ASSERT_TRUE(reply(talker, "sendAllianceMessage", listOf(1, "Nice here", 0)).isList());
    readTalkersLines();
    bool member = true;
    int joins = 0;
    Value refused;
    for (int time = 0; time < 30; ++time) {
        EXPECT_EQ(reply(talker, "leaveAlliance")["success"].asBool(), member) << "leaving is never refused";
        const Value answer = reply(talker, "joinAllianceRequest", listOf(open, "Hello again"));
        member = answer["success"].asBool();
        if (member) {
            ++joins;
        } else {
            refused = answer;
        }
        readTalkersLines();
    }
    // The first words and the line make two posts, and each round's leaving, joining and words three: the sixth round
    // reaches the limit as the talker joins, so its words are dropped, and from then on the talker is told to wait.
    EXPECT_EQ(joins, 6);
    EXPECT_EQ(linesSeen.size(), 7U) << "the first words, the line and five rounds' words, of 32 sent";
    EXPECT_EQ(refused["errorName"], Value("toofast"));
    EXPECT_EQ(reply(talker, "refreshPlayerAlliance")["alliance_rank"].asInt(), 5) << "left, not let in";

    // A minute later the talker comes in again, words and all.
    Clock::advance(kMinuteMillis);
    EXPECT_EQ(reply(talker, "joinAllianceRequest", listOf(open, "Back"))["alliance_rank"].asInt(), 4);
    EXPECT_EQ(chatOnBoard().back(), std::pair(talker.playerId, std::string("Back")));
}

// Others' posts push a member's lines off the board, which keeps only its newest messages; the lines count all the
// same, and so does a request to a private alliance.
TEST_F(AllianceRequests, APlayersPostsOfTheMinuteCountWhenTheBoardNoLongerHoldsThem) {
    const auto post = [&](const Login& login, int times) {
        ValueList calls;
        for (int i = 0; i < times; ++i) calls.push_back(call("sendAllianceMessage", listOf(1, "hi", 0)));
        ValueList replies;
        for (const Value& item : batch(login, calls)[1].list()) replies.push_back(item[1]);
        return replies;
    };
    const Login asker = logIn("asker");
    ASSERT_EQ(reply(asker, "joinAllianceRequest", listOf(allianceId, "let me in"))["alliance_rank"].asInt(), 7);
    ASSERT_TRUE(reply(leader, "changeAllianceMemberRank", listOf(asker.playerId, 4))["success"].asBool());
    EXPECT_FALSE(post(asker, 19).back()["error"].asBool()) << "the request and 19 lines";
    for (const std::string name : {"one", "two", "three"}) {
        const Login member = logIn(name);
        ASSERT_EQ(reply(member, "joinAllianceRequest", listOf(allianceId, ""))["alliance_rank"].asInt(), 7);
        ASSERT_TRUE(reply(leader, "changeAllianceMemberRank", listOf(member.playerId, 4))["success"].asBool());
        post(member, 17);
    }
    const auto askersOnBoard = [&] {
        std::size_t count = 0;
        for (const Value& message : reply(leader, "getAllianceMessages", listOf(0)).list())
            count += message["player_id"].asInt64() == asker.playerId ? 1 : 0;
        return count;
    };
    ASSERT_EQ(askersOnBoard(), 0U) << "the others' lines pushed the asker's off the board";
    EXPECT_EQ(post(asker, 1).back()["errorName"], Value("toofast"));
    EXPECT_EQ(askersOnBoard(), 0U);

    Clock::advance(kMinuteMillis);
    EXPECT_FALSE(post(asker, 1).back()["error"].asBool());
    EXPECT_EQ(askersOnBoard(), 1U);
}

// A database of a server that counted the boards' posts in a table of their own keeps the count of the minute.
TEST_F(AllianceRequests, ThePostsOfTheMinuteThatAnOlderServerCountedStillCount) {
    ValueList lines;
    for (int i = 0; i < 20; ++i) lines.push_back(call("sendAllianceMessage", listOf(1, "hi", 0)));
    ASSERT_FALSE(batch(leader, lines)[1].list().back()[1]["error"].asBool());
    server->backend().with([](Context& context) {
        context.db.runScript(R"(
            CREATE TABLE alliance_board_posts (player_id INTEGER NOT NULL, posted_at INTEGER NOT NULL);
            INSERT INTO alliance_board_posts SELECT player_id, posted_at FROM player_posts;
            DROP TABLE player_posts;
            DELETE FROM schema_versions WHERE feature = 'player_posts';
            UPDATE schema_versions SET version = version - 1 WHERE feature = 'alliances';
        )");
    });
    server.reset();
    start();

    const Login again = logIn("leader");
    EXPECT_EQ(reply(again, "sendAllianceMessage", listOf(1, "hi", 0))["errorName"], Value("toofast"));
    Clock::advance(kMinuteMillis);
    EXPECT_TRUE(reply(again, "sendAllianceMessage", listOf(1, "hi", 0)).isList());
}

/// Boards and rooms as long as years of talk, or a flood, make them; the server's own players among their speakers.
class LongBoards : public AllianceRequests {
protected:
    // The batches here are far heavier than any game's, to time what one call costs on a board that an older server
    // let grow: the players' shares of the server's time would refuse them.
    void SetUp() override {
        server =
            std::make_unique<GameServer>(ServerOptions{.dataDir = folder.path(),
                                                       .appDir = std::filesystem::path(DRIFTKIN_BINARY_DIR) / "app",
                                                       .lockAllowance = std::chrono::seconds(30),
                                                       .batchLockLimit = std::chrono::seconds(30)});
        port = server->port();
        foundTheAlliance();
    }

    /// Many messages of that author on the alliance's board and in the first English room, in two statements.
    void flood(std::int64_t allianceId, std::int64_t authorId) {
        server->backend().with([&](Context& context) {
            context.db.run(
                "WITH RECURSIVE n(i) AS (SELECT 1 UNION ALL SELECT i + 1 FROM n WHERE i < ?) "
                "INSERT INTO alliance_messages (alliance_id, player_id, type, sub_type, content, loc_params, "
                "other_id, params, created_at) SELECT ?, ?, 1, 0, 'spam', '', 0, '', 0 FROM n",
                kMessages, allianceId, authorId);
            context.db.run(
                "WITH RECURSIVE n(i) AS (SELECT 1 UNION ALL SELECT i + 1 FROM n WHERE i < ?) "
                "INSERT INTO global_chat_messages (room, type, author_id, content, created_at) "
                "SELECT 'en0', 1, ?, 'spam', 0 FROM n",
                kMessages, authorId);
        });
    }

    static constexpr int kMessages = 300'000;
};

TEST_F(LongBoards, AFloodedBoardOrRoomHoldsNobodyUp) {
    std::int64_t residentAlliance = 0;
    server->backend().with([&](Context& context) {
        residentAlliance =
            context.db.value("SELECT alliance_id FROM resident_alliances ORDER BY alliance_id").asInt64();
    });
    ASSERT_GT(residentAlliance, 0);
    const Login flooder = logIn("flooder");
    ASSERT_TRUE(reply(flooder, "joinAlliance", listOf(residentAlliance))["success"].asBool());
    flood(residentAlliance, flooder.playerId);

    // A player who asks to join one alliance and then the other, again and again, and the readers of the two.
    const Login asker = logIn("asker");
    ValueList calls;
    for (int time = 0; time < 100; ++time)
        calls.push_back(call("joinAllianceRequest", listOf(time % 2 == 0 ? residentAlliance : allianceId, "")));
    const auto start = std::chrono::steady_clock::now();
    EXPECT_TRUE(batch(asker, calls).isList());
    EXPECT_TRUE(batch(flooder, listOf(call("getAllianceMessages", listOf(0)))).isList());
    EXPECT_TRUE(batch(asker, listOf(call("getGlobalChatMessages", listOf(0, "en0")))).isList());
    EXPECT_LT(std::chrono::steady_clock::now() - start, std::chrono::seconds(2));
}

TEST_F(LongBoards, AsManyRequestsAsAPlayerEverMadeHoldNobodyUp) {
    const Login asker = logIn("asker");
    server->backend().with([&](Context& context) {
        context.db.run(
            "WITH RECURSIVE n(i) AS (SELECT 1 UNION ALL SELECT i + 1 FROM n WHERE i < ?) "
            "INSERT INTO alliance_messages (alliance_id, player_id, type, sub_type, content, loc_params, "
            "other_id, params, created_at) SELECT ?, ?, 4, 1, 'alliance_chat_join_request', '', ?, '', 0 "
            "FROM n",
            kMessages, allianceId, asker.playerId, asker.playerId);
        context.db.run(
            "INSERT INTO alliance_messages (alliance_id, player_id, type, sub_type, content, loc_params, "
            "other_id, params, created_at) SELECT alliance_id, 0, 6, 0, CAST(id AS TEXT), '', ?, '', 0 "
            "FROM alliance_messages WHERE type = 4 AND player_id = ?",
            asker.playerId, asker.playerId);
    });
    const Login other = logIn("other");
    const std::int64_t second =
        reply(other, "startAlliance", listOf("Moons", "", 0, 0, 0, 1, 0))["alliance_id"].asInt64();
    ValueList calls;
    for (int time = 0; time < 100; ++time)
        calls.push_back(call("joinAllianceRequest", listOf(time % 2 == 0 ? second : allianceId, "")));
    const auto start = std::chrono::steady_clock::now();
    EXPECT_TRUE(batch(asker, calls).isList());
    EXPECT_LT(std::chrono::steady_clock::now() - start, std::chrono::seconds(2));
}

}  // namespace
}  // namespace driftkin::server
