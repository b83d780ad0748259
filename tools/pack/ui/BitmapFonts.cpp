/*
 * Turns each font entry into a PNG atlas and an XML description of where its glyphs lie. Glyphs
 * are text fields placed on one sprite in rows, from left to right, and the sprite is drawn into a
 * bitmap once all of them have a place. The regions recorded during placement are what the XML
 * repeats, so the layout and the description have to change together.
 */
#include "pack/ui/BitmapFonts.h"

#include <cmath>

#include "platform/core/Unicode.h"
#include "platform/display/Display.h"

namespace driftkin::pack {
namespace {

using namespace display;

constexpr int kAtlasWidth = 512;
/// Room around each glyph for its outline, and so that neighbours never bleed into one another when scaled.
constexpr double kPadding = 3;

/// The sets of characters that a font may be asked to hold.
std::u32string characterSet(const Node& entry) {
    std::u32string characters;
    const auto range = [&](char32_t first, char32_t last) {
        // Both ends belong to the range.
        for (char32_t c = first; c <= last; ++c) characters += c;
    };
    for (const Node& set : entry.oneOrMany()) {
        const std::string& name = set.text();
        if (name == "digits") {
            range(U'0', U'9');
        } else if (name == "latin") {
            range(U' ', U'~');
            range(U'\u00C0', U'\u00FF');
        } else if (name == "cyrillic") {
            range(U' ', U'~');
            range(U'\u0410', U'\u044F');
            characters += U"\u0401\u0451";
        } else {
            // Any other text stands for its own characters, so "+-%" adds those three.
            characters += unicode::decode(name);
        }
    }
    // unique() removes only neighbouring duplicates, hence the sort. Asking for both "digits" and
    // "latin" then yields one glyph for each digit, not two entries with the same id.
    std::ranges::sort(characters);
    characters.erase(std::ranges::unique(characters).begin(), characters.end());
    return characters;
}

struct FontStyle {
    double size = 30;
    bool bold = true;
    std::uint32_t color = 0xFFFFFF;
    TextOutline outline;
};

Ref<TextField> glyphField(char32_t character, const FontStyle& style) {
    const auto field = make<TextField>();
    field->setDefaultTextFormat({.size = style.size, .color = style.color, .bold = style.bold});
    field->setOutline(style.outline);
    field->setAutoSize(TextField::kAutoSizeLeft);
    field->setText(unicode::encode(std::u32string(1, character)));
    return field;
}

struct PlacedGlyph {
    char32_t character;
    Rect region;
    double advance;
};

// A region begins kPadding to the left of and above its text field, so the offsets of -3 put the
// field's own corner back at the pen. The advance is the bare text width, without gutter or
// padding, rounded to a whole pixel; the extra room in the atlas therefore does not spread the
// letters apart.
Asset describe(const std::string& name, const FontStyle& style, double lineHeight, int atlasHeight,
               const std::vector<PlacedGlyph>& glyphs) {
    std::string xml = fmt::format(
        "<font>\n  <info face=\"{}\" size=\"{}\"/>\n  <common lineHeight=\"{}\" scaleW=\"{}\" scaleH=\"{}\"/>\n"
        "  <chars count=\"{}\">\n",
        name, style.size, std::ceil(lineHeight), kAtlasWidth, atlasHeight, glyphs.size());
    for (const PlacedGlyph& glyph : glyphs) {
        xml += fmt::format(
            "    <char id=\"{}\" x=\"{}\" y=\"{}\" width=\"{}\" height=\"{}\" xoffset=\"{}\" yoffset=\"{}\" "
            "xadvance=\"{}\"/>\n",
            static_cast<std::uint32_t>(glyph.character), glyph.region.x, glyph.region.y, glyph.region.width,
            glyph.region.height, -kPadding, -kPadding, std::round(glyph.advance));
    }
    xml += "  </chars>\n</font>\n";
    return {"art/fonts/" + name + ".xml", Bytes(xml.begin(), xml.end()), {}};
}

std::vector<Asset> drawFont(const Node& entry, const Theme& theme) {
    entry.allowOnly({"size", "bold", "color", "outline", "thickness", "characters"});
    FontStyle style{.size = entry.number("size", 30), .bold = entry.flag("bold", true)};
    if (const Node* color = entry.find("color")) style.color = theme.color(*color).color;
    // The thickness is read only when there is an outline.
    if (const Node* outline = entry.find("outline"))
        style.outline = {.color = theme.color(*outline).color, .thickness = entry.number("thickness", 0.12)};

    // Every glyph lies in a cell of the same height, so that its top is the top of the line.
    const double lineHeight = glyphField(U'M', style)->textHeight() + 2 * TextField::kGutter;
    // Whole pixels keep the rows of cells on the pixel grid.
    const int cellHeight = toInt(std::ceil(lineHeight + 2 * kPadding));
    std::vector<PlacedGlyph> glyphs;
    const auto sheet = make<Sprite>();
    Point pen;
    for (const char32_t character : characterSet(entry.at("characters"))) {
        const Ref<TextField> field = glyphField(character, style);
        const double advance = field->textWidth();
        // The cell holds the text, the field's gutter on both sides and the padding on both sides,
        // rounded up so that nothing is cut off.
        const int width = toInt(std::ceil(advance + 2 * TextField::kGutter + 2 * kPadding));
        // A glyph that would cross the right edge starts a new row: at x 490 a width of 30 reaches
        // 520, beyond 512, so the pen returns to 0 one cell further down.
        if (pen.x + width > kAtlasWidth) pen = {0, pen.y + cellHeight};
        field->setPosition(pen.x + kPadding, pen.y + kPadding);
        sheet->addChild(field);
        // The region covers the whole cell, padding included, while the field itself sits kPadding
        // further in.
        glyphs.push_back(
            {character, {pen.x, pen.y, static_cast<double>(width), static_cast<double>(cellHeight)}, advance});
        pen.x += width;
    }
    // The pen holds the top of the last row, so one more cell completes the height: three rows of
    // 50 give 100 + 50 = 150.
    const int atlasHeight = toInt(pen.y) + cellHeight;
    const auto atlas = make<BitmapData>(kAtlasWidth, atlasHeight, true, 0);
    atlas->draw(*sheet);
    return {{"art/fonts/" + entry.key + ".png", encodePng(atlas->image()), {}},
            describe(entry.key, style, lineHeight, atlasHeight, glyphs)};
}

}  // namespace

// Each entry adds two assets, the picture and then its description.
std::vector<Asset> drawBitmapFonts(const Node& source, const Theme& theme) {
    source.allowOnly({"fonts"});
    std::vector<Asset> assets;
    for (const Node& entry : source.at("fonts").entries())
        std::ranges::move(drawFont(entry, theme), std::back_inserter(assets));
    return assets;
}

}  // namespace driftkin::pack
