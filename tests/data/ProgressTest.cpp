/*
 * Checks how a player's progress in a level is kept: which level swap is earned, which regions are
 * unlocked or visited, and which settings patches have run. The fixture stores a small level
 * table, loads it with LevelTag::init and gives the test a new main player without saved data. The
 * tests then drive the static LevelTag and Settings calls and read the outcome from that player's
 * level record.
 */
#include "data/DataFixtures.h"
#include "engine/tags/LevelTag.h"
#include "engine/vo/LevelRecords.h"
#include "game/player/LevelDataVO.h"
#include "game/player/Player.h"
#include "managers/data/Settings.h"
#include "managers/data/SettingsRecords.h"

namespace driftkin::test {
namespace {

constexpr int kMoon = 5;

ValueList neverMet() {
    return listOf(ValueMap{{"m_Type", "nothing counts this"}, {"m_Count", 1}});
}

class LevelProgress : public testing::Test {
protected:
    LevelProgress() {
        const auto locked = [](int region) { return ValueMap{{"region", region}, {"locked", true}}; };
        const auto swap = [](int level, const ValueList& conditions) {
            return ValueMap{{"levelID", level}, {"filename", "set"}, {"conditions", conditions}};
        };
        // Of swaps 0 to 3 only 0 and 2 are free of conditions, so swap 2, to level 7, is the last
        // one earned.
        storeTable<LevelTag>(
            "LevelTag.tagsArray",
            {{{"id", kMoon},
              {"regionTags", listOf(locked(1), locked(2), locked(3))},
              {"levelSwaps", listOf(swap(6, {}), swap(6, neverMet()), swap(7, {}), swap(6, neverMet()))}},
             {{"id", 6}, {"filename", "six.sno"}},
             {{"id", 7}, {"filename", "seven.sno"}, {"music", listOf("waltz")}}});
        LevelTag::init();
        Player::player = make<Player>(PlayerOptions{.mainPlayer = true, .loadBlobData = false});
    }
};

TEST_F(LevelProgress, TheLastEarnedSwapWinsAndIsNeverTakenBack) {
    const auto progress = LevelTag::getLevelData(kMoon, true);
    const auto moon = LevelTag::getTag(kMoon);
    EXPECT_EQ(moon->getFilename(), "assets/xml/levels/seven.sno");
    EXPECT_THAT(moon->music, testing::ElementsAre("waltz"));

    // The exchange leaves swap 1 earned and swap 2 not, yet the level stays on seven.sno: the
    // record already holds index 2, and a lower one does not replace it.
    moon->levelSwaps[2]->conditions.swap(moon->levelSwaps[1]->conditions);
    EXPECT_EQ(moon->getFilename(), "assets/xml/levels/seven.sno");
    EXPECT_EQ(progress->levelSwapIndex, 2);
}

TEST_F(LevelProgress, OnlyUnlockingALockedRegionCreatesARecord) {
    LevelTag::visitRegion(kMoon, 1);
    // The level has no region 9, and region 1 is still locked when it is visited, so neither call
    // may leave a record behind.
    LevelTag::unlockRegion(kMoon, 9);
    EXPECT_TRUE(Player::player->levelTable.empty());

    LevelTag::unlockRegion(kMoon, 1);
    LevelTag::visitRegion(kMoon, 1);
    EXPECT_TRUE(LevelTag::isRegionUnocked(kMoon, 1));
    EXPECT_FALSE(LevelTag::isRegionUnocked(kMoon, 2));
    EXPECT_TRUE(LevelTag::hasVisitedRegion(kMoon, 1));
}

TEST_F(LevelProgress, APatchAppliesOnceOnItsLevelWhenItsConditionsHold) {
    const auto unlocking = [](int region, int onLevel, const ValueList& conditions) {
        const ValueMap action{{"type", "unlock region"}, {"id", kMoon}, {"region", region}};
        return ValueMap{{"id", region}, {"levelID", onLevel}, {"conditions", conditions}, {"actions", listOf(action)}};
    };
    storeTable<Settings>("Settings.allSettingsGroups", {{{"name", "main"}}});
    // Patch 1 is tied to no level (-1), patch 2 to level 6, and patch 3 waits on a condition that
    // is never met. Each would unlock the region with its own id.
    storeTable<PatchTagVO>("Settings.patchTags",
                           {unlocking(1, -1, {}), unlocking(2, 6, {}), unlocking(3, -1, neverMet())});
    Settings::init();

    Settings::applyPatches();
    std::vector<int>& unlocks = LevelTag::getLevelData(kMoon, true)->regionUnlocks;
    EXPECT_THAT(unlocks, testing::ElementsAre(1));
    // With the list emptied by hand, a second run of patch 1 would show as region 1 coming back.
    unlocks.clear();
    Settings::applyPatches();
    EXPECT_TRUE(unlocks.empty());
}

}  // namespace
}  // namespace driftkin::test
