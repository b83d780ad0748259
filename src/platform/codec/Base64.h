#pragma once

#include <cstdint>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "platform/codec/DecodeError.h"

/// Standard base64 (RFC 4648) with padding and no line breaks.
namespace driftkin::base64 {

std::string encode(std::span<const std::uint8_t> bytes);

/// Strict: throws `DecodeError` for a foreign character or a wrong length.
std::vector<std::uint8_t> decode(std::string_view text);

}  // namespace driftkin::base64
