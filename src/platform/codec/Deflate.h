#pragma once

#include <cstddef>
#include <cstdint>
#include <span>
#include <vector>

#include "platform/codec/DecodeError.h"

namespace driftkin {

constexpr std::size_t kMaxInflatedSize = std::size_t{256} << 20;

/// DEFLATE without a header (RFC 1951). Inflating ignores bytes after the stream, and throws `DecodeError`.
std::vector<std::uint8_t> deflateRaw(std::span<const std::uint8_t> bytes);
std::vector<std::uint8_t> inflateRaw(std::span<const std::uint8_t> bytes, std::size_t maxSize = kMaxInflatedSize);

/// The same in the zlib format (RFC 1950).
std::vector<std::uint8_t> deflateZlib(std::span<const std::uint8_t> bytes);
std::vector<std::uint8_t> inflateZlib(std::span<const std::uint8_t> bytes, std::size_t maxSize = kMaxInflatedSize);

}  // namespace driftkin
