/*
 * Builds simple figures. A line is a rotated quad for the GPU scene; the others are vector
 * drawings in a new sprite. The filled figures share `drawFilled`, which sets up the pen and
 * leaves the outline to a callback, while the dotted circle walks its arc step by step with a pen
 * of its own.
 */
#include "engine/display/Geom.h"

#include <numbers>

#include "platform/display/Sprite.h"
#include "platform/scene/Quad.h"

namespace driftkin {
namespace {

constexpr double kFullTurn = 2 * std::numbers::pi;
constexpr double kDegreesPerTurn = 360;

// `trace` must only add the path: line style and fill are set before it runs, and the fill is
// closed after it.
template <class Trace>
Ref<display::Sprite> drawFilled(const ShapeOptions& options, Trace trace) {
    const auto sprite = make<display::Sprite>();
    display::Graphics& pen = sprite->graphics();
    if (options.lineThickness > 0) pen.lineStyle(options.lineThickness, options.lineColor, options.lineAlpha);
    pen.beginFill(options.color, options.alpha);
    trace(pen);
    pen.endFill();
    return sprite;
}

}  // namespace

Ref<scene::Quad> Geom::drawLine(double lineThickness, std::uint32_t lineColor, double /*lineAlpha*/, int x0, int y0,
                                int x1, int y1) {
    // The quad is laid out along the x axis, then turned about its start. From (0, 0) to (30, 40)
    // it is 50 long and turned by about 53 degrees.
    const auto line = make<scene::Quad>(std::hypot(x1 - x0, y1 - y0), lineThickness, lineColor);
    line->setPosition(x0, y0);
    line->setRotation(std::atan2(y1 - y0, x1 - x0));
    return line;
}

Ref<display::Sprite> Geom::drawEllipse(double width, double height, const ShapeOptions& options) {
    return drawFilled(options, [&](display::Graphics& pen) { pen.drawEllipse(options.x, options.y, width, height); });
}

Ref<display::Sprite> Geom::drawRectangle(double width, double height, const ShapeOptions& options) {
    return drawFilled(options, [&](display::Graphics& pen) { pen.drawRect(options.x, options.y, width, height); });
}

Ref<display::Sprite> Geom::drawShape(const std::vector<Point>& points, const ShapeOptions& options) {
    const auto shape = drawFilled(options, [&](display::Graphics& pen) {
        // Without points there is no first one to start from, and the sprite stays empty.
        if (points.empty()) return;
        pen.moveTo(points[0].x, points[0].y);
        for (std::size_t i = 1; i < points.size(); ++i) pen.lineTo(points[i].x, points[i].y);
        pen.lineTo(points[0].x, points[0].y);
    });
    if (options.x == 0 && options.y == 0) return shape;

    const auto parent = make<display::Sprite>();
    // With the position (10, 20), the shape moves by (-10, -20) inside a parent, so that point
    // lies at the parent's origin. The caller can then place the parent without undoing the shift.
    shape->setPosition(-options.x, -options.y);
    parent->addChild(shape);
    return parent;
}

Ref<display::Sprite> Geom::drawDottedCircleSection(double radius, const DottedCircleOptions& options) {
    const auto sprite = make<display::Sprite>();
    display::Graphics& pen = sprite->graphics();
    pen.lineStyle(options.lineThickness, options.lineColor, options.lineAlpha);

    // A radius of 50 with 2 segments makes 100 steps a turn. A radius of 0 makes none, so the loop
    // never reaches the division by this number.
    const double stepsPerTurn = options.segments * radius;
    const double offset = options.startOffset / kDegreesPerTurn * kFullTurn;
    bool penDown = false;
    int dashLength = 0;
    for (int step = 0; step < stepsPerTurn * options.percentage; ++step) {
        const double angle = kFullTurn * (options.drawClockwise ? step : -step) / stepsPerTurn + offset;
        // Adding the radius moves the centre from the origin to (radius, radius). With no offset,
        // step 0 of a radius of 50 lies at (100, 50), the rightmost point.
        const Point point{std::cos(angle) * radius + radius, std::sin(angle) * radius + radius};
        // The first step of a dash only places the pen; it does not count towards `lineBits`.
        if (!std::exchange(penDown, true)) {
            pen.moveTo(point.x, point.y);
        } else if (options.solidLine || ++dashLength <= options.lineBits) {
            pen.lineTo(point.x, point.y);
        } else {
            penDown = false;
            dashLength = 0;
            // The loop's own increment follows, hence the -1. With 3 `lineBits` and 2 `moveBits`,
            // the pen starts at step 0 and draws to 3; step 4 ends the dash and the next starts at
            // 6. The clamp at 0 keeps a negative `moveBits` from sending the walk backwards.
            step += std::max(options.moveBits, 0) - 1;
        }
    }
    sprite->setScale(options.scaleX, options.scaleY);
    return sprite;
}

}  // namespace driftkin
