#pragma once

#include "engine/util/Rand.h"
#include "game/campaign/PlanetScrollMap.h"

namespace driftkin {

namespace scene {
class Image;
}

class ChallengeMap;
class ChallengePlanet;
class ChallengePlanetSprite;

/// The planets of the challenge map as hexagonal cells over a sideways band of stars: the player drags or flicks it
/// left and right, and a tap on a planet opens its pop-up. The cells are laid out over several frames, from a
/// generator seeded with the challenge, so that every showing of one challenge looks the same.
class ChallengePlanetsScrollMap final : public PlanetScrollMap {
public:
    static constexpr double kChanceForPlanet = 0.6;
    static constexpr int kMaxThreshold = 3;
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
    void scrollToPlanet(const ChallengePlanet& planet);
    void initPlanets();

    // For those who look at the view: its cells in creation order and where it stands.
    const std::vector<Ref<ChallengePlanetSprite>>& cells() const { return m_LoadedPlanets; }
    bool isReady() const { return m_Ready; }
    double scrollEnd() const { return m_FinalObjectPosition; }

    /// Positive moves the content left.
    void scrollBy(double distance) override;

private:
    void onTransitionFinished();
    void onCreationFrame();
    void buildColumn(bool trailing);
    void addCell(const Ref<ChallengePlanet>& planet, double x, double y);
    void onCellReady();
    void onMinute();
    void onTap(Point point) override;
    void moveChildren(double distance);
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
    bool m_Creating = false;
    bool m_WaitingForTransition = false;
    bool m_Ready = false;
    bool m_LoadingCounted = false;
    bool m_Disposed = false;
};

}  // namespace driftkin
