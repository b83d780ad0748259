#pragma once

#include "engine/util/Rand.h"
#include "platform/scene/Container.h"

namespace driftkin {

namespace display {
struct MouseEvent;
}
namespace scene {
class Image;
}

class ChallengeMap;
class ChallengePlanet;
class ChallengePlanetSprite;

/// The planets of the challenge map as hexagonal cells over a sideways band of stars: the player drags or flicks it
/// left and right, and a tap on a planet opens its pop-up. The cells are laid out over several frames, from a
/// generator seeded with the challenge, so that every showing of one challenge looks the same.
class ChallengePlanetsScrollMap final : public scene::Container {
public:
    static constexpr double kMinimumDragDistance = 10;
    static constexpr double kFlickFriction = 0.96;
    static constexpr double kChanceForPlanet = 0.6;
    static constexpr int kMaxThreshold = 3;
    static constexpr std::int64_t kTapMilliseconds = 250;
    static constexpr std::int64_t kFrameBudgetMillis = 60;
    static constexpr double kRotation = -1.57;
    static constexpr double kCellTopInset = 10;
    static constexpr double kPlanetDensity = 0.4;
    static constexpr double kDesignCentre = 1024.0 / 2;
    static constexpr char kStarBgName[] = "StarBg";
    static constexpr char kLoadingId[] = "ChallengePlanetsScrollMap:createNewPlanets";
    static constexpr char kCaptureSound[] = "alliance_challenge_planetcaptured";

    ChallengePlanetsScrollMap(const Ref<ChallengeMap>& challengeMap,
                              const Ref<ChallengePlanet>& returnToPlanet = nullptr, int showPlanetInfo = 0);
    void start() override;
    void dispose() override;

    void updateDisplay();
    void enable();
    void disable();
    bool isEnabled() const { return m_Enabled; }
    void scrollToPlanet(const ChallengePlanet& planet);
    void initPlanets();

    // For those who look at the view: its cells in creation order and where it stands.
    const std::vector<Ref<ChallengePlanetSprite>>& cells() const { return m_LoadedPlanets; }
    bool isReady() const { return m_Ready; }
    double scrollPosition() const { return m_ScrollObjectRelativePosition; }
    double scrollEnd() const { return m_FinalObjectPosition; }
    bool isGliding() const { return m_Gliding; }

    // The stage's pointer, in stage pixels; `time` in milliseconds.
    void onPress(Point point, std::int64_t time);
    void onMove(Point point);
    void onRelease(Point point, std::int64_t time);
    /// Positive moves the content left.
    void moveBy(double distance);

private:
    void onTransitionFinished();
    void onCreationFrame();
    void buildColumn(bool trailing);
    void addCell(const Ref<ChallengePlanet>& planet, double x, double y);
    void onCellReady();
    void onMinute();
    void onGlideFrame();
    void startGlide();
    void stopGlide();
    void onTap(Point point);
    void moveChildren(double distance);
    void onMouseDown(const display::MouseEvent& event);
    void onMouseMove(const display::MouseEvent& event);
    void onMouseUp(const display::MouseEvent& event);
    double bandHeight() const;
    bool holds(const Ref<scene::DisplayObject>& child) const;

    Ref<ChallengeMap> m_ChallengeMap;
    Ref<ChallengePlanet> m_ReturnToPlanet;
    int m_ShowPlanetInfo = 0;
    Ref<scene::Image> m_StarBg;
    std::vector<Ref<ChallengePlanet>> m_Planets;
    std::vector<Ref<ChallengePlanetSprite>> m_LoadedPlanets;
    int m_LoadedPlanetsCounter = 0;
    bool m_FinishedCreatingPlanets = false;
    Ref<ChallengePlanetSprite> m_LastPlanet;
    int m_PlanetsLeft = -1;
    int m_ThresholdCounter = 0;
    double m_TestCellWidth = 0;
    double m_TestCellHeight = 0;
    int m_RowCounter = 0;
    int m_ColumnCounter = 0;
    bool m_LongRow = true;
    bool m_CourtesyColumn = false;
    double m_LastHexColumn = 0;
    Rand m_Rand{0};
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
    bool m_Enabled = false;
    bool m_Creating = false;
    bool m_WaitingForTransition = false;
    bool m_Gliding = false;
    bool m_Ready = false;
    bool m_LoadingCounted = false;
    bool m_Disposed = false;
};

}  // namespace driftkin
