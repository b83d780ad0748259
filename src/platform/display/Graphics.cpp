/*
 * Records vector figures and works out their bounds, pointer hits, painting and mask outlines.
 * Drawing calls add to the last figure while m_FigureOpen is set; changing the fill or the line
 * clears it, so that the next call starts a figure with a copy of the current style. Changes to
 * the drawing pass through changed(), which drops the cached bounds and tells the owner. Both
 * contains() and paint() start from those bounds, which are worked out on demand.
 */
#include "platform/display/Graphics.h"

#include "platform/display/DisplayObjectContainer.h"
#include "platform/display/detail/Canvas.h"
#include "platform/display/detail/Space.h"

namespace driftkin::display {
namespace {

constexpr double kHairlineWidth = 1;

bool hasFill(const Figure& figure) {
    return figure.fill.kind != Paint::kNone;
}
bool hasLine(const Figure& figure) {
    return figure.line.kind != Paint::kNone;
}

// Weighs the four points by the Bernstein polynomials, whose sum is 1: at t = 0.5 the weights are
// 1/8, 3/8, 3/8 and 1/8.
Point onCubic(const Point* p, double t) {
    const double u = 1 - t;
    const double w[] = {u * u * u, 3 * u * u * t, 3 * u * t * t, t * t * t};
    return {w[0] * p[0].x + w[1] * p[1].x + w[2] * p[2].x + w[3] * p[3].x,
            w[0] * p[0].y + w[1] * p[1].y + w[2] * p[2].y + w[3] * p[3].y};
}

/// Curves whose control points lie between their ends, as those of ellipses do, are measured exactly.
std::optional<Rect> boundsOf(const Path& path) {
    constexpr int kCurveSamples = 16;
    std::optional<Rect> bounds;
    const auto include = [&](Point p) { bounds = bounds ? spanning(*bounds, {p.x, p.y, 0, 0}) : Rect{p.x, p.y, 0, 0}; };

    std::size_t next = 0;
    for (const Path::Verb verb : path.verbs) {
        if (verb == Path::kClose) continue;
        if (verb == Path::kCubic) {
            const Point* p = &path.points[next];
            // A cubic takes three points, two controls and its end, and starts at the point before
            // them; a path that opens with a curve starts at its first control point. Only the
            // inner samples are taken here, as the end is included below like that of any other
            // verb.
            const Point curve[] = {next > 0 ? p[-1] : p[0], p[0], p[1], p[2]};
            for (int i = 1; i < kCurveSamples; ++i) include(onCubic(curve, static_cast<double>(i) / kCurveSamples));
            next += 2;
        }
        include(path.points[next++]);
    }
    return bounds;
}

/// Maps one axis of a drawing to its stretched length such that both ends keep their size.
struct AxisStretch {
    double start;
    double length;
    double border;
    double scale;

    // With start 0, length 100, border 10 and scale 2, the value 5 stays 5, 50 becomes 10 + 40 *
    // 180 / 80 = 100, and 95 becomes 200 - 5 = 195. At scale 0.1 only 10 units are left, so each
    // border shrinks to 5. The last division cannot meet a zero: when the borders fill the whole
    // length, one of the two border cases has already returned.
    double operator()(double value) const {
        const double stretched = length * scale;
        const double oldBorder = std::min(border, length / 2);
        const double newBorder = std::min(oldBorder, stretched / 2);
        const double offset = value - start;
        if (!(oldBorder > 0)) return value * scale;
        if (offset <= oldBorder) return start * scale + offset * newBorder / oldBorder;
        if (offset >= length - oldBorder) return start * scale + stretched - (length - offset) * newBorder / oldBorder;
        return start * scale + newBorder +
               (offset - oldBorder) * (stretched - 2 * newBorder) / (length - 2 * oldBorder);
    }
};

Figure stretched(Figure figure, const AxisStretch& alongX, const AxisStretch& alongY) {
    for (Point& p : figure.path.points) p = {alongX(p.x), alongY(p.y)};
    // Gradient points move with the outline, so that the paint stays aligned with it.
    for (Point* p : {&figure.fill.from, &figure.fill.to, &figure.line.from, &figure.line.to})
        *p = {alongX(p->x), alongY(p->y)};
    return figure;
}

void paintFigure(Canvas& canvas, const Figure& figure) {
    canvas.trace(figure.path);
    if (hasFill(figure)) {
        cairo_set_fill_rule(canvas.cr, CAIRO_FILL_RULE_EVEN_ODD);
        canvas.fill(figure.fill);
    }
    if (hasLine(figure)) canvas.stroke(figure.line, figure.lineWidth);
    // One trace serves both the fill and the stroke; the path is dropped here so that the next
    // figure does not inherit it.
    cairo_new_path(canvas.cr);
}

}  // namespace

void Graphics::clear() {
    m_Style = {};
    m_Pen = {};
    setDrawing({});
}

void Graphics::setDrawing(Drawing drawing) {
    m_Drawing = std::move(drawing);
    // Later drawing calls must not add to the last figure of the drawing that was handed in.
    m_FigureOpen = false;
    changed();
}

void Graphics::beginFill(std::uint32_t color, double alpha) {
    beginFill(Paint::solid(color, alpha));
}

void Graphics::beginFill(Paint paint) {
    endFill();
    m_Style.fill = std::move(paint);
}

void Graphics::endFill() {
    // An outline left open is closed while its figure is still the last one, so that its line also
    // runs back to the start.
    if (m_FigureOpen && hasFill(m_Style) && m_Drawing.figures.back().path.verbs.back() != Path::kClose) {
        m_Drawing.figures.back().path.close();
        changed();
    }
    m_Style.fill = {};
    m_FigureOpen = false;
}

// The fill stays in force, so the next figure has the same fill with the new line. A thickness
// that is not above 0 becomes kHairlineWidth.
void Graphics::lineStyle(double thickness, std::uint32_t color, double alpha) {
    m_Style.line = Paint::solid(color, alpha);
    m_Style.lineWidth = thickness > 0 ? thickness : kHairlineWidth;
    m_FigureOpen = false;
}

// The bounds are dropped before the caller extends the path, so a caller must not read bounds()
// until it has done so.
Path& Graphics::openPath() {
    if (!std::exchange(m_FigureOpen, true)) m_Drawing.figures.push_back(m_Style);
    changed();
    return m_Drawing.figures.back().path;
}

Path& Graphics::pathFromPen() {
    Path& path = openPath();
    // The exact comparison works because lineTo() stores the same coordinates in the path and in
    // the pen. After a moveTo() elsewhere or a closed outline, a new subpath starts at the pen.
    const bool continues = !path.verbs.empty() && path.verbs.back() != Path::kClose &&
                           path.points.back().x == m_Pen.x && path.points.back().y == m_Pen.y;
    if (!continues) path.moveTo(m_Pen);
    return path;
}

void Graphics::changed() {
    m_Bounds.reset();
    m_Owner.contentChanged();
}

// Only the pen moves; a figure is not opened until something is drawn.
void Graphics::moveTo(double x, double y) {
    m_Pen = {x, y};
}

void Graphics::lineTo(double x, double y) {
    pathFromPen().lineTo({x, y});
    m_Pen = {x, y};
}

void Graphics::drawRect(double x, double y, double width, double height) {
    openPath().addRect({x, y, width, height});
}

void Graphics::drawRoundRect(double x, double y, double width, double height, double cornerDiameter) {
    openPath().addRoundRect({x, y, width, height}, cornerDiameter / 2, cornerDiameter / 2);
}

void Graphics::drawEllipse(double x, double y, double width, double height) {
    openPath().addEllipse({x, y, width, height});
}

void Graphics::drawCircle(double x, double y, double radius) {
    drawEllipse(x - radius, y - radius, 2 * radius, 2 * radius);
}

std::optional<Rect> Graphics::bounds() const {
    if (m_Bounds) return m_Bounds;
    for (const Figure& figure : m_Drawing.figures) {
        const std::optional<Rect> outline = boundsOf(figure.path);
        if (!outline) continue;
        // Half of a line lies outside its outline: a width of 4 adds 2 on each side.
        const Rect part = grown(*outline, hasLine(figure) ? figure.lineWidth / 2 : 0);
        m_Bounds = m_Bounds ? spanning(*m_Bounds, part) : part;
    }
    return m_Bounds;
}

bool Graphics::contains(Point point) const {
    if (!bounds().value_or(Rect{}).contains(point)) return false;
    // Cairo's hit tests are purely geometric and ignore the surface's size, so one pixel is
    // enough.
    Image scratch = Image::filled(1, 1);
    Canvas canvas(scratch);
    cairo_set_fill_rule(canvas.cr, CAIRO_FILL_RULE_EVEN_ODD);
    return std::ranges::any_of(m_Drawing.figures, [&](const Figure& figure) {
        cairo_new_path(canvas.cr);
        canvas.trace(figure.path);
        cairo_set_line_width(canvas.cr, figure.lineWidth);
        return (hasFill(figure) && cairo_in_fill(canvas.cr, point.x, point.y)) ||
               (hasLine(figure) && cairo_in_stroke(canvas.cr, point.x, point.y));
    });
}

void Graphics::paint(Canvas& canvas) const {
    const std::optional<Rect> area = bounds();
    if (!area) return;
    if (!(m_Drawing.fixedBorder > 0)) {
        for (const Figure& figure : m_Drawing.figures) paintFigure(canvas, figure);
        return;
    }

    const DisplayObject* parent = m_Owner.m_Parent;
    const double scaleX = std::abs(m_Owner.scaleX() * (parent ? parent->scaleX() : 1));
    const double scaleY = std::abs(m_Owner.scaleY() * (parent ? parent->scaleY() : 1));
    const SavedState saved(canvas);
    // The scale of the owner and its parent is taken out of the matrix and applied to the points
    // instead, so that lines and borders keep their size. With scales 2 and 1.5, the matrix
    // shrinks by 3 and the points are stretched by 3. Mirroring stays in the matrix, because the
    // scales are absolute.
    if (!canvas.setMatrix(Matrix{1 / scaleX, 0, 0, 1 / scaleY, 0, 0}.then(canvas.matrix()))) return;

    const AxisStretch alongX{area->x, area->width, m_Drawing.fixedBorder, scaleX};
    const AxisStretch alongY{area->y, area->height, m_Drawing.fixedBorder, scaleY};
    // Lines keep their width, so those of a drawing squeezed to almost nothing would reach beyond its bounds.
    canvas.clipTo(grown(Matrix{scaleX, 0, 0, scaleY, 0, 0}.transformRect(*area), 0.5));
    for (const Figure& figure : m_Drawing.figures) paintFigure(canvas, stretched(figure, alongX, alongY));
}

// Gathers the outlines on the canvas without painting them; figures that have only a line add
// nothing.
void Graphics::traceFills(Canvas& canvas) const {
    for (const Figure& figure : m_Drawing.figures) {
        if (hasFill(figure)) canvas.trace(figure.path);
    }
}

}  // namespace driftkin::display
