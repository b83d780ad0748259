#pragma once

#include "platform/core/Core.h"

namespace driftkin {

/// A position or direction on the grid, in tiles: x is the column, y the row and z the height.
struct IsoVec {
    /// The largest magnitude that one coordinate of `node2dKey` can hold.
    static constexpr int kMaxExtent = 127;

    double x = 0;
    double y = 0;
    double z = 0;

    /// A shared vector, valid until the next call.
    static IsoVec& imm(double x, double y, double z);
    static double dist(const IsoVec& a, const IsoVec& b);
    static double distSqr(const IsoVec& a, const IsoVec& b);
    static double dist2D(const IsoVec& a, const IsoVec& b);
    static double dist2DSqr(const IsoVec& a, const IsoVec& b);
    static IsoVec addVecs(const IsoVec& a, const IsoVec& b);
    static IsoVec subVecs(const IsoVec& a, const IsoVec& b);
    static double dot(const IsoVec& a, const IsoVec& b);
    /// The difference of the two angles in degrees, from 0 to 360 and not wrapped.
    static double angleDiff(const IsoVec& a, const IsoVec& b);
    /// The inverse of `nodeStr`; a malformed part gives 0.
    static IsoVec nodeStrToPos(const std::string& text);
    /// Reads pairs such as "(1,2)(3,4)" up to the first incomplete one.
    static std::vector<IsoVec> parseCoords(const std::string& text);

    void setFromScalars(double newX = 0, double newY = 0, double newZ = 0);
    void copy(const IsoVec& v);
    IsoVec clone() const;
    void add(const IsoVec& v);
    void sub(const IsoVec& v);
    void mul(double factor);
    void round(int precision = 0);
    void roundFrom(const IsoVec& v, int precision = 0);
    /// Rescales to that length; a zero vector stays as it is.
    void scale(double len);
    void scale2D(double len);

    bool operator==(const IsoVec&) const = default;
    bool equals(const IsoVec& v) const;
    /// Only `v` is rounded for the comparison.
    bool equalsRounded(const IsoVec& v, int precision = 0) const;
    bool equalsScalar(double otherX, double otherY, double otherZ) const;

    double length() const;
    double length2D() const;
    double length2DSqr() const;
    /// The direction of (x, y) in degrees, from -180 to 180.
    double angle() const;

    int col() const;
    int row() const;
    int zGrid() const;
    double screenX() const;
    double screenY() const;
    Point screenCoords() const;

    std::string toString() const;
    /// The rounded cell as text: "3,-2,1".
    std::string nodeStr() const;
    std::string nodeStr2d() const;
    /// A 16-bit key of the rounded column and row.
    std::uint32_t node2dKey() const;
    /// A 32-bit key of the truncated column, row and height.
    std::uint32_t uintKey() const;
};

}  // namespace driftkin
