// Raids on automatic between parties built as players build them, fought many times with the battle rules on the
// packed content: the power that players compare says who is likely to win. An automatic style that chooses its blows
// as badly as the easy difficulty does loses most raids at equal power, and fails this.

#include "game/battle/BattleRecordData.h"
#include "support/game/RaidOdds.h"
#include "support/game/RulesTest.h"

namespace driftkin::test {
namespace {

constexpr int kParties = 2000;
constexpr int kRaids = 200;
constexpr std::uint32_t kSeed = 1;

class RaidOdds : public RulesTest {
protected:
    void SetUp() override {
        RulesTest::SetUp();
        BattleRecordData::init();
    }
};

TEST_F(RaidOdds, TheStrongerPartyWinsMostRaidsAndEqualPowerIsCloseToEvenOdds) {
    struct Case {
        odds::Figure figure;
        double ratio;
        int difficulty;
        double atLeast;
        double atMost;
    };
    // Measured with these pools, in the order of the cases: 6.5, 34, 82.5, 93, 51.5, 40 and 78 % (with 1,000 raids a
    // ratio and 6,000 parties: 5, 39, 82, 96, 48, 42 and 83 %).
    const Case cases[] = {
        {&odds::Party::power, 0.5, odds::kDefenceDifficulty, 0, 0.15},
        {&odds::Party::power, 1, odds::kDefenceDifficulty, 0.25, 0.55},
        {&odds::Party::power, 1.5, odds::kDefenceDifficulty, 0.7, 1},
        {&odds::Party::power, 2, odds::kDefenceDifficulty, 0.88, 1},
        {&odds::Party::power, 1, 65, 0.38, 0.62},
        {&odds::Party::shown, 1, odds::kDefenceDifficulty, 0.28, 0.58},
        {&odds::Party::shown, 1.5, odds::kDefenceDifficulty, 0.7, 1},
    };
    const std::vector<odds::Party> byPower = odds::partyPool(kParties, kSeed, &odds::Party::power);
    const std::vector<odds::Party> byShown = odds::partyPool(kParties, kSeed, &odds::Party::shown);
    std::mt19937 draw(kSeed);
    for (const Case& each : cases) {
        const bool shown = each.figure == &odds::Party::shown;
        SCOPED_TRACE(testing::Message() << (shown ? "shown" : "party") << " power x" << each.ratio << " against "
                                        << each.difficulty);
        const odds::RaidShare share =
            odds::raidsAtRatio(shown ? byShown : byPower, each.figure, each.ratio, kRaids, draw, each.difficulty);
        ASSERT_EQ(share.fought, kRaids);
        const double won = static_cast<double>(share.won) / share.fought;
        EXPECT_GE(won, each.atLeast);
        EXPECT_LE(won, each.atMost);
    }
}

}  // namespace
}  // namespace driftkin::test
