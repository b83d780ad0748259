#pragma once

#include <optional>

#include "game/campaign/CampaignPlanetSprite.h"
#include "game/campaign/PlanetScrollMap.h"

namespace driftkin {

/// The campaign's planets in the GPU scene, over the space background: the player drags or flicks it up and down and
/// taps an open planet to see its battles.
class CampaignPlanetsScrollMap : public PlanetScrollMap {
public:
    static constexpr double kEndPlanetBuffer = 130;
    static constexpr double kScrollToPlanetBuffer = 30;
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
    /// Takes everything off the map; the pieces and the background are kept for the next opening.
    void cleanupPlanets();

    /// Positive moves the content up.
    void scrollBy(double step) override;
    double bottomLimit() const { return m_FinalObjectPosition; }
    /// Where a tap opens the planet, on the stage, as the map stands scrolled now; none when the map lacks it.
    std::optional<Rect> planetArea(int planetId) const;
    /// Where the planet's name with its stars, and its lock or "new" mark, stand on the stage as the map is drawn now;
    /// empty when the map does not show the planet.
    std::vector<Rect> labelAreas(int planetId) const;

private:
    void waitForNoBattleSelected();
    void stopWaitingForNoBattleSelected();
    void onNoBattleSelected();
    void onTap(Point point) override;
    /// Lengthens or shortens the wheel's step so that no planet's label rests across an edge of the planets' area.
    double wheelStep(double step) const override;
    Rect onStage(const PlanetRectangle& area) const;
    Ref<scene::DisplayObject> background() const;
    double backgroundRate() const;
    /// Moves the background by its share of a step, kept inside its range while the map is between its limits.
    void moveBackground(double step, bool keepInRange);

    Ref<CampaignPlanetTag> m_ReturnToPlanet;
    bool m_ReturnedFromBossBattle = false;
    bool m_WaitingForNoBattleSelected = false;
    double m_StarBgOffsetY = kStarBgOffsetY;
};

}  // namespace driftkin
