/*
 * Tells whether a font covers a text by loading the Pango font once for each name and checking the
 * decoded characters against it.
 */
#include "platform/display/Font.h"

#include <algorithm>
#include <map>

#include "platform/core/Unicode.h"
#include "platform/display/detail/Typeface.h"

namespace driftkin::display {

bool Font::hasGlyphs(const std::string& text) const {
    constexpr double kAnySize = 16;
    static auto& s_Loaded = *new std::map<std::string, PangoFont*>;
    PangoFont*& font = s_Loaded[m_Name];
    // A failed load stays null, so the next call tries again.
    if (!font) font = pango_context_load_font(textContext(), describeFont({.font = m_Name, .size = kAnySize}).get());
    return std::ranges::all_of(unicode::decode(text), [&](char32_t c) { return font && pango_font_has_char(font, c); });
}

}  // namespace driftkin::display
