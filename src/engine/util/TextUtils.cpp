/*
 * Chooses a font whose glyphs cover a string, applies it to a text field, and shrinks text until
 * it fits its field. The choice ignores line breaks, and `selectWhichTextFormatForTextField`
 * relies on it before touching the field. Shrinking measures the field's own layout again after
 * each new size.
 */
#include "engine/util/TextUtils.h"

#include "game/Debug.h"
#include "platform/core/Unicode.h"
#include "platform/display/Font.h"
#include "platform/display/TextField.h"

#include <cmath>

namespace driftkin {

const display::TextFormat TextUtils::kTextFormatGameFont{.font = kFontGameFont};
const display::TextFormat TextUtils::kTextFormatCyrillicFont{.font = kFontCyrillicFont};

namespace {

/// Line breaks have no glyphs. The white space before one goes with it.
std::string withoutLineBreaks(const std::string& text) {
    std::string result;
    for (const char byte : text) {
        if (byte == '\n' || byte == '\r') {
            // If only white space was collected, the search returns `npos`, and adding 1 wraps to
            // 0, which erases it all. "ab \ncd" becomes "abcd".
            result.erase(result.find_last_not_of(" \t\v\f") + 1);
        } else {
            result += byte;
        }
    }
    return result;
}

void applyFormat(display::TextField& field, const display::TextFormat& format, bool setDefault) {
    field.setTextFormat(format);
    if (setDefault) field.setDefaultTextFormat(format);
}

bool splitsAWord(const display::TextField& field) {
    if (field.numLines() <= 1) return false;

    const std::u32string text = unicode::decode(field.text());
    for (int i = 1; i < std::ssize(text); ++i) {
        const char32_t previous = text[i - 1];
        // A new line after a space or a line break is a normal wrap. Between other characters it
        // means that a word was cut.
        if (previous == U' ' || previous == U'\r' || previous == U'\n') continue;
        if (field.getLineIndexOfChar(i) != field.getLineIndexOfChar(i - 1)) return true;
    }
    return false;
}

bool overflows(const display::TextField& field) {
    // The field keeps a gutter on both sides, which the text size does not include.
    constexpr double kGutters = 2 * display::TextField::kGutter;
    return field.textWidth() + kGutters > field.width() || field.textHeight() + kGutters > field.height();
}

}  // namespace

std::string TextUtils::fontNameForString(const std::string& text) {
    const std::string glyphs = withoutLineBreaks(text);
    // The order decides: a string that both fonts cover gets the game font.
    for (const char* name : {kFontGameFont, kFontCyrillicFont}) {
        if (display::Font(name).hasGlyphs(glyphs)) return name;
    }
    return kFontNoKnownGlyphsFont;
}

void TextUtils::selectWhichTextFormatForTextField(const std::string& text, display::TextField& field, bool setDefault) {
    const std::string font = fontNameForString(text);
    if (font == kFontCyrillicFont) {
        if (field.defaultTextFormat().font != font) applyFormat(field, kTextFormatCyrillicFont, setDefault);
    } else if (font == kFontGameFont) {
        if (field.getTextFormat().font != font) applyFormat(field, kTextFormatGameFont, setDefault);
    } else {
        Debug::log("WARNING: There is no game font for the string: " + text);
    }
}

void TextUtils::resizeTextToTextfield(display::TextField& field) {
    const double rotation = field.rotation();
    // Rotation can change the width and height that `overflows` compares, so measuring is done
    // upright and the angle is restored at the end.
    if (rotation != 0) field.setRotation(0);

    // A text of mixed sizes has none, and is left alone. An empty one has nothing to shrink.
    double size = field.length() > 0 ? field.getTextFormat().size.value_or(0) : 0;
    while (size > 0 && (overflows(field) || splitsAWord(field))) {
        // Sizes go down in whole steps, 12.5 to 11 and then 10. The floor of 0 ends the loop when
        // nothing fits.
        size = std::max(std::trunc(size) - 1, 0.0);
        field.setTextFormat({.size = size});
    }

    if (rotation != 0) field.setRotation(rotation);
}

}  // namespace driftkin
