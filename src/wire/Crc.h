#pragma once

#include <cstdint>
#include <span>
#include <string>

namespace driftkin {

/// The game's 32-bit CRC. Stored hashes and the server's check of each batch depend on it bit for bit.
class Crc {
public:
    static constexpr std::uint32_t kSeed = 0x9E3779B9;
    static constexpr int kWholeBuffer = -1;

    /// A text feeds the low byte of each of its UTF-16 units.
    static std::uint32_t crc(const std::string& text);
    /// The variant under which older saves are stored.
    static std::uint32_t oldCrc(const std::string& text);
    /// Covers the first `max` bytes; positions past the end feed zeros.
    static std::uint32_t crcFromByteArray(std::span<const std::uint8_t> bytes, int max = kWholeBuffer);

    static std::uint32_t crcAddDataString(std::uint32_t crc, const std::string& text);
    static std::uint32_t crcAddDataByteArray(std::uint32_t crc, std::span<const std::uint8_t> bytes,
                                             int max = kWholeBuffer);
    /// Feeds the four bytes of a value, the most significant first, with the older variant's step.
    static std::uint32_t crcAddData(std::uint32_t crc, std::uint32_t value);
};

}  // namespace driftkin
