#pragma once

#include "game/hud/HudElement.h"

namespace driftkin {

class BeastJournalIcon;
struct MonsterTag;

/// One category of the bestiary: a portrait for every stage of every species of one element, one row per species.
/// It builds over several frames and lays out only the rows that pass the rarity filter.
class BeastsByType final : public HudElement {
public:
    static constexpr char kSymbol[] = "BeastsByTypeMC";
    static constexpr char kTitle[] = "beastType";
    static constexpr char kPortraitSymbol[] = "BeastJournalIconMC";
    /// The build's budget per frame, in milliseconds.
    static constexpr int kTimePerFrame = 20;

    BeastsByType(display::DisplayObject& display, const Ref<HudElement>& parent);
    void start() override;

    /// Builds the category the first time; later, once it is built, filters it again. Either way it redraws.
    void updateBeasts();
    void onBeastJournalImageLoaded();
    /// The attached portrait under a point of the stage.
    Ref<BeastJournalIcon> portraitAt(Point stagePoint) const;
    const std::vector<Ref<display::MovieClip>>& portraits() const { return m_AllBeastsInList; }

    double m_AllBeastsOfType = 0;
    int m_AllCreatedBeastProfiles = 0;
    int m_CreatedBeastProfiles = 0;
    bool m_BeastListCreated = false;

    int m_DisplayOffsetX = 0;
    int m_DisplayOffsetY = 0;
    int m_DisplaySpacingX = 0;
    int m_DisplaySpacingY = 0;

protected:
    void cleanupInternal() override;

private:
    void measureGrid();
    void buildStep();
    void stopBuilding();
    void buildSpecies(MonsterTag& species);
    void filter();

    std::vector<Ref<MonsterTag>> m_Species;
    std::vector<Ref<display::MovieClip>> m_AllBeastsInList;
    bool m_Building = false;
};

}  // namespace driftkin
