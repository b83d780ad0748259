#pragma once

#include <cstdint>
#include <span>

namespace driftkin::fuzz {

/// The targets that wait for timers run on a virtual clock from Monday 5 January 2026, 12:00 UTC, as the tests do.
inline constexpr std::int64_t kStartOfTime = 1767614400000;

/// Readers that unwrap text or compression before the value inside would rarely get past the wrapping on bytes that
/// the fuzzer makes up. So the first byte of an input chooses: odd, the rest is the value, which the target wraps as
/// the sender would; even, the rest is the raw outside bytes.
struct FuzzInput {
    bool wrapped = false;
    std::span<const std::uint8_t> rest;
};

inline FuzzInput splitInput(const std::uint8_t* data, std::size_t size) {
    if (size == 0) return {};
    return {.wrapped = (data[0] & 1) != 0, .rest = std::span(data + 1, size - 1)};
}

}  // namespace driftkin::fuzz
