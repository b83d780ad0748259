#include "platform/display/detail/Canvas.h"

#include "platform/display/detail/Space.h"

namespace driftkin::display {
namespace {

cairo_surface_t* surfaceOver(const Image& image) {
    // Cairo writes only to surfaces that are drawn to, and those come from mutable images.
    auto* data = reinterpret_cast<unsigned char*>(const_cast<std::uint32_t*>(image.pixels.data()));
    return cairo_image_surface_create_for_data(data, CAIRO_FORMAT_ARGB32, image.width, image.height, image.width * 4);
}

double channel(std::uint32_t rgb, int shift) {
    return ((rgb >> shift) & 0xFF) / 255.0;
}

cairo_pattern_t* createGradient(const Paint& paint) {
    if (paint.kind == Paint::kLinear)
        return cairo_pattern_create_linear(paint.from.x, paint.from.y, paint.to.x, paint.to.y);

    constexpr double kSmallestRadius = 0.001;
    cairo_pattern_t* pattern = cairo_pattern_create_radial(0, 0, 0, 0, 0, 1);
    cairo_matrix_t toUnitCircle;
    cairo_matrix_init_scale(&toUnitCircle, 1 / std::max(kSmallestRadius, std::abs(paint.to.x - paint.from.x)),
                            1 / std::max(kSmallestRadius, std::abs(paint.to.y - paint.from.y)));
    cairo_matrix_translate(&toUnitCircle, -paint.from.x, -paint.from.y);
    cairo_pattern_set_matrix(pattern, &toUnitCircle);
    return pattern;
}

}  // namespace

Canvas::Canvas(Image& target) {
    cairo_surface_t* surface = surfaceOver(target);
    cr = cairo_create(surface);
    cairo_surface_destroy(surface);
    cairo_set_line_join(cr, CAIRO_LINE_JOIN_ROUND);
    cairo_set_line_cap(cr, CAIRO_LINE_CAP_ROUND);
}

Matrix Canvas::matrix() const {
    cairo_matrix_t m;
    cairo_get_matrix(cr, &m);
    return {m.xx, m.yx, m.xy, m.yy, m.x0, m.y0};
}

bool Canvas::setMatrix(const Matrix& matrix) {
    // Cairo would refuse every later call on this context.
    if (!inverse(matrix)) return false;
    const cairo_matrix_t m{matrix.a, matrix.b, matrix.c, matrix.d, matrix.tx, matrix.ty};
    cairo_set_matrix(cr, &m);
    return true;
}

Rect Canvas::clipBounds() const {
    double left, top, right, bottom;
    cairo_clip_extents(cr, &left, &top, &right, &bottom);
    return matrix().transformRect(Rect{left, top, right - left, bottom - top});
}

void Canvas::clipTo(const Rect& rect) {
    cairo_rectangle(cr, rect.x, rect.y, rect.width, rect.height);
    cairo_clip(cr);
}

void Canvas::trace(const Path& path) {
    const Point* p = path.points.data();
    for (const Path::Verb verb : path.verbs) {
        switch (verb) {
            case Path::kMove:
                cairo_move_to(cr, p->x, p->y);
                ++p;
                break;
            case Path::kLine:
                cairo_line_to(cr, p->x, p->y);
                ++p;
                break;
            case Path::kCubic:
                cairo_curve_to(cr, p[0].x, p[0].y, p[1].x, p[1].y, p[2].x, p[2].y);
                p += 3;
                break;
            case Path::kClose: cairo_close_path(cr); break;
        }
    }
}

void Canvas::setColor(std::uint32_t rgb, double alpha) {
    cairo_set_source_rgba(cr, channel(rgb, 16), channel(rgb, 8), channel(rgb, 0), alpha);
}

void Canvas::setPaint(const Paint& paint) {
    if (paint.stops.empty()) return setColor(0, 0);
    if (paint.kind == Paint::kSolid) return setColor(paint.stops[0].color, paint.stops[0].alpha);

    cairo_pattern_t* pattern = createGradient(paint);
    for (const GradientStop& stop : paint.stops) {
        cairo_pattern_add_color_stop_rgba(pattern, stop.offset, channel(stop.color, 16), channel(stop.color, 8),
                                          channel(stop.color, 0), stop.alpha);
    }
    cairo_set_source(cr, pattern);
    cairo_pattern_destroy(pattern);
}

void Canvas::drawImage(const Image& image, bool smoothing, double alpha) {
    if (image.empty()) return;
    const SavedState saved(*this);
    cairo_surface_t* surface = surfaceOver(image);
    cairo_set_source_surface(cr, surface, 0, 0);
    cairo_surface_destroy(surface);
    cairo_pattern_set_filter(cairo_get_source(cr), smoothing ? CAIRO_FILTER_GOOD : CAIRO_FILTER_NEAREST);
    // Padding keeps the edges of an enlarged picture from fading out.
    cairo_pattern_set_extend(cairo_get_source(cr), CAIRO_EXTEND_PAD);
    clipTo({0, 0, static_cast<double>(image.width), static_cast<double>(image.height)});
    cairo_paint_with_alpha(cr, alpha);
}

}  // namespace driftkin::display
