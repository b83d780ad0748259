/*
 * Rounds, folds angles, intersects segments, draws random numbers and eases values, keeping no
 * state of its own. Angles are folded by whole turns before they are summed, compared or converted
 * to radians, so their size does not matter. The box corners build on the radial vectors, and the
 * polygon test builds on the segment test.
 */
#include "engine/util/MathUtils.h"

#include "engine/playfield/IsoVec.h"
#include "platform/core/Random.h"

#include <bit>
#include <cmath>
#include <numbers>

namespace driftkin {

namespace {

constexpr double kFullTurn = 360;
constexpr double kHalfTurn = 180;
/// A little past half a turn, so that rounding errors do not flip an angle of 180.
constexpr double kFoldLimit = 180.01;
// Absolute, not relative: 1000000 and 1000000.01 count as different.
constexpr double kEqualityTolerance = 0.001;

/// Moves an angle into [low, high] by whole turns.
double foldAngle(double angle, double low, double high) {
    // Stepping would take too long here, or never end.
    constexpr double kSteppingLimit = 1e9;
    // `fmod` keeps the sign and leaves less than a turn: 1000000010 becomes 290. An infinite angle
    // becomes NaN, which fails both loop conditions and is returned.
    if (std::abs(angle) > kSteppingLimit) angle = std::fmod(angle, kFullTurn);
    while (angle > high) angle -= kFullTurn;
    while (angle < low) angle += kFullTurn;
    // The range must span at least a full turn, or the second loop could lift the angle above
    // `high` again.
    return angle;
}

// Two justified angles differ by at most 360, so one turn brings a difference into [-180, 180]. A
// sum can reach 720 and so may stay above 180.
double correctByOneTurn(double angle) {
    if (angle > kHalfTurn) return angle - kFullTurn;
    if (angle < -kHalfTurn) return angle + kFullTurn;
    return angle;
}

bool isBetween(double value, double a, double b) {
    return (value >= a && value <= b) || (value >= b && value <= a);
}

double squaredDistance(Point a, Point b) {
    return (a.x - b.x) * (a.x - b.x) + (a.y - b.y) * (a.y - b.y);
}

/// For a point on the line through `a` and `b`.
bool liesOutsideSegment(Point point, Point a, Point b) {
    // A point beyond one end is farther from the other end than the segment is long: for (0, 0) to
    // (4, 0), the point (5, 0) gives 25 > 16.
    const double squaredLength = squaredDistance(a, b);
    return squaredDistance(point, b) > squaredLength || squaredDistance(point, a) > squaredLength;
}

/// The line a * x + b * y + c = 0.
struct Line {
    double a, b, c;

    // From (0, 1) to (2, 3) this gives 2x - 2y + 2 = 0. Two equal points make all three
    // coefficients 0.
    Line(Point from, Point to) : a(to.y - from.y), b(from.x - to.x), c(to.x * from.y - from.x * to.y) {}
};

}  // namespace

double MathUtils::round(double val, int precision) {
    const double scale = std::pow(10.0, precision);
    // 1.25 at precision 1 becomes 12.5, then 13, then 1.3.
    return roundHalfUp(scale * val) / scale;
}

int MathUtils::roundToMultiple(double val, int multiple, RoundToMultipleOptions options) {
    const int result = toInt(roundHalfUp(val / multiple) * multiple);
    // With a multiple of 5, 7 gives 5. 2 gives 0, or 5 if zero is not allowed.
    return result == 0 && !options.allowZero ? multiple : result;
}

double MathUtils::radToDegrees(double rad) {
    return rad * kHalfTurn / std::numbers::pi;
}

double MathUtils::degreesToRad(double deg) {
    return foldAngle(deg, -kFoldLimit, kFoldLimit) * std::numbers::pi / kHalfTurn;
}

double MathUtils::angle(double x, double y) {
    return radToDegrees(std::atan2(y, x));
}

double MathUtils::angleJustify(double a) {
    return foldAngle(a, 0, kFullTurn);
}

double MathUtils::angleSum(double a1, double a2) {
    return correctByOneTurn(angleJustify(a1) + angleJustify(a2));
}

// The shortest signed way from `a2` to `a1`: 10 and 350 give -340, corrected to 20.
double MathUtils::angleDelta(double a1, double a2) {
    return correctByOneTurn(angleJustify(a1) - angleJustify(a2));
}

double MathUtils::angleDiff(double a1, double a2) {
    return std::abs(angleDelta(a1, a2));
}

double MathUtils::angleBetweenPoints(const IsoVec& p1, const IsoVec& p2) {
    return angle(p2.x - p1.x, p2.y - p1.y);
}

IsoVec& MathUtils::nRadialVec(IsoVec& dest, double angle, double r) {
    const double rad = degreesToRad(angle);
    dest.x = std::cos(rad) * r;
    dest.y = std::sin(rad) * r;
    return dest;
}

IsoVec MathUtils::radialVec(double angle, double r) {
    IsoVec result;
    return nRadialVec(result, angle, r);
}

std::array<IsoVec, 4> MathUtils::createRectByTwoPoints(const IsoVec& p1, const IsoVec& p2, double radius) {
    const double heading = angleBetweenPoints(p1, p2);
    const auto corner = [&](const IsoVec& end, double bearing) {
        return IsoVec::addVecs(end, radialVec(angleSum(bearing, heading), radius));
    };
    // `radius` is the distance from an end to its corners, so the box reaches about 0.71 of it
    // past the segment on each side. Corners 0 and 2 are opposite each other, as `isPointInRect`
    // expects.
    return {corner(p1, 225), corner(p2, 315), corner(p2, 45), corner(p1, 135)};
}

bool MathUtils::isPointInRectScalar(double px, double py, double x, double y, double width, double height) {
    return isBetween(px, x, x + width) && isBetween(py, y, y + height);
}

bool MathUtils::isPointInRect(const IsoVec& point, const std::array<IsoVec, 4>& corners) {
    return isBetween(point.x, corners[0].x, corners[2].x) && isBetween(point.y, corners[0].y, corners[2].y);
}

std::optional<Point> MathUtils::lineLineIntersectionPoint(Point a1, Point b1, Point a2, Point b2) {
    const Line first(a1, b1);
    const Line second(a2, b2);
    const double det = first.a * second.b - second.a * first.b;
    // Parallel lines, identical lines and a segment of zero length all end here.
    if (det == 0) return std::nullopt;

    // Cramer's rule. The segments (0, 0)-(4, 4) and (0, 4)-(4, 0) have det -32 and cross at (-64 /
    // -32, -64 / -32), which is (2, 2).
    const Point crossing{(first.b * second.c - second.b * first.c) / det,
                         (second.a * first.c - first.a * second.c) / det};
    if (liesOutsideSegment(crossing, a1, b1) || liesOutsideSegment(crossing, a2, b2)) return std::nullopt;
    return crossing;
}

std::vector<Point> MathUtils::linePolyIntersectionPoints(Point a, Point b, const std::vector<Point>& points) {
    std::vector<Point> crossings;
    for (std::size_t i = 0; i < points.size(); ++i) {
        // The modulo joins the last vertex to the first, so the list must not repeat its first
        // point at the end.
        if (const auto crossing = lineLineIntersectionPoint(a, b, points[i], points[(i + 1) % points.size()])) {
            crossings.push_back(*crossing);
        }
    }
    return crossings;
}

Point MathUtils::centerOfPolygon(const std::vector<Point>& points) {
    Point sum{};
    for (const Point& point : points) {
        sum.x += point.x;
        sum.y += point.y;
    }
    const auto count = static_cast<double>(points.size());
    // Without points this is 0 / 0, and both coordinates are NaN.
    return {sum.x / count, sum.y / count};
}

double MathUtils::randInRange(double min, double max, bool intFormat) {
    // Here `max` itself can be drawn, and reversed bounds are swapped instead of collapsing to
    // `min`.
    if (intFormat) return randInRangeInt(toInt(min), toInt(max));
    if (max < min) max = min;
    return min + Random::next() * (max - min);
}

int MathUtils::randInRangeInt(int min, int max) {
    if (min > max) std::swap(min, max);
    // Counted in double because the full int range has more values than an int can hold.
    const double count = static_cast<double>(max) - min + 1;
    return toInt(std::floor(Random::next() * count) + min);
}

double MathUtils::randInRange2(double min, double max, bool intFormat) {
    const double value = randInRange(min, max, intFormat);
    // Takes a second draw for the sign. With bounds 2 and 5, nothing between -2 and 2 comes out.
    return Random::next() >= 0.5 ? -value : value;
}

int MathUtils::countOnes(std::uint32_t mask) {
    return std::popcount(mask);
}

int MathUtils::pickRandomIndex(std::uint32_t mask) {
    // For mask 10110 and a draw of 0.4, 3 * 0.4 gives one bit to skip. That leaves 10100, whose
    // lowest set bit is number 2.
    for (int skipped = toInt(Random::next() * countOnes(mask)); skipped > 0; --skipped) {
        mask &= mask - 1;  // clears the lowest set bit
    }
    return mask == 0 ? -1 : std::countr_zero(mask);
}

double MathUtils::logx(double n, double base) {
    return std::log(n) / std::log(base);
}

bool MathUtils::floatEqual(double a, double b) {
    return std::abs(a - b) <= kEqualityTolerance;
}

double MathUtils::easeOutExpo(double t, double d, double b, double c) {
    // At t == d the power is still 2^-10, which would stop the value c / 1024 short of its end.
    return t == d ? b + c : c * (1 - std::pow(2.0, -10 * t / d)) + b;
}

double MathUtils::easeInExpo(double t, double d, double b, double c) {
    return t == 0 ? b : c * std::pow(2.0, 10 * (t / d - 1)) + b;
}

double MathUtils::easeInOutExpo(double t, double d, double b, double c) {
    if (t == 0) return b;
    if (t == d) return b + c;
    // `s` runs from 0 to 2, and both halves meet at b + c / 2 when it is 1.
    const double s = t / (d / 2);
    if (s < 1) return c / 2 * std::pow(2.0, 10 * (s - 1)) + b;
    return c / 2 * (2 - std::pow(2.0, -10 * (s - 1))) + b;
}

double MathUtils::easeOutQuintic(double t, double d, double b, double c) {
    const double s = t / d - 1;
    return c * (s * s * s * s * s + 1) + b;
}

double MathUtils::easeOutQuadratic(double t, double d, double b, double c) {
    const double s = t / d;
    return -c * s * (s - 2) + b;
}

double MathUtils::easeInLinear(double t, double d, double b, double c) {
    return c * t / d + b;
}

}  // namespace driftkin
