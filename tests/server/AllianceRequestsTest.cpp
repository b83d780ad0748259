// Requests to join an alliance as a hostile client could send them: spoken over the wire without the game's help,
// against the real server. A player outside an alliance reaches its board only through a request.

#include <gmock/gmock.h>

#include "server/ServerClient.h"

namespace driftkin::server {
namespace {

class AllianceRequests : public Server {
protected:
    void SetUp() override {
        Server::SetUp();
        foundTheAlliance();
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
