// One player who posts as fast as a client can send: the chat and the boards hold each player to a pace that nobody
// who types meets, and keep only what their readers can get, so that the others' words stay in view.

#include <gmock/gmock.h>

#include "platform/core/Clock.h"
#include "server/ServerClient.h"

namespace driftkin::server {
namespace {

constexpr std::int64_t kMinuteMillis = 60 * 1000;
/// What a fetch of a room or a board gives at most.
constexpr int kShown = 50;

class Floods : public Server {
protected:
    void SetUp() override {
        Clock::useVirtualTime(1'900'000'000'000);
        Server::SetUp();
    }
    void TearDown() override {
        server.reset();
        Clock::useRealTime();
    }

    Value reply(const Login& login, const Value& call) { return batch(login, listOf(call))[1][0][1]; }

    Login named(const std::string& name) {
        const Login login = logIn(name);
        EXPECT_TRUE(reply(login, call("setPlayerName", listOf(name)))["success"].asBool());
        return login;
    }

    /// One batch of that many calls, as a flooding client sends them; the replies in order.
    ValueList flood(const Login& login, const Value& oneCall, int count) {
        ValueList calls;
        for (int i = 0; i < count; ++i) calls.push_back(oneCall);
        ValueList replies;
        for (const Value& item : batch(login, calls)[1].list()) replies.push_back(item[1]);
        return replies;
    }

    int countOf(Sql sql, std::int64_t playerId) {
        int count = 0;
        server->backend().with([&](Context& context) { count = context.db.value(sql, playerId).asInt(); });
        return count;
    }
};

TEST_F(Floods, AChatterIsHeldToAPaceAndTheRoomKeepsWhatAFetchGives) {
    const Login flooder = named("Flooder");
    const Login other = named("Other");
    ASSERT_TRUE(reply(other, call("sendGlobalChatMessage", listOf("hello all")))["success"].asBool());

    const ValueList sent = flood(flooder, call("sendGlobalChatMessage", listOf("spam")), 30);
    for (int i = 0; i < 30; ++i) {
        if (i < 20) {
            EXPECT_TRUE(sent[i]["success"].asBool()) << i;
        } else {
            EXPECT_TRUE(sent[i]["error"].asBool()) << i;
            EXPECT_EQ(sent[i]["errorMsg"], Value("global_chat_send_error_too_fast")) << i;
        }
    }
    constexpr Sql postedBy = "SELECT COUNT(*) FROM global_chat_messages WHERE author_id = ?";
    EXPECT_EQ(countOf(postedBy, flooder.playerId), 20) << "nothing stored of the refused";
    const auto fetched = [&] { return reply(other, call("getGlobalChatMessages", listOf(0, "en0"))).list(); };
    const auto saidBy = [](const ValueList& messages, std::int64_t author) {
        return std::ranges::count_if(messages, [&](const Value& m) { return m["authorId"].asInt64() == author; });
    };
    EXPECT_EQ(saidBy(fetched(), other.playerId), 1) << "the other's words are still in view";

    // A minute later the flooder may go on, and the room keeps only the newest of the players' messages.
    for (int minute = 0; minute < 3; ++minute) {
        Clock::advance(kMinuteMillis);
        flood(flooder, call("sendGlobalChatMessage", listOf("spam")), 20);
    }
    int stored = 0;
    server->backend().with([&](Context& context) {
        stored = context.db
                     .value(
                         "SELECT COUNT(*) FROM global_chat_messages WHERE room = 'en0' AND author_id NOT IN "
                         "(SELECT player_id FROM residents)")
                     .asInt();
    });
    EXPECT_LE(stored, kShown) << "of 80 posted";
    EXPECT_EQ(fetched().size(), static_cast<std::size_t>(kShown));
}

// Others' lines push a chatter's out of the room, which keeps only the newest; the chatter's count the same.
TEST_F(Floods, AChattersLinesOfTheMinuteCountWhenTheRoomNoLongerHoldsThem) {
    const Login chatter = named("Chatter");
    const auto post = [&](const Login& login, int times) {
        return flood(login, call("sendGlobalChatMessage", listOf("hi")), times).back();
    };
    ASSERT_TRUE(post(chatter, 20)["success"].asBool());
    for (const std::string name : {"Ann", "Bob", "Cyd"}) ASSERT_TRUE(post(named(name), 17)["success"].asBool());
    const auto chattersInRoom = [&] {
        int count = 0;
        for (const Value& message : reply(chatter, call("getGlobalChatMessages", listOf(0, "en0"))).list())
            count += message["authorId"].asInt64() == chatter.playerId ? 1 : 0;
        return count;
    };
    ASSERT_EQ(chattersInRoom(), 0) << "the others' lines pushed the chatter's out of the room";
    EXPECT_EQ(post(chatter, 1)["errorMsg"], Value("global_chat_send_error_too_fast"));
    EXPECT_EQ(chattersInRoom(), 0);

    Clock::advance(kMinuteMillis);
    EXPECT_TRUE(post(chatter, 1)["success"].asBool());
    EXPECT_EQ(chattersInRoom(), 1);
}

TEST_F(Floods, AMemberIsHeldToAPaceOnTheBoardAndTheBoardKeepsWhatAReplyGives) {
    const Login leader = named("Leader");
    const Value alliance = reply(leader, call("startAlliance", listOf("Stars", "Fine", 0, 0, 0, 0, 0)));
    const std::int64_t allianceId = alliance["alliance_id"].asInt64();
    ASSERT_GT(allianceId, 0);

    const ValueList sent = flood(leader, call("sendAllianceMessage", listOf(1, "spam", 0)), 30);
    for (int i = 0; i < 30; ++i) {
        EXPECT_EQ(sent[i].isMap() && sent[i]["error"].asBool(), i >= 20) << i;
        if (i >= 20) EXPECT_EQ(sent[i]["errorName"], Value("toofast")) << i;
    }
    constexpr Sql postedBy = "SELECT COUNT(*) FROM alliance_messages WHERE player_id = ? AND type = 1";
    EXPECT_EQ(countOf(postedBy, leader.playerId), 20);

    for (int minute = 0; minute < 3; ++minute) {
        Clock::advance(kMinuteMillis);
        flood(leader, call("sendAllianceMessage", listOf(1, "spam", 0)), 20);
    }
    constexpr Sql onBoard = "SELECT COUNT(*) FROM alliance_messages WHERE alliance_id = ?";
    EXPECT_EQ(countOf(onBoard, allianceId), kShown) << "of 80 posted and the founding's notice";
    EXPECT_EQ(reply(leader, call("getAllianceMessages", listOf(0))).size(), static_cast<std::size_t>(kShown));
}

}  // namespace
}  // namespace driftkin::server
