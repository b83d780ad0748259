// The coin bursts of lunar and dust collection, on the packed content.

#include "engine/objects/Pet.h"
#include "engine/objects/Tile.h"
#include "game/hud/homeworld/LunarAnimation.h"
#include "generated/io2/PetSaveData.h"
#include "managers/buildings/BuildingManager.h"
#include "platform/scene/Image.h"
#include "support/game/RulesTest.h"

namespace driftkin {
namespace {

class CollectionBurst : public test::RulesTest {};

TEST_F(CollectionBurst, TheCoinCountGrowsWithASmallPowerOfTheAmount) {
    // One row of the table: the amount collected, the power it is raised to, and the coins
    // expected.
    struct Case {
        int amount;
        double exponent;
        int coins;
    };
    // The rows fit the power rounded down and held between 1 and 40. 7 to the power 0.35 is about
    // 1.98 and gives 1 coin, while 8 gives about 2.07 and so 2. An amount of 0 still throws one
    // coin, and 1000000 would give about 126 but stops at 40.
    for (const auto& [amount, exponent, coins] : std::initializer_list<Case>{{0, 0.35, 1},
                                                                             {7, 0.35, 1},
                                                                             {8, 0.35, 2},
                                                                             {24, 0.35, 3},
                                                                             {100, 0.35, 5},
                                                                             {1000, 0.35, 11},
                                                                             {37785, 0.35, 40},
                                                                             {1000000, 0.35, 40},
                                                                             {3, 0.55, 1},
                                                                             {4, 0.55, 2},
                                                                             {100, 0.55, 12},
                                                                             {819, 0.55, 40}}) {
        EXPECT_EQ(LunarAnimation::coinCount(amount, exponent), coins) << amount << " at " << exponent;
    }
}

TEST_F(CollectionBurst, ABurstFromItsOriginThrowsItsCoinsLeftAndFadesOutInFortyFrames) {
    const auto burst = make<LunarAnimation>(100, LunarAnimation::kAnimationStateExplode);
    // 5 coins for 100 is the row with exponent 0.35; 0.55 would give 12.
    ASSERT_EQ(burst->coins().size(), 5u);
    ASSERT_TRUE(burst->amountText());
    const double textY = burst->amountText()->y();
    burst->advanceTime(1.0 / 30);
    // y grows downwards, so a negative y is above the origin. A coin may fly straight up, hence x
    // may stay at 0.
    for (const auto& coin : burst->coins()) {
        EXPECT_LE(coin->x(), 0);
        EXPECT_LT(coin->y(), 0);
    }
    EXPECT_DOUBLE_EQ(burst->amountText()->y(), textY - 3);
    // Counts from 2 because one frame has already run above. The burst must be empty after exactly
    // the last frame, not some frames later.
    for (int frame = 2; frame <= LunarAnimation::kExplodeAnimationFrames; ++frame) burst->advanceTime(1.0 / 30);
    EXPECT_EQ(burst->numChildren(), 0);
    EXPECT_TRUE(burst->coins().empty());
}

TEST_F(CollectionBurst, ACollectionBurstRisesAboveItsTileAndLeavesIt) {
    const auto habitat = addBuilding(BuildingManager::kBuildingTypeHabitat);
    const auto burst = make<CollectLunarAnimation>(24, *habitat);
    // Nothing in the test adds the burst to a container; it attaches itself when it is made for a
    // building.
    ASSERT_TRUE(burst->parent());
    EXPECT_EQ(burst->animationState(), LunarAnimation::kAnimationStateStart);
    int frames = 0;
    // The limit of 40 ends the loop if the burst never explodes, so that the checks below fail
    // instead of the test hanging.
    while (burst->animationState() != LunarAnimation::kAnimationStateExplode && frames < 40) {
        burst->advanceTime(1.0 / 30);
        ++frames;
    }
    // One frame to leave the start state, then at most the frames of the shot.
    EXPECT_LE(frames, 1 + LunarAnimation::kShootAnimationFrames);
    EXPECT_EQ(burst->coins().size(), 3u);
    const double textY = burst->amountText()->y();
    burst->advanceTime(1.0 / 30);
    EXPECT_DOUBLE_EQ(burst->amountText()->y(), textY) << "a collection burst's text does not float";
    for (int frame = 2; frame <= LunarAnimation::kExplodeAnimationFrames; ++frame) burst->advanceTime(1.0 / 30);
    // The test still holds a reference, so the burst exists here but has taken itself off its
    // parent.
    EXPECT_FALSE(burst->parent());
}

// The burst of a chest hit in battle shows whatever the last harvest on the homeworld chose.
TEST_F(CollectionBurst, ABeastNamedSupernovaInTheHabitatGivesLaterBurstsItsCoinUntilDustIsCollected) {
    using BM = BuildingManager;
    const auto habitat = addBuilding(BM::kBuildingTypeHabitat);
    const auto collector = addBuilding(BM::kBuildingTypeCosmicDustCollector);
    const auto pet = addPet();
    pet->getSaveData()->setName("Supernova");
    // The name counts only for a beast that is in the habitat, so the pet is given an appointment
    // there first.
    ASSERT_EQ(BM::scheduleAppointment(*habitat, BM::kAppointmentTypeFarm, BM::kAppointmentSlotIdle,
                                      {.petIndex = pet->getIndex()}),
              BM::kAppointmentErrorNone);
    // Reads the coin that a later, unrelated burst would get. An amount of 1 gives a single coin,
    // and the explode state has its coins at once.
    const auto coinOf = [] {
        const auto burst = make<LunarAnimation>(1, LunarAnimation::kAnimationStateExplode);
        return burst->coins().empty() ? nullptr : burst->coins().front()->texture();
    };
    // Taken before any collection, as the texture to compare with once the override is gone.
    const auto lunarCoin = coinOf();
    ASSERT_TRUE(lunarCoin);

    make<CollectLunarAnimation>(10, *habitat);
    // The override is static and set while the burst is made, so it outlives that burst, which no
    // one keeps here.
    ASSERT_TRUE(LunarAnimation::m_EasterEggOverrider);
    EXPECT_EQ(coinOf(), LunarAnimation::m_EasterEggOverrider);
    make<CollectDustAnimation>(10, *collector);
    EXPECT_FALSE(LunarAnimation::m_EasterEggOverrider);
    EXPECT_EQ(coinOf(), lunarCoin) << "lunar coins again after the dust";
}

}  // namespace
}  // namespace driftkin
