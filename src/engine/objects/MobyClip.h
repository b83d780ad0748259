#pragma once

#include "platform/scene/Container.h"

namespace driftkin {

class DLoader;
class GameObj;

/// One animation of a walking creature, with art for the front and the back; the other two facings mirror them.
/// The scale that the creature asks for waits here until the art of the shown angle has arrived.
class MobyClip final : public scene::Container {
public:
    static constexpr int kFront = 0;
    static constexpr int kBack = 1;
    static constexpr int kAngles = 2;

    explicit MobyClip(GameObj& parentGameObj);
    ~MobyClip() override;
    void start() override;

    /// Commits the waiting clips whose art has arrived; once a frame.
    static void update(int timeElapsed = 0);
    /// Once, however often it is asked.
    static void addDeferredClip(MobyClip& mobyClip);
    static bool isDeferred(const MobyClip& mobyClip);

    void load(const std::string& filename, const std::string& animName, int angle, bool xflip = false);
    /// Facings 0 and 3 show the front, 1 and 2 the back.
    void setAngle(int angle);
    int curAngle() const { return m_CurAngle; }
    /// Pending, rounded to three decimals.
    double scaleX() const { return m_ScaleX; }
    void setScaleX(double value) override;
    double scaleY() const { return m_ScaleY; }
    /// A negative value turns the clip itself upside down and keeps its size pending.
    void setScaleY(double value) override;
    /// False, changing nothing, while the shown angle's art has not arrived.
    bool commitScale();

    int totFrames() const;
    int curFrame() const;
    /// The shown movie stands on its last frame.
    bool animCycleTriggered() const;
    void playFromFrame(int frame);
    bool hitTestXY(int globalX, int globalY) const;
    void cleanup();

    std::string animName;
    /// Played when the creature starts this animation; empty for none.
    std::string sound;
    Ref<scene::Container> clipContainer;
    Ref<scene::Container> shadowContainer;

private:
    void loadComplete(DLoader& loader);
    Ref<DLoader> shownHolder() const;

    Weak<GameObj> m_Parent;
    std::array<double, kAngles> m_XFlips = {1, 1};
    std::array<Ref<DLoader>, kAngles> m_Clips;
    std::array<bool, kAngles> m_Loaded = {false, false};
    int m_CurAngle = kFront;
    double m_ScaleX = 1;
    double m_ScaleY = 1;
    bool m_CleanedUp = false;
};

}  // namespace driftkin
