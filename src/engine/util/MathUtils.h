#pragma once

#include "platform/core/Core.h"

#include <array>

namespace driftkin {

struct IsoVec;

struct RoundToMultipleOptions {
    /// When false, a result of 0 becomes the multiple itself.
    bool allowZero = true;
};

/// Small numeric helpers. Angles are in degrees, and random numbers come from the unseeded source.
class MathUtils {
public:
    static constexpr Point kZeroPoint{};

    // ---- Limits: when a comparison involves NaN, the second argument wins ----

    static constexpr double minf(double a, double b) { return a < b ? a : b; }
    static constexpr double maxf(double a, double b) { return a > b ? a : b; }
    static constexpr int mini(int a, int b) { return a < b ? a : b; }
    static constexpr int maxi(int a, int b) { return a > b ? a : b; }
    static constexpr std::uint32_t minu(std::uint32_t a, std::uint32_t b) { return a < b ? a : b; }
    static constexpr std::uint32_t maxu(std::uint32_t a, std::uint32_t b) { return a > b ? a : b; }
    static constexpr double clamp(double val, double min, double max) { return minf(maxf(val, min), max); }

    // ---- Rounding: halves go upwards ----

    /// To `precision` decimals; a negative precision rounds to tens, hundreds and so on.
    static double round(double val, int precision = 0);
    static int roundToMultiple(double val, int multiple, RoundToMultipleOptions options = {});

    // ---- Angles ----

    static double radToDegrees(double rad);
    static double degreesToRad(double deg);
    /// The direction of (x, y), in (-180, 180].
    static double angle(double x, double y);
    /// Into [0, 360].
    static double angleJustify(double a);
    /// Corrected by at most one turn, so 300 + 300 is 240.
    static double angleSum(double a1, double a2);
    /// In [-180, 180].
    static double angleDelta(double a1, double a2);
    static double angleDiff(double a1, double a2);
    static double angleBetweenPoints(const IsoVec& p1, const IsoVec& p2);
    /// Leaves `dest.z` as it is.
    static IsoVec& nRadialVec(IsoVec& dest, double angle, double r);
    static IsoVec radialVec(double angle, double r);
    /// The corners of a box around a segment.
    static std::array<IsoVec, 4> createRectByTwoPoints(const IsoVec& p1, const IsoVec& p2, double radius);

    // ---- Rectangles, segments and polygons: edges and endpoints count ----

    /// Width and height may be negative.
    static bool isPointInRectScalar(double px, double py, double x, double y, double width, double height);
    /// Tests the upright box between corners 0 and 2.
    static bool isPointInRect(const IsoVec& point, const std::array<IsoVec, 4>& corners);
    static std::optional<Point> lineLineIntersectionPoint(Point a1, Point b1, Point a2, Point b2);
    /// In edge order; a crossing through a vertex is listed for both of its edges.
    static std::vector<Point> linePolyIntersectionPoints(Point a, Point b, const std::vector<Point>& points);
    /// The mean of the vertices.
    static Point centerOfPolygon(const std::vector<Point>& points);

    // ---- Random ----

    /// In [min, max), or `min` when max < min.
    static double randInRange(double min, double max, bool intFormat = false);
    /// Both bounds are included, in either order.
    static int randInRangeInt(int min, int max);
    /// `randInRange` with a random sign.
    static double randInRange2(double min, double max, bool intFormat = false);
    static int countOnes(std::uint32_t mask);
    /// The number of one of the set bits, or -1.
    static int pickRandomIndex(std::uint32_t mask);

    // ---- Other ----

    static constexpr int sign(double value) { return (value > 0) - (value < 0); }
    static double logx(double n, double base = 10);
    static bool floatEqual(double a, double b);

    // ---- Easing: elapsed time t of duration d, from value b by change c ----

    static double easeOutExpo(double t, double d, double b, double c);
    static double easeInExpo(double t, double d, double b, double c);
    static double easeInOutExpo(double t, double d, double b, double c);
    static double easeOutQuintic(double t, double d, double b, double c);
    static double easeOutQuadratic(double t, double d, double b, double c);
    static double easeInLinear(double t, double d, double b, double c);
};

}  // namespace driftkin
