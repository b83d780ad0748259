#pragma once

#include <cairo.h>

#include <memory>

#include "platform/codec/Image.h"
#include "platform/display/Drawing.h"

namespace driftkin::display {

/// A cairo context that draws into an image, which must outlive it.
struct Canvas {
    explicit Canvas(Image& target);
    ~Canvas() { cairo_destroy(cr); }
    Canvas(const Canvas&) = delete;
    Canvas& operator=(const Canvas&) = delete;

    Matrix matrix() const;
    /// False, with nothing changed, for a matrix under which nothing would show.
    bool setMatrix(const Matrix& matrix);
    /// The area that can still be drawn to, in pixels.
    Rect clipBounds() const;

    void clipTo(const Rect& rect);
    void trace(const Path& path);
    void setColor(std::uint32_t rgb, double alpha = 1);
    /// Fills the current path, and keeps it.
    void fill(const Paint& paint);
    /// Draws a line along the current path, and keeps it.
    void stroke(const Paint& paint, double width);
    /// With its top left corner at the origin.
    void drawImage(const Image& image, bool smoothing, double alpha = 1);

    cairo_t* cr;

private:
    /// `area` is where the paint will be drawn, in the canvas's own coordinates.
    void setPaint(const Paint& paint, const Rect& area);
};

/// Restores a canvas's matrix, clip and paint at the end of a scope.
class SavedState {
public:
    explicit SavedState(Canvas& canvas) : m_Context(canvas.cr) { cairo_save(m_Context); }
    ~SavedState() { cairo_restore(m_Context); }
    SavedState(const SavedState&) = delete;
    SavedState& operator=(const SavedState&) = delete;

private:
    cairo_t* m_Context;
};

}  // namespace driftkin::display
