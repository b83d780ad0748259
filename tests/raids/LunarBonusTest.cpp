// The lunar bonuses of a raid, on the packed tuning: by medals, in steps and with a least amount, and by the power
// of the two parties, between a share of the enemy's power and the whole of it.

#include <gmock/gmock.h>

#include "managers/raids/PvpManager.h"
#include "support/game/RulesTest.h"

namespace driftkin {
namespace {

class LunarBonus : public test::RulesTest {};

TEST_F(LunarBonus, TheMedalBonusGoesInStepsAndNeverBelowTheLeast) {
    // 15 lunar a medal in steps of 10, at least 50; a half step rounds up.
    const std::pair<int, int> cases[] = {{0, 50}, {3, 50}, {7, 110}, {10, 150}, {100, 1500}, {-20, 50}};
    for (const auto& [medals, lunar] : cases) EXPECT_EQ(PvpManager::getMedalBonusLunar(medals), lunar) << medals;
}

TEST_F(LunarBonus, ThePowerBonusGrowsWithTheEnemysAdvantageBetweenItsBounds) {
    // A fifth of the enemy's power, times the ratio of the powers; at least a twentieth of it and at most all.
    struct Case {
        double own, enemy;
        int lunar;
    };
    const Case cases[] = {{1000, 1000, 200}, {1000, 2000, 800}, {2000, 1000, 100},
                          {10000, 1000, 50}, {100, 1000, 1000}, {0, 1000, 50}};
    for (const Case& c : cases)
        EXPECT_EQ(PvpManager::getPowerBonusLunar(c.own, c.enemy), c.lunar) << c.own << " against " << c.enemy;
}

}  // namespace
}  // namespace driftkin
