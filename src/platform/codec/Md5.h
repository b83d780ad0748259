#pragma once

#include <cstdint>
#include <span>
#include <string>
#include <string_view>

namespace driftkin {

/// The digest as 32 lower-case hexadecimal digits.
std::string md5Hex(std::span<const std::uint8_t> bytes);
std::string md5Hex(std::string_view text);

}  // namespace driftkin
