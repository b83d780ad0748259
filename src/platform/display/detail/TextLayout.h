#pragma once

#include "platform/core/Core.h"
#include "platform/display/TextFormat.h"

using PangoLayout = struct _PangoLayout;

namespace driftkin::display {

class RichText;
struct Canvas;

/// A text broken into lines. Positions are relative to the top left corner of the block of lines.
class TextLayout {
public:
    /// `emptyFormat` gives the height of the caret in an empty text.
    TextLayout(const RichText& text, const TextFormat& emptyFormat, std::optional<double> wrapWidth);
    ~TextLayout();
    TextLayout(const TextLayout&) = delete;
    TextLayout& operator=(const TextLayout&) = delete;

    double width() const { return m_Width; }
    double height() const { return m_Height; }
    double largestSize() const { return m_LargestSize; }
    TextAlign align() const { return m_Align; }
    int lineCount() const;
    int lineOf(int index) const;
    /// The line before the character at `index`.
    Rect caretAt(int index) const;
    int caretNear(Point point) const;
    /// -1 where there is none.
    int characterAt(Point point) const;

    void paint(Canvas& canvas, const TextOutline& outline) const;

private:
    int indexOfByte(int byte) const;

    PangoLayout* m_Layout;
    std::vector<int> m_ByteOffsets;  ///< Of each character, and of the end.
    double m_Width = 0;
    double m_Height = 0;
    double m_LargestSize = 0;
    TextAlign m_Align;
    bool m_Underlined = false;
};

}  // namespace driftkin::display
