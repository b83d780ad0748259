/*
 * Hashes bytes or text with OpenSSL's MD5 and spells the digest in hexadecimal.
 */
#include "platform/codec/Md5.h"

#include <fmt/format.h>
#include <openssl/evp.h>

#include <array>
#include <stdexcept>

namespace driftkin {

std::string md5Hex(std::span<const std::uint8_t> bytes) {
    std::array<unsigned char, 16> digest{};
    if (!EVP_Digest(bytes.data(), bytes.size(), digest.data(), nullptr, EVP_md5(), nullptr)) {
        throw std::runtime_error("MD5 is not available on this system");
    }
    // Each byte takes two digits, with a leading zero where needed: 0x0A gives "0a", so the length
    // stays 32.
    return fmt::format("{:02x}", fmt::join(digest, ""));
}

std::string md5Hex(std::string_view text) {
    return md5Hex(std::span(reinterpret_cast<const std::uint8_t*>(text.data()), text.size()));
}

}  // namespace driftkin
