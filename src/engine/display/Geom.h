#pragma once

#include "platform/core/Core.h"

namespace driftkin {

namespace display {
class Sprite;
}

namespace scene {
class Quad;
}

struct ShapeOptions {
    std::uint32_t color = 0xFFFFFF;
    double alpha = 1;
    /// 0 draws no outline.
    double lineThickness = 0;
    std::uint32_t lineColor = 0xFFFFFF;
    double lineAlpha = 1;
    double x = 0;
    double y = 0;
};

struct DottedCircleOptions {
    /// The share of a full turn.
    double percentage = 1;
    /// In degrees.
    double startOffset = 0;
    bool drawClockwise = true;
    /// The steps of a full turn for each unit of the radius.
    double segments = 1;
    bool solidLine = false;
    /// A dash covers `lineBits` steps, and a gap one more than `moveBits`.
    int lineBits = 1;
    int moveBits = 1;
    double lineThickness = 2;
    std::uint32_t lineColor = 0xFFFFFF;
    double lineAlpha = 1;
    double scaleX = 1;
    double scaleY = 1;
};

/// Drawing primitives: a line for the GPU scene, and figures for the classic display list.
class Geom {
public:
    Geom() = delete;

    /// An opaque quad, whatever `lineAlpha` says, whose thickness lies to the right of the direction of travel.
    static Ref<scene::Quad> drawLine(double lineThickness = 0, std::uint32_t lineColor = 0xFFFFFF, double lineAlpha = 1,
                                     int x0 = 0, int y0 = 0, int x1 = 0, int y1 = 0);
    // The options' position is the top left corner of the box.
    static Ref<display::Sprite> drawEllipse(double width, double height, const ShapeOptions& options = {});
    static Ref<display::Sprite> drawRectangle(double width, double height, const ShapeOptions& options = {});
    /// A closed polygon. The options' position is the point that becomes its origin.
    static Ref<display::Sprite> drawShape(const std::vector<Point>& points, const ShapeOptions& options = {});
    /// The circle's box begins at the origin.
    static Ref<display::Sprite> drawDottedCircleSection(double radius, const DottedCircleOptions& options = {});
};

}  // namespace driftkin
