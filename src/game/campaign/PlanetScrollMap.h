#pragma once

#include "platform/scene/Container.h"

namespace driftkin {

namespace display {
struct MouseEvent;
}

/// What the campaign map and the challenge map share: a press on the stage becomes a tap or a drag along the map's
/// one axis, and a released drag glides on, slowing by a fixed friction each frame, until it stops or meets an end.
class PlanetScrollMap : public scene::Container {
public:
    static constexpr double kMinimumDragDistance = 10;
    static constexpr double kFlickFriction = 0.96;
    static constexpr std::int64_t kTapMilliseconds = 250;
    /// How far one notch of a desktop mouse's wheel moves the map, in stage pixels.
    static constexpr double kWheelStep = 120;

    ~PlanetScrollMap() override;

    /// Listens to the stage's pointer; nothing when already listening, or once the map is gone.
    void enable();
    /// Stops listening and ends a glide; nothing when not listening.
    void disable();
    bool isEnabled() const { return m_Enabled; }
    bool isGliding() const { return m_Gliding; }
    double scrollPosition() const { return m_ScrollObjectRelativePosition; }

    // The stage's pointer, in stage pixels; `time` in milliseconds.
    void onPress(Point point, std::int64_t time);
    void onMove(Point point);
    void onRelease(Point point, std::int64_t time);
    /// The wheel turned by `notches` with the pointer at `point`; positive notches turn it away from the player and
    /// move the map back towards its start. Says whether the map took the turn.
    bool onWheel(Point point, int notches);
    /// One frame of a glide.
    void onGlideFrame();

    /// Moves the content by `step` along the axis; positive moves it up or to the left.
    virtual void scrollBy(double step) = 0;

protected:
    enum class Axis { kHorizontal, kVertical };
    struct Options {
        Axis axis = Axis::kVertical;
        /// Whether a press forgets the last step, so that a tap never glides on.
        bool pressClearsStep = true;
    };

    explicit PlanetScrollMap(Options options) : m_Options(options) {}

    /// The stage's size: the GPU scene's, or the classic display list's, or the design's before either exists.
    static double stageWidth();
    static double stageHeight();
    /// Edges count as inside.
    static bool containsWithEdges(const Rect& rect, Point point);

    virtual void onTap(Point point) = 0;
    /// The step that a turn of the wheel asking for `step` takes, so that the map comes to rest where it should.
    virtual double wheelStep(double step) const { return step; }
    /// The map is going: it listens no more and cannot be enabled again.
    void closeInput();

    bool m_Enabled = false;
    bool m_MouseDown = false;
    bool m_Dragging = false;
    bool m_HasFrictionAfterDrag = true;
    Point m_DeltaPosition;
    Point m_ClickPosition;
    Point m_PreviousPosition;
    std::int64_t m_LastDownEvent = std::numeric_limits<std::int64_t>::min() / 2;
    double m_ScrollObjectRelativePosition = 0;
    double m_InitialObjectPosition = 0;
    double m_FinalObjectPosition = 0;
    Rect m_ClickAreaRectangle;

private:
    double along(Point point) const { return m_Options.axis == Axis::kVertical ? point.y : point.x; }
    bool atAnEnd() const;
    void startGlide();
    void stopGlide();
    void onMouseDown(const display::MouseEvent& event);
    void onMouseMove(const display::MouseEvent& event);
    void onMouseUp(const display::MouseEvent& event);
    void onMouseWheel(display::MouseEvent& event);

    Options m_Options;
    bool m_Gliding = false;
    bool m_InputClosed = false;
};

}  // namespace driftkin
