/*
 * Turns UTF-8 into whole characters and back with GLib, and builds the text functions on that.
 * Reading goes through takeCharacter, which takes one character off the front of a view and puts a
 * replacement for an invalid byte, so malformed text still gives a result. The functions that cut
 * or measure text decode it first, so their positions and lengths count characters, not bytes.
 */
#include "platform/core/Unicode.h"

#include <glib.h>

namespace driftkin::unicode {
namespace {

constexpr char32_t kReplacement = 0xFFFD;
constexpr char32_t kFirstSupplementary = 0x10000;

char32_t takeCharacter(std::string_view& text) {
    const auto lead = static_cast<unsigned char>(text[0]);
    // The text must not be empty. GLib answers a bad or incomplete sequence with values beyond the
    // last character, which the check below refuses. Only one byte is then dropped, so the bytes
    // E2 82 without their third give two replacements.
    const char32_t character = lead < 0x80 ? lead : g_utf8_get_char_validated(text.data(), std::ssize(text));
    const bool valid = g_unichar_validate(character);
    text.remove_prefix(valid ? g_utf8_skip[lead] : 1);
    return valid ? character : kReplacement;
}

std::string mapCharacters(std::string_view text, gunichar (*map)(gunichar)) {
    std::string result;
    while (!text.empty()) result += encode(map(takeCharacter(text)));
    return result;
}

}  // namespace

std::u32string decode(std::string_view text) {
    std::u32string characters;
    while (!text.empty()) characters += takeCharacter(text);
    return characters;
}

std::string encode(char32_t character) {
    char bytes[6];
    const int count = g_unichar_to_utf8(g_unichar_validate(character) ? character : kReplacement, bytes);
    return std::string(bytes, count);
}

std::string encode(std::u32string_view characters) {
    std::string text;
    for (const char32_t character : characters) text += encode(character);
    return text;
}

std::u16string toUtf16(std::string_view text) {
    std::u16string units;
    for (const char32_t character : decode(text)) {
        if (character < kFirstSupplementary) {
            units += static_cast<char16_t>(character);
        } else {
            // For U+1F600, taking away 0x10000 leaves 0xF600, whose upper bits 0x3D give 0xD83D;
            // the low ten bits, 0x200, give 0xDE00.
            units += static_cast<char16_t>(0xD800 + ((character - kFirstSupplementary) >> 10));
            units += static_cast<char16_t>(0xDC00 + (character & 0x3FF));
        }
    }
    return units;
}

bool isValid(std::string_view text) {
    // A real U+FFFD in the text survives the round trip, so it does not make the text invalid.
    return sanitized(text) == text;
}

std::string sanitized(std::string_view text) {
    return encode(decode(text));
}

std::size_t length(std::string_view text) {
    return decode(text).size();
}

std::string substr(std::string_view text, std::size_t first, std::size_t count) {
    const std::u32string characters = decode(text);
    // The standard substr throws for a start beyond the end, hence the test.
    return first < characters.size() ? encode(characters.substr(first, count)) : "";
}

std::string toUpper(std::string_view text) {
    return mapCharacters(text, g_unichar_toupper);
}

std::string toLower(std::string_view text) {
    return mapCharacters(text, g_unichar_tolower);
}

bool isSpace(char32_t character) {
    // GLib's test leaves out the vertical tab.
    return character == U'\v' || g_unichar_isspace(character);
}

std::string trim(std::string_view text) {
    const std::u32string characters = decode(text);
    std::u32string_view kept = characters;
    while (!kept.empty() && isSpace(kept.front())) kept.remove_prefix(1);
    while (!kept.empty() && isSpace(kept.back())) kept.remove_suffix(1);
    return encode(kept);
}

bool allowedBy(std::string_view set, char32_t character) {
    const std::u32string ranges = decode(set);
    // This answer stands for a character that nothing in the set matches; otherwise the last match
    // decides. In "a-z^m" an m is first allowed by the range and then refused after the "^", while
    // "^0-9" starts from allowed and refuses only digits.
    bool allowed = ranges.empty() || ranges[0] == U'^';
    bool allowing = true;
    std::size_t next = 0;
    const auto take = [&] {
        if (ranges[next] == U'\\' && next + 1 < ranges.size()) ++next;
        return ranges[next++];
    };
    while (next < ranges.size()) {
        if (ranges[next] == U'^') {
            allowing = !allowing;
            ++next;
            continue;
        }
        const char32_t first = take();
        char32_t last = first;
        // A hyphen at the very end has no partner and stands for itself, as does one after a
        // backslash.
        if (next + 1 < ranges.size() && ranges[next] == U'-') {
            ++next;
            last = take();
        }
        if (character >= first && character <= last) allowed = allowing;
    }
    return allowed;
}

}  // namespace driftkin::unicode
