#pragma once

#include "platform/display/Sprite.h"

namespace driftkin {

namespace display {
class MovieClip;
}

/// The plain arrow of the tutorial: a red arrow with an upright exclamation mark, turned to point at its target.
class TutorialArrow : public display::Sprite {
public:
    void start() override;

    /// One of the `TutorialTargets` directions: the side on which the tip is.
    void setDirection(const std::string& direction);
    /// Degrees, clockwise; the mark stays upright.
    void setAngle(double angle);
    /// The angle that points the tip to that side.
    static double angleOf(const std::string& direction);

private:
    Ref<display::MovieClip> m_Symbol;
};

}  // namespace driftkin
