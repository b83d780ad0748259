// The medal change of a battle, from both sides, and the rows of the battle log.

#include <gmock/gmock.h>

#include "managers/raids/BattleLogRecordVO.h"
#include "managers/raids/PvpManager.h"

namespace driftkin {
namespace {

// Checks the medal rules against tables of worked results, then the reading of battle log rows,
// through static calls of PvpManager without a server. The medal tests build on each other: the
// raw change from two medal counts, its scaling by stars, then both applied to a whole record,
// with a loss capped at what the side had. The last test works on the static s_BattleLog, which it
// fills itself.
struct RankCase {
    int own;
    int other;
    int win;
    int loss;
};

TEST(Medals, TheChangeDependsOnTheDifferenceOfMedals) {
    // Win and loss lie 48 apart in each row, and swapping the sides swaps them with the sign
    // turned: 1200 against 1000 gives 2 or -46, 1000 against 1200 gives 46 or -2. A side with 0
    // medals still gets -24, as no cap applies here.
    const RankCase cases[] = {
        {1000, 1000, 24, -24}, {0, 0, 24, -24},   {1200, 1000, 2, -46},
        {1000, 1200, 46, -2},  {500, 10, 0, -48}, {10, 500, 48, 0},
    };
    for (const RankCase& c : cases) {
        SCOPED_TRACE(testing::Message() << c.own << " against " << c.other);
        EXPECT_EQ(PvpManager::getRankChange(c.own, c.other, true), c.win);
        EXPECT_EQ(PvpManager::getRankChange(c.own, c.other, false), c.loss);
    }
}

TEST(Medals, OnlyAGainIsScaledByTheStars) {
    // One star gives half of a gain and two give three quarters, with the fraction dropped: 46
    // becomes 23 and 34, and 1 becomes 0 below three stars.
    const std::pair<int, std::array<int, 4>> cases[] = {
        {24, {0, 12, 18, 24}}, {46, {0, 23, 34, 46}}, {1, {0, 0, 0, 1}}, {-24, {-24, -24, -24, -24}}};
    for (const auto& [delta, byStars] : cases) {
        for (int stars = 0; stars < 4; ++stars)
            EXPECT_EQ(PvpManager::rankChangeWithStars(delta, stars), byStars[stars]) << delta << " " << stars;
    }
}

Ref<BattleLogRecordVO> row(int attackerMedals, int defenderMedals, std::uint32_t stars) {
    return PvpManager::recordFromObject(ValueMap{{"battleId", 3},
                                                 {"attackerId", 5},
                                                 {"defenderId", 9},
                                                 {"attackerMedals", attackerMedals},
                                                 {"defenderMedals", defenderMedals},
                                                 {"starRating", stars}});
}

TEST(Medals, ALoggedBattleNeverTakesMoreThanASideHad) {
    struct Case {
        int attacker;
        int defender;
        // A set of bits, not a count as above: 7 is three stars, 1 is a single one.
        std::uint32_t stars;
        int attackerDelta;
        int defenderDelta;
    };
    // The cap holds for the loser alone: at 20 against 5 the attacker loses just 20 while the
    // defender gains 27, so the changes need not cancel out.
    const Case cases[] = {
        {1000, 1000, 7, 24, -24}, {1000, 1000, 1, 12, -12}, {1000, 1000, 0, -24, 24},
        {20, 5, 0, -20, 27},      {10, 20, 7, 26, -20},
    };
    for (const Case& c : cases) {
        const auto record = row(c.attacker, c.defender, c.stars);
        SCOPED_TRACE(testing::Message() << c.attacker << " against " << c.defender << ", stars " << c.stars);
        EXPECT_EQ(PvpManager::getMedalsDeltaFromRecord(*record, PvpManager::kOffensiveOffensive), c.attackerDelta);
        EXPECT_EQ(PvpManager::getMedalsDeltaFromRecord(*record, PvpManager::kOffensiveDefensive), c.defenderDelta);
    }
}

TEST(BattleLog, RowsTakeTheirDefaultsAndFlagsMayBeText) {
    const PvpManager::Records records = PvpManager::recordsFromArray(ValueList{
        ValueMap{{"battleId", "12"}, {"finalized", "1"}, {"attackerId", "5"}, {"battleTime", 30}},
        ValueMap{{"attackerId", 5}},
        ValueMap{{"battleId", 0}},
        ValueMap{{"battleId", 13}, {"battleType", 4}, {"finalized", 2}, {"record", "abc"}},
    });
    // The row without a battleId and the one with 0 are dropped, so index 1 below is battle 13.
    ASSERT_EQ(records.size(), 2U);
    EXPECT_EQ(records[0]->m_Id, 12);
    EXPECT_EQ(records[0]->m_Type, PvpManager::kBattleTypePvp);
    EXPECT_EQ(records[0]->m_AttackerId, 5);
    EXPECT_EQ(records[0]->m_AttackTime, 30);
    EXPECT_TRUE(records[0]->m_Finalized);
    EXPECT_EQ(records[0]->m_AttackRecord, "");
    EXPECT_EQ(records[1]->m_Type, PvpManager::kBattleTypeTournament);
    // Only 1, as number or text, counts as finalized; 2 does not.
    EXPECT_FALSE(records[1]->m_Finalized);
    EXPECT_EQ(records[1]->m_AttackRecord, "abc");
    EXPECT_TRUE(PvpManager::recordsFromArray(Value()).empty());
}

TEST(BattleLog, OnlyRowsAfterTheTimeAreNew) {
    PvpManager::s_BattleLog = PvpManager::recordsFromArray(
        ValueList{ValueMap{{"battleId", 1}, {"battleTime", 50}}, ValueMap{{"battleId", 2}, {"battleTime", 40}}});
    // A negative result puts the later battle first.
    EXPECT_EQ(PvpManager::sortRecordsByDate(*PvpManager::s_BattleLog[0], *PvpManager::s_BattleLog[1]), -1);
    EXPECT_EQ(PvpManager::sortRecordsByDate(*PvpManager::s_BattleLog[1], *PvpManager::s_BattleLog[0]), 1);
    EXPECT_EQ(PvpManager::sortRecordsByDate(*PvpManager::s_BattleLog[0], *PvpManager::s_BattleLog[0]), 0);
    // The bound is exclusive: the battle at 40 itself is left out.
    const PvpManager::Records fresh = PvpManager::getBattleRecordsAfterTime(40);
    ASSERT_EQ(fresh.size(), 1U);
    EXPECT_EQ(fresh[0]->m_Id, 1);
    EXPECT_TRUE(PvpManager::getBattleRecordsAfterTime(50).empty());
}

}  // namespace
}  // namespace driftkin
