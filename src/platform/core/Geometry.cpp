/*
 * Combines rectangles through their edges, and matrices through where they send the two axes and
 * the origin. `rotate` builds on `concat`, which like `transformRect` rests on the point
 * transforms, where offsets skip the translation and positions take it.
 */
#include "platform/core/Geometry.h"

#include <algorithm>
#include <cmath>

namespace driftkin {

double Point::length() const {
    return std::sqrt(x * x + y * y);
}

bool Rect::containsRect(const Rect& other) const {
    return other.x >= x && other.y >= y && other.right() <= right() && other.bottom() <= bottom();
}

Rect Rect::intersection(const Rect& other) const {
    // Rectangles that only touch give a width or height of 0, and disjoint ones a negative size;
    // both count as empty.
    const Rect overlap = fromEdges(std::max(x, other.x), std::max(y, other.y), std::min(right(), other.right()),
                                   std::min(bottom(), other.bottom()));
    return overlap.isEmpty() ? Rect{} : overlap;
}

Rect Rect::united(const Rect& other) const {
    if (other.isEmpty()) return *this;
    if (isEmpty()) return other;
    return fromEdges(std::min(x, other.x), std::min(y, other.y), std::max(right(), other.right()),
                     std::max(bottom(), other.bottom()));
}

Matrix& Matrix::concat(const Matrix& next) {
    // All three are computed before the assignment, so `next` may be this very matrix.
    const Point xAxis = next.deltaTransformPoint({a, b});
    const Point yAxis = next.deltaTransformPoint({c, d});
    const Point origin = next.transformPoint({tx, ty});
    return *this = {xAxis.x, xAxis.y, yAxis.x, yAxis.y, origin.x, origin.y};
}

Matrix& Matrix::rotate(double radians) {
    const double cosine = std::cos(radians);
    const double sine = std::sin(radians);
    return concat({cosine, sine, -sine, cosine, 0, 0});
}

Matrix Matrix::inverted() const {
    const double det = determinant();
    // Only an exact 0 is caught; a nearly flat matrix gives very large entries.
    if (det == 0) return {0, 0, 0, 0, 0, 0};
    return {d / det, -b / det, -c / det, a / det, (c * ty - d * tx) / det, (b * tx - a * ty) / det};
}

Rect Matrix::transformRect(const Rect& rect) const {
    // A quarter turn of a 4 by 2 rectangle at the origin gives about across (0, 4) and down (-2,
    // 0), hence x -2, y 0, width 2, height 4.
    const Point corner = transformPoint(rect.topLeft());
    const Point across = deltaTransformPoint({rect.width, 0});
    const Point down = deltaTransformPoint({0, rect.height});
    return {corner.x + std::min(across.x, 0.0) + std::min(down.x, 0.0),
            corner.y + std::min(across.y, 0.0) + std::min(down.y, 0.0), std::abs(across.x) + std::abs(down.x),
            std::abs(across.y) + std::abs(down.y)};
}

}  // namespace driftkin
