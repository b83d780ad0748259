// Battle records fetched by id through the real channel and the real server: each request is answered once, also when
// the server has nothing to give; a request whose batch was lost goes out again with the next batch.

#include <gmock/gmock.h>

#include <numeric>

#include "game/Globals.h"
#include "managers/raids/BattleLogRecordVO.h"
#include "managers/raids/PvpManager.h"
#include "support/game/CallCounter.h"
#include "support/game/OnlineTest.h"

namespace driftkin {
namespace {

using testing::ElementsAre;
using testing::IsEmpty;

constexpr char kGetBattleRecords[] = "getBattleRecords";
constexpr int kLaterBatches = 4;
/// The server answers a question for more battles than this with a refusal.
constexpr int kMoreIdsThanTheServerTakes = 65;

class RecordLookupOnline : public test::OnlineTest {
protected:
    void SetUp() override {
        OnlineTest::SetUp();
        const std::int64_t attacker = addPlayer("Attacker");
        const std::int64_t defender = addPlayer("Defender");
        ownBattle = addBattle(Globals::playerID, defender);
        othersBattle = addBattle(attacker, defender);
        auto transport = std::make_unique<test::CallCounter>();
        counter = transport.get();
        HttpTransport::replace(std::move(transport));
    }

    void TearDown() override { HttpTransport::replace(nullptr); }

    int addBattle(std::int64_t attacker, std::int64_t defender) {
        std::int64_t id = 0;
        onServer([&](server::Context& context) {
            id = context.db.insert(
                "INSERT INTO raid_battles (battle_type, attacker_id, defender_id, attacker_medals, defender_medals, "
                "battle_time, finalized) VALUES (1, ?, ?, 100, 100, 1000, 1)",
                attacker, defender);
        });
        return static_cast<int>(id);
    }

    /// Batches that carry something else, in which nothing of the lookups may travel again.
    static void runLaterBatches() {
        for (int batch = 0; batch < kLaterBatches; ++batch) call("getBattleLog");
    }

    static std::vector<int> idsOf(const PvpManager::Records& records) {
        std::vector<int> ids;
        for (const auto& record : records) ids.push_back(record->m_Id);
        return ids;
    }

    /// Every answer that each of the lookups received.
    struct Answers {
        std::vector<Ref<BattleLogRecordVO>> single;
        std::vector<std::vector<int>> listed;
    };

    void ask(int singleId, std::vector<int> listedIds) {
        PvpManager::getRecord(singleId,
                              [this](const Ref<BattleLogRecordVO>& record) { answers.single.push_back(record); });
        PvpManager::getRecords(std::move(listedIds), [this](const PvpManager::Records& records) {
            answers.listed.push_back(idsOf(records));
        });
    }

    int ownBattle = 0;
    int othersBattle = 0;
    test::CallCounter* counter = nullptr;
    Answers answers;
};

TEST_F(RecordLookupOnline, AnIdThePlayerMayNotReadIsAskedForOnceAndAnsweredWithNothing) {
    ask(othersBattle, {othersBattle, ownBattle});
    settle();
    runLaterBatches();

    EXPECT_EQ(counter->count(kGetBattleRecords), 1);
    ASSERT_EQ(answers.single.size(), 1U);
    EXPECT_EQ(answers.single[0], nullptr);
    EXPECT_THAT(answers.listed, ElementsAre(ElementsAre(ownBattle)));
}

TEST_F(RecordLookupOnline, ALookupThatTheServerRefusesIsAnsweredWithNothingOnce) {
    std::vector<int> tooMany(kMoreIdsThanTheServerTakes);
    std::iota(tooMany.begin(), tooMany.end(), ownBattle);
    ask(ownBattle, tooMany);
    settle();
    runLaterBatches();

    EXPECT_EQ(counter->count(kGetBattleRecords), 1);
    ASSERT_EQ(answers.single.size(), 1U);
    EXPECT_EQ(answers.single[0], nullptr) << "one request, refused as a whole";
    EXPECT_THAT(answers.listed, ElementsAre(IsEmpty()));
}

TEST_F(RecordLookupOnline, ALookupWhoseBatchIsLostGoesOutOnceMoreWithTheNextBatchAndIsAnsweredOnce) {
    ask(ownBattle, {ownBattle});
    TransactionManager::flush();
    ASSERT_EQ(counter->count(kGetBattleRecords), 1);
    // As a reload does, while the batch is on its way: its reply will never be read.
    TransactionManager::purgeAll();
    runLaterBatches();

    EXPECT_EQ(counter->count(kGetBattleRecords), 2) << "asked once more, with the next batch, and then no more";
    ASSERT_EQ(answers.single.size(), 1U);
    ASSERT_TRUE(answers.single[0]);
    EXPECT_EQ(answers.single[0]->m_Id, ownBattle);
    EXPECT_THAT(answers.listed, ElementsAre(ElementsAre(ownBattle)));
}

}  // namespace
}  // namespace driftkin
