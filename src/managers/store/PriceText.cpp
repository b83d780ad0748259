/*
 * Turns a store's price text into an amount and a currency code. readPriceText finds the first
 * digit, walks on over digits and the marks between them, and takes what is left on either side as
 * the sign. The sign is trimmed of spaces and looked up in kSigns by localeOf. Lengths count
 * bytes, since signs such as "€" and the two no-break spaces take more than one byte in UTF-8.
 */
#include "managers/store/PriceText.h"

#include <array>
#include <cctype>
#include <string_view>
#include <utility>

namespace driftkin {
namespace {

constexpr char kNoSignLocale[] = "USD";
constexpr int kMostDecimals = 2;

/// Signs as the platform stores write them, with the code of each.
constexpr std::array<std::pair<std::string_view, std::string_view>, 16> kSigns{{
    {"$", "USD"},
    {"US$", "USD"},
    {"CA$", "CAD"},
    {"C$", "CAD"},
    {"A$", "AUD"},
    {"AU$", "AUD"},
    {"MX$", "MXP"},
    {"\u20ac", "EUR"},
    {"\u00a3", "GBP"},
    {"\u00a5", "YEN"},
    {"JP\u00a5", "YEN"},
    {"\uffe5", "YEN"},
    {"CN\u00a5", "CNY"},
    {"kr", "SEK"},
    {"Kr", "SEK"},
    {"MXN", "MXP"},
}};

bool isDigit(char c) {
    // isdigit accepts only EOF and values of unsigned char, and the bytes of a longer UTF-8 sign
    // can be negative as plain char.
    return std::isdigit(static_cast<unsigned char>(c)) != 0;
}

/// The length of a space that may group thousands at `at`: a blank, a no-break space or a narrow no-break space.
std::size_t groupingSpaceAt(std::string_view text, std::size_t at) {
    for (const std::string_view space :
         {std::string_view(" "), std::string_view("\u00a0"), std::string_view("\u202f")}) {
        if (text.substr(at, space.size()) == space) return space.size();
    }
    return 0;
}

std::string_view trimmed(std::string_view text) {
    while (!text.empty() && groupingSpaceAt(text, 0) > 0) text.remove_prefix(groupingSpaceAt(text, 0));
    for (bool cut = true; cut && !text.empty();) {
        cut = false;
        // The length of a closing space is not known from its end, so sizes of one to three bytes
        // are tried until one is exactly a space that ends the text.
        for (std::size_t size = 1; size <= 3 && size <= text.size(); ++size) {
            if (groupingSpaceAt(text, text.size() - size) == size) {
                text.remove_suffix(size);
                cut = true;
                break;
            }
        }
    }
    return text;
}

bool isLetterCode(std::string_view sign) {
    if (sign.size() != 3) return false;
    for (const char c : sign) {
        if (!std::isalpha(static_cast<unsigned char>(c))) return false;
    }
    return true;
}

std::string localeOf(std::string_view sign) {
    if (sign.empty()) return kNoSignLocale;
    for (const auto& [known, code] : kSigns) {
        if (sign == known) return std::string(code);
    }
    std::string code(sign);
    if (isLetterCode(sign)) {
        for (char& c : code) c = static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
    }
    return code;
}

}  // namespace

PriceText readPriceText(const std::string& text) {
    const std::string_view all(text);
    std::size_t first = 0;
    while (first < all.size() && !isDigit(all[first])) ++first;
    if (first == all.size()) return {0, kNoSignLocale};

    // The number runs over digits, and over points, commas and spaces that stand between digits.
    std::string digits;
    std::size_t decimalsAt = std::string::npos;
    std::size_t end = first;
    while (end < all.size()) {
        if (isDigit(all[end])) {
            digits += all[end++];
            continue;
        }
        const bool mark = all[end] == '.' || all[end] == ',';
        const std::size_t width = mark ? 1 : groupingSpaceAt(all, end);
        // A mark or space counts only with a digit right behind it; in "4,99 €" the space before
        // the sign ends the number.
        if (width == 0 || end + width >= all.size() || !isDigit(all[end + width])) break;
        // A space cancels an earlier mark. "1.234,56" leaves 4 here and so two decimals, giving
        // 1234.56, while "1,200" has three digits after its mark and stays 1200.
        decimalsAt = mark ? digits.size() : std::string::npos;
        end += width;
    }
    // Only a last mark with one or two digits after it is the decimal mark.
    const std::size_t decimals = decimalsAt == std::string::npos ? 0 : digits.size() - decimalsAt;
    double amount = 0;
    for (const char digit : digits) amount = amount * 10 + (digit - '0');
    if (decimals >= 1 && decimals <= kMostDecimals) amount /= decimals == 1 ? 10 : 100;

    const std::string_view before = trimmed(all.substr(0, first));
    const std::string_view after = trimmed(all.substr(end));
    // A sign in front wins over any text behind the number.
    return {amount, localeOf(before.empty() ? after : before)};
}

}  // namespace driftkin
