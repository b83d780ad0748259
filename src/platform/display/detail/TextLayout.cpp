/*
 * Lays a `RichText` out with Pango, measures it once in the constructor, and then answers
 * questions about lines, carets and hits or paints it. Pango counts in UTF-8 bytes and in its own
 * units, while callers count in characters and pixels. `m_ByteOffsets` translates the former in
 * both directions and `toUnits` the latter. The layout is not changed after construction, so the
 * stored measures stay valid.
 */
#include "platform/display/detail/TextLayout.h"

#include <pango/pangocairo.h>

#include <algorithm>

#include "platform/core/Unicode.h"
#include "platform/display/detail/Canvas.h"
#include "platform/display/detail/GlyphOutlines.h"
#include "platform/display/detail/RichText.h"
#include "platform/display/detail/Typeface.h"

namespace driftkin::display {
namespace {

constexpr double kLargestLength = 1e6;

// The clamp keeps the product within an int: 1e6 pixels are 1,024,000,000 units, as Pango has 1024
// to the pixel. 1.5 pixels become 1536.
int toUnits(double pixels) {
    return toInt(clampTo(pixels, -kLargestLength, kLargestLength) * PANGO_SCALE);
}

// `begin` and `end` are byte positions, with `end` left out of the range. The list takes ownership
// of each attribute. Color, underline and the like must be set in the format.
void addSpan(PangoAttrList* list, const TextFormat& format, int begin, int end) {
    const auto add = [&](PangoAttribute* attribute) {
        attribute->start_index = begin;
        attribute->end_index = end;
        pango_attr_list_insert(list, attribute);
    };
    // Multiplying by 0x101 spreads 8 bits over 16, so 0x80 becomes 0x8080 and 0xFF becomes 0xFFFF.
    const auto channel = [&](int shift) { return static_cast<guint16>(((*format.color >> shift) & 0xFF) * 0x101); };
    add(pango_attr_font_desc_new(describeFont(format).get()));
    add(pango_attr_foreground_new(channel(16), channel(8), channel(0)));
    add(pango_attr_insert_hyphens_new(false));
    if (*format.underline) add(pango_attr_underline_new(PANGO_UNDERLINE_SINGLE));
}

PangoAlignment toPango(TextAlign align) {
    return align == kAlignCenter ? PANGO_ALIGN_CENTER : align == kAlignRight ? PANGO_ALIGN_RIGHT : PANGO_ALIGN_LEFT;
}

}  // namespace

TextLayout::TextLayout(const RichText& text, const TextFormat& emptyFormat, std::optional<double> wrapWidth)
    : m_Layout(pango_layout_new(textContext())) {
    std::string bytes;
    PangoAttrList* attributes = pango_attr_list_new();
    for (const RichText::Span& span : text.spans()) {
        const int begin = static_cast<int>(bytes.size());
        for (const char32_t character : span.characters) {
            // One entry for each character, at its first byte. "aя" takes 1 and 2 bytes, so the
            // entries are 0 and 1, with the end at 3.
            m_ByteOffsets.push_back(static_cast<int>(bytes.size()));
            // A zero character is laid out as a space, which keeps the characters and the offsets
            // in step.
            bytes += unicode::encode(character == 0 ? U' ' : character);
        }
        addSpan(attributes, span.format, begin, static_cast<int>(bytes.size()));
        m_LargestSize = std::max(m_LargestSize, *span.format.size);
        m_Underlined |= *span.format.underline;
    }
    // The extra entry makes the index after the last character valid for `lineOf` and `caretAt`.
    m_ByteOffsets.push_back(static_cast<int>(bytes.size()));

    // Alignment and leading belong to the whole block and come from the first span alone.
    const TextFormat& first = text.spans().empty() ? emptyFormat : text.spans().front().format;
    m_Align = *first.align;
    pango_layout_set_font_description(m_Layout, describeFont(first).get());
    pango_layout_set_text(m_Layout, bytes.data(), static_cast<int>(bytes.size()));
    pango_layout_set_attributes(m_Layout, attributes);
    // The layout holds its own reference to the list by now.
    pango_attr_list_unref(attributes);
    // Otherwise text that begins in a right-to-left script would swap left and right alignment.
    pango_layout_set_auto_dir(m_Layout, false);
    pango_layout_set_alignment(m_Layout, toPango(m_Align));
    pango_layout_set_spacing(m_Layout, toUnits(*first.leading));
    pango_layout_set_wrap(m_Layout, PANGO_WRAP_WORD_CHAR);
    // Pango takes -1 as no wrapping, so a negative width is raised to 0 to keep it apart from
    // that.
    pango_layout_set_width(m_Layout, wrapWidth ? toUnits(std::max(0.0, *wrapWidth)) : -1);

    PangoRectangle extents;
    // Asks for the logical extents, which include the full height of the lines, and not for the
    // bounds of the ink.
    pango_layout_get_extents(m_Layout, nullptr, &extents);
    m_Width = pango_units_to_double(extents.width);
    m_Height = pango_units_to_double(extents.height);
}

TextLayout::~TextLayout() {
    g_object_unref(m_Layout);
}

int TextLayout::lineCount() const {
    return pango_layout_get_line_count(m_Layout);
}

int TextLayout::lineOf(int index) const {
    int line = 0;
    pango_layout_index_to_line_x(m_Layout, m_ByteOffsets[index], false, &line, nullptr);
    return line;
}

Rect TextLayout::caretAt(int index) const {
    PangoRectangle r;
    pango_layout_get_cursor_pos(m_Layout, m_ByteOffsets[index], &r, nullptr);
    return {pango_units_to_double(r.x), pango_units_to_double(r.y), 0, pango_units_to_double(r.height)};
}

// For the first byte of a character this gives its index; a byte inside one gives the next
// character.
int TextLayout::indexOfByte(int byte) const {
    return static_cast<int>(std::ranges::lower_bound(m_ByteOffsets, byte) - m_ByteOffsets.begin());
}

// `trailing` is 0 on the near half of a character cluster and the cluster's length in characters
// on the far half, so the sum is the nearer caret. A point outside the text gives the closest
// position.
int TextLayout::caretNear(Point point) const {
    int byte = 0;
    int trailing = 0;
    pango_layout_xy_to_index(m_Layout, toUnits(point.x), toUnits(point.y), &byte, &trailing);
    return indexOfByte(byte) + trailing;
}

int TextLayout::characterAt(Point point) const {
    int byte = 0;
    int trailing = 0;
    // Pango still fills in `byte` for a point outside the text, so its result decides between a
    // hit and -1.
    return pango_layout_xy_to_index(m_Layout, toUnits(point.x), toUnits(point.y), &byte, &trailing) ? indexOfByte(byte)
                                                                                                    : -1;
}

void TextLayout::paint(Canvas& canvas, const TextOutline& outline) const {
    // An empty text has a largest size of 0 and paints nothing.
    if (!(m_LargestSize > 0)) return;
    if (outline.thickness > 0) {
        canvas.setColor(outline.color);
        // The inner half of the line is covered by the glyphs.
        const double lineWidth = 2 * outline.thickness * m_LargestSize;
        // Underlines are drawn as part of the path only.
        if (m_Underlined || !strokeGlyphOutlines(canvas, m_Layout, lineWidth)) {
            cairo_move_to(canvas.cr, 0, 0);
            pango_cairo_layout_path(canvas.cr, m_Layout);
            cairo_set_line_width(canvas.cr, lineWidth);
            cairo_stroke(canvas.cr);
        }
    }
    // The position is set again because stroking clears the path along with its current point.
    cairo_move_to(canvas.cr, 0, 0);
    pango_cairo_show_layout(canvas.cr, m_Layout);
    // Leaves no current point behind for whatever is drawn next.
    cairo_new_path(canvas.cr);
}

}  // namespace driftkin::display
