#pragma once

#include <array>
#include <cstdint>
#include <variant>
#include <vector>

namespace driftkin::display {

/// Each channel becomes channel * multiplier + offset, with channels running from 0 to 255.
struct ColorTransform {
    double redMultiplier = 1;
    double greenMultiplier = 1;
    double blueMultiplier = 1;
    double alphaMultiplier = 1;
    double redOffset = 0;
    double greenOffset = 0;
    double blueOffset = 0;
    double alphaOffset = 0;

    /// Paints everything in one colour and keeps its transparency.
    static ColorTransform flat(std::uint32_t rgb, double alpha = 1);

    bool operator==(const ColorTransform&) const = default;
};

/// Four rows (red, green, blue, alpha) of four factors and an offset from 0 to 255.
struct ColorMatrixFilter {
    std::array<double, 20> matrix = {1, 0, 0, 0, 0, 0, 1, 0, 0, 0, 0, 0, 1, 0, 0, 0, 0, 0, 1, 0};

    bool operator==(const ColorMatrixFilter&) const = default;
};

/// A halo behind the object. Lengths are in the object's own coordinates, so they scale with it.
struct GlowFilter {
    std::uint32_t color = 0xFF0000;
    double alpha = 1;
    double blurX = 6;
    double blurY = 6;
    double strength = 2;

    bool operator==(const GlowFilter&) const = default;
};

/// A shadow behind the object, cast `distance` away at `angle` degrees clockwise from the x axis.
struct DropShadowFilter {
    double distance = 4;
    double angle = 45;
    std::uint32_t color = 0x000000;
    double alpha = 1;
    double blurX = 4;
    double blurY = 4;
    double strength = 1;

    bool operator==(const DropShadowFilter&) const = default;
};

/// Filters are plain values: two with the same settings are the same filter.
using Filter = std::variant<ColorMatrixFilter, GlowFilter, DropShadowFilter>;
using FilterList = std::vector<Filter>;

}  // namespace driftkin::display
