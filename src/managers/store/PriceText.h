#pragma once

#include <string>

namespace driftkin {

/// What a platform store's price text says: "$4.99", "CA$4.99", "4,99 €", "1.234,56 kr", "¥1,200".
struct PriceText {
    /// 0 when the text holds no number.
    double amount = 0;
    /// The three-letter code of the currency that the sign names: "USD" for "$", "CAD" for "CA$", "EUR" for "€". A
    /// sign that names no known currency is kept as it stands; a text without a sign gives "USD".
    std::string locale;
};

/// The sign may stand before or after the number and have any length; the last point or comma followed by one or two
/// digits is the decimal mark, and any other point, comma or space groups the thousands.
PriceText readPriceText(const std::string& text);

}  // namespace driftkin
