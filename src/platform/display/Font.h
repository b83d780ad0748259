#pragma once

#include <string>

namespace driftkin::display {

/// A typeface by name: one of the embedded fonts, or any family that the system has.
class Font {
public:
    static constexpr char kGameFont[] = "GameFont";
    static constexpr char kCyrillicFont[] = "CyrillicFont";
    /// The system's own font, for scripts that the embedded ones lack.
    static constexpr char kDeviceFont[] = "_sans";

    explicit Font(std::string name) : m_Name(std::move(name)) {}

    const std::string& fontName() const { return m_Name; }
    /// Whether the font itself has a glyph for every character.
    bool hasGlyphs(const std::string& text) const;

private:
    std::string m_Name;
};

}  // namespace driftkin::display
