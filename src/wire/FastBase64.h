#pragma once

#include <cstdint>
#include <span>
#include <string>
#include <string_view>
#include <vector>

namespace driftkin {

/// The base64 of batches, replies and stored records: padded when written, forgiving when read.
class FastBase64 {
public:
    static std::string encode(std::span<const std::uint8_t> bytes);
    /// Encodes the text's ISO-8859-1 bytes.
    static std::string encodeString(const std::string& text);
    /// Skips whatever is outside the alphabet, and stops at the first padding character that can end a group.
    static std::vector<std::uint8_t> decode(std::string_view text);
};

}  // namespace driftkin
