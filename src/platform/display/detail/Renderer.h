#pragma once

#include "platform/codec/Image.h"
#include "platform/display/DisplayObject.h"

namespace driftkin::display {

/// An object's pixels with its filters and tint applied. They stay good while the object is only moved or faded.
struct Layer {
    Image image;
    Point offset;  ///< From the object's origin, in pixels.
    Matrix matrix;
    ColorTransform tint;
};

/// Draws display objects.
class Renderer {
public:
    /// Layers are snapped to whole pixels and edges are smoothed, so drawing may stray this many pixels from bounds.
    static constexpr double kPixelSlack = 2;

    /// Draws an object under the canvas's matrix, with `color` in place of its own placement and colour.
    static void draw(Canvas& canvas, const DisplayObject& object, const ColorTransform& color);

    /// What drawing the object may touch, in its parent's coordinates; empty when it does not show.
    static Rect shownBounds(const DisplayObject& object);
    /// From the coordinates of an object's mask to its own.
    static Matrix maskMatrix(const DisplayObject& object);

private:
    static Rect paintBounds(const DisplayObject& object);
    static const std::vector<Ref<DisplayObject>>& childrenOf(const DisplayObject& object);
    static void drawContent(Canvas& canvas, const DisplayObject& object);
    static void drawChild(Canvas& canvas, const DisplayObject& child, const Matrix& parentMatrix);
    static void drawThroughLayer(Canvas& canvas, const DisplayObject& object, const ColorTransform& tint, double alpha);
    static Layer renderLayer(const DisplayObject& object, const Matrix& matrix, const Rect& area,
                             const ColorTransform& tint);
    static void traceMask(Canvas& canvas, const DisplayObject& mask, const Matrix& matrix);
};

}  // namespace driftkin::display
