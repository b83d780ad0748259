#include "wire/FastBase64.h"

#include "platform/codec/Base64.h"
#include "platform/core/Unicode.h"

namespace driftkin {
namespace {

constexpr std::size_t kGroupLength = 4;
constexpr char kPadding = '=';

bool isInAlphabet(char c) {
    return (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z') || (c >= '0' && c <= '9') || c == '+' || c == '/';
}

/// The text that a strict decoder must be given to yield the same bytes.
std::string tidied(std::string_view text) {
    std::string tidy;
    tidy.reserve(text.size() + kGroupLength);
    for (const char c : text) {
        if (c == kPadding && tidy.size() % kGroupLength >= 2) break;
        if (isInAlphabet(c)) tidy += c;
    }
    // A single character is less than a byte.
    if (tidy.size() % kGroupLength == 1) tidy.pop_back();
    while (tidy.size() % kGroupLength != 0) tidy += kPadding;
    return tidy;
}

}  // namespace

std::string FastBase64::encode(std::span<const std::uint8_t> bytes) {
    return base64::encode(bytes);
}

std::string FastBase64::encodeString(const std::string& text) {
    std::vector<std::uint8_t> bytes;
    for (const char32_t character : unicode::decode(text)) bytes.push_back(static_cast<std::uint8_t>(character));
    return encode(bytes);
}

std::vector<std::uint8_t> FastBase64::decode(std::string_view text) {
    return base64::decode(tidied(text));
}

}  // namespace driftkin
