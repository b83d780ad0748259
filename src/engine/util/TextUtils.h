#pragma once

#include <string>

namespace driftkin {

namespace display {
class TextField;
}

/// Keeps texts legible in the text fields of the classic display list.
class TextUtils {
public:
    static constexpr char kFontGameFont[] = "GameFont";
    static constexpr char kFontCyrillicFont[] = "CyrillicFont";
    static constexpr char kFontNoKnownGlyphsFont[] = "_sans";

    /// The first of the three fonts that has a glyph for every character.
    static std::string fontNameForString(const std::string& text);
    /// Gives the field the font that the text needs; with `setDefault`, also for what is typed later.
    static void selectWhichTextFormatForTextField(const std::string& text, display::TextField& field,
                                                  bool setDefault = false);
    /// Lowers the font size until the text fits and no word is split across lines.
    static void resizeTextToTextfield(display::TextField& field);
};

}  // namespace driftkin
