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

cairo_pattern_t* createLinearGradient(const Paint& paint) {
    cairo_pattern_t* pattern = cairo_pattern_create_linear(paint.from.x, paint.from.y, paint.to.x, paint.to.y);
    for (const GradientStop& stop : paint.stops) {
        cairo_pattern_add_color_stop_rgba(pattern, stop.offset, channel(stop.color, 16), channel(stop.color, 8),
                                          channel(stop.color, 0), stop.alpha);
    }
    return pattern;
}

/// From a radial paint's own coordinates to those in which its edge is the unit circle.
Matrix toUnitCircle(const Paint& paint) {
    constexpr double kSmallestRadius = 0.001;
    const double scaleX = 1 / std::max(kSmallestRadius, std::abs(paint.to.x - paint.from.x));
    const double scaleY = 1 / std::max(kSmallestRadius, std::abs(paint.to.y - paint.from.y));
    return {scaleX, 0, 0, scaleY, -paint.from.x * scaleX, -paint.from.y * scaleY};
}

/// The colours of a radial gradient by the distance from its centre, worked out as cairo's own rasteriser does: with
/// the stops' places in 16.16 fixed point, their channels in 16 bits, and colours blended apart from alpha in single
/// precision, then premultiplied and rounded. Before the first stop and after the last, their colours go on. They are
/// kept for the middles of `kSteps` even steps out to the edge, which is finer than any colour changes over the
/// radius of the largest shape.
class RadialRamp {
public:
    explicit RadialRamp(const Paint& paint) {
        std::vector<GradientStop> stops = paint.stops;
        std::ranges::stable_sort(stops, {}, &GradientStop::offset);
        std::vector<Segment> segments{flat(-kFar, place(stops.front().offset), inUnits(stops.front()))};
        for (std::size_t i = 0; i + 1 < stops.size(); ++i) {
            const float left = place(stops[i].offset);
            const float right = place(stops[i + 1].offset);
            if (right > left) segments.push_back(between(left, right, inUnits(stops[i]), inUnits(stops[i + 1])));
        }
        segments.push_back(flat(place(stops.back().offset), kFar, inUnits(stops.back())));

        std::size_t segment = 0;
        for (int step = 0; step <= kSteps; ++step) {
            const float t = step < kSteps ? (step + 0.5f) / kSteps : 1;
            while (t >= segments[segment].right) ++segment;
            m_Colors[step] = segments[segment].colorAt(t);
        }
    }

    /// `distance` is from the centre, where the edge is at 1; beyond it every distance gives the last colour.
    std::uint32_t at(float distance) const { return m_Colors[static_cast<int>(std::min(distance, 1.0f) * kSteps)]; }

private:
    static constexpr int kSteps = 4096;
    static constexpr float kFar = 1e30f;

    /// Channels from 0 to 255.
    struct Color {
        float alpha, red, green, blue;
    };

    /// Alpha runs from 0 to 255, the colours from 0 to 1.
    struct Segment {
        float left, right;
        float alphaSlope, alphaBase, redSlope, redBase, greenSlope, greenBase, blueSlope, blueBase;

        std::uint32_t colorAt(float t) const {
            const float alpha = alphaSlope * t + alphaBase;
            const auto byte = [](float value) { return static_cast<std::uint32_t>(value + 0.5f); };
            return byte(alpha) << 24 | byte(alpha * (redSlope * t + redBase)) << 16 |
                   byte(alpha * (greenSlope * t + greenBase)) << 8 | byte(alpha * (blueSlope * t + blueBase));
        }
    };

    static float place(double offset) {
        return static_cast<float>(std::floor(std::clamp(offset, 0.0, 1.0) * 65536 + 0.5) / 65536);
    }

    static Color inUnits(const GradientStop& stop) {
        const auto wide = [](double share) { return static_cast<float>(toInt(share * 0xFFFF + 0.5)) / 257; };
        return Color{wide(std::clamp(stop.alpha, 0.0, 1.0)), wide(channel(stop.color, 16)),
                     wide(channel(stop.color, 8)), wide(channel(stop.color, 0))};
    }

    static Segment flat(float left, float right, const Color& c) {
        return {left, right, 0, c.alpha, 0, c.red / 255, 0, c.green / 255, 0, c.blue / 255};
    }

    static Segment between(float left, float right, const Color& l, const Color& r) {
        const float across = 1.0f / (right - left);
        return {left,
                right,
                (r.alpha - l.alpha) * across,
                (l.alpha * right - r.alpha * left) * across,
                (r.red - l.red) * across / 255,
                (l.red * right - r.red * left) * across / 255,
                (r.green - l.green) * across / 255,
                (l.green * right - r.green * left) * across / 255,
                (r.blue - l.blue) * across / 255,
                (l.blue * right - r.blue * left) * across / 255};
    }

    std::array<std::uint32_t, kSteps + 1> m_Colors;
};

/// A radial gradient drawn under `matrix`, as a picture of the canvas's pixels in `area`.
cairo_pattern_t* createRadialGradient(const Paint& paint, const Matrix& matrix, const Rect& area) {
    const std::optional<Matrix> fromPixels = inverse(matrix);
    if (!fromPixels || area.isEmpty()) return cairo_pattern_create_rgba(0, 0, 0, 0);

    const int width = toInt(area.width);
    const int height = toInt(area.height);
    cairo_surface_t* surface = cairo_image_surface_create(CAIRO_FORMAT_ARGB32, width, height);
    cairo_surface_flush(surface);
    unsigned char* data = cairo_image_surface_get_data(surface);
    const int stride = cairo_image_surface_get_stride(surface);

    const Matrix toUnit = fromPixels->then(toUnitCircle(paint));
    const RadialRamp ramp(paint);
    const auto stepU = static_cast<float>(toUnit.a);
    const auto stepV = static_cast<float>(toUnit.b);
    for (int y = 0; y < height; ++y) {
        auto* row = reinterpret_cast<std::uint32_t*>(data + static_cast<std::ptrdiff_t>(y) * stride);
        const Point first = toUnit.transformPoint({area.x + 0.5, area.y + y + 0.5});
        const auto firstU = static_cast<float>(first.x);
        const auto firstV = static_cast<float>(first.y);
        for (int x = 0; x < width; ++x) {
            const float u = firstU + stepU * static_cast<float>(x);
            const float v = firstV + stepV * static_cast<float>(x);
            row[x] = ramp.at(std::sqrt(u * u + v * v));
        }
    }
    cairo_surface_mark_dirty(surface);

    cairo_pattern_t* pattern = cairo_pattern_create_for_surface(surface);
    cairo_surface_destroy(surface);
    cairo_matrix_t placed;
    cairo_matrix_init_translate(&placed, -area.x, -area.y);
    cairo_pattern_set_matrix(pattern, &placed);
    cairo_pattern_set_filter(pattern, CAIRO_FILTER_NEAREST);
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

namespace {

/// What a radial gradient must cover: the extents of what is about to be drawn. Other paints need no area.
Rect paintedArea(cairo_t* cr, const Paint& paint, void (*extents)(cairo_t*, double*, double*, double*, double*)) {
    if (paint.kind != Paint::kRadial) return {};
    double left, top, right, bottom;
    extents(cr, &left, &top, &right, &bottom);
    return Rect::fromEdges(left, top, right, bottom);
}

}  // namespace

void Canvas::fill(const Paint& paint) {
    setPaint(paint, paintedArea(cr, paint, cairo_path_extents));
    cairo_fill_preserve(cr);
}

void Canvas::stroke(const Paint& paint, double width) {
    cairo_set_line_width(cr, width);
    setPaint(paint, paintedArea(cr, paint, cairo_stroke_extents));
    cairo_stroke_preserve(cr);
}

void Canvas::setPaint(const Paint& paint, const Rect& area) {
    if (paint.stops.empty()) return setColor(0, 0);
    if (paint.kind == Paint::kSolid) return setColor(paint.stops[0].color, paint.stops[0].alpha);

    cairo_pattern_t* pattern = nullptr;
    if (paint.kind == Paint::kLinear) {
        pattern = createLinearGradient(paint);
    } else {
        const Rect pixels = wholePixels(matrix().transformRect(area)).intersection(wholePixels(clipBounds()));
        pattern = createRadialGradient(paint, matrix(), pixels);
        // Its pixels are the canvas's own: set under no transformation, cairo copies them without resampling.
        cairo_matrix_t kept;
        cairo_get_matrix(cr, &kept);
        cairo_identity_matrix(cr);
        cairo_set_source(cr, pattern);
        cairo_pattern_destroy(pattern);
        cairo_set_matrix(cr, &kept);
        return;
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
