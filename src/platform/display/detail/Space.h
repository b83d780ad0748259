#pragma once

#include <algorithm>
#include <cmath>
#include <optional>

#include "platform/core/Geometry.h"

namespace driftkin::display {

/// Nothing for a matrix that flattens the plane, or all but does.
inline std::optional<Matrix> inverse(const Matrix& m) {
    constexpr double kSmallestDeterminant = 1e-12;
    const double determinant = m.determinant();
    if (!std::isfinite(determinant) || std::abs(determinant) < kSmallestDeterminant) return std::nullopt;
    return m.inverted();
}

inline Matrix linearPart(const Matrix& m) {
    return {m.a, m.b, m.c, m.d, 0, 0};
}

/// The rectangle around both, even where one of them is only a line or a point.
inline Rect spanning(const Rect& a, const Rect& b) {
    return Rect::fromEdges(std::min(a.x, b.x), std::min(a.y, b.y), std::max(a.right(), b.right()),
                           std::max(a.bottom(), b.bottom()));
}

inline Rect grown(const Rect& r, double margin) {
    return r.inflated(margin, margin);
}

/// The smallest rectangle of whole pixels around `r`.
inline Rect wholePixels(const Rect& r) {
    return Rect::fromEdges(std::floor(r.x), std::floor(r.y), std::ceil(r.right()), std::ceil(r.bottom()));
}

}  // namespace driftkin::display
