#pragma once

#include <cstdint>
#include <optional>
#include <string>

namespace driftkin::display {

enum TextAlign : int { kAlignLeft, kAlignCenter, kAlignRight };

/// Character settings. Applied to a text, an absent one changes nothing; read from a text, it is one that varies.
struct TextFormat {
    std::optional<std::string> font = {};
    std::optional<double> size = {};
    std::optional<std::uint32_t> color = {};
    std::optional<bool> bold = {};
    std::optional<bool> italic = {};
    std::optional<bool> underline = {};
    std::optional<std::string> url = {};
    std::optional<TextAlign> align = {};  ///< A field is aligned as its first character is.
    std::optional<double> leading = {};   ///< Extra pixels between lines, likewise.

    /// Takes over the settings that `other` has.
    void apply(const TextFormat& other);
    /// Drops the settings in which `other` differs.
    void keepCommon(const TextFormat& other);

    bool operator==(const TextFormat&) const = default;
};

/// A line around every glyph.
struct TextOutline {
    std::uint32_t color = 0;
    double thickness = 0;  ///< As a share of the font size, so that it shrinks with the text.

    bool operator==(const TextOutline&) const = default;
};

}  // namespace driftkin::display
