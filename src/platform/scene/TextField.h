#pragma once

#include "platform/scene/DisplayObject.h"

namespace driftkin::scene {

class BitmapFont;

enum class Align { kStart, kCenter, kEnd };

/// Text in a registered bitmap font, wrapped and centred in a box. It always batches with its neighbours.
/// Text that cannot fit spills over. Characters that the font lacks are left out, and an unknown font shows nothing.
class TextField : public DisplayObject {
public:
    TextField(double width, double height, const std::string& text, const std::string& fontName, double fontSize,
              std::uint32_t color = 0);
    ~TextField() override;

    const std::string& text() const { return m_Text; }
    void setText(const std::string& text);
    const std::string& fontName() const { return m_FontName; }
    void setFontName(const std::string& name);
    double fontSize() const { return m_FontSize; }
    void setFontSize(double size);
    std::uint32_t color() const { return m_Color; }
    void setColor(std::uint32_t color) { m_Color = color; }
    void setAlign(Align horizontal, Align vertical);
    /// The box takes the size of the text in both directions, and nothing wraps.
    void setAutoSize(bool autoSize);

    /// These resize the box instead of scaling the text.
    void setWidth(double width) override;
    void setHeight(double height) override;
    /// Where the lines lie, in the field's coordinates.
    Rect textBounds() const;
    Rect getBounds(const DisplayObject* targetSpace) const override;

protected:
    void paintContent(Painter& painter, const Matrix& matrix, double alpha) override;

private:
    struct Layout;

    const Layout& layout() const;

    Rect m_Box;
    std::string m_Text;
    std::string m_FontName;
    double m_FontSize;
    std::uint32_t m_Color;
    Align m_Horizontal = Align::kCenter;
    Align m_Vertical = Align::kCenter;
    bool m_AutoSize = false;
    mutable std::unique_ptr<Layout> m_Layout;
};

}  // namespace driftkin::scene
