/*
 * Draws a display tree through cairo, and computes the bounds used to skip what is out of view.
 * `draw` picks one of three ways for an object: directly, through a temporary group for plain
 * fading, or through a `Layer` when there are filters, a tint or a request for caching. All three
 * reach `drawContent`, which paints the object and then its children through `drawChild`, which
 * calls `draw` again. Bounds and layers are kept on the objects themselves, even const ones.
 */
#include "platform/display/detail/Renderer.h"

#include "platform/display/DisplayObjectContainer.h"
#include "platform/display/detail/Canvas.h"
#include "platform/display/detail/PixelEffects.h"
#include "platform/display/detail/Space.h"

namespace driftkin::display {
namespace {

/// Of a larger layer only the part in view is drawn, and it is not kept.
constexpr double kLargestKeptLayer = 8e6;
constexpr double kLargestFilterMargin = 512;

bool sameLinearPart(const Matrix& a, const Matrix& b) {
    return a.a == b.a && a.b == b.b && a.c == b.c && a.d == b.d;
}

void composite(Canvas& canvas, const Layer& layer, Point origin, double alpha) {
    const SavedState saved(canvas);
    canvas.setMatrix({1, 0, 0, 1, origin.x + layer.offset.x, origin.y + layer.offset.y});
    canvas.drawImage(layer.image, false, alpha);
}

}  // namespace

const std::vector<Ref<DisplayObject>>& Renderer::childrenOf(const DisplayObject& object) {
    static const std::vector<Ref<DisplayObject>> kNone;
    const DisplayObjectContainer* container = const_cast<DisplayObject&>(object).asContainer();
    return container ? container->children() : kNone;
}

Rect Renderer::paintBounds(const DisplayObject& object) {
    // The result is kept until something resets it, so a change to the content, the filters or a
    // child shows up here only after a reset.
    if (!object.m_PaintBounds) {
        const std::optional<Rect> own = object.ownBounds();
        Rect bounds = own ? grown(*own, object.overhang()) : Rect{};
        for (const Ref<DisplayObject>& child : childrenOf(object)) bounds = bounds.united(shownBounds(*child));
        object.m_PaintBounds = !bounds.isEmpty() ? grown(bounds, reachOf(object.m_Filters)) : Rect{};
    }
    return *object.m_PaintBounds;
}

Rect Renderer::shownBounds(const DisplayObject& object) {
    if (!object.m_Visible || object.m_Masked) return {};
    const Rect bounds = object.m_Matrix.transformRect(paintBounds(object));
    const DisplayObject* mask = object.m_Mask.get();
    // The mask's matrix leads into its own parent's coordinates, so the two areas can be compared
    // only when the parent is shared. Otherwise the unmasked bounds are returned, which may be too
    // large but not too small.
    if (!mask || mask->m_Parent != object.m_Parent) return bounds;
    return bounds.intersection(mask->boundsUnder(mask->m_Matrix).value_or(Rect{}));
}

Matrix Renderer::maskMatrix(const DisplayObject& object) {
    // Goes from the mask up through its ancestors, then back down into the object; an object whose
    // matrix has no inverse gets the identity for the second step.
    return object.m_Mask->concatenatedMatrix().then(inverse(object.concatenatedMatrix()).value_or(Matrix{}));
}

void Renderer::draw(Canvas& canvas, const DisplayObject& object, const ColorTransform& color) {
    // Plain fading is left to compositing, so that it does not spoil a kept layer.
    ColorTransform tint = color;
    double alpha = 1;
    // With an alpha offset, fading is no longer a plain factor and has to stay in the tint.
    // Without one, a multiplier of 0.5 moves into `alpha` and leaves 1 behind, so a fade alone
    // does not lead to a layer.
    if (color.alphaOffset == 0) {
        alpha = std::min(1.0, std::exchange(tint.alphaMultiplier, 1));
        if (!(alpha > 0)) return;
    }

    if (object.m_CacheAsBitmap || !object.m_Filters.empty() || tint != ColorTransform{}) {
        drawThroughLayer(canvas, object, tint, alpha);
    } else if (alpha < 1) {
        const SavedState saved(canvas);
        const Matrix matrix = canvas.matrix();
        canvas.setMatrix({});
        // The clip is set before the group is pushed because cairo sizes the group's surface by
        // it. It is given in pixels, hence the identity matrix until the content is drawn.
        canvas.clipTo(wholePixels(grown(matrix.transformRect(paintBounds(object)), kPixelSlack))
                          .intersection(canvas.clipBounds()));
        // Overlapping children must fade as one picture; fading each by itself would let the lower
        // ones show through.
        cairo_push_group(canvas.cr);
        canvas.setMatrix(matrix);
        drawContent(canvas, object);
        cairo_pop_group_to_source(canvas.cr);
        cairo_paint_with_alpha(canvas.cr, alpha);
    } else {
        drawContent(canvas, object);
    }
}

void Renderer::drawContent(Canvas& canvas, const DisplayObject& object) {
    object.paint(canvas);
    const auto& children = childrenOf(object);
    if (children.empty()) return;

    const Matrix matrix = canvas.matrix();
    const Rect inView = grown(canvas.clipBounds(), kPixelSlack);
    for (const Ref<DisplayObject>& child : children) {
        if (!matrix.transformRect(shownBounds(*child)).intersection(inView).isEmpty())
            drawChild(canvas, *child, matrix);
    }
}

void Renderer::drawChild(Canvas& canvas, const DisplayObject& child, const Matrix& parentMatrix) {
    // Confines the mask's clip and the child's matrix to this call, so that the next sibling
    // starts from the parent's state.
    const SavedState saved(canvas);
    const Matrix matrix = child.m_Matrix.then(parentMatrix);
    if (child.m_Mask) {
        // The mask is traced before the child's matrix is set, since tracing sets matrices of its
        // own.
        traceMask(canvas, *child.m_Mask, maskMatrix(child).then(matrix));
        cairo_set_fill_rule(canvas.cr, CAIRO_FILL_RULE_WINDING);
        cairo_clip(canvas.cr);
    }
    if (canvas.setMatrix(matrix)) draw(canvas, child, child.m_Color);
}

void Renderer::traceMask(Canvas& canvas, const DisplayObject& mask, const Matrix& matrix) {
    if (!canvas.setMatrix(matrix)) return;
    mask.traceMask(canvas);
    // All shapes go into one path. Cairo transforms points as they are added, so the matrix of a
    // later child does not move earlier ones.
    for (const Ref<DisplayObject>& child : childrenOf(mask)) traceMask(canvas, *child, child->m_Matrix.then(matrix));
}

void Renderer::drawThroughLayer(Canvas& canvas, const DisplayObject& object, const ColorTransform& tint, double alpha) {
    const Matrix placed = canvas.matrix();
    const Matrix matrix = linearPart(placed);
    // The position is rounded to whole pixels and kept out of the layer, so moving an object from
    // 10.6 to 20.6 changes the origin from 11 to 21 and reuses the same pixels.
    const Point origin{std::floor(placed.tx + 0.5), std::floor(placed.ty + 0.5)};

    const Layer* kept = object.m_Layer.get();
    // Only the matrix and tint are compared, so a change to content or filters has to drop
    // `m_Layer` elsewhere, or old pixels would be drawn.
    if (kept && sameLinearPart(kept->matrix, matrix) && kept->tint == tint)
        return composite(canvas, *kept, origin, alpha);

    const Rect bounds = paintBounds(object);
    if (bounds.isEmpty()) return;
    const Rect area = wholePixels(grown(matrix.transformRect(bounds), 1));
    if (area.width * area.height <= kLargestKeptLayer && std::max(area.width, area.height) <= Image::kMaxSide) {
        object.m_Layer = std::make_unique<Layer>(renderLayer(object, matrix, area, tint));
        return composite(canvas, *object.m_Layer, origin, alpha);
    }

    const double scale = std::max(std::hypot(matrix.a, matrix.b), std::hypot(matrix.c, matrix.d));
    // Filters near the edge of the view need the art just outside it. A reach of 11 at scale 2
    // gives a margin of 23 pixels, and the cap limits the extra drawing.
    const double margin = std::min(kLargestFilterMargin, reachOf(object.m_Filters) * scale + 1);
    const SavedState saved(canvas);
    canvas.setMatrix({});
    Rect inView = wholePixels(grown(canvas.clipBounds(), margin));
    // `area` is measured from the object's origin, so the view must be too: a left edge at 100
    // with the origin at 130 becomes -30.
    inView.x -= origin.x;
    inView.y -= origin.y;
    inView = inView.intersection(area);
    if (!inView.isEmpty()) composite(canvas, renderLayer(object, matrix, inView, tint), origin, alpha);
}

Layer Renderer::renderLayer(const DisplayObject& object, const Matrix& matrix, const Rect& area,
                            const ColorTransform& tint) {
    Layer layer{Image::filled(toInt(area.width), toInt(area.height)), {area.x, area.y}, matrix, tint};
    {
        Canvas canvas(layer.image);
        // Moves the area's corner to the image's first pixel; `offset` holds the same corner, so
        // that `composite` can put it back.
        canvas.setMatrix({matrix.a, matrix.b, matrix.c, matrix.d, -area.x, -area.y});
        drawContent(canvas, object);
    }
    // Filters run in list order, each on the result of the last, and the tint comes after them, so
    // it colours glows and shadows too.
    for (const Filter& filter : object.m_Filters) applyFilter(layer.image, filter, matrix);
    applyColorTransform(layer.image, tint);
    return layer;
}

}  // namespace driftkin::display
