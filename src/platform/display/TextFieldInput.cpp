/*
 * Turns typed text, key codes, presses and wheel steps into edits, caret moves and scrolling of a
 * text field. Typing, Backspace and Delete meet in `edit`, which replaces a range, places the
 * caret and then reports the change. The caret is placed through `setCaretIndex`, which keeps it
 * within the text and, during editing, has `revealCaret` scroll it into view.
 */
#include "platform/core/Unicode.h"
#include "platform/display/Stage.h"
#include "platform/display/TextField.h"
#include "platform/display/detail/RichText.h"
#include "platform/display/detail/TextLayout.h"

namespace driftkin::display {
namespace {

bool isControl(char32_t character) {
    return character < U' ' || character == 0x7F;
}

}  // namespace

void TextField::setType(Type type) {
    m_Type = type;
    // A field that already has the focus starts editing as soon as it becomes an input field.
    const Ref<Stage> owner = stage();
    setEditing(type == kInput && owner && owner->focus() == this);
}

bool TextField::allowsCharacter(char32_t character) const {
    return unicode::allowedBy(m_Restriction, character);
}

void TextField::setEditing(bool editing) {
    // The flag changes before the caret is placed, so starting scrolls to the end of the text,
    // while stopping leaves the scroll at the origin.
    if (std::exchange(m_Editing, editing) == editing) return;
    if (editing) mayTick();
    m_Scroll = {};
    setCaretIndex(length());
    contentChanged();
}

void TextField::setCaretIndex(int index) {
    m_Caret = clampTo(index, 0, length());
    if (m_Editing) revealCaret();
}

void TextField::revealCaret() {
    const Rect caret = layout().caretAt(m_Caret);
    const double roomX = m_Box.width - 2 * kGutter;
    const double roomY = m_Box.height - 2 * kGutter;
    // The inner clamp scrolls no further than the caret needs, the outer one stays within the
    // text. With a box 100 wide there is room for 96: a caret at 150 moves the scroll from 0 to
    // 54.
    m_Scroll.x = m_WordWrap ? 0 : clampTo(clampTo(m_Scroll.x, caret.x - roomX, caret.x), 0.0, layout().width() - roomX);
    m_Scroll.y = clampTo(clampTo(m_Scroll.y, caret.bottom() - roomY, caret.y), 0.0, layout().height() - roomY);
    m_BlinkFrames = 0;
    contentChanged();
}

void TextField::typeText(const std::string& typed) {
    if (!dispatchEvent(TextEvent(TextEvent::kTextInput, typed))) return;

    std::u32string accepted;
    for (const char32_t character : unicode::decode(typed)) {
        // Refused characters do not count: with a limit of 5 and 3 characters present, the first
        // two that fit are taken.
        if (m_MaxChars > 0 && length() + std::ssize(accepted) >= m_MaxChars) break;
        // A line break is itself a control character, so it is tested first, and the restriction
        // has no say in it.
        const bool fits = character == U'\n' ? m_Multiline : !isControl(character) && allowsCharacter(character);
        if (fits) accepted += character;
    }
    if (!accepted.empty()) edit(m_Caret, m_Caret, accepted);
}

void TextField::edit(int begin, int end, const std::u32string& replacement) {
    // Makes Backspace at the start, range -1 to 0, and Delete at the end do nothing and send no
    // event.
    if (begin < 0 || end > length()) return;
    // Typing carries on the format of the neighbouring character.
    const int neighbour = std::max(begin - 1, 0);
    m_Text->replace(begin, end, replacement, getTextFormat(neighbour, neighbour + 1));
    textChanged();
    // Must follow the replacement, because the index is clamped to the new length.
    setCaretIndex(begin + static_cast<int>(replacement.size()));
    dispatchEvent(Event(Event::CHANGE, true));
}

void TextField::pressKey(int keyCode) {
    const auto linesAway = [&](int lines) {
        const Rect caret = layout().caretAt(m_Caret);
        // Aims from the middle of the caret: at y 20 and 16 high, up looks at 12 and down at 44.
        return layout().caretNear({caret.x, caret.center().y + lines * caret.height});
    };
    switch (keyCode) {
        case kKeyBackspace: return edit(m_Caret - 1, m_Caret, U"");
        case kKeyDelete: return edit(m_Caret, m_Caret + 1, U"");
        case kKeyLeft: return setCaretIndex(m_Caret - 1);
        case kKeyRight: return setCaretIndex(m_Caret + 1);
        case kKeyUp: return setCaretIndex(linesAway(-1));
        case kKeyDown: return setCaretIndex(linesAway(1));
        case kKeyHome: return setCaretIndex(0);
        case kKeyEnd: return setCaretIndex(length());
        case kKeyEnter:
            if (m_Multiline) typeText("\n");
            return;
        default: return;
    }
}

void TextField::pressAt(Point local) {
    if (m_Selectable) setCaretIndex(layout().caretNear(local - textOrigin()));
}

void TextField::scrollByWheel(int steps) {
    if (!m_MouseWheelEnabled) return;
    const double lineHeight = layout().height() / numLines();
    // Positive steps scroll towards the top. A text 200 high in a box of 100 scrolls to 104 at
    // most, both gutters included.
    const double scroll = clampTo(m_Scroll.y - steps * lineHeight, 0.0, layout().height() + 2 * kGutter - m_Box.height);
    if (std::exchange(m_Scroll.y, scroll) != scroll) contentChanged();
}

std::string TextField::linkAt(Point local) const {
    const int index = layout().characterAt(local - textOrigin());
    return index < 0 ? "" : *getTextFormat(index, index + 1).url;
}

}  // namespace driftkin::display
