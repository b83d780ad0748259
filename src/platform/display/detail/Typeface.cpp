/*
 * Turns a `TextFormat` into a Pango font description and supplies the one Pango context that
 * layouts share. The context turns off hinting and rounding, and the description gives sizes in
 * absolute units, so measures grow evenly with size. Settings missing from a format get defaults
 * here.
 */
#include "platform/display/detail/Typeface.h"

#include <pango/pangocairo.h>

#include "platform/core/Numbers.h"
#include "platform/display/Font.h"

namespace driftkin::display {
namespace {

/// It has both Latin and Cyrillic letters, so it serves as both embedded fonts.
constexpr char kEmbeddedFamily[] = "Open Sans";
constexpr char kDeviceFamily[] = "sans-serif";
constexpr double kSmallestSize = 0.1;
constexpr double kLargestSize = 500;

// The special font names map to installed families; any other name goes to Pango as it is.
std::string familyOf(const std::string& font) {
    if (font == Font::kGameFont || font == Font::kCyrillicFont) return kEmbeddedFamily;
    return font == Font::kDeviceFont ? kDeviceFamily : font;
}

PangoContext* createContext() {
    PangoContext* context = pango_font_map_create_context(pango_cairo_font_map_get_default());
    cairo_font_options_t* options = cairo_font_options_create();
    cairo_font_options_set_antialias(options, CAIRO_ANTIALIAS_GRAY);
    cairo_font_options_set_hint_style(options, CAIRO_HINT_STYLE_NONE);
    cairo_font_options_set_hint_metrics(options, CAIRO_HINT_METRICS_OFF);
    pango_cairo_context_set_font_options(context, options);
    // The context has its own copy of the options.
    cairo_font_options_destroy(options);
    pango_context_set_round_glyph_positions(context, false);
    return context;
}

}  // namespace

PangoContext* textContext() {
    // Created at the first call and kept until the program ends, so callers must not release it.
    static PangoContext* const s_Context = createContext();
    return s_Context;
}

FontDescription describeFont(const TextFormat& format) {
    FontDescription description(pango_font_description_new(), &pango_font_description_free);
    // A missing size, or one not above the minimum, becomes 0.1, and 900 becomes 500.
    const double size = format.size.value_or(0) > kSmallestSize ? std::min(*format.size, kLargestSize) : kSmallestSize;
    pango_font_description_set_family(description.get(), familyOf(format.font.value_or(Font::kGameFont)).c_str());
    // An absolute size does not depend on the resolution, as one in points would.
    pango_font_description_set_absolute_size(description.get(), size * PANGO_SCALE);
    // Text that is not bold is still semibold.
    pango_font_description_set_weight(description.get(),
                                      format.bold.value_or(false) ? PANGO_WEIGHT_ULTRABOLD : PANGO_WEIGHT_SEMIBOLD);
    pango_font_description_set_style(description.get(),
                                     format.italic.value_or(false) ? PANGO_STYLE_ITALIC : PANGO_STYLE_NORMAL);
    return description;
}

}  // namespace driftkin::display
