/*
 * Paints SVG strokes into images through librsvg. A cutout is made in steps: measure the ink of
 * each visible stroke, paint them all on a canvas that covers the joined bounds, then trim to the
 * pixels actually touched. The corner is carried along, so the caller knows where the image lies
 * in the strokes' coordinates. Each stroke is wrapped in a document of its own, both for measuring
 * and for painting.
 */
#include "pack/art/Painter.h"

#include <librsvg/rsvg.h>

#include <cmath>

#include "platform/display/SymbolFile.h"
#include "platform/display/detail/Canvas.h"

namespace driftkin::pack {
namespace {

using Document = std::unique_ptr<RsvgHandle, decltype(&g_object_unref)>;

/// Room for the soft edge of the outermost pixels.
constexpr double kFringe = 2;

Document parse(const std::string& svg, const Location& where) {
    GError* error = nullptr;
    Document document(rsvg_handle_new_from_data(reinterpret_cast<const guint8*>(svg.data()), svg.size(), &error),
                      g_object_unref);
    if (document) return document;
    // The message belongs to the error, so it is copied before the error is freed.
    const std::string reason = error->message;
    g_error_free(error);
    throw SourceError(where, "bad SVG: " + reason);
}

// The transform would scale the outline too, so its width is divided by the mean scale: at a scale
// of 2 the determinant is 4, and an outline of 3 is written as 1.5 and painted 3 wide. The
// determinant must not be 0, which callers ensure through shows. The opacity is set on the group,
// so overlapping shapes fade as one.
Document parse(const Stroke& stroke, const Location& where) {
    const Matrix& m = stroke.matrix;
    return parse(
        fmt::format(R"svg(<svg xmlns="http://www.w3.org/2000/svg" xmlns:xlink="http://www.w3.org/1999/xlink">)svg"
                    R"svg(<g transform="matrix({} {} {} {} {} {})" opacity="{}" stroke-width="{}">{}</g></svg>)svg",
                    m.a, m.b, m.c, m.d, m.tx, m.ty, stroke.alpha, stroke.outline / std::sqrt(std::abs(m.determinant())),
                    *stroke.markup),
        where);
}

bool shows(const Stroke& stroke) {
    return stroke.markup && !stroke.markup->empty() && stroke.alpha > 0 && stroke.matrix.determinant() != 0;
}

Rect inkBounds(const Stroke& stroke, const Location& where) {
    // Measuring allocates a surface as large as the viewport for every group, and is not cut to it.
    const RsvgRectangle viewport{0, 0, 1, 1};
    RsvgRectangle ink{};
    // A null id measures the whole document. The parsed document is a temporary that lives until
    // the call returns.
    rsvg_handle_get_geometry_for_layer(parse(stroke, where).get(), nullptr, &viewport, &ink, nullptr, nullptr);
    return {ink.x, ink.y, ink.width, ink.height};
}

void render(const Document& document, Image& target) {
    const display::Canvas canvas(target);
    // The viewport is as large as the target, so one unit of a stroke's document is one pixel.
    const RsvgRectangle viewport{0, 0, 1.0 * target.width, 1.0 * target.height};
    rsvg_handle_render_document(document.get(), canvas.cr, &viewport, nullptr);
}

Cutout trimmed(const Cutout& loose) {
    const Image& image = loose.image;
    const std::optional<Rect> area = visibleArea(image);
    // A blank picture still yields one pixel, since the library refuses an image without any.
    if (!area) return {Image::filled(1, 1), {}};

    const int left = toInt(area->x), top = toInt(area->y);
    const int width = toInt(area->width), height = toInt(area->height);
    // Cutting rows and columns at the top left moves the corner by as much: {-15, -23} with 3 of
    // each cut off becomes {-12, -20}.
    Cutout tight{Image::filled(width, height), loose.corner + area->topLeft()};
    for (int y = 0; y < height; ++y)
        std::copy_n(&image.pixels[static_cast<std::size_t>(top + y) * image.width + left], width,
                    &tight.image.at(0, y));
    return tight;
}

}  // namespace

Cutout paintCutout(const std::vector<Stroke>& strokes, const Location& where) {
    Rect bounds;
    for (const Stroke& stroke : strokes) {
        if (shows(stroke)) bounds = bounds.united(inkBounds(stroke, where));
    }
    bounds = bounds.inflated(kFringe, kFringe);
    if (std::max(bounds.width, bounds.height) > Image::kMaxSide) throw SourceError(where, "the picture is too large");

    // The corner is rounded down to a whole pixel, and the extra pixel makes up for that: ink from
    // -10.4 to 10.6 is 21 wide but touches the 22 columns from -11 to 10.
    Cutout cutout{Image::filled(toInt(bounds.width) + 1, toInt(bounds.height) + 1),
                  {std::floor(bounds.x), std::floor(bounds.y)}};
    std::vector<Stroke> moved = strokes;
    for (Stroke& stroke : moved) stroke.matrix.translate(-cutout.corner.x, -cutout.corner.y);
    paintOver(cutout.image, moved, where);
    return trimmed(cutout);
}

// Finds the smallest rectangle around all pixels that are not 0, or nothing if there are none.
// Right and bottom lie one past the last such pixel: columns 3 to 6 give the edges 3 and 7.
std::optional<Rect> visibleArea(const Image& image) {
    int left = image.width, right = 0, top = image.height, bottom = 0;
    for (int y = 0; y < image.height; ++y) {
        const std::uint32_t* row = &image.pixels[static_cast<std::size_t>(y) * image.width];
        int first = 0, end = image.width;
        while (first < end && row[first] == 0) ++first;
        while (first < end && row[end - 1] == 0) --end;
        // In a blank row both ends have met at the image's width, which would push the right edge
        // out to the full width.
        if (first == end) continue;
        left = std::min(left, first);
        right = std::max(right, end);
        top = std::min(top, y);
        bottom = y + 1;
    }
    if (bottom == 0) return std::nullopt;
    return Rect::fromEdges(left, top, right, bottom);
}

// Strokes are painted in the order given, so later ones cover earlier ones. What the target
// already shows stays underneath.
void paintOver(Image& target, const std::vector<Stroke>& strokes, const Location& where) {
    for (const Stroke& stroke : strokes) {
        if (shows(stroke)) render(parse(stroke, where), target);
    }
}

Image paintDocument(const std::string& svg, int side, const Location& where) {
    try {
        const display::ArtworkDefinition size = display::measureSvg(svg);
        // The longer side is fitted to the given one: a document of 200 x 75 at a side of 100 has
        // a scale of 0.5 and gives 100 x 38, as rounding up keeps the last half row.
        const double scale = side / std::max(size.width, size.height);
        Image image = Image::filled(toInt(std::ceil(size.width * scale)), toInt(std::ceil(size.height * scale)));
        display::Canvas canvas(image);
        canvas.setMatrix({scale, 0, 0, scale, 0, 0});
        // The viewport stays in the document's own units, because the canvas matrix already does
        // the scaling.
        const RsvgRectangle viewport{0, 0, size.width, size.height};
        rsvg_handle_render_document(parse(svg, where).get(), canvas.cr, &viewport, nullptr);
        return image;
    } catch (const display::SymbolFileError& error) {
        // Errors from measuring carry no place in the sources, so it is added here.
        throw SourceError(where, error.what());
    }
}

}  // namespace driftkin::pack
