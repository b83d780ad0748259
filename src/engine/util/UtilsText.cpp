/*
 * Turns numbers into display text and does small string chores. The functions keep no state
 * between calls and need no order. Numbers pass through numberToText, parseNumber or integer
 * arithmetic, while letter case and trimming are left to the unicode helpers. Text that cannot be
 * abbreviated and placeholders without an argument get a fallback instead of an error.
 */
#include "engine/util/MathUtils.h"
#include "engine/util/Utils.h"
#include "platform/core/Unicode.h"

#include <fmt/format.h>
#include <cmath>
#include <cstdint>

namespace driftkin {

namespace {

constexpr int kGroupDigits = 3;
constexpr std::int64_t kGroupSize = 1000;
constexpr std::int64_t kMaxAbbreviated = kGroupSize * kGroupSize * kGroupSize;

int countWholeDigits(std::int64_t number) {
    int digits = 0;
    for (; number >= 1; number /= 10) ++digits;
    return digits;
}

}  // namespace

// Works leftwards from the end of the whole part, so a sign and any decimals stay outside the
// groups: -1234567.5 becomes -1,234,567.5.
std::string Utils::numberWithCommas(double num) {
    std::string text = numberToText(num);
    const std::size_t begin = text.starts_with('-') ? 1 : 0;
    std::size_t end = std::min(text.find_first_not_of("0123456789", begin), text.size());
    while (end - begin > kGroupDigits) {
        end -= kGroupDigits;
        text.insert(end, ",");
    }
    return text;
}

std::string Utils::createAbbreviatedTextValueForString(const std::string& value, int threshold) {
    std::string plain = value;
    std::erase(plain, ',');
    const double number = parseNumber(plain);
    // A refusal returns the caller's text with its commas, not the stripped copy.
    if (number == 0 || !std::isfinite(number) || number < threshold) return value;
    if (number < kGroupSize || number >= kMaxAbbreviated) return value;

    // The digits are cut from the whole number in integers: dividing by a thousand in reals first
    // leaves 1.15 a hair below itself, and 1,150 would show as 1.14k.
    const std::int64_t whole = toInt(number);  // below a thousand million, so within toInt's 32 bits
    const int groups = whole >= kGroupSize * kGroupSize ? 2 : 1;
    const int digits = countWholeDigits(whole);
    std::int64_t kept = whole;
    // Keeps the three leading digits and cuts without rounding: 1,234,567 leaves 123, and 999,999
    // leaves 999.
    for (int cut = digits - kGroupDigits; cut > 0; --cut) kept /= 10;

    // 1,234,567 has seven digits, so two of the three kept are decimals: 1.23. 12,000 keeps 120
    // with one decimal, whose zero is dropped to give 12. 100,000 has no decimals, so its zeros
    // stay.
    int decimals = (kGroupDigits - digits % kGroupDigits) % kGroupDigits;
    for (; decimals > 0 && kept % 10 == 0; --decimals) kept /= 10;
    std::string text = std::to_string(kept);
    if (decimals > 0) text.insert(text.size() - static_cast<std::size_t>(decimals), ".");
    return text + (groups == 1 ? kSymbolForKilo : kSymbolForMega);
}

std::string Utils::doubleDigitFormat(int value) {
    return (value < 10 ? "0" : "") + std::to_string(value);
}

// Each percent sign takes the next argument, and no format letter is read after it: "%s" prints
// the value and then an s. Surplus arguments are ignored.
std::string Utils::sprintf(const std::string& format, const ValueList& arguments) {
    constexpr int kDecimals = 2;
    std::string result;
    auto next = arguments.begin();
    for (const char character : format) {
        if (character != '%') {
            result += character;
        } else if (next == arguments.end()) {
            result += "undefined";
        } else {
            const Value& argument = *next++;
            result += argument.isNumber() ? numberToText(MathUtils::round(argument.asNumber(), kDecimals))
                                          : argument.asText();
        }
    }
    return result;
}

std::string Utils::aToHex(std::uint32_t value) {
    // Zero is handled apart because the two-digit padding would make it 00; 10 gives 0a.
    return value == 0 ? "0" : fmt::format("{:02x}", value);
}

double Utils::percentCovert(double val, PercentOptions options) {
    // A multiplier such as 1.5 passes through even with alwaysConvert. Otherwise 25 and 0.25 both
    // end as 1.25.
    if (options.isMultiplier && val > 1 && val < 2) return val;
    const double fraction = val >= 1 || options.alwaysConvert ? val / 100 : val;
    return options.isMultiplier ? fraction + 1 : fraction;
}

int Utils::rgbToColor(double r, double g, double b) {
    // Not clamped: a channel of 256 or more carries into the next one.
    const auto channel = [](double multiplier) { return toUint(multiplier * kNeutralTintChannel); };
    return static_cast<int>((channel(r) << 16) + (channel(g) << 8) + channel(b));
}

std::string Utils::capitalizeString(const std::string& text) {
    return unicode::toUpper(unicode::substr(text, 0, 1)) + unicode::toLower(unicode::substr(text, 1));
}

bool Utils::stringsMatch(const std::string& a, const std::string& b) {
    return unicode::toLower(a) == unicode::toLower(b);
}

std::string Utils::trimString(const std::string& text) {
    return unicode::trim(text);
}

std::vector<std::string> Utils::split(const std::string& text, char separator) {
    // One empty part from the start keeps back() valid and makes empty text give one part; "a,,b"
    // gives three.
    std::vector<std::string> parts(1);
    for (const char character : text) {
        if (character == separator) {
            parts.emplace_back();
        } else {
            parts.back() += character;
        }
    }
    return parts;
}

}  // namespace driftkin
