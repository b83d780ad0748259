/*
 * Converts between doubles, integers and text, with the special values handled before any cast or
 * formatting. `parseNumber` strips spaces and one sign and leaves the rest to `parseUnsigned`.
 * `toInt` wraps through `toUint`, and `toFixed` leaves NaN and infinities to `numberToText`.
 */
#include "platform/core/Numbers.h"

#include <fmt/format.h>

#include <charconv>
#include <cmath>
#include <cstdlib>

namespace driftkin {
namespace {

constexpr double kTwoToThe32 = 4294967296.0;
constexpr double kTwoToThe63 = 9223372036854775808.0;
constexpr int kMostPlainDigits = 21;
constexpr int kMostLeadingZeros = 5;

double parseUnsigned(std::string_view text) {
    if (text == "Infinity") return kInfinity;
    const bool isHex = text.starts_with("0x") || text.starts_with("0X");
    const std::string_view digits = text.substr(isHex ? 2 : 0);
    const char* allowed = isHex ? "0123456789abcdefABCDEF" : "0123456789.eE+-";
    // `from_chars` would also take "inf", "nan" and a minus sign, so "--5" has to be refused here.
    if (digits.empty() || digits[0] == '-' || digits.find_first_not_of(allowed) != digits.npos) return kNaN;

    double value = 0;
    const char* last = digits.data() + digits.size();
    const auto [end, error] =
        std::from_chars(digits.data(), last, value, isHex ? std::chars_format::hex : std::chars_format::general);
    // Anything left over makes the text invalid, such as the "e" in "1e".
    if (end != last) return kNaN;
    if (error != std::errc::result_out_of_range) return value;
    // On a range error `value` is left unset by the parse: "1e400" becomes infinity and "1e-400"
    // becomes 0.
    return digits.find('-') == digits.npos ? kInfinity : 0;
}

}  // namespace

std::uint32_t toUint(double value) {
    if (!std::isfinite(value)) return 0;
    // Brings the value into the range of the 64-bit cast without changing its remainder modulo
    // 2^32. The narrowing cast then wraps, so -1 gives 4294967295.
    if (std::abs(value) >= kTwoToThe63) value = std::fmod(value, kTwoToThe32);
    return static_cast<std::uint32_t>(static_cast<std::int64_t>(value));
}

int toInt(double value) {
    return static_cast<int>(toUint(value));
}

std::int64_t toInt64(double value) {
    // NaN fails the comparison and so gives 0 too.
    return std::abs(value) < kTwoToThe63 ? static_cast<std::int64_t>(value) : 0;
}

double roundHalfUp(double value) {
    const double below = std::floor(value);
    // Adding 0.5 before the floor could itself round up and turn the largest double below 0.5 into
    // 1.
    return value - below >= 0.5 ? below + 1 : below;
}

double parseNumber(std::string_view text) {
    constexpr char kSpaces[] = " \t\n\r\f\v";
    const auto first = text.find_first_not_of(kSpaces);
    if (first == text.npos) return 0;
    text = text.substr(first, text.find_last_not_of(kSpaces) + 1 - first);
    if (text[0] == '-') return -parseUnsigned(text.substr(1));
    return parseUnsigned(text.substr(text[0] == '+' ? 1 : 0));
}

std::string numberToText(double value) {
    if (std::isnan(value)) return "NaN";
    // Negative zero also ends here and loses its sign.
    if (value == 0) return "0";
    if (value < 0) return "-" + numberToText(-value);
    if (std::isinf(value)) return "Infinity";

    char buffer[32];
    const std::string scientific(buffer,
                                 std::to_chars(buffer, std::end(buffer), value, std::chars_format::scientific).ptr);
    const std::string mantissa = scientific.substr(0, scientific.find('e'));
    const int exponent = std::stoi(scientific.substr(mantissa.size() + 1));
    const int wholeDigits = exponent + 1;
    // 1e20 is written out with 21 digits and 1e21 is not; 0.000001 stays plain and 1e-7 does not.
    if (wholeDigits > kMostPlainDigits || -wholeDigits > kMostLeadingZeros)
        return fmt::format("{}e{:+}", mantissa, exponent);

    std::string digits = mantissa;
    std::erase(digits, '.');
    // For 0.05 the mantissa is 5 and the exponent -2, so `wholeDigits` is -1 and one zero goes in
    // between.
    if (wholeDigits <= 0) return "0." + std::string(-wholeDigits, '0') + digits;
    if (wholeDigits < std::ssize(digits)) return digits.insert(wholeDigits, ".");
    digits.resize(wholeDigits, '0');
    return digits;
}

// With 0 decimals, 2.5 scales to 5, which is odd, so it is nudged away from zero and prints as
// "3". 1.005 is stored slightly below the half and gives "1.00" with 2 decimals.
std::string toFixed(double value, int decimals) {
    if (!std::isfinite(value)) return numberToText(value);
    decimals = clampTo(decimals, 0, 20);
    // Formatting rounds an exact half to even. Such a half is an odd multiple of 2^-(decimals + 1).
    if (std::abs(std::fmod(std::ldexp(value, decimals + 1), 2)) == 1) value = std::nextafter(value, value * 2);
    return fmt::format("{:.{}f}", value == 0 ? 0 : value, decimals);
}

}  // namespace driftkin
