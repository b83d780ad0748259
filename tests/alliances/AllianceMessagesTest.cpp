// The alliance chat's cache, against a server whose replies the test scripts.

#include <gmock/gmock.h>

#include "managers/alliances/AllianceManager.h"
#include "managers/alliances/AllianceMessageVO.h"
#include "server/Features.h"
#include "support/game/OnlineTest.h"

namespace driftkin {
namespace {

using testing::ElementsAre;

// The defaults make a plain chat message; a deletion carries the id that it deletes in `content`,
// and a join request the asker in `author`.
Value message(int id, int type, double time, const std::string& content = "hi", std::int64_t author = 5) {
    return ValueMap{{"id", id}, {"type", type}, {"timestamp", time}, {"content", content}, {"player_id", author}};
}

// The scripted server hands out one batch from `m_Batches` for a request and an empty list once
// they run out. It notes the id that the request names and counts the refreshes, which it refuses.
class AllianceMessages : public test::OnlineTest {
protected:
    void SetUp() override {
        server::Registry registry = accountsAndSaves();
        // The handlers hold the shared pointers themselves, so a test can fill the batches after
        // the server has started.
        registry.addHandler("getAllianceMessages", [batches = m_Batches, asked = m_Asked](server::Call& call) {
            asked->push_back(call.params()[0].asInt());
            const ValueList batch = batches->empty() ? ValueList() : batches->front();
            if (!batches->empty()) batches->erase(batches->begin());
            return listOf(batch);
        });
        registry.addHandler("refreshPlayerAlliance", [refreshes = m_Refreshes](server::Call&) {
            ++*refreshes;
            return listOf(ValueMap{{"success", false}});
        });
        startServer(std::move(registry));
        useServer(gameServer().url());
        logIn();
        AllianceManager::init();
        // Requests and notices are measured against this time: the request at 10 is older than the
        // last refresh, the notice at 1000 newer.
        AllianceManager::playerAllianceRefreshTime = 500;
    }

    static std::vector<int> listedIds() {
        std::vector<int> ids;
        for (const auto& listed : AllianceManager::getCachedMessages()) ids.push_back(listed->m_Id);
        return ids;
    }

    std::shared_ptr<std::vector<ValueList>> m_Batches = std::make_shared<std::vector<ValueList>>();
    std::shared_ptr<std::vector<int>> m_Asked = std::make_shared<std::vector<int>>();
    std::shared_ptr<int> m_Refreshes = std::make_shared<int>(0);
};

TEST_F(AllianceMessages, DeletionsStickiesAndMootRequestsMergeAsTheyShould) {
    using Type = AllianceMessageVO::Type;
    *m_Batches = {
        {message(1, Type::kMessageTypeChat, 100), message(2, Type::kMessageTypeSticky, 50),
         message(3, Type::kMessageTypeDeleteMessage, 101, "1")},
        {message(4, Type::kMessageTypeJoinRequest, 10, "join", 99), message(5, Type::kMessageTypeChat, 200),
         message(6, Type::kMessageTypeChat, 200)},
        {message(7, Type::kMessageTypeSystem, 1000, "notice")},
    };
    AllianceManager::getMessages();
    settle();
    // Message 3 deletes 1 and is not listed itself, so 2 alone is left.
    EXPECT_THAT(listedIds(), ElementsAre(2));
    EXPECT_TRUE(AllianceManager::newMessagesArrived());

    // A request of somebody the last refresh no longer listed is left out, and the rest still comes in.
    AllianceManager::getMessages();
    settle();
    // The sticky stays in front although its time, 50, is the oldest; 5 and 6 share the time 200,
    // and the higher id comes first.
    EXPECT_THAT(listedIds(), ElementsAre(2, 6, 5));
    EXPECT_EQ(*m_Refreshes, 0);

    // A notice newer than the last refresh waits for one, and nothing of its batch is taken.
    AllianceManager::getMessages();
    settle();
    EXPECT_THAT(listedIds(), ElementsAre(2, 6, 5));
    EXPECT_EQ(*m_Refreshes, 1);
    // A request names the highest id taken so far, counting messages that are not listed: 3 was
    // the deletion. The notice 7 was not taken.
    EXPECT_THAT(*m_Asked, ElementsAre(0, 3, 6));
}

}  // namespace
}  // namespace driftkin
