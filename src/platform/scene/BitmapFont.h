#pragma once

#include <map>

#include "platform/scene/Texture.h"

namespace driftkin::scene {

/// Where a character lies in the font's picture and how it sits on the line, in the font's own pixels.
struct Glyph {
    Rect region;
    Point offset;
    double advance = 0;
};

/// Characters cut from one texture, as an XML description gives them:
///
///     <font>
///       <info face="Name" size="30"/> <common lineHeight="36"/>
///       <chars> <char id="65" x="0" y="0" width="20" height="24" xoffset="0" yoffset="4" xadvance="21"/> </chars>
///       <kernings> <kerning first="65" second="86" amount="-2"/> </kernings>
///     </font>
class BitmapFont : public Object {
public:
    /// Throws `DecodeError` for a description that is malformed or does not fit the texture.
    BitmapFont(const Ref<Texture>& texture, const std::string& xml);

    /// Offers the font to text fields under a name, in place of any earlier one.
    static void registerFont(const Ref<BitmapFont>& font, const std::string& name);
    static Ref<BitmapFont> find(const std::string& name);

    const Texture& texture() const { return *m_Texture; }
    double size() const { return m_Size; }
    double lineHeight() const { return m_LineHeight; }
    /// Null for a character that the font lacks.
    const Glyph* glyph(char32_t character) const;
    double kerning(char32_t first, char32_t second) const;

private:
    Ref<Texture> m_Texture;
    double m_Size = 0;
    double m_LineHeight = 0;
    std::map<char32_t, Glyph> m_Glyphs;
    std::map<std::pair<char32_t, char32_t>, double> m_Kerning;
};

}  // namespace driftkin::scene
