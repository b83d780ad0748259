/*
 * Turns text into letter rectangles once and draws them as textured quads until something that
 * shapes them changes. The cached layout is rebuilt on demand: decode, break into lines, measure,
 * align, then place each glyph. Breaking and measuring run in the font's own pixels, and `scale`
 * converts to the field's. Colour isn't part of the layout, as it is applied while painting.
 */
#include "platform/scene/TextField.h"

#include "platform/core/Unicode.h"
#include "platform/scene/BitmapFont.h"
#include "platform/scene/gpu/Painter.h"

namespace driftkin::scene {
namespace {

/// Calls `place(glyph, pen)` for each character of a line, and gives the line's width, all in the font's pixels.
template <class Place>
double walk(const BitmapFont& font, std::u32string_view line, Place place) {
    // Kerning moves the pen before the glyph and the advance after it: advances of 10 and 8 with a
    // kerning of -1 put the pens at 0 and 9 and give a width of 17. Characters without a glyph are
    // passed over and don't count as neighbours for kerning.
    double pen = 0;
    char32_t previous = 0;
    for (const char32_t character : line) {
        const Glyph* glyph = font.glyph(character);
        if (!glyph) continue;
        pen += font.kerning(std::exchange(previous, character), character);
        place(*glyph, pen);
        pen += glyph->advance;
    }
    return pen;
}

double measure(const BitmapFont& font, std::u32string_view line) {
    return walk(font, line, [](const Glyph&, double) {});
}

/// Breaks at line feeds, and at spaces where a line would be too wide while there is room for another.
std::vector<std::u32string_view> breakLines(const BitmapFont& font, std::u32string_view text, double maxWidth,
                                            double maxLines) {
    constexpr auto kNone = std::u32string_view::npos;
    std::vector<std::u32string_view> lines;
    while (!text.empty()) {
        std::u32string_view line = text.substr(0, text.find(U'\n'));
        // Wrapping needs room for this line and one more. With 2.5 lines the first may wrap, but
        // the second runs on to its line feed, however wide. Auto size passes 0 and so never
        // wraps.
        const bool mayWrap = static_cast<double>(lines.size()) + 2 <= maxLines;
        while (mayWrap && measure(font, line) > maxWidth && line.rfind(U' ') != kNone) {
            line = line.substr(0, line.rfind(U' '));
        }
        lines.push_back(line);
        // The extra 1 swallows the space or line feed at the break, and gets past an empty line so
        // that the loop ends; `min` covers the end of the text.
        text.remove_prefix(std::min(line.size() + 1, text.size()));
    }
    return lines;
}

double indent(Align align, double spare) {
    if (align == Align::kStart) return 0;
    // Centring rounds down: 7 to spare gives 3. Text larger than its box has a negative spare and
    // starts before the edge.
    return align == Align::kCenter ? std::floor(spare / 2) : spare;
}

}  // namespace

struct TextField::Layout {
    struct Letter {
        Rect area;
        Rect window;
    };

    Ref<BitmapFont> font;
    std::vector<Letter> letters;
    Rect textBounds;

    void addLine(std::u32string_view line, Point origin, double scale) {
        const Texture& texture = font->texture();
        const Rect& whole = texture.window();
        // Glyph regions are in the texture's native pixels and must be mapped into its window.
        // With a window that starts at 0.5 and is 0.5 wide, over 256 native pixels, a region at 64
        // starts at 0.5 + 64 / 512 = 0.625.
        const double across = whole.width / texture.nativeWidth();
        const double down = whole.height / texture.nativeHeight();
        walk(*font, line, [&](const Glyph& glyph, double pen) {
            const Rect& cut = glyph.region;
            letters.push_back(
                {{origin.x + (pen + glyph.offset.x) * scale, origin.y + glyph.offset.y * scale, cut.width * scale,
                  cut.height * scale},
                 {whole.x + cut.x * across, whole.y + cut.y * down, cut.width * across, cut.height * down}});
        });
    }
};

TextField::TextField(double width, double height, const std::string& text, const std::string& fontName, double fontSize,
                     std::uint32_t color)
    : m_Box{0, 0, width, height}, m_Text(text), m_FontName(fontName), m_FontSize(fontSize), m_Color(color) {}

TextField::~TextField() = default;

void TextField::setText(const std::string& text) {
    if (text == m_Text) return;
    m_Text = text;
    m_Layout.reset();
}

void TextField::setFontName(const std::string& name) {
    // Needs no reset, since `layout` compares the font it finds under the name with the one it
    // used.
    m_FontName = name;
}

void TextField::setFontSize(double size) {
    m_FontSize = size;
    m_Layout.reset();
}

void TextField::setAlign(Align horizontal, Align vertical) {
    m_Horizontal = horizontal;
    m_Vertical = vertical;
    m_Layout.reset();
}

void TextField::setAutoSize(bool autoSize) {
    m_AutoSize = autoSize;
    m_Layout.reset();
}

void TextField::setWidth(double width) {
    m_Box.width = width;
    m_Layout.reset();
}

void TextField::setHeight(double height) {
    m_Box.height = height;
    m_Layout.reset();
}

Rect TextField::textBounds() const {
    return layout().textBounds;
}

Rect TextField::getBounds(const DisplayObject* targetSpace) const {
    return transformBounds(m_AutoSize ? textBounds() : m_Box, targetSpace);
}

const TextField::Layout& TextField::layout() const {
    // Looked up on each call, so a different font under the same name also leads to a new layout.
    const Ref<BitmapFont> font = BitmapFont::find(m_FontName);
    if (m_Layout && m_Layout->font == font) return *m_Layout;
    m_Layout = std::make_unique<Layout>();
    m_Layout->font = font;
    if (!font || m_FontSize <= 0) return *m_Layout;

    const double scale = m_FontSize / font->size();
    const double lineHeight = font->lineHeight() * scale;
    const std::u32string text = unicode::decode(m_Text);
    const auto lines = breakLines(*font, text, m_Box.width / scale, m_AutoSize ? 0 : m_Box.height / lineHeight);
    double width = 0;
    for (const auto& line : lines) width = std::max(width, measure(*font, line) * scale);
    const double height = lineHeight * static_cast<double>(lines.size());
    const Rect box = m_AutoSize ? Rect{0, 0, width, height} : m_Box;

    double top = indent(m_Vertical, box.height - height);
    m_Layout->textBounds = {indent(m_Horizontal, box.width - width), top, width, height};
    for (const auto& line : lines) {
        // Each line is aligned by itself: in a box 100 wide, a centred line of 60 starts at 20.
        m_Layout->addLine(line, {indent(m_Horizontal, box.width - measure(*font, line) * scale), top}, scale);
        top += lineHeight;
    }
    return *m_Layout;
}

void TextField::paintContent(Painter& painter, const Matrix& matrix, double alpha) {
    const Layout& text = layout();
    // The layout keeps its font but not the font's texture, which can be disposed of in the
    // meantime, so this is checked at each painting.
    if (!text.font || text.font->texture().isDisposed()) return;
    const Material material{.surface = text.font->texture().surface()};
    for (const Layout::Letter& letter : text.letters) {
        QuadVertices quad = makeQuad(letter.area, matrix, letter.window);
        for (Vertex& vertex : quad) vertex.setColor(m_Color, alpha);
        painter.addQuad(quad, material);
    }
}

}  // namespace driftkin::scene
