/*
 * Computes the CRC a byte at a time with zlib's lookup table, but with its own seed and no final
 * inversion. The result is therefore the bare register, which the adding functions can take up
 * again to continue over more data. Two steps exist, and values made with one cannot be checked
 * with the other.
 */
#include "wire/Crc.h"

#include <zlib.h>

#include "platform/core/Unicode.h"

namespace driftkin {
namespace {

constexpr int kByteBits = 8;

std::uint32_t tableEntry(std::uint32_t crc, std::uint8_t byte) {
    static const z_crc_t* const table = get_crc_table();
    return table[static_cast<std::uint8_t>(crc ^ byte)];
}

std::uint32_t step(std::uint32_t crc, std::uint8_t byte) {
    return (crc >> kByteBits) ^ tableEntry(crc, byte);
}

/// Shifts the register as a signed number.
std::uint32_t oldStep(std::uint32_t crc, std::uint8_t byte) {
    // The signed shift copies the top bit: 0x80000000 becomes 0xFF800000 here and 0x00800000 in
    // the other step. The two agree only while that bit is clear.
    return static_cast<std::uint32_t>(static_cast<std::int32_t>(crc) >> kByteBits) ^ tableEntry(crc, byte);
}

}  // namespace

std::uint32_t Crc::crc(const std::string& text) {
    return crcAddDataString(kSeed, text);
}

std::uint32_t Crc::oldCrc(const std::string& text) {
    std::uint32_t crc = kSeed;
    for (const char16_t unit : unicode::toUtf16(text)) crc = oldStep(crc, static_cast<std::uint8_t>(unit));
    return crc;
}

std::uint32_t Crc::crcFromByteArray(std::span<const std::uint8_t> bytes, int max) {
    return crcAddDataByteArray(kSeed, bytes, max);
}

std::uint32_t Crc::crcAddDataString(std::uint32_t crc, const std::string& text) {
    for (const char16_t unit : unicode::toUtf16(text)) crc = step(crc, static_cast<std::uint8_t>(unit));
    return crc;
}

std::uint32_t Crc::crcAddDataByteArray(std::uint32_t crc, std::span<const std::uint8_t> bytes, int max) {
    const std::size_t count = max < 0 ? bytes.size() : static_cast<std::size_t>(max);
    // A limit of 6 over 4 bytes feeds two zeros.
    for (std::size_t i = 0; i < count; ++i) crc = step(crc, i < bytes.size() ? bytes[i] : 0);
    return crc;
}

std::uint32_t Crc::crcAddData(std::uint32_t crc, std::uint32_t value) {
    for (const int shift : {24, 16, 8, 0}) crc = oldStep(crc, static_cast<std::uint8_t>(value >> shift));
    return crc;
}

}  // namespace driftkin
