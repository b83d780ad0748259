/*
 * Holds formatted text in a box, lays it out on demand and paints it with an optional outline and
 * a blinking caret. Changes that can affect the layout go through `textChanged`, which drops the
 * cached one, refits an auto-sized box and reports new content; changes that matter only to
 * painting go straight to `contentChanged`. Measuring and painting both call `layout()`, which
 * builds the layout again when it is missing.
 */
#include "platform/display/TextField.h"

#include "platform/core/Unicode.h"
#include "platform/display/Font.h"
#include "platform/display/detail/Canvas.h"
#include "platform/display/detail/RichText.h"
#include "platform/display/detail/Space.h"
#include "platform/display/detail/TextLayout.h"

namespace driftkin::display {
namespace {

constexpr double kDefaultSize = 12;
constexpr double kCaretWidth = 1.5;
// At the stage's default of 30 frames a second the caret is on for half a second and off for the
// next.
constexpr int kCaretBlinkFrames = 15;

/// The share of spare room that lies to the left of the text or the box.
double leftShare(bool centered, bool right) {
    return centered ? 0.5 : right ? 1 : 0;
}

}  // namespace

TextField::TextField()
    : m_Text(std::make_unique<RichText>()),
      m_DefaultFormat{Font::kGameFont, kDefaultSize, 0x000000, false, false, false, "", kAlignLeft, 0} {
    // Outlined glyphs are slow to draw, and most texts are moved far more often than they change.
    setCacheAsBitmap(true);
}

TextField::~TextField() = default;

std::string TextField::text() const {
    return unicode::encode(m_Text->characters());
}

int TextField::length() const {
    return m_Text->length();
}

void TextField::setText(const std::string& text) {
    const std::u32string characters = unicode::decode(text);
    const auto& spans = m_Text->spans();
    // Equal characters are not enough to skip the work: text in several formats, or in another
    // than the default, has to be set anew in the default one.
    if (spans.size() == 1 && spans[0].characters == characters && spans[0].format == m_DefaultFormat) return;
    m_Text->replace(0, length(), characters, m_DefaultFormat);
    m_Scroll = {};
    textChanged();
}

void TextField::setHtmlText(const std::string& markup) {
    *m_Text = RichText::fromMarkup(markup, m_DefaultFormat);
    m_Scroll = {};
    textChanged();
}

TextFormat TextField::getTextFormat() const {
    return getTextFormat(0, length());
}

TextFormat TextField::getTextFormat(int begin, int end) const {
    begin = std::max(begin, 0);
    end = std::min(end, length());
    return begin < end ? m_Text->commonFormat(begin, end) : m_DefaultFormat;
}

void TextField::setTextFormat(const TextFormat& format) {
    setTextFormat(format, 0, length());
}

void TextField::setTextFormat(const TextFormat& format, int begin, int end) {
    begin = std::max(begin, 0);
    end = std::min(end, length());
    if (begin < end && m_Text->applyFormat(format, begin, end)) textChanged();
}

void TextField::setDefaultTextFormat(const TextFormat& format) {
    m_DefaultFormat.apply(format);
    // Characters already there keep their own formats; an empty field has only this one to be
    // measured by.
    if (length() == 0) textChanged();
}

std::uint32_t TextField::textColor() const {
    return *getTextFormat(0, 1).color;
}

void TextField::setTextColor(std::uint32_t color) {
    setDefaultTextFormat({.color = color});
    setTextFormat({.color = color});
}

void TextField::setOutline(const TextOutline& outline) {
    if (std::exchange(m_Outline, outline) != outline) contentChanged();
}

void TextField::setWidth(double width) {
    if (!std::isfinite(width) || width < 0) return;
    if (std::exchange(m_Box.width, width) != width) textChanged();
}

void TextField::setHeight(double height) {
    if (!std::isfinite(height) || height < 0) return;
    // While auto-sizing is on, `textChanged` fits the height to the text again, so a height set
    // here does not last.
    if (std::exchange(m_Box.height, height) != height) textChanged();
}

void TextField::setWordWrap(bool wrap) {
    if (std::exchange(m_WordWrap, wrap) != wrap) textChanged();
}

void TextField::setAutoSize(AutoSize autoSize) {
    if (std::exchange(m_AutoSize, autoSize) != autoSize) textChanged();
}

void TextField::setCentersVertically(bool centers) {
    if (std::exchange(m_CentersVertically, centers) != centers) contentChanged();
}

double TextField::textWidth() const {
    return layout().width();
}

double TextField::textHeight() const {
    return length() > 0 ? layout().height() : 0;
}

int TextField::numLines() const {
    return layout().lineCount();
}

int TextField::getLineIndexOfChar(int index) const {
    return index >= 0 && index < length() ? layout().lineOf(index) : -1;
}

const TextLayout& TextField::layout() const {
    if (!m_Layout) {
        const auto wrapWidth = m_WordWrap ? std::optional(m_Box.width - 2 * kGutter) : std::nullopt;
        m_Layout = std::make_unique<TextLayout>(*m_Text, m_DefaultFormat, wrapWidth);
    }
    return *m_Layout;
}

void TextField::textChanged() {
    // The layout goes first because fitting the box measures the text, and would otherwise measure
    // the old one.
    m_Layout.reset();
    m_Caret = std::min(m_Caret, length());
    if (m_AutoSize != kAutoSizeNone) fitBoxToText();
    contentChanged();
}

void TextField::fitBoxToText() {
    m_Box.height = std::ceil(layout().height()) + 2 * kGutter;
    if (m_WordWrap) return;

    const double width = std::ceil(layout().width()) + 2 * kGutter;
    // Taken from the old width before that is replaced, so that the anchored side or centre stays
    // put: when 100 shrinks to 60, a centred field moves by 20 and a right-anchored one by 40. The
    // matrix then turns the shift into a position in the parent, with scale and rotation included.
    const double shift = (m_Box.width - width) * leftShare(m_AutoSize == kAutoSizeCenter, m_AutoSize == kAutoSizeRight);
    const Point position = matrix().transformPoint({shift, 0});
    // Without wrapping the layout does not depend on the box width, so the one just measured
    // remains valid.
    m_Box.width = width;
    setPosition(position.x, position.y);
}

Point TextField::textOrigin() const {
    const TextLayout& lines = layout();
    // Text wider than the box has no spare room, so before scrolling it starts at the gutter
    // instead of left of it.
    const double spareWidth = m_WordWrap ? 0 : std::max(0.0, m_Box.width - 2 * kGutter - lines.width());
    const double spareHeight = m_CentersVertically ? std::max(0.0, m_Box.height - 2 * kGutter - lines.height()) : 0;
    const double indent = spareWidth * leftShare(lines.align() == kAlignCenter, lines.align() == kAlignRight);
    return Point{kGutter + indent, kGutter + spareHeight / 2} - m_Scroll;
}

std::optional<Rect> TextField::ownBounds() const {
    return m_Box;
}

double TextField::overhang() const {
    return m_Outline.thickness > 0 ? m_Outline.thickness * layout().largestSize() : 0;
}

void TextField::paint(Canvas& canvas) const {
    const SavedState saved(canvas);
    // Clipped before the translation, as the box is in the field's own coordinates, and grown so
    // that outlines at the edge are not cut.
    canvas.clipTo(grown(m_Box, overhang()));
    const Point origin = textOrigin();
    cairo_translate(canvas.cr, origin.x, origin.y);
    layout().paint(canvas, m_Outline);

    if (m_Editing && m_BlinkFrames < kCaretBlinkFrames) {
        const Rect caret = layout().caretAt(m_Caret);
        canvas.setColor(textColor());
        cairo_rectangle(canvas.cr, caret.x - kCaretWidth / 2, caret.y, kCaretWidth, caret.height);
        cairo_fill(canvas.cr);
    }
}

void TextField::advance() {
    m_BlinkFrames = (m_BlinkFrames + 1) % (2 * kCaretBlinkFrames);
    // The count runs from 0 to 29 and the caret changes only at 0 and 15, so the field is redrawn
    // just then and not on every frame.
    if (m_BlinkFrames % kCaretBlinkFrames == 0) contentChanged();
}

}  // namespace driftkin::display
