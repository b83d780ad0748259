#pragma once

#include "platform/display/Sprite.h"

namespace driftkin {

namespace display {
class MovieClip;
class Shape;
}  // namespace display

/// The tutorial's arrow with a text: a box with cut corners whose pointer reaches out to the target.
class TutorialArrowText : public display::Sprite {
public:
    static constexpr double kBoxCornerSize = 22;
    static constexpr double kMinHeight = 182;
    static constexpr double kOffsetSideX = 60;
    static constexpr double kOffsetSideY = 60;
    static constexpr double kOffsetCenterX = 0;
    static constexpr double kOffsetCenterY = 95;

    explicit TutorialArrowText(std::string text = {}) : m_Text(std::move(text)) {}
    void start() override;

    /// Grows the box to the text, never below `kMinHeight`.
    void setText(const std::string& text);
    /// Shows the pointer of that side and stands the box opposite it.
    void setDirection(const std::string& direction);

    /// The box without its pointer, in the coordinates of that display object.
    Rect boxBounds(const Ref<display::DisplayObject>& space) const;

private:
    void drawMask(display::Shape& shape) const;

    std::string m_Text;
    Ref<display::MovieClip> m_Symbol;
    Ref<display::Shape> m_BgMask;
    Ref<display::Shape> m_SheenMask;
    double m_Width = 0;
    double m_Height = 0;
};

}  // namespace driftkin
