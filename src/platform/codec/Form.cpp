/*
 * Writes and reads the name=value&name=value text of queries and posted forms. Encoding escapes
 * names and values before it adds the separators, and decoding splits at the separators before it
 * resolves escapes, so an "&" or "=" inside a value survives the round trip. Order, duplicates and
 * empty values are kept.
 */
#include "platform/codec/Form.h"

#include <algorithm>
#include <charconv>

namespace driftkin {
namespace {

bool isUnreserved(char c) {
    return (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z') || (c >= '0' && c <= '9') || c == '-' || c == '.' ||
           c == '_' || c == '~';
}

std::string decodeComponent(std::string_view text) {
    std::string result;
    for (std::size_t i = 0; i < text.size(); ++i) {
        unsigned char byte = 0;
        const char* digits = text.data() + i + 1;
        // Both digits must be there and be hexadecimal: "%41" becomes "A", while "%4G" or a final
        // "%4" keeps its "%" and goes on character by character.
        if (text[i] == '%' && i + 2 < text.size() && std::from_chars(digits, digits + 2, byte, 16).ptr == digits + 2) {
            result += static_cast<char>(byte);
            i += 2;
        } else {
            result += text[i] == '+' ? ' ' : text[i];
        }
    }
    return result;
}

/// Takes what precedes the separator, and the separator, off the front of the text.
std::string_view takeUntil(std::string_view& text, char separator) {
    const std::string_view head = text.substr(0, text.find(separator));
    // Without a separator the head is the whole text, and the limit keeps the removal from running
    // past its end.
    text.remove_prefix(std::min(text.size(), head.size() + 1));
    return head;
}

}  // namespace

std::string percentEncode(std::string_view text) {
    static constexpr char kHexDigits[] = "0123456789ABCDEF";
    std::string result;
    for (const char c : text) {
        // Unsigned, since a negative `char` would shift to a negative index below.
        const auto byte = static_cast<unsigned char>(c);
        if (isUnreserved(c)) {
            result += c;
        } else {
            result += {'%', kHexDigits[byte >> 4], kHexDigits[byte & 0xF]};
        }
    }
    return result;
}

std::string encodeForm(const FormFields& fields) {
    std::string text;
    for (const auto& [name, value] : fields) {
        if (!text.empty()) text += '&';
        text += percentEncode(name) + '=' + percentEncode(value);
    }
    return text;
}

FormFields decodeForm(std::string_view text) {
    FormFields fields;
    while (!text.empty()) {
        std::string_view field = takeUntil(text, '&');
        if (field.empty()) continue;
        // Only the first "=" splits: "a=b=c" gives "a" and "b=c", and "a" alone gets an empty
        // value.
        const std::string_view name = takeUntil(field, '=');
        fields.emplace_back(decodeComponent(name), decodeComponent(field));
    }
    return fields;
}

}  // namespace driftkin
