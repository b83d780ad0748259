#pragma once

#include "platform/scene/Container.h"

namespace driftkin::scene {

/// The root of the GPU scene, where touches and keys enter it.
/// It alone sends `Event::ENTER_FRAME`; other objects that move join a `Juggler`.
class Stage : public Container {
public:
    Stage(int width, int height) : m_Width(width), m_Height(height) {}

    int stageWidth() const { return m_Width; }
    int stageHeight() const { return m_Height; }
    /// The background, as 0xRRGGBB.
    std::uint32_t color() const { return m_Color; }
    void setColor(std::uint32_t color) { m_Color = color; }

    /// The stage itself is hit wherever nothing else lies on it.
    Ref<DisplayObject> hitTest(Point localPoint, bool forTouch = false) override;

    /// Reports a finger. It keeps the target it began on; if that leaves the stage, the stage takes its place.
    void injectTouch(int id, TouchPhase phase, Point position);

private:
    int m_Width;
    int m_Height;
    std::uint32_t m_Color = 0;
    std::vector<Touch> m_Touches;
};

}  // namespace driftkin::scene
