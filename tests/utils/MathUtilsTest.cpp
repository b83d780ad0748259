/*
 * Pins down the numeric edge cases of MathUtils: limits and rounding, angles, crossing segments,
 * random picks and easing curves. The cases are independent; the random ones gather many draws
 * into sets, so they check which values can occur and not their order.
 */
#include "engine/util/MathUtils.h"

#include <gmock/gmock.h>

namespace driftkin {
namespace {

using testing::ElementsAre;

TEST(MathUtils, LimitsAndRounding) {
    EXPECT_EQ(MathUtils::clamp(kNaN, 1, 5), 1);
    // With crossed bounds the upper one wins: 3 is raised to 9 and then cut to 5.
    EXPECT_EQ(MathUtils::clamp(3, 9, 5), 5);
    // Halves round towards positive infinity, so -2.5 gives -2. A negative precision rounds left
    // of the point, here to hundreds. The double nearest 1.005 lies just below it, so it rounds
    // down to 1.
    for (const auto& [value, precision, expected] : std::vector<std::tuple<double, int, double>>{
             {2.5, 0, 3}, {-2.5, 0, -2}, {1.23456, 2, 1.23}, {1234.5, -2, 1200}, {1.005, 2, 1}}) {
        EXPECT_EQ(MathUtils::round(value, precision), expected) << value;
    }
    EXPECT_EQ(MathUtils::roundToMultiple(8, 5), 10);
    EXPECT_EQ(MathUtils::roundToMultiple(2, 5), 0);
    EXPECT_EQ(MathUtils::roundToMultiple(2, 5, {.allowZero = false}), 5);
}

TEST(MathUtils, AnglesFoldByWholeTurns) {
    // Half a turn is not folded sharply: 180.005 keeps its sign and stays just above pi, while 540
    // loses one whole turn.
    EXPECT_GT(MathUtils::degreesToRad(180.005), std::numbers::pi);
    EXPECT_DOUBLE_EQ(MathUtils::degreesToRad(540), std::numbers::pi);
    EXPECT_EQ(MathUtils::angleJustify(720), 360);
    EXPECT_EQ(MathUtils::angleJustify(-90), 270);
    EXPECT_TRUE(std::isnan(MathUtils::angleJustify(kInfinity)));
    EXPECT_EQ(MathUtils::angleSum(300, 300), 240);
    // The difference is first minus second, taken the short way round: 10 - 350 = -340, plus a
    // turn is 20.
    EXPECT_EQ(MathUtils::angleDelta(10, 350), 20);
    EXPECT_EQ(MathUtils::angleDelta(350, 10), -20);
}

TEST(MathUtils, SegmentsMeetOnlyWithinTheirEnds) {
    EXPECT_EQ(MathUtils::lineLineIntersectionPoint({0, 0}, {4, 4}, {0, 4}, {4, 0}), (Point{2, 2}));
    EXPECT_EQ(MathUtils::lineLineIntersectionPoint({0, 0}, {2, 0}, {2, 0}, {2, 5}), (Point{2, 0}));
    // The lines would cross at (2, 2), but the first segment ends at (1, 1). The next pair
    // overlaps along a stretch, which has no single meeting point.
    EXPECT_EQ(MathUtils::lineLineIntersectionPoint({0, 0}, {1, 1}, {0, 4}, {4, 0}), std::nullopt);
    EXPECT_EQ(MathUtils::lineLineIntersectionPoint({0, 0}, {4, 0}, {1, 0}, {3, 0}), std::nullopt);
    // The points come in the order of the polygon's edges, not along the line: the right edge
    // precedes the closing left edge.
    EXPECT_THAT(MathUtils::linePolyIntersectionPoints({-1, 1}, {9, 1}, {{0, 0}, {4, 0}, {4, 4}, {0, 4}}),
                ElementsAre(Point{4, 1}, Point{0, 1}));
    EXPECT_TRUE(MathUtils::isPointInRectScalar(-2, 0, 0, 0, -2, -2));
}

TEST(MathUtils, RandomPicksReachExactlyTheAllowedValues) {
    std::set<int> inRange, bits;
    for (int i = 0; i < 200; ++i) {
        inRange.insert(MathUtils::randInRangeInt(1, -2));
        // The mask has bits 0, 3 and 31 set, so only those indices may come up; an empty mask
        // gives -1 below.
        bits.insert(MathUtils::pickRandomIndex(0x80000009));
    }
    EXPECT_THAT(inRange, ElementsAre(-2, -1, 0, 1));
    EXPECT_THAT(bits, ElementsAre(0, 3, 31));
    EXPECT_EQ(MathUtils::pickRandomIndex(0), -1);
    EXPECT_EQ(MathUtils::randInRange(5, 2), 5);
}

TEST(MathUtils, EasingsRunFromTheStartValueToTheEndValue) {
    // The arguments are time, duration, start and change. At 2 of 8, the quintic gives 10 + 64 *
    // (1 - 0.75^5) = 58.8125.
    const std::pair<double (*)(double, double, double, double), double> valueAtAQuarter[]{
        {&MathUtils::easeOutExpo, 10 + 64 * (1 - std::sqrt(2) / 8)},
        {&MathUtils::easeInExpo, 10 + std::sqrt(2) / 4},
        {&MathUtils::easeInOutExpo, 11},
        {&MathUtils::easeOutQuintic, 58.8125},
        {&MathUtils::easeOutQuadratic, 38},
        {&MathUtils::easeInLinear, 26},
    };
    for (const auto& [ease, expected] : valueAtAQuarter) {
        EXPECT_EQ(ease(0, 8, 10, 64), 10);
        EXPECT_DOUBLE_EQ(ease(2, 8, 10, 64), expected);
        // The end must be exact. A bare 1 - 2^-10 at full time would leave the exponential curve
        // at 73.9375 instead of 74.
        EXPECT_EQ(ease(8, 8, 10, 64), 74);
    }
}

}  // namespace
}  // namespace driftkin
