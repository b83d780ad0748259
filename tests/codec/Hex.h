#pragma once

#include <gmock/gmock.h>

#include <sstream>

#include "platform/codec/DecodeError.h"
#include "platform/core/Core.h"

namespace driftkin::test {

/// Bytes written as "0A FF 01".
inline Bytes hex(const std::string& text) {
    std::istringstream digits(text);
    Bytes bytes;
    for (int byte = 0; digits >> std::hex >> byte;) bytes.push_back(static_cast<std::uint8_t>(byte));
    return bytes;
}

inline Bytes bytesOf(std::string_view text) {
    return {text.begin(), text.end()};
}

inline auto isRefusedAs(const std::string& reason) {
    return testing::ThrowsMessage<DecodeError>(testing::HasSubstr(reason));
}

/// Changes each byte in turn. The decoder may accept or refuse the result, but must do nothing else.
template <class Decoder>
void expectDamageIsSurvived(const Bytes& whole, Decoder decode) {
    for (std::size_t i = 0; i < whole.size(); ++i) {
        for (const int mask : {0x01, 0x10, 0x80, 0xFF}) {
            Bytes damaged = whole;
            damaged[i] ^= mask;
            try {
                decode(damaged);
            } catch (const DecodeError&) {
            }
        }
    }
}

}  // namespace driftkin::test
