// What the server keeps of the global chat, and what it refuses, against the real server with several accounts.

#include <gmock/gmock.h>

#include "server/admin/Admin.h"
#include "server/core/Call.h"
#include "support/game/OnlineTest.h"

namespace driftkin {
namespace {

using testing::ElementsAre;

// Drives the server's chat, moderation and title calls through real accounts, then checks the
// replies and what later fetches return. The fixture gives each test three new accounts, and
// makeStaff raises one of them where a test needs rank. The helpers take element 1 of what callAs
// returns, which holds the reply. Some failures come back in that reply, as an error with its
// errorMsg or as success false, while others throw server::Refusal. The order of calls matters: a
// post goes to the room its author last chose with updatePlayerLanguage, and a fetch that names no
// room reads the reader's.
class ChatServer : public test::OnlineTest {
protected:
    void SetUp() override {
        test::OnlineTest::SetUp();
        ann = addPlayer("Ann");
        bob = addPlayer("Bob");
        staff = addPlayer("Sal");
    }

    // Sets the type inside the server through onServer, so a test can grant rank without first
    // having an administrator to ask for it.
    void makeStaff(std::int64_t player, server::PlayerType type) {
        onServer([&](server::Context& context) { server::setPlayerType(context, player, type); });
    }

    // An error reply is returned like a success, so a caller that drops the result does not notice
    // a post that was turned down.
    Value post(std::int64_t author, const std::string& text) {
        return callAs(author, "sendGlobalChatMessage", {text})[1];
    }

    /// The contents of a fetch, oldest first.
    std::vector<std::string> read(std::int64_t reader, int sinceId, const std::string& room = "") {
        std::vector<std::string> texts;
        // The server answers newest first; inserting each text at the front turns that into oldest
        // first.
        for (const Value& message : callAs(reader, "getGlobalChatMessages", {sinceId, room})[1].list())
            texts.insert(texts.begin(), message["content"].asText());
        return texts;
    }

    // Fetches from id 0, so the whole room, and keeps the server's order: index 0 is the newest
    // message, the reverse of read().
    Value messagesOf(std::int64_t reader, const std::string& room = "") {
        return callAs(reader, "getGlobalChatMessages", {0, room})[1];
    }

    int titleOf(std::int64_t player) {
        // The call takes a list of players as its one argument, hence the nested ValueList. Ann
        // asks, so the title is the one that other players see, and -1 stands for none.
        return callAs(ann, "getPlayerInfos", ValueList{Value(ValueList{player})})[1][0]["playerTitle"].asInt();
    }

    std::int64_t ann = 0;
    std::int64_t bob = 0;
    std::int64_t staff = 0;
};

TEST_F(ChatServer, MessagesStayInTheirRoomAndAreReadSinceAnId) {
    // Ann has chosen no language yet, and the fetch of en0 below shows where such a post lands.
    EXPECT_TRUE(post(ann, "hello room zero")["success"].asBool());
    callAs(bob, "updatePlayerLanguage", {"en2"});
    EXPECT_TRUE(post(bob, "hello room two")["success"].asBool());
    callAs(ann, "updatePlayerLanguage", {"de1"});
    post(ann, "hallo");

    EXPECT_THAT(read(bob, 0), ElementsAre("hello room two")) << "the reader's own room";
    EXPECT_THAT(read(bob, 0, "en0"), ElementsAre("hello room zero")) << "the room that the request names";
    EXPECT_THAT(read(bob, 0, "de1"), ElementsAre("hallo"));

    const Value first = messagesOf(ann, "en0")[0];
    EXPECT_EQ(first["authorId"].asInt64(), ann);
    EXPECT_EQ(first["authorName"].asText(), "Ann");
    EXPECT_EQ(first["type"].asInt(), 1);
    EXPECT_EQ(first["flagCount"].asInt(), 0);
    EXPECT_GT(first["creationTime"].asNumber(), 0);

    callAs(ann, "updatePlayerLanguage", {"en0"});
    post(bob, "second in two");
    // Bob's room now holds two messages, newest first, so index 1 is the older one, "hello room
    // two".
    const int firstId = messagesOf(bob)[1]["id"].asInt();
    // The since id is exclusive: the message that bears it is not returned again.
    EXPECT_THAT(read(bob, firstId), ElementsAre("second in two"));
    EXPECT_THAT(read(bob, firstId + 100), ElementsAre());
}

TEST_F(ChatServer, ARoomThatTheGameDoesNotHaveBecomesTheFirstRoomOfALanguage) {
    // Case is ignored (EN2 gives en2), a bare language gets its room 0 (de gives de0), and a
    // number that is out of range or not a single digit falls back to room 0 (en3 and en01 give
    // en0).
    const std::pair<const char*, const char*> cases[] = {
        {"fr2", "fr2"}, {"EN2", "en2"}, {"en3", "en0"}, {"en01", "en0"}, {"en-1", "en0"},
        {"C0", "en0"},  {"", "en0"},    {"e1", "en0"},  {"de", "de0"},
    };
    for (const auto& [asked, room] : cases) {
        SCOPED_TRACE(asked);
        callAs(ann, "updatePlayerLanguage", {asked});
        post(ann, std::string("in ") + asked);
        // Several cases end in en0 and their messages pile up there, so only the last text read,
        // the newest, belongs to this case.
        EXPECT_THAT(read(bob, 0, room).back(), std::string("in ") + asked);
    }
    // Short unknown names fall back to a room, but a name of 17 characters is refused outright.
    EXPECT_THROW(callAs(ann, "updatePlayerLanguage", {std::string(17, 'a')}), server::Refusal);
    // A fetch that names no room of the game reads the player's own.
    callAs(ann, "updatePlayerLanguage", {"fr1"});
    post(ann, "in fr1");
    // No case above posted to fr1, while en0 holds several messages, so this exact list shows that
    // the fetch fell back to the player's own room and not to en0.
    EXPECT_THAT(read(ann, 0, "zz9"), ElementsAre("in fr1"));
}

TEST_F(ChatServer, APostMustHaveTextOfAtMost140CharactersAndANamedAuthor) {
    const struct {
        std::string text;
        // Null means that the post is accepted.
        const char* error;
    } cases[] = {
        {"", "global_chat_send_error_empty"},
        {"   ", "global_chat_send_error_empty"},
        {std::string(141, 'a'), "global_chat_send_error_too_long"},
        {std::string(140, 'a'), nullptr},
        // 140 characters of two bytes each
        {[] {
             // The text is 280 bytes long, so a limit counted in bytes would refuse it.
             std::string text;
             for (int i = 0; i < 140; ++i) text += "\xC3\xA9";
             return text;
         }(),
         nullptr},
    };
    for (const auto& each : cases) {
        const Value reply = post(ann, each.text);
        if (each.error) {
            EXPECT_TRUE(reply["error"].asBool()) << each.text;
            EXPECT_EQ(reply["errorMsg"].asText(), each.error);
        } else {
            EXPECT_TRUE(reply["success"].asBool()) << each.text.size();
        }
    }
    // Only the two texts of 140 characters were stored; the refused ones left nothing behind.
    EXPECT_EQ(messagesOf(ann).size(), 2U);

    const std::int64_t nameless = addPlayer("");
    EXPECT_EQ(post(nameless, "hi")["errorMsg"].asText(), "global_chat_send_error_no_name");
    // Neither byte can occur in UTF-8, and such text is refused by exception, not by an error
    // reply.
    EXPECT_THROW(post(ann, "\xFF\xFE"), server::Refusal);
}

TEST_F(ChatServer, EachPlayerFlagsAMessageOnceAndNotTheirOwn) {
    post(ann, "rude");
    const int id = messagesOf(bob)[0]["id"].asInt();
    // Bob's second flag and Ann's flag on her own message do not count, which leaves one from Bob
    // and one from Sal: 2.
    for (const std::int64_t reporter : {bob, bob, ann, staff}) callAs(reporter, "flagGlobalChatMessage", {id});
    EXPECT_EQ(messagesOf(bob)[0]["flagCount"].asInt(), 2);
    // Only one message was posted, so the next id belongs to none; the reply says so without an
    // exception.
    EXPECT_FALSE(callAs(bob, "flagGlobalChatMessage", {id + 1})[1]["success"].asBool());
}

TEST_F(ChatServer, OnlyStaffSilenceAndTheSilencedCannotPostForADay) {
    post(bob, "spam");
    post(ann, "fine");
    EXPECT_THROW(callAs(ann, "silencePlayer", {bob}), server::Refusal);
    // The refused call took nothing down.
    EXPECT_EQ(messagesOf(ann).size(), 2U);

    makeStaff(staff, server::kPlayerTypeMod);
    EXPECT_TRUE(callAs(staff, "silencePlayer", {bob})[1]["success"].asBool());
    EXPECT_THAT(read(ann, 0), ElementsAre("fine")) << "the silenced player's messages are taken down";
    EXPECT_EQ(post(bob, "more spam")["errorMsg"].asText(), "global_chat_send_error_silenced");
    EXPECT_THROW(callAs(staff, "silencePlayer", {999999}), server::Refusal);

    makeStaff(ann, server::kPlayerTypeAdmin);
    // The moderator has the right to make this call, so it is answered with success false and not
    // refused by exception.
    EXPECT_FALSE(callAs(staff, "silencePlayer", {ann})[1]["success"].asBool()) << "nobody silences an administrator";
    EXPECT_TRUE(post(ann, "still here")["success"].asBool());
}

TEST_F(ChatServer, OnlyAdministratorsGiveAndStripTitlesWhichThePublicInfoCarries) {
    EXPECT_EQ(titleOf(bob), -1);
    makeStaff(staff, server::kPlayerTypeMod);
    EXPECT_THROW(callAs(staff, "dubPlayerTitle", {bob, 1}), server::Refusal) << "a moderator gives no titles";
    EXPECT_THROW(callAs(bob, "dubPlayerTitle", {bob, 1}), server::Refusal) << "nor does a player";

    makeStaff(ann, server::kPlayerTypeAdmin);
    callAs(ann, "dubPlayerTitle", {bob, 2});
    EXPECT_EQ(titleOf(bob), 2);
    EXPECT_THROW(callAs(ann, "dubPlayerTitle", {bob, 77}), server::Refusal) << "no such title";
    // A refused title leaves the one the player already had.
    EXPECT_EQ(titleOf(bob), 2);
    EXPECT_THROW(callAs(staff, "stripPlayerTitle", {bob}), server::Refusal);
    EXPECT_EQ(titleOf(bob), 2);

    callAs(ann, "stripPlayerTitle", {bob});
    EXPECT_EQ(titleOf(bob), -1);
    // Title 0 is a title like the others, which is why no title is -1; it is given here so that
    // the next call has something to take away.
    callAs(ann, "dubPlayerTitle", {bob, 0});
    callAs(ann, "dubPlayerTitle", {bob, -1});
    EXPECT_EQ(titleOf(bob), -1) << "giving no title takes it away";
}

}  // namespace
}  // namespace driftkin
