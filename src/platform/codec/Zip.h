#pragma once

#include <cstddef>
#include <cstdint>
#include <span>
#include <string>
#include <vector>

#include "platform/codec/DecodeError.h"
#include "platform/codec/Deflate.h"

namespace driftkin {

struct ZipEntry {
    /// As the archive gives it: not safe to use as a path.
    std::string name;
    std::vector<std::uint8_t> bytes;

    bool operator==(const ZipEntry&) const = default;
};

/// Every entry in archive order, uncompressed. Throws `DecodeError`.
std::vector<ZipEntry> readZip(std::span<const std::uint8_t> archive, std::size_t maxTotalSize = kMaxInflatedSize);

/// The same entries always give the same bytes. Throws `std::invalid_argument` for a repeated name.
std::vector<std::uint8_t> writeZip(std::span<const ZipEntry> entries);

}  // namespace driftkin
