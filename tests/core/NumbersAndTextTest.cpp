/*
 * Pins down the number, text and geometry helpers at their edges: wrapping, rounding of halves,
 * number text in both directions, UTF-8 counted by character, and matrix steps in order.
 */
#include "platform/core/Core.h"
#include "platform/core/Unicode.h"

namespace driftkin {
namespace {

TEST(Numbers, IntegersTruncateAndWrap) {
    // Truncates, then wraps modulo 2^32 into the signed range: 4294967301 is 2^32 + 5 and gives 5.
    // The last case, 2^63 + 2048, exceeds int64, where a plain cast is undefined.
    const std::pair<double, int> cases[] = {
        {-3.9, -3},      {2147483648.0, -2147483647 - 1}, {4294967301.0, 5}, {1e300, 0}, {kNaN, 0},
        {-kInfinity, 0}, {9223372036854777856.0, 2048}};
    for (const auto& [value, expected] : cases) EXPECT_EQ(toInt(value), expected) << value;
    EXPECT_EQ(toUint(-1), 0xFFFFFFFFu);
}

TEST(Numbers, HalvesRoundUpwards) {
    // Adding 0.5 and flooring would turn the last value into 1, because the sum itself rounds up
    // to 1.0.
    const std::pair<double, double> cases[] = {{2.5, 3}, {-2.5, -2}, {-2.6, -3}, {0.49999999999999994, 0}};
    for (const auto& [value, expected] : cases) EXPECT_EQ(roundHalfUp(value), expected) << value;
    EXPECT_EQ(toFixed(2.5, 0), "3");
    EXPECT_EQ(toFixed(0.125, 2), "0.13");
    EXPECT_EQ(toFixed(1.005, 2), "1.00");
}

TEST(Numbers, TextRoundTrips) {
    const std::pair<double, const char*> cases[] = {
        {120, "120"},       {-0.1, "-0.1"},   {1e20, "100000000000000000000"}, {1e21, "1e+21"}, {1e-6, "0.000001"},
        {1.5e-7, "1.5e-7"}, {12.75, "12.75"}, {kInfinity, "Infinity"}};
    for (const auto& [value, text] : cases) {
        EXPECT_EQ(numberToText(value), text);
        EXPECT_EQ(parseNumber(text), value);
    }
    EXPECT_EQ(parseNumber(" 0x1F\n"), 31);
    EXPECT_EQ(parseNumber("  "), 0);
    for (const char* text : {"12px", "--1", "nan", "inf", "0x", "1 2", ".", "+"})
        EXPECT_TRUE(std::isnan(parseNumber(text))) << text;
}

TEST(Unicode, CountsCharactersAndSurvivesBadBytes) {
    EXPECT_EQ(unicode::length("Ёж 🦔"), 4u);
    EXPECT_EQ(unicode::toUtf16("Ёж 🦔"), u"Ёж 🦔");
    EXPECT_EQ(unicode::substr("Ёжик", 1, 2), "жи");
    EXPECT_EQ(unicode::toUpper("ёж é"), "ЁЖ É");
    EXPECT_EQ(unicode::trim("\t ёж \n"), "ёж");
    // Each undecodable byte gets its own U+FFFD: one for FF, two for the cut-off E2 82.
    EXPECT_EQ(unicode::sanitized("a\xFF\xE2\x82"), "a\uFFFD\uFFFD\uFFFD");
}

TEST(Geometry, AMatrixAppliesItsStepsInOrderAndInverts) {
    const Matrix matrix = Matrix().scale(2, -3).translate(10, 20);
    // Corner (1, 1) scales to (2, -3) and moves to (12, 17); corner (3, 3) ends at (16, 11).
    EXPECT_EQ(matrix.transformRect({1, 1, 2, 2}), (Rect{12, 11, 4, 6}));
    const Matrix turned = Matrix(matrix).rotate(0.7);
    EXPECT_LT(Point::distance(turned.inverted().transformPoint(turned.transformPoint({4, 5})), {4, 5}), 1e-9);
}

}  // namespace
}  // namespace driftkin
