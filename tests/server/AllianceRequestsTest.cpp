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

}  // namespace
}  // namespace driftkin::server
