// Raids on automatic between parties built as players build them, fought many times with the battle rules on the
// packed content: the power that players compare says who is likely to win, whichever side the player is on. An
// automatic style that chooses its blows worse than the defence does loses most raids at equal power, and fails this.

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
        odds::Side side;
        double ratio;
        odds::RaidRules rules;
        double atLeast;
        double atMost;
    };
    constexpr odds::Side kRaider = odds::Side::kRaider;
    constexpr odds::Side kDefence = odds::Side::kDefence;
    constexpr odds::RaidRules kAsPlayed{};
    constexpr odds::RaidRules kBothAt65{.defence = 65};
    // The ratio is the counted side's figure over the other's. Measured with these pools, in the order of the cases:
    // 7.5, 50, 90.5, 97, 53, 57.5, 87, 53 and 89 %; with the automatic style at its own difficulty against the
    // defence's, as raids were fought before: 6.5, 37, 85, 93, 58.5, 60, 88, 42.5 and 85 %.
    const Case cases[] = {
        {&odds::Party::power, kRaider, 0.5, kAsPlayed, 0, 0.15},
        {&odds::Party::power, kRaider, 1, kAsPlayed, 0.4, 0.6},
        {&odds::Party::power, kRaider, 1.5, kAsPlayed, 0.8, 1},
        {&odds::Party::power, kRaider, 2, kAsPlayed, 0.88, 1},
        {&odds::Party::power, kRaider, 1, kBothAt65, 0.38, 0.62},
        {&odds::Party::power, kDefence, 1, kAsPlayed, 0.4, 0.6},
        {&odds::Party::power, kDefence, 1.5, kAsPlayed, 0.8, 1},
        {&odds::Party::shown, kRaider, 1, kAsPlayed, 0.4, 0.6},
        {&odds::Party::shown, kRaider, 1.5, kAsPlayed, 0.8, 1},
    };
    const std::vector<odds::Party> byPower = odds::partyPool(kParties, kSeed, &odds::Party::power);
    const std::vector<odds::Party> byShown = odds::partyPool(kParties, kSeed, &odds::Party::shown);
    std::mt19937 draw(kSeed);
    for (const Case& each : cases) {
        const bool shown = each.figure == &odds::Party::shown;
        SCOPED_TRACE(testing::Message() << (shown ? "shown" : "party") << " power x" << each.ratio << " for the "
                                        << (each.side == kRaider ? "raider" : "defence") << ", defence at "
                                        << each.rules.defence);
        const odds::RaidShare share =
            odds::raidsAtRatio(shown ? byShown : byPower, each.figure, each.ratio, kRaids, draw, each.rules, each.side);
        ASSERT_EQ(share.fought, kRaids);
        const double won = static_cast<double>(share.won) / share.fought;
        EXPECT_GE(won, each.atLeast);
        EXPECT_LE(won, each.atMost);
    }
}

// Each of the server's own players whom a party of the first hours can reach, raided by such parties and raiding
// them: 1.5 times the resident's power shown wins most raids whichever side the player is on, and at equal power the
// resident neither walls the player off nor falls to anybody. A resident whose party is far stronger or weaker than
// its figure fails this. Measured with this pool: at 1.5 times 95 to 100 % for each, at equal power 33 to 81 %.
TEST_F(RaidOdds, EachResidentWithinReachOfTheFirstHoursHoldsToItsPowerShown) {
    constexpr int kFirstHoursParties = 5000;
    constexpr int kResidentRaids = 150;
    const std::vector<odds::Party> pool = odds::firstHoursPool(kFirstHoursParties, kSeed, &odds::Party::shown);
    std::mt19937 draw(kSeed);
    int measured = 0;
    for (const odds::Resident& resident : odds::residents()) {
        for (const odds::Side side : {odds::Side::kRaider, odds::Side::kDefence}) {
            const struct {
                double ratio;
                double atLeast;
                double atMost;
            } cases[] = {{1, 0.25, 0.92}, {1.5, 0.85, 1}};
            for (const auto& each : cases) {
                SCOPED_TRACE(testing::Message() << resident.name << " at x" << each.ratio << ", the player "
                                                << (side == odds::Side::kRaider ? "raiding" : "defending"));
                const odds::RaidShare share = odds::raidsAgainst(resident.party, pool, &odds::Party::shown, each.ratio,
                                                                 kResidentRaids, draw, {}, side);
                // Beyond the first hours' reach.
                if (share.fought < kResidentRaids) continue;
                ++measured;
                const double won = static_cast<double>(share.won) / share.fought;
                EXPECT_GE(won, each.atLeast);
                EXPECT_LE(won, each.atMost);
            }
        }
    }
    // The weakest residents are there for the first hours.
    EXPECT_GE(measured, 20);
}

}  // namespace
}  // namespace driftkin::test
