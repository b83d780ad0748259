#pragma once

#include "platform/display/DisplayObject.h"
#include "platform/display/TextFormat.h"

namespace driftkin::display {

class RichText;
class TextLayout;

/// A box of text that code can change and, if it is an input field, the user can edit. Indices count characters.
class TextField : public InteractiveObject {
public:
    enum Type : int { kDynamic, kInput };
    /// Which side of the box stays in place as it follows its text. A wrapping field only changes its height.
    enum AutoSize : int { kAutoSizeNone, kAutoSizeLeft, kAutoSizeCenter, kAutoSizeRight };

    /// The margin between the box and the text, on every side.
    static constexpr double kGutter = 2;

    TextField();
    ~TextField() override;

    // Content

    std::string text() const;
    /// The new text takes the default format.
    void setText(const std::string& text);
    /// Understands font (color, size, face), a (href), b, i, u, p and br, and skips other tags.
    void setHtmlText(const std::string& markup);
    int length() const;

    // Format

    /// What the whole text has in common; the default format for an empty text.
    TextFormat getTextFormat() const;
    TextFormat getTextFormat(int begin, int end) const;
    void setTextFormat(const TextFormat& format);
    void setTextFormat(const TextFormat& format, int begin, int end);
    const TextFormat& defaultTextFormat() const { return m_DefaultFormat; }
    void setDefaultTextFormat(const TextFormat& format);
    std::uint32_t textColor() const;
    /// Colours the present text and later ones.
    void setTextColor(std::uint32_t color);
    const TextOutline& outline() const { return m_Outline; }
    void setOutline(const TextOutline& outline);

    // Box. Setting the width or the height resizes the box and leaves the scale alone.

    void setWidth(double width) override;
    void setHeight(double height) override;
    bool wordWrap() const { return m_WordWrap; }
    void setWordWrap(bool wrap);
    /// Whether the user can type line breaks.
    bool multiline() const { return m_Multiline; }
    void setMultiline(bool multiline) { m_Multiline = multiline; }
    AutoSize autoSize() const { return m_AutoSize; }
    void setAutoSize(AutoSize autoSize);
    /// Whether a text lower than the box lies in its middle rather than at its top.
    bool centersVertically() const { return m_CentersVertically; }
    void setCentersVertically(bool centers);

    // Measures, without the gutter

    double textWidth() const;
    double textHeight() const;
    int numLines() const;
    /// The line, from 0, on which a character lies after wrapping; -1 for an index out of range.
    int getLineIndexOfChar(int index) const;

    // Input

    Type type() const { return m_Type; }
    void setType(Type type);
    /// The most characters that the user can enter; 0 for no limit.
    int maxChars() const { return m_MaxChars; }
    void setMaxChars(int count) { m_MaxChars = count; }
    /// The characters that the user can enter, as ranges: "A-Z0-9". A "^" switches between allowing and forbidding,
    /// and a backslash makes the next character literal. Empty allows all.
    const std::string& restriction() const { return m_Restriction; }
    void setRestriction(const std::string& ranges) { m_Restriction = ranges; }
    bool allowsCharacter(char32_t character) const;
    int caretIndex() const { return m_Caret; }
    void setCaretIndex(int index);
    /// Whether a press moves the caret.
    bool selectable() const { return m_Selectable; }
    void setSelectable(bool selectable) { m_Selectable = selectable; }
    /// Whether the wheel scrolls a text that is higher than the box.
    bool mouseWheelEnabled() const { return m_MouseWheelEnabled; }
    void setMouseWheelEnabled(bool enabled) { m_MouseWheelEnabled = enabled; }

protected:
    std::optional<Rect> ownBounds() const override;
    double overhang() const override;
    void paint(Canvas& canvas) const override;
    void advance() override;
    bool isAnimated() const override { return m_Editing; }

private:
    friend class Stage;
    friend class StaticText;

    const TextLayout& layout() const;
    Point textOrigin() const;
    void textChanged();
    void fitBoxToText();

    void setEditing(bool editing);
    void typeText(const std::string& typed);
    void pressKey(int keyCode);
    void pressAt(Point local);
    void scrollByWheel(int steps);
    std::string linkAt(Point local) const;
    void edit(int begin, int end, const std::u32string& replacement);
    void revealCaret();

    std::unique_ptr<RichText> m_Text;
    mutable std::unique_ptr<TextLayout> m_Layout;
    TextFormat m_DefaultFormat;
    TextOutline m_Outline;
    Rect m_Box{0, 0, 100, 100};
    Point m_Scroll;
    Type m_Type = kDynamic;
    AutoSize m_AutoSize = kAutoSizeNone;
    std::string m_Restriction;
    int m_MaxChars = 0;
    int m_Caret = 0;
    int m_BlinkFrames = 0;
    bool m_WordWrap = false;
    bool m_Multiline = false;
    bool m_CentersVertically = false;
    bool m_Selectable = true;
    bool m_MouseWheelEnabled = true;
    bool m_Editing = false;
};

/// Authored text that is only art: it is no `TextField`, and nothing can change it.
class StaticText : public DisplayObject {
public:
    explicit StaticText(TextField& source) : m_Source(&source) { setCacheAsBitmap(true); }

    std::string text() const { return m_Source->text(); }

protected:
    std::optional<Rect> ownBounds() const override { return m_Source->ownBounds(); }
    double overhang() const override { return m_Source->overhang(); }
    void paint(Canvas& canvas) const override { m_Source->paint(canvas); }

private:
    Ref<TextField> m_Source;
};

}  // namespace driftkin::display
