/*
 * Checks the seeded generator against exact values, since the same seed has to give the same
 * draws, shuffles and tournament places. Every draw advances the seed, so the tests copy a
 * generator to replay it and compare seeds to count the steps taken.
 */
#include "engine/util/Rand.h"

#include "engine/util/RandUtils.h"
#include "wire/SeededDraw.h"

#include <gmock/gmock.h>

namespace driftkin {
namespace {

using testing::ElementsAre;

TEST(Rand, FollowsTheMinimalStandardSequence) {
    Rand rand(1);
    // Each value is the one before times 16807, modulo 2147483647.
    for (const std::uint32_t expected : {16807, 282475249, 1622650073, 984943658, 1144108930}) {
        EXPECT_EQ(rand.randomUint(), expected);
    }
    EXPECT_EQ(Rand(1, 10000).seed(), 1043618065u);
    // The seed is taken modulo 2147483647: 4294967295 leaves 1, so the first draw is that of seed
    // 1.
    EXPECT_EQ(Rand(4294967295u).randomUint(), 16807u);
    EXPECT_EQ(Rand(1).random(), 16807.0 / 2147483647.0);
}

TEST(Rand, WarmedUpDrawsAreExact) {
    const Rand warm(1, Rand::kRandSeedInitializeSpin);
    EXPECT_EQ(warm.seed(), 892053144u);
    EXPECT_EQ(Rand(warm).randomUint(), 1153851501u);

    Rand dice = warm;
    Rand swappedBounds = warm;
    for (const int expected : {4, 3, 2, 2, 1, 4, 5, 1}) {
        EXPECT_EQ(dice.randInRangeInt(1, 6), expected);
        EXPECT_EQ(swappedBounds.randInRangeInt(6, 1), expected);
    }

    std::vector list{0, 1, 2, 3, 4};
    Rand(warm).shuffleArray(list);
    EXPECT_THAT(list, ElementsAre(3, 4, 0, 1, 2));
}

TEST(Rand, ATournamentDrawsTheFirstThreeOfAShuffleSeededWithItsId) {
    // The shuffle of five above, warmed up from the same seed.
    EXPECT_THAT(seeded::tournamentSpeciesPlaces(1, 5), ElementsAre(3, 4, 0));
    // With fewer than three species, every place is returned.
    EXPECT_THAT(seeded::tournamentSpeciesPlaces(1, 2), ElementsAre(0, 1));
    EXPECT_THAT(seeded::tournamentSpeciesPlaces(1, 0), testing::IsEmpty());
}

TEST(Rand, TakesAFixedNumberOfStepsEvenWithoutAChoice) {
    Rand rand(1);
    std::vector<int> none, one{7}, four{1, 2, 3, 4};

    EXPECT_EQ(rand.randInRangeInt(5, 5), 5);
    EXPECT_EQ(rand.randomElementFromArray(none), std::nullopt);
    // The two calls above have nothing to choose, yet together they move the seed by two steps.
    EXPECT_EQ(rand.seed(), Rand(1, 2).seed());

    for (auto* list : {&none, &one, &four}) rand.shuffleArray(*list);
    // The shuffles of zero, one and four elements add three steps in total, which makes five.
    EXPECT_EQ(rand.seed(), Rand(1, 5).seed());
}

TEST(Rand, ASeedMadeFromAFractionNeverSticksAtZero) {
    EXPECT_EQ(RandUtils::getSeedFromNumber(0), 1u);
    EXPECT_EQ(RandUtils::getSeedFromNumber(1), 1u);
    EXPECT_EQ(RandUtils::getSeedFromNumber(0.5), 1073741824u);
    // These seeds are multiples of the modulus, so the state is zero and multiplying never leaves
    // it: the draw is the low bound.
    for (const std::uint32_t stuck : {0u, 2147483647u, 4294967294u}) EXPECT_EQ(Rand(stuck).randInRangeInt(3, 9), 3);
}

}  // namespace
}  // namespace driftkin
