#pragma once

#include <cstdint>
#include <limits>
#include <string>
#include <string_view>
#include <type_traits>

// Replays and generated maps must agree between devices, so every conversion here is defined for every input.

namespace driftkin {

inline constexpr double kNaN = std::numeric_limits<double>::quiet_NaN();
inline constexpr double kInfinity = std::numeric_limits<double>::infinity();

/// Truncates and wraps to 32 bits; NaN and infinity give 0.
int toInt(double value);
std::uint32_t toUint(double value);
/// Truncates; NaN and whatever does not fit give 0.
std::int64_t toInt64(double value);

/// Halves round upwards: 2.5 gives 3 and -2.5 gives -2.
double roundHalfUp(double value);

/// `low` wins when the limits cross.
template <class T>
constexpr T clampTo(T value, std::type_identity_t<T> low, std::type_identity_t<T> high) {
    if (value > high) value = high;
    return value < low ? low : value;
}

/// Decimal or "0x" numerals between optional white space. The empty text is 0; anything else is NaN.
double parseNumber(std::string_view text);
/// The shortest text that reads back as the same number: "3", "0.1", "1e+21", "NaN", "Infinity".
std::string numberToText(double value);
/// Exactly `decimals` digits after the point; an exact half rounds away from zero.
std::string toFixed(double value, int decimals);

}  // namespace driftkin
