#pragma once

#include "platform/core/Core.h"
#include "platform/display/Effects.h"

namespace driftkin {

/// A coloured label that an administrator gives to a player.
struct PlayerTitle : Object {
    /// How far, in design pixels, the title's line overlaps its neighbours.
    static constexpr int kOverlapY = 3;

    int m_Id = 0;
    /// The translation of `m_Loc`.
    std::string m_Title;
    std::string m_Loc;
    /// What a player's record carries.
    int m_Index = 0;
    std::uint32_t m_TextColor = 0xFFFFFF;

    // The tint of a row's background.
    double m_Red = 0;
    double m_Green = 0;
    double m_Blue = 0;
    double m_Alpha = 0;
    double m_RedMult = 1;
    double m_GreenMult = 1;
    double m_BlueMult = 1;
    double m_AlphaMult = 1;

    // The tint of the profile card's panel.
    double m_InfoRed = 0;
    double m_InfoGreen = 0;
    double m_InfoBlue = 0;
    double m_InfoAlpha = 0;
    double m_InfoRedMult = 1;
    double m_InfoGreenMult = 1;
    double m_InfoBlueMult = 1;
    double m_InfoAlphaMult = 1;

    std::string getTitle() const { return m_Title; }
    std::uint32_t getTextColor() const { return m_TextColor; }
    // No tint when all four offsets are 0, whatever the multipliers.
    std::optional<display::ColorTransform> getBackgroundColor() const;
    std::optional<display::ColorTransform> getInfoColor() const;

    static void describe(Members<PlayerTitle>& m);
};

}  // namespace driftkin
