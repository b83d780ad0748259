#pragma once

#include <optional>

#include "game/campaign/CampaignPlanetSprite.h"

namespace driftkin {

namespace display {
struct MouseEvent;
}

/// The campaign's planets in the GPU scene, over the space background: the player drags or flicks it up and down and
/// taps an open planet to see its battles.
class CampaignPlanetsScrollMap : public scene::Container {
public:
    static constexpr double kEndPlanetBuffer = 130;
    static constexpr double kScrollToPlanetBuffer = 30;
    static constexpr double kMinimumDragDistance = 10;
    static constexpr double kFlickFriction = 0.96;
    static constexpr std::int64_t kTapMilliseconds = 250;
    static constexpr int kPlanetBySection = 1;
    static constexpr double kBackgroundScale = 1.2;
    static constexpr double kStarBgOffsetY = -20;
    static constexpr char kStarBgName[] = "StarBg";

    /// One piece for each planet, in map order.
    static inline std::vector<Ref<CampaignPlanetSprite>> s_PreloadedMaps;
    static inline Ref<CampaignPlanetTag> s_LastUnlockedPlanet;
    static inline double s_PlanetMapInfoHeight = 0;

    /// Builds every planet's piece from the main player's progress.
    static void preloadPlanets();
    /// After a victory there: redraws the planet's piece and the next one.
    static void reloadSelectedPlanet(const Ref<CampaignPlanetTag>& planet);

    explicit CampaignPlanetsScrollMap(const Ref<CampaignPlanetTag>& returnToPlanet = nullptr,
                                      bool returnedFromBossBattle = false);
    ~CampaignPlanetsScrollMap() override;

    /// Lays the background and the pieces out and scrolls to the planet of interest.
    void initPlanets();
    void scrollToPlanet(const CampaignPlanetTag& planet);
    void enable();
    void disable();
    bool isEnabled() const { return m_Enabled; }
    /// Takes everything off the map; the pieces and the background are kept for the next opening.
    void cleanupPlanets();

    /// Positive moves the content up.
    void scrollBy(double step);
    double scrollPosition() const { return m_ScrollObjectRelativePosition; }
    double bottomLimit() const { return m_FinalObjectPosition; }

    // The stage's pointer, in stage pixels; `time` in milliseconds.
    void onPress(Point point, std::int64_t time);
    void onMove(Point point);
    void onRelease(Point point, std::int64_t time);
    /// One frame of a flick.
    void onFlickFrame();
    bool isFlicking() const { return m_Flicking; }
    /// Where a tap opens the planet, on the stage, as the map stands scrolled now; none when the map lacks it.
    std::optional<Rect> planetArea(int planetId) const;

private:
    void onMouseDown(const display::MouseEvent& event);
    void onMouseMove(const display::MouseEvent& event);
    void onMouseUp(const display::MouseEvent& event);
    void onEnterFrame();
    void startFlick();
    void stopFlick();
    void waitForNoBattleSelected();
    void stopWaitingForNoBattleSelected();
    void onNoBattleSelected();
    void onTap(Point point);
    Rect onStage(const PlanetRectangle& area) const;
    Ref<scene::DisplayObject> background() const;
    double backgroundRate() const;
    /// Moves the background by its share of a step, kept inside its range while the map is between its limits.
    void moveBackground(double step, bool keepInRange);

    Ref<CampaignPlanetTag> m_ReturnToPlanet;
    bool m_ReturnedFromBossBattle = false;
    bool m_Enabled = false;
    bool m_Flicking = false;
    bool m_WaitingForNoBattleSelected = false;
    double m_ScrollObjectRelativePosition = 0;
    double m_InitialObjectPosition = 0;
    double m_FinalObjectPosition = 0;
    double m_StarBgOffsetY = kStarBgOffsetY;
    Rect m_ClickAreaRectangle;
    Point m_DeltaPosition;
    Point m_ClickPosition;
    Point m_PreviousPosition;
    std::int64_t m_LastDownEvent = 0;
    bool m_MouseDown = false;
    bool m_Dragging = false;
};

}  // namespace driftkin
