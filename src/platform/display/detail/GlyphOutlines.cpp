/*
 * Strokes glyph outlines by stamping kept coverage bitmaps into one mask and painting the canvas's
 * source through it. `strokeGlyphOutlines` first makes room in the shared store, then has
 * `placeOutlines` walk the layout and look up or stroke each glyph's bitmap. Only when the whole
 * text is placed are the bitmaps merged and drawn. The placed entries point into the store, so
 * nothing may clear it between those steps.
 */
#include "platform/display/detail/GlyphOutlines.h"

#include <pango/pangocairo.h>

#include <unordered_map>

#include "platform/display/detail/Canvas.h"
#include "platform/display/detail/Space.h"

namespace driftkin::display {
namespace {

// Steps within a pixel, along each axis, to which a glyph's position is rounded: with 4, a glyph
// at 10.3 uses the outline stroked for 10.25.
constexpr int kPhases = 4;
/// Past this many outlines, all are let go before the next text; a screen full of text holds a few hundred.
constexpr std::size_t kMostKept = 2048;

/// What decides the pixels of one glyph's outline.
struct OutlineKey {
    PangoFont* font;
    PangoGlyph glyph;
    double lineWidth;
    double a, b, c, d;  ///< The linear part of the matrix to pixels.
    int phaseX, phaseY;

    bool operator==(const OutlineKey&) const = default;
};

struct OutlineKeyHash {
    std::size_t operator()(const OutlineKey& k) const {
        std::size_t seed = std::hash<const void*>{}(k.font);
        const auto mix = [&seed](std::size_t value) {
            seed ^= value + 0x9E3779B97F4A7C15ULL + (seed << 6) + (seed >> 2);
        };
        mix(k.glyph);
        for (const double value : {k.lineWidth, k.a, k.b, k.c, k.d}) mix(std::hash<double>{}(value));
        // Both phases lie between 0 and 3, so each pair gives its own number from 0 to 15.
        mix(static_cast<std::size_t>(k.phaseX * kPhases + k.phaseY));
        return seed;
    }
};

/// The coverage of one stroked glyph, with its corner relative to the whole pixel at which the glyph stands.
struct GlyphOutline {
    std::vector<std::uint8_t> coverage;
    int left = 0;
    int top = 0;
    int width = 0;
    int height = 0;
};

/// The outlines kept; each holds its font, so that no other font can come to have its address.
class KeptOutlines {
public:
    ~KeptOutlines() { clear(); }

    /// Before a text, as what `get` gives must last until the text is drawn.
    void makeRoom() {
        // The limit is checked here and not in `get`, so a single text may push the store past it;
        // clearing in the middle of a text would leave its placed outlines dangling.
        if (m_Outlines.size() >= kMostKept) clear();
    }

    // The reference stays good while more outlines are added, since an `unordered_map` does not
    // move its elements when it rehashes. A font reference is taken only when an entry is added,
    // so there is one for each entry, and `clear` gives back as many.
    const GlyphOutline& get(const OutlineKey& key, cairo_scaled_font_t* font) {
        if (const auto found = m_Outlines.find(key); found != m_Outlines.end()) return found->second;
        g_object_ref(key.font);
        return m_Outlines.emplace(key, stroke(key, font)).first->second;
    }

private:
    void clear() {
        for (const auto& entry : m_Outlines) g_object_unref(entry.first.font);
        m_Outlines.clear();
    }

    static GlyphOutline stroke(const OutlineKey& key, cairo_scaled_font_t* font) {
        const Matrix linear{key.a, key.b, key.c, key.d, 0, 0};
        cairo_glyph_t glyph{key.glyph, 0, 0};
        cairo_text_extents_t extents;
        cairo_scaled_font_glyph_extents(font, &glyph, 1, &extents);
        const double reach = key.lineWidth / 2 * std::max(std::hypot(key.a, key.b), std::hypot(key.c, key.d)) + 2;
        const Point phase{static_cast<double>(key.phaseX) / kPhases, static_cast<double>(key.phaseY) / kPhases};
        Rect box = linear.transformRect({extents.x_bearing, extents.y_bearing, extents.width, extents.height});
        box = wholePixels(grown({box.x + phase.x, box.y + phase.y, box.width, box.height}, reach));

        GlyphOutline outline{{}, toInt(box.x), toInt(box.y), toInt(box.width), toInt(box.height)};
        cairo_surface_t* surface = cairo_image_surface_create(CAIRO_FORMAT_A8, outline.width, outline.height);
        cairo_t* cr = cairo_create(surface);
        // Puts the box's corner at the surface's origin while keeping the glyph's fraction of a
        // pixel. With a phase of 0.25 and a box starting at -7, the glyph's origin lands at 7.25.
        const cairo_matrix_t placed{key.a, key.b, key.c, key.d, phase.x - box.x, phase.y - box.y};
        cairo_set_matrix(cr, &placed);
        cairo_set_scaled_font(cr, font);
        cairo_glyph_path(cr, &glyph, 1);
        cairo_set_line_join(cr, CAIRO_LINE_JOIN_ROUND);
        cairo_set_line_cap(cr, CAIRO_LINE_CAP_ROUND);
        cairo_set_line_width(cr, key.lineWidth);
        cairo_stroke(cr);
        cairo_destroy(cr);

        // Drawing must be finished before the pixels are read directly.
        cairo_surface_flush(surface);
        const unsigned char* data = cairo_image_surface_get_data(surface);
        const int stride = cairo_image_surface_get_stride(surface);
        outline.coverage.resize(static_cast<std::size_t>(outline.width) * outline.height);
        for (int y = 0; y < outline.height; ++y) {
            // Copied row by row because cairo pads rows: an A8 surface 5 pixels wide has a stride
            // of 8, while `coverage` is packed.
            std::copy_n(data + static_cast<std::ptrdiff_t>(y) * stride, outline.width,
                        outline.coverage.begin() + static_cast<std::ptrdiff_t>(y) * outline.width);
        }
        cairo_surface_destroy(surface);
        return outline;
    }

    std::unordered_map<OutlineKey, GlyphOutline, OutlineKeyHash> m_Outlines;
};

KeptOutlines& keptOutlines() {
    static KeptOutlines s_Kept;
    return s_Kept;
}

/// One glyph's outline where it stands on the canvas, in whole pixels.
struct PlacedOutline {
    const GlyphOutline* outline;
    int x;
    int y;
};

/// Gathers the outlines in the order in which the text draws its glyphs; false for a glyph that its font lacks.
bool placeOutlines(const Canvas& canvas, PangoLayout* layout, double lineWidth, std::vector<PlacedOutline>& placed) {
    const Matrix toPixels = canvas.matrix();
    PangoLayoutIter* iter = pango_layout_get_iter(layout);
    bool known = true;
    do {
        const PangoLayoutRun* run = pango_layout_iter_get_run_readonly(iter);
        // A null run marks the end of a line. In a do-while loop `continue` goes to the condition,
        // so the iterator still moves on.
        if (!run) continue;
        PangoRectangle logical;
        pango_layout_iter_get_run_extents(iter, nullptr, &logical);
        const int baseline = pango_layout_iter_get_baseline(iter);
        PangoFont* runFont = run->item->analysis.font;
        cairo_scaled_font_t* font = runFont ? pango_cairo_font_get_scaled_font(PANGO_CAIRO_FONT(runFont)) : nullptr;
        // Positions stay in Pango units, and each glyph's width is added even when nothing is
        // drawn for it, so that empty glyphs still take up their space.
        int x = logical.x;
        for (int i = 0; i < run->glyphs->num_glyphs && known; ++i) {
            const PangoGlyphInfo& info = run->glyphs->glyphs[i];
            known = (info.glyph & PANGO_GLYPH_UNKNOWN_FLAG) == 0 && font;
            if (known && info.glyph != PANGO_GLYPH_EMPTY) {
                const Point at = toPixels.transformPoint({pango_units_to_double(x + info.geometry.x_offset),
                                                          pango_units_to_double(baseline + info.geometry.y_offset)});
                const double wholeX = std::floor(at.x);
                const double wholeY = std::floor(at.y);
                // Rounding can give 4 as well as 0 to 3. At 10.9 the fraction gives floor(0.9 * 4
                // + 0.5) = 4, which the code below turns into phase 0 of pixel 10 + 4 / 4 = 11.
                const int phaseX = toInt(std::floor((at.x - wholeX) * kPhases + 0.5));
                const int phaseY = toInt(std::floor((at.y - wholeY) * kPhases + 0.5));
                const OutlineKey key{runFont,    info.glyph, lineWidth,        toPixels.a,      toPixels.b,
                                     toPixels.c, toPixels.d, phaseX % kPhases, phaseY % kPhases};
                placed.push_back({&keptOutlines().get(key, font), toInt(wholeX) + phaseX / kPhases,
                                  toInt(wholeY) + phaseY / kPhases});
            }
            x += info.geometry.width;
        }
    } while (known && pango_layout_iter_next_run(iter));
    pango_layout_iter_free(iter);
    return known;
}

}  // namespace

bool strokeGlyphOutlines(Canvas& canvas, PangoLayout* layout, double lineWidth) {
    keptOutlines().makeRoom();
    std::vector<PlacedOutline> placed;
    // Nothing has been drawn yet, so the caller can still fall back to the path. Outlines stroked
    // before the unknown glyph was met stay in the store.
    if (!placeOutlines(canvas, layout, lineWidth, placed)) return false;
    if (placed.empty()) return true;

    Rect area;
    for (const PlacedOutline& p : placed) {
        area = area.united({static_cast<double>(p.x + p.outline->left), static_cast<double>(p.y + p.outline->top),
                            static_cast<double>(p.outline->width), static_cast<double>(p.outline->height)});
    }
    // Limits the mask to what the clip lets through, so a long text that is mostly out of view
    // needs only a small surface.
    area = area.intersection(wholePixels(canvas.clipBounds()));
    if (area.isEmpty()) return true;

    const int width = toInt(area.width);
    const int height = toInt(area.height);
    cairo_surface_t* mask = cairo_image_surface_create(CAIRO_FORMAT_A8, width, height);
    cairo_surface_flush(mask);
    unsigned char* data = cairo_image_surface_get_data(mask);
    const int stride = cairo_image_surface_get_stride(mask);
    // Each glyph's line over those before it, as strokes drawn one after another would lie.
    for (const PlacedOutline& p : placed) {
        const GlyphOutline& o = *p.outline;
        const int left = p.x + o.left - toInt(area.x);
        const int top = p.y + o.top - toInt(area.y);
        // Starts at the first row inside the mask: an outline with `top` at -3 loses its first 3
        // rows. Columns are cut the same way.
        for (int y = std::max(0, -top); y < o.height && top + y < height; ++y) {
            const std::uint8_t* from = o.coverage.data() + static_cast<std::ptrdiff_t>(y) * o.width;
            unsigned char* to = data + static_cast<std::ptrdiff_t>(top + y) * stride;
            for (int x = std::max(0, -left); x < o.width && left + x < width; ++x) {
                const int below = to[left + x];
                // Adds to the coverage below a share of what it leaves open, with the product
                // divided by 255 and rounded using shifts. For 128 over 128, t is 128 * 127 + 128
                // = 16384, the added part is 64 and the result 192. The sum cannot pass 255.
                const int t = from[x] * (255 - below) + 0x80;
                to[left + x] = static_cast<unsigned char>(below + ((t + (t >> 8)) >> 8));
            }
        }
    }
    // Tells cairo that the pixels were changed behind its back, before it uses the surface again.
    cairo_surface_mark_dirty(mask);

    cairo_matrix_t kept;
    cairo_get_matrix(canvas.cr, &kept);
    // The mask is already in canvas pixels, so it must not be transformed again. The source does
    // not shift, as cairo fixes a pattern to the matrix in force when it was set.
    cairo_identity_matrix(canvas.cr);
    cairo_mask_surface(canvas.cr, mask, area.x, area.y);
    cairo_set_matrix(canvas.cr, &kept);
    cairo_surface_destroy(mask);
    return true;
}

}  // namespace driftkin::display
