#pragma once

#include <optional>

#include "platform/display/Drawing.h"

namespace driftkin::display {

class DisplayObject;
struct Canvas;

/// The pen with which a shape or a sprite is drawn. A fill takes pointer hits even when it is fully transparent.
class Graphics {
public:
    explicit Graphics(DisplayObject& owner) : m_Owner(owner) {}
    Graphics(const Graphics&) = delete;
    Graphics& operator=(const Graphics&) = delete;

    /// Removes the drawing and forgets the fill and the line style.
    void clear();
    void beginFill(std::uint32_t color, double alpha = 1);
    /// For gradients: `beginFill(Paint::radial(centre, radius, stops))`.
    void beginFill(Paint paint);
    void endFill();
    /// A thickness of 0 draws the thinnest line.
    void lineStyle(double thickness, std::uint32_t color = 0, double alpha = 1);

    void moveTo(double x, double y);
    void lineTo(double x, double y);
    void drawRect(double x, double y, double width, double height);
    void drawRoundRect(double x, double y, double width, double height, double cornerDiameter);
    void drawEllipse(double x, double y, double width, double height);
    void drawCircle(double x, double y, double radius);

    const Drawing& drawing() const { return m_Drawing; }
    void setDrawing(Drawing drawing);

    /// Lines included.
    std::optional<Rect> bounds() const;
    bool contains(Point point) const;
    void paint(Canvas& canvas) const;
    void traceFills(Canvas& canvas) const;

private:
    Path& openPath();
    Path& pathFromPen();
    void changed();

    DisplayObject& m_Owner;
    Drawing m_Drawing;
    Figure m_Style;
    bool m_FigureOpen = false;
    Point m_Pen;
    mutable std::optional<Rect> m_Bounds;
};

}  // namespace driftkin::display
