/*
 * Builds the plain data of vector drawings: paints, and paths made of verbs with a separate list
 * of points. The shape helpers are composed from the basic verbs, and an ellipse is a rounded
 * rectangle with the largest radii, so a reader of a path meets just moves, lines, curves and
 * closes.
 */
#include "platform/display/Drawing.h"

#include <algorithm>
#include <cmath>

namespace driftkin::display {

Paint Paint::solid(std::uint32_t color, double alpha) {
    return {kSolid, {{0, color, alpha}}, {}, {}};
}

Paint Paint::linear(Point from, Point to, std::vector<GradientStop> stops) {
    return {kLinear, std::move(stops), from, to};
}

Paint Paint::radial(Point centre, double radius, std::vector<GradientStop> stops) {
    // The second point carries the radius on both axes: centre (10, 10) with radius 5 stores (15,
    // 15).
    return {kRadial, std::move(stops), centre, {centre.x + radius, centre.y + radius}};
}

void Path::moveTo(Point point) {
    verbs.push_back(kMove);
    points.push_back(point);
}

void Path::lineTo(Point point) {
    verbs.push_back(kLine);
    points.push_back(point);
}

void Path::cubicTo(Point control1, Point control2, Point end) {
    verbs.push_back(kCubic);
    // One verb takes three points, so verbs and points must be read in step.
    points.insert(points.end(), {control1, control2, end});
}

void Path::close() {
    verbs.push_back(kClose);
}

void Path::addRect(const Rect& r) {
    moveTo({r.x, r.y});
    lineTo({r.x + r.width, r.y});
    lineTo({r.x + r.width, r.y + r.height});
    lineTo({r.x, r.y + r.height});
    close();
}

void Path::addRoundRect(const Rect& r, double radiusX, double radiusY) {
    // Opposite corners may meet but not overlap: in a box of 40 by 20, radii of 15 become 15 and
    // 10.
    const double rx = std::min(radiusX, r.width / 2);
    const double ry = std::min(radiusY, r.height / 2);
    // Written as a negation so that a NaN radius, like zero or a negative one, also gives a plain
    // rectangle.
    if (!(rx > 0 && ry > 0)) return addRect(r);

    // How far from the corner, as a share of the radius, the control points of a quarter circle lie.
    constexpr double kControlInset = 0.4477152502;
    // For a radius of 10 the control points lie about 4.48 from the corner.
    const double cx = rx * kControlInset;
    const double cy = ry * kControlInset;
    const double left = r.x, top = r.y, right = r.x + r.width, bottom = r.y + r.height;
    moveTo({left + rx, top});
    lineTo({right - rx, top});
    cubicTo({right - cx, top}, {right, top + cy}, {right, top + ry});
    lineTo({right, bottom - ry});
    cubicTo({right, bottom - cy}, {right - cx, bottom}, {right - rx, bottom});
    lineTo({left + rx, bottom});
    cubicTo({left + cx, bottom}, {left, bottom - cy}, {left, bottom - ry});
    lineTo({left, top + ry});
    cubicTo({left, top + cy}, {left + cx, top}, {left + rx, top});
    close();
}

void Path::addEllipse(const Rect& r) {
    // With half the size as radii, the straight edges shrink to no length.
    addRoundRect(r, r.width / 2, r.height / 2);
}

}  // namespace driftkin::display
