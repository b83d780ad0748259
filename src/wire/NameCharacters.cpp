/*
 * Checks the text that players write, against a set of allowed characters or for characters that
 * steer its display; both checks test for valid UTF-8 before decoding.
 */
#include "wire/NameCharacters.h"

#include <algorithm>

#include "platform/core/Unicode.h"

namespace driftkin {

bool NameCharacters::holdsOnly(const std::string& text, const std::string& set) {
    if (!unicode::isValid(text)) return false;
    // An empty text passes.
    return std::ranges::all_of(unicode::decode(text), [&](char32_t each) { return unicode::allowedBy(set, each); });
}

bool NameCharacters::isControl(char32_t character) {
    // Both ends are included. Line breaks and tabs count as controls, and so does the zero-width
    // joiner U+200D.
    constexpr std::pair<char32_t, char32_t> kControls[] = {
        {0x0000, 0x001F}, {0x007F, 0x009F}, {0x061C, 0x061C}, {0x180E, 0x180E}, {0x200B, 0x200F},
        {0x2028, 0x202E}, {0x2060, 0x206F}, {0xFEFF, 0xFEFF}, {0xFFF9, 0xFFFB},
    };
    return std::ranges::any_of(
        kControls, [&](const auto& range) { return character >= range.first && character <= range.second; });
}

bool NameCharacters::isPlainText(const std::string& text) {
    return unicode::isValid(text) && std::ranges::none_of(unicode::decode(text), &NameCharacters::isControl);
}

}  // namespace driftkin
