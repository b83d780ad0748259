/*
 * Converts bytes to padded base64 text and back through OpenSSL's block functions, with the sizes
 * and the alphabet checked here before the library sees the data.
 */
#include "platform/codec/Base64.h"

#include <openssl/evp.h>

#include "platform/core/Core.h"

namespace driftkin::base64 {
namespace {

/// The library counts in `int`.
constexpr std::size_t kMaxSize = std::size_t{1} << 30;
constexpr std::size_t kMaxPadding = 2;

bool isDigit(char c) {
    return (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z') || (c >= '0' && c <= '9') || c == '+' || c == '/';
}

}  // namespace

std::string encode(std::span<const std::uint8_t> bytes) {
    if (bytes.size() > kMaxSize) throw std::length_error("base64: too much data");
    // Each started group of 3 bytes takes 4 characters, so 4 bytes give 8. The library also writes
    // a closing zero, which lands on the string's own terminator.
    std::string text((bytes.size() + 2) / 3 * 4, '\0');
    EVP_EncodeBlock(reinterpret_cast<unsigned char*>(text.data()), bytes.data(), static_cast<int>(bytes.size()));
    return text;
}

Bytes decode(std::string_view text) {
    if (text.size() > kMaxSize) throw DecodeError("base64: the text is too large");
    if (text.size() % 4 != 0) throw DecodeError("base64: the text is truncated");
    // With nothing but "=" the search gives `npos`, which plus 1 wraps to 0, so "====" counts as 4
    // of padding and is refused.
    const std::string_view digits = text.substr(0, text.find_last_not_of('=') + 1);
    const std::size_t padding = text.size() - digits.size();
    if (padding > kMaxPadding || !std::all_of(digits.begin(), digits.end(), isDigit)) {
        throw DecodeError("base64: the text holds a foreign character");
    }
    if (text.empty()) return {};

    Bytes bytes(text.size() / 4 * 3);
    EVP_DecodeBlock(bytes.data(), reinterpret_cast<const unsigned char*>(text.data()), static_cast<int>(text.size()));
    // The library decodes padding as zero bytes: "QQ==" fills 3 bytes, of which 1 remains.
    bytes.resize(bytes.size() - padding);
    return bytes;
}

}  // namespace driftkin::base64
