/*
 * Checks that a battle record survives its text form and replays to the same result. Random
 * battles are fought, written to text, read back and replayed, and stored records are replayed
 * against the results kept beside them. Records with bad contents must decode to null. Each test
 * loads the battle tables before it touches a record.
 */
#include <gmock/gmock.h>

#include <fstream>

#include "engine/util/Rand.h"
#include "platform/codec/Amf3.h"
#include "platform/codec/Deflate.h"
#include "support/game/BattleTables.h"
#include "wire/FastBase64.h"

namespace driftkin::test {
namespace {

/// In batches, which run side by side.
struct RandomReplays : testing::TestWithParam<int> {};

TEST_P(RandomReplays, EndAsTheirBattlesDid) {
    loadBattleTables();
    const RandomBattles battles;
    // One generator, seeded with the batch number, runs through the whole batch, so a battle
    // depends on the draws made before it. To repeat battle 40, run its batch from the start.
    Rand rand(GetParam(), Rand::kRandSeedInitializeSpin);
    int victories = 0, withItems = 0;
    for (int battle = 0; battle < 250; ++battle) {
        Object::collect();
        const Ref<PlayerControlledSimulation> fought = battles.fight(rand);
        const Ref<BattleRecordData> record =
            BattleRecordData::toRecord(BattleRecordData::toString(*fought->getRecord()));
        ASSERT_TRUE(record && record->validVersion());
        ASSERT_EQ(resultOf(*replay(*record)), resultOf(*fought)) << "battle " << battle;
        victories += record->m_Outcome == BattleRecordData::kOutcomeWin;
        withItems += !record->m_Items.empty();
    }
    // Keeps the comparison meaningful: more than 50 of the 250 battles must be won, and more than
    // 50 must use items.
    EXPECT_GT(victories, 50);
    EXPECT_GT(withItems, 50);
}
// The end of the range is exclusive, so the seeds are 1 to 12.
INSTANTIATE_TEST_SUITE_P(Seeds, RandomReplays, testing::Range(1, 13));

// Players' logs hold records like these, so a change that alters a result needs a new record version.
TEST(StoredRecords, ReplayToTheirKnownResults) {
    loadBattleTables();
    const RandomBattles tables;
    std::ifstream file(DRIFTKIN_SOURCE_DIR "/tests/battle/records.txt");
    int count = 0;
    // The file holds pairs of lines, a record and then its result. If it cannot be opened, no pair
    // is read and the count check below fails.
    for (std::string text, result; std::getline(file, text) && std::getline(file, result); ++count) {
        EXPECT_EQ(resultOf(*replay(*BattleRecordData::toRecord(text))), result);
    }
    EXPECT_GT(count, 0);
}

TEST(Records, ABadOneIsNone) {
    loadBattleTables();
    const int item = addItem(0, 0);
    // Starts from a record that is valid with seed 1 and lets fill spoil or change it, even the
    // seed, before the round trip through text.
    const auto decodes = [](const Callback<void(BattleRecordData&)>& fill) {
        const auto record = make<BattleRecordData>();
        record->m_Seed = 1;
        fill(*record);
        return BattleRecordData::toRecord(BattleRecordData::toString(*record)) != nullptr;
    };
    EXPECT_TRUE(decodes([&](auto& record) { record.addItem(item, 0, 1, 5, 9); }));
    EXPECT_FALSE(decodes([&](auto& record) { record.addItem(item + 1, 0, 1, 5, 9); }));
    // Valid seeds run from 1 to 2147483646; the values on either side are refused.
    EXPECT_TRUE(decodes([](auto& record) { record.m_Seed = 2147483646; }));
    EXPECT_FALSE(decodes([](auto& record) { record.m_Seed = 0; }));
    EXPECT_FALSE(decodes([](auto& record) { record.m_Seed = 2147483647; }));
    EXPECT_FALSE(decodes([&](auto& record) { record.addItem(item, -1, 1, 5, 9); }));
    EXPECT_FALSE(decodes([](auto& record) { record.addMove(3, 0, 2, 0, 9); }));
    EXPECT_FALSE(decodes([](auto& record) { record.addMove(1, 0, 2, 6, 9); }));
    EXPECT_FALSE(decodes([](auto& record) { record.m_Attacks.emplace_back(); }));
    EXPECT_FALSE(decodes([](auto& record) { record.setStartActions({nullptr}); }));
    EXPECT_FALSE(decodes([](auto& record) { record.m_EnemyMonsters[0] = std::string(2 << 20, 'x'); }));

    // Packs a value as AMF3, then zlib, then Base64. The last three inputs are therefore well
    // formed, but hold a number, a plain map and an object of another class.
    const auto packed = [](const Value& value) { return FastBase64::encode(deflateZlib(amf3::encode(value))); };
    for (const std::string& text : {std::string(), std::string("no record"), packed(7), packed(ValueMap{{"m_Seed", 1}}),
                                    packed(make<BattlePlayerMove>())}) {
        EXPECT_EQ(BattleRecordData::toRecord(text), nullptr) << text;
    }
}

}  // namespace
}  // namespace driftkin::test
