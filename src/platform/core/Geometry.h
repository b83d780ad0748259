#pragma once

namespace driftkin {

/// A position or an offset in a plane whose y axis points down.
struct Point {
    double x = 0;
    double y = 0;

    double length() const;
    static double distance(Point a, Point b) { return (a - b).length(); }

    friend Point operator+(Point a, Point b) { return {a.x + b.x, a.y + b.y}; }
    friend Point operator-(Point a, Point b) { return {a.x - b.x, a.y - b.y}; }
    friend Point operator*(Point a, double factor) { return {a.x * factor, a.y * factor}; }
    bool operator==(const Point&) const = default;
};

/// An upright rectangle. It holds its left and top edges, but not its right and bottom ones.
struct Rect {
    double x = 0;
    double y = 0;
    double width = 0;
    double height = 0;

    static Rect fromEdges(double left, double top, double right, double bottom) {
        return {left, top, right - left, bottom - top};
    }

    double left() const { return x; }
    double top() const { return y; }
    double right() const { return x + width; }
    double bottom() const { return y + height; }
    Point topLeft() const { return {x, y}; }
    Point bottomRight() const { return {right(), bottom()}; }
    Point center() const { return {x + width / 2, y + height / 2}; }
    bool isEmpty() const { return !(width > 0 && height > 0); }

    bool contains(Point point) const { return point.x >= x && point.x < right() && point.y >= y && point.y < bottom(); }
    bool contains(double pointX, double pointY) const { return contains(Point{pointX, pointY}); }
    bool containsRect(const Rect& other) const;
    bool intersects(const Rect& other) const { return !intersection(other).isEmpty(); }
    /// All zero when the two do not overlap.
    Rect intersection(const Rect& other) const;
    /// The smallest rectangle around both; an empty one adds nothing.
    Rect united(const Rect& other) const;
    Rect inflated(double dx, double dy) const { return {x - dx, y - dy, width + 2 * dx, height + 2 * dy}; }
    Rect translated(double dx, double dy) const { return {x + dx, y + dy, width, height}; }

    bool operator==(const Rect&) const = default;
};

/// Maps (x, y) to (a x + c y + tx, b x + d y + ty). Each change applies after what the matrix already does.
struct Matrix {
    double a = 1;
    double b = 0;
    double c = 0;
    double d = 1;
    double tx = 0;
    double ty = 0;

    Matrix& concat(const Matrix& next);
    Matrix& translate(double dx, double dy) { return concat({1, 0, 0, 1, dx, dy}); }
    Matrix& scale(double sx, double sy) { return concat({sx, 0, 0, sy, 0, 0}); }
    Matrix& rotate(double radians);
    /// This mapping followed by `next`.
    Matrix then(const Matrix& next) const { return Matrix(*this).concat(next); }

    double determinant() const { return a * d - b * c; }
    /// A matrix that flattens the plane has no inverse, and gives one that maps everything to the origin.
    Matrix inverted() const;

    Point transformPoint(Point point) const { return {a * point.x + c * point.y + tx, b * point.x + d * point.y + ty}; }
    Point deltaTransformPoint(Point point) const { return {a * point.x + c * point.y, b * point.x + d * point.y}; }
    /// The upright bounds of the mapped rectangle.
    Rect transformRect(const Rect& rect) const;

    bool operator==(const Matrix&) const = default;
};

}  // namespace driftkin
