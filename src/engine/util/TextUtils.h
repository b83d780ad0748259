#pragma once

#include "platform/display/Font.h"
#include "platform/display/TextFormat.h"

namespace driftkin {

namespace display {
class TextField;
}

/// Keeps texts legible in the text fields of the classic display list.
class TextUtils {
public:
    static constexpr const char* kFontGameFont = display::Font::kGameFont;
    static constexpr const char* kFontCyrillicFont = display::Font::kCyrillicFont;
    static constexpr const char* kFontNoKnownGlyphsFont = display::Font::kDeviceFont;

    /// These set only the font.
    static const display::TextFormat kTextFormatGameFont;
    static const display::TextFormat kTextFormatCyrillicFont;

    /// The first of the three fonts that has a glyph for every character.
    static std::string fontNameForString(const std::string& text);
    /// Gives the field the font that the text needs; with `setDefault`, also for what is typed later.
    static void selectWhichTextFormatForTextField(const std::string& text, display::TextField& field,
                                                  bool setDefault = false);
    /// Lowers the font size until the text fits and no word is split across lines.
    static void resizeTextToTextfield(display::TextField& field);
};

}  // namespace driftkin
