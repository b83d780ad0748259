/*
 * Checks the canvas's quicker ways of painting against cairo and pango doing the same job. Each
 * comparison draws one case twice, once by each route, onto equal backgrounds and then measures
 * how far the pixels lie apart. A last test draws one text twice at many sizes, to see that kept
 * glyph outlines give the same picture as fresh ones.
 */
#include <cairo.h>

#include <pango/pangocairo.h>

#include "display/DisplayFixture.h"
#include "platform/display/detail/Canvas.h"
#include "platform/display/detail/GlyphOutlines.h"
#include "platform/display/detail/Typeface.h"

namespace driftkin::display {
namespace {

/// Under the glows, as behind dialogs.
constexpr std::uint32_t kBackground = 0xFF203040;

// The ellipse and the paint share the shape's own coordinates, which the matrix maps to the image.
// The clip is set before the matrix, so it counts in pixels of the image.
struct RadialCase {
    const char* name;
    Paint paint;
    Rect ellipse;
    Matrix matrix;
    Rect clip;
};

/// The gradient as cairo draws it by itself, to compare with.
void fillWithCairosGradient(Canvas& canvas, const Paint& paint) {
    // The pattern is a circle of radius 1 about the origin. Its matrix maps drawing coordinates
    // back to that circle, which is how one radial gradient becomes an ellipse with a radius for
    // each axis.
    cairo_pattern_t* pattern = cairo_pattern_create_radial(0, 0, 0, 0, 0, 1);
    cairo_matrix_t toUnitCircle;
    cairo_matrix_init_scale(&toUnitCircle, 1 / std::abs(paint.to.x - paint.from.x),
                            1 / std::abs(paint.to.y - paint.from.y));
    // Cairo applies the later translation first, so a point is moved by the centre and then
    // divided by the radius. With centre x 110 and radius 100, x 210 gives (210 - 110) / 100 = 1,
    // the last stop.
    cairo_matrix_translate(&toUnitCircle, -paint.from.x, -paint.from.y);
    cairo_pattern_set_matrix(pattern, &toUnitCircle);
    for (const GradientStop& stop : paint.stops) {
        cairo_pattern_add_color_stop_rgba(pattern, stop.offset, (stop.color >> 16 & 0xFF) / 255.0,
                                          (stop.color >> 8 & 0xFF) / 255.0, (stop.color & 0xFF) / 255.0, stop.alpha);
    }
    // Cairo ties the pattern to the matrix in effect at this call, so the canvas must have its
    // matrix by now. The context keeps its own reference, which lets the pattern be released
    // before the fill.
    cairo_set_source(canvas.cr, pattern);
    cairo_pattern_destroy(pattern);
    cairo_fill_preserve(canvas.cr);
}

Image draw(const RadialCase& c, bool byCairo) {
    Image image = Image::filled(240, 200, kBackground);
    Canvas canvas(image);
    canvas.clipTo(c.clip);
    canvas.setMatrix(c.matrix);
    Path path;
    path.addEllipse(c.ellipse);
    canvas.trace(path);
    if (byCairo) {
        fillWithCairosGradient(canvas, c.paint);
    } else {
        canvas.fill(c.paint);
    }
    return image;
}

TEST(Paint, RadialGradientsMatchCairosOwnToOneStepOfAChannel) {
    const Rect whole{0, 0, 240, 200};
    const Paint glow = Paint::radial({110, 90}, 1, {{0, 0xFF6FC0, 0.3}, {1, 0xFF6FC0, 0}});
    // Replaces the radius of 1 given above with one for each axis: from (110, 90) with radii 100
    // and 80, the end becomes (210, 170). The comparison drawing reads the radii back from that
    // difference.
    const auto scaled = [](Paint paint, double radiusX, double radiusY) {
        paint.to = {paint.from.x + radiusX, paint.from.y + radiusY};
        return paint;
    };
    // The cases vary one thing at a time: the number of stops, colours that change along with
    // alpha, a matrix that turns and scales unevenly, and a clip with odd sizes that starts inside
    // the ellipse.
    const RadialCase cases[] = {
        {"a soft glow", scaled(glow, 100, 80), {10, 10, 200, 160}, {}, whole},
        {"three stops",
         scaled(Paint::radial({110, 90}, 1, {{0, 0x39D5FF, 0.55}, {0.5, 0x39D5FF, 0.2}, {1, 0x39D5FF, 0}}), 90, 90),
         {20, 0, 180, 180},
         {},
         whole},
        {"colours that change, with room before and after the stops",
         scaled(Paint::radial({100, 100}, 1, {{0.2, 0xFF0000, 1}, {0.8, 0x0000FF, 0.4}}), 90, 60),
         {5, 30, 190, 140},
         {},
         whole},
        {"turned, scaled and placed between pixels",
         scaled(glow, 60, 40),
         {50, 50, 120, 80},
         Matrix{1, 0, 0, 1, -110, -90}.then(Matrix{0.9 * 0.8, 0.9 * 0.6, -1.3 * 0.6, 1.3 * 0.8, 120.3, 99.7}),
         whole},
        {"clipped", scaled(glow, 100, 80), {10, 10, 200, 160}, {}, {60, 40, 37, 51}},
    };
    for (const RadialCase& c : cases) {
        SCOPED_TRACE(c.name);
        const Image ours = draw(c, false);
        const Image cairos = draw(c, true);
        int largest = 0;
        int differing = 0;
        for (std::size_t i = 0; i < ours.pixels.size(); ++i) {
            if (ours.pixels[i] == cairos.pixels[i]) continue;
            ++differing;
            // Each of the four channels is compared by itself, since a difference of whole pixel
            // values would weigh red far above blue.
            for (int shift = 0; shift < 32; shift += 8) {
                largest = std::max(
                    largest, std::abs(int(ours.pixels[i] >> shift & 0xFF) - int(cairos.pixels[i] >> shift & 0xFF)));
            }
        }
        EXPECT_LE(largest, 1);
        // Even differences of one step must stay rare: of 48,000 pixels, fewer than 2,400 may
        // differ.
        EXPECT_LT(differing, static_cast<int>(ours.pixels.size()) / 20);
        // Two untouched backgrounds would match perfectly, so this makes sure that something was
        // painted.
        EXPECT_NE(ours, Image::filled(240, 200, kBackground)) << "the gradient was drawn";
    }
}

struct OutlinedCase {
    const char* text;
    double size;
    Point origin;
    double scale;
};

/// Pale, so that the dark outlines' edges stand out.
constexpr std::uint32_t kPaper = 0xFFF0E0B0;

/// Dark outlines behind white glyphs, as the theme draws labels.
Image drawOutlined(const OutlinedCase& c, bool byPath) {
    Image image = Image::filled(320, 90, kPaper);
    Canvas canvas(image);
    // The origin is in pixels of the image, while the text size is multiplied by the scale: size
    // 19 at scale 1.5 comes out as 28.5 pixels.
    canvas.setMatrix({c.scale, 0, 0, c.scale, c.origin.x, c.origin.y});
    PangoLayout* layout = pango_layout_new(textContext());
    pango_layout_set_font_description(layout, describeFont({.size = c.size, .bold = true}).get());
    pango_layout_set_text(layout, c.text, -1);
    pango_layout_set_alignment(layout, PANGO_ALIGN_CENTER);
    canvas.setColor(0x241A4A);
    // The line is centred on the glyph's edge, so half of it shows outside: size 20 gives a width
    // of 4.8 and a rim of 2.4. The white glyphs drawn afterwards cover the inner half.
    const double lineWidth = 0.24 * c.size;
    if (byPath) {
        cairo_move_to(canvas.cr, 0, 0);
        pango_cairo_layout_path(canvas.cr, layout);
        cairo_set_line_width(canvas.cr, lineWidth);
        cairo_stroke(canvas.cr);
    } else {
        // An expectation that goes on after failing, because the asserting kind can't be used in a
        // function that returns a value.
        EXPECT_TRUE(strokeGlyphOutlines(canvas, layout, lineWidth));
    }
    canvas.setColor(0xFFFFFF);
    // Pango draws from the current point and the stroke above clears it, so it is set again here
    // for both routes.
    cairo_move_to(canvas.cr, 0, 0);
    pango_cairo_show_layout(canvas.cr, layout);
    g_object_unref(layout);
    return image;
}

TEST(Paint, KeptGlyphOutlinesLieWhereTheStrokedPathDoes) {
    const OutlinedCase cases[] = {
        {"Pouch of Stargems", 20, {10.3, 20.6}, 1},
        {"1,400 Stargems", 16, {7.77, 40.1}, 1},
        {"Currency", 28, {30.5, 10.25}, 1},
        {"Half a Vault of Lunar", 19, {3.1, 5.9}, 1.5},
        {"Missions give you goals.\nComplete them", 17, {20.4, 15.3}, 1},
        // Drawn twice, to take what was kept.
        {"Pouch of Stargems", 20, {10.3, 20.6}, 1},
    };
    for (const OutlinedCase& c : cases) {
        SCOPED_TRACE(c.text);
        const Image ours = drawOutlined(c, false);
        const Image byPath = drawOutlined(c, true);
        int largest = 0;
        double total = 0;
        for (std::size_t i = 0; i < ours.pixels.size(); ++i) {
            int most = 0;
            // Stops before alpha: the paper is opaque and so is all that is drawn on it.
            for (int shift = 0; shift < 24; shift += 8) {
                most = std::max(most,
                                std::abs(int(ours.pixels[i] >> shift & 0xFF) - int(byPath.pixels[i] >> shift & 0xFF)));
            }
            largest = std::max(largest, most);
            total += most;
        }
        // Soft edges moved by a fraction of a pixel; a whole pixel gives twice as much and more.
        EXPECT_LE(largest, 64);
        // The limit is on the mean over the image's 28,800 pixels, each counted by its worst
        // channel. A hundred pixels off by 64 add only about 0.22, while a shift along all edges
        // adds up.
        EXPECT_LT(total / static_cast<double>(ours.pixels.size()), 1.0);
        EXPECT_NE(ours, Image::filled(320, 90, kPaper));
    }
}

TEST(Paint, KeptGlyphOutlinesAreLetGoOnlyBetweenTexts) {
    // More outlines than are kept, so that they are let go while these texts are drawn.
    const std::string letters = "ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz";
    // The sizes run from 2 to 14 in quarter steps and the scale of 4 brings them to 8 to 56
    // pixels. That makes 49 sizes of 52 letters, or 2,548 different outlines. Each text is
    // compared with itself, so an outline dropped in the middle of a text would show as a
    // difference.
    for (int size = 8; size <= 56; ++size) {
        const OutlinedCase c{letters.c_str(), static_cast<double>(size) / 4, {4.25, 30.5}, 4};
        EXPECT_EQ(drawOutlined(c, false), drawOutlined(c, false)) << size;
    }
}

}  // namespace
}  // namespace driftkin::display
