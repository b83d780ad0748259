#include "platform/scene/BitmapFont.h"

#include "platform/codec/DecodeError.h"
#include "platform/codec/XmlNode.h"

namespace driftkin::scene {
namespace {

constexpr std::size_t kMaxDescriptionSize = 4 << 20;

struct Element {
    std::string name;
    std::map<std::string, std::string> attributes;

    double number(const std::string& key) const {
        const auto found = attributes.find(key);
        const double value = found == attributes.end() ? NAN : parseNumber(found->second);
        if (!std::isfinite(value)) throw DecodeError("Invalid bitmap font: <" + name + "> needs a number for " + key);
        return value;
    }

    char32_t character(const std::string& key) const { return toUint(number(key)); }
};

void collectElements(const XmlNode& node, std::vector<Element>& elements) {
    if (node.isElement()) elements.push_back({node.name, {node.attributes.begin(), node.attributes.end()}});
    for (const XmlNode& child : node.children) collectElements(child, elements);
}

/// Every element in document order; the nesting tells nothing that the names do not.
std::vector<Element> readElements(const std::string& xml) {
    if (xml.size() > kMaxDescriptionSize) throw DecodeError("Invalid bitmap font: the description is too long");
    std::vector<Element> elements;
    collectElements(XmlNode::parse(xml), elements);
    return elements;
}

Glyph readGlyph(const Element& element, const Texture& texture) {
    const Rect region{element.number("x"), element.number("y"), element.number("width"), element.number("height")};
    if (std::min({region.x, region.y, region.width, region.height}) < 0 || region.right() > texture.nativeWidth() ||
        region.bottom() > texture.nativeHeight()) {
        throw DecodeError("Invalid bitmap font: a character lies outside the picture");
    }
    return {region, {element.number("xoffset"), element.number("yoffset")}, element.number("xadvance")};
}

std::map<std::string, Ref<BitmapFont>>& registeredFonts() {
    static std::map<std::string, Ref<BitmapFont>> s_Fonts;
    return s_Fonts;
}

}  // namespace

BitmapFont::BitmapFont(const Ref<Texture>& texture, const std::string& xml) : m_Texture(texture) {
    for (const Element& element : readElements(xml)) {
        if (element.name == "info") {
            m_Size = element.number("size");
        } else if (element.name == "common") {
            m_LineHeight = element.number("lineHeight");
        } else if (element.name == "char") {
            m_Glyphs[element.character("id")] = readGlyph(element, *texture);
        } else if (element.name == "kerning") {
            m_Kerning[{element.character("first"), element.character("second")}] = element.number("amount");
        }
    }
    if (m_Size <= 0 || m_LineHeight <= 0) throw DecodeError("Invalid bitmap font: it needs a size and a line height");
}

void BitmapFont::registerFont(const Ref<BitmapFont>& font, const std::string& name) {
    registeredFonts()[name] = font;
}

Ref<BitmapFont> BitmapFont::find(const std::string& name) {
    const auto found = registeredFonts().find(name);
    return found == registeredFonts().end() ? nullptr : found->second;
}

const Glyph* BitmapFont::glyph(char32_t character) const {
    const auto found = m_Glyphs.find(character);
    return found == m_Glyphs.end() ? nullptr : &found->second;
}

double BitmapFont::kerning(char32_t first, char32_t second) const {
    const auto found = m_Kerning.find({first, second});
    return found == m_Kerning.end() ? 0 : found->second;
}

}  // namespace driftkin::scene
