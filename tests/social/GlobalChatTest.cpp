// The rooms of the global chat, against a server that answers each fetch with the room it names.

#include <gmock/gmock.h>

#include "managers/data/GlobalDataManager.h"
#include "managers/data/Macro.h"
#include "managers/social/ChatMessageVO.h"
#include "managers/social/GlobalChatManager.h"
#include "server/Features.h"
#include "support/game/OnlineTest.h"

namespace driftkin {
namespace {

using testing::ElementsAre;

// The server replies with the name of the room it was asked for as the text of the messages. The
// tests can thus read from a message which fetch it came from.
class GlobalChat : public test::OnlineTest {
protected:
    void SetUp() override {
        const auto rooms = make<MacroValVO>();
        rooms->id = 1;
        rooms->name = Macro::kGlobalChatRooms;
        rooms->valArr = {{3, 3}};
        // The room settings have to be in the data before Macro::init() reads them, and the chat
        // manager starts after both.
        GlobalDataManager::setList("Macro.s_AllTags", std::vector{rooms});
        Macro::init();
        GlobalChatManager::init();

        server::Registry registry = accountsAndSaves();
        registry.addHandler("updatePlayerLanguage", [](server::Call&) { return ValueList(); });
        // The counter and the failure are shared pointers, so the handler sees what a test writes
        // into m_Failure after the server has started.
        registry.addHandler(
            "getGlobalChatMessages", [next = std::make_shared<int>(0), failure = m_Failure](server::Call& call) {
                if (!failure->empty()) return *failure;
                const int lastId = call.params()[0].asInt();
                const std::string room = call.params()[1].asText();
                ++*next;
                // Ids go on from the last one the client has: after 0 come 1 and 2, after 2 come 3
                // and 4. The second message is sticky and carries no creation time.
                return listOf(ValueList{ValueMap{{"id", lastId + 1}, {"content", room}, {"creationTime", *next}},
                                        ValueMap{{"id", lastId + 2}, {"type", 2}, {"content", room}}});
            });
        // The registry is moved away here, so handlers must be added above. Logging in comes last,
        // as it needs the address of the running server.
        startServer(std::move(registry));
        useServer(gameServer().url());
        logIn();
    }

    /// While it is not empty, every fetch is answered with it.
    std::shared_ptr<ValueList> m_Failure = std::make_shared<ValueList>();

    static std::vector<std::string> contents(const GlobalChatManager::Messages& messages) {
        std::vector<std::string> texts;
        for (const auto& message : messages) texts.push_back(message->m_Content);
        return texts;
    }
};

// The digit in "fr3" does not pick the room: the number starts at 0, and the texts read "fr0".
TEST_F(GlobalChat, AReplyGoesToTheRoomThatAskedForIt) {
    GlobalChatManager::setChatLanguage("fr3");
    EXPECT_EQ(GlobalChatManager::getCurrentChatRoomNumber(), 0);
    GlobalChatManager::getMessages();
    // The room changes while the first fetch is still under way. Its reply must land in room 0,
    // although room 2 is the current one when it arrives.
    GlobalChatManager::setChatRoomNumber(2);
    EXPECT_EQ(GlobalChatManager::getCurrentChatRoomNumber(), 2);
    settle();

    // The sticky message comes first however old it is.
    EXPECT_THAT(contents(GlobalChatManager::getCachedMessages()), ElementsAre("fr2", "fr2"));
    EXPECT_TRUE(GlobalChatManager::hasUnviewedMessages());
    EXPECT_EQ(GlobalChatManager::numNewMessages(), 2);
    GlobalChatManager::setMessagesViewed();
    EXPECT_FALSE(GlobalChatManager::hasUnviewedMessages());
    EXPECT_EQ(GlobalChatManager::numNewMessages(), 0);

    // Room 0 already holds the two messages of the first fetch, and coming back fetches two more.
    // All four are new, because just room 2 was marked as viewed.
    GlobalChatManager::setChatRoomNumber(0);
    settle();
    const auto room0 = contents(GlobalChatManager::getCachedMessages());
    ASSERT_EQ(room0.size(), 4U);
    for (const std::string& text : room0) EXPECT_EQ(text, "fr0");
    EXPECT_EQ(GlobalChatManager::numNewMessages(), 4);
}

TEST_F(GlobalChat, AFailedOrMalformedFetchLeavesTheRoomAsItWas) {
    GlobalChatManager::setChatLanguage("en");
    GlobalChatManager::getMessages();
    settle();
    const auto before = contents(GlobalChatManager::getCachedMessages());
    ASSERT_EQ(before.size(), 2U);
    // An error, a text in place of messages, and an empty list. None of them may add to the room
    // or empty it.
    for (const ValueList& reply : {listOf(ValueMap{{"error", true}}), listOf("broken"), listOf(ValueList())}) {
        *m_Failure = reply;
        // Starts at 0, so the 2 expected below also proves that the callback ran. It is shared
        // because the reply comes after the call has returned.
        auto answered = std::make_shared<std::size_t>(0);
        GlobalChatManager::getMessages(
            [answered](const GlobalChatManager::Messages& messages) { *answered = messages.size(); });
        settle();
        EXPECT_EQ(*answered, 2U) << "the callback still gets the room";
        EXPECT_EQ(contents(GlobalChatManager::getCachedMessages()), before);
    }
}

}  // namespace
}  // namespace driftkin
