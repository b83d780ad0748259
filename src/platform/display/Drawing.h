#pragma once

#include <cstdint>
#include <vector>

#include "platform/core/Core.h"

namespace driftkin::display {

struct GradientStop {
    double offset = 0;  ///< From 0 to 1.
    std::uint32_t color = 0;
    double alpha = 1;

    bool operator==(const GradientStop&) const = default;
};

/// What a fill or a line is painted with.
struct Paint {
    enum Kind : int { kNone, kSolid, kLinear, kRadial };

    Kind kind = kNone;
    std::vector<GradientStop> stops;  ///< A solid paint has one.
    Point from;                       ///< The start of a linear gradient; the centre of a radial one.
    Point to;                         ///< The end of a linear gradient; the centre plus both radii of a radial one.

    static Paint solid(std::uint32_t color, double alpha = 1);
    static Paint linear(Point from, Point to, std::vector<GradientStop> stops);
    static Paint radial(Point centre, double radius, std::vector<GradientStop> stops);

    bool operator==(const Paint&) const = default;
};

/// An outline of straight lines and cubic curves. Where it crosses itself, fills follow the even-odd rule.
struct Path {
    enum Verb : int { kMove, kLine, kCubic, kClose };

    std::vector<Verb> verbs;
    std::vector<Point> points;  ///< One for a move or a line, three for a curve.

    void moveTo(Point point);
    void lineTo(Point point);
    void cubicTo(Point control1, Point control2, Point end);
    void close();
    void addRect(const Rect& rect);
    void addRoundRect(const Rect& rect, double radiusX, double radiusY);
    void addEllipse(const Rect& rect);

    bool operator==(const Path&) const = default;
};

/// A path with its fill and its line.
struct Figure {
    Path path;
    Paint fill;
    Paint line;
    double lineWidth = 0;

    bool operator==(const Figure&) const = default;
};

/// Figures from back to front.
struct Drawing {
    std::vector<Figure> figures;
    /// When above 0, a border this wide keeps its size, and lines their width, while the drawing's object or that
    /// object's parent is stretched. Rounded bars and panels keep their corners that way.
    double fixedBorder = 0;

    bool operator==(const Drawing&) const = default;
};

}  // namespace driftkin::display
