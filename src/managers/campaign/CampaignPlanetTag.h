#pragma once

#include "engine/tags/DefsTag.h"

namespace driftkin {

struct FilenameTagVO;

/// A point as the data file stores it.
struct PointVO : Object {
    double x = 0;
    double y = 0;

    static void describe(Members<PointVO>& m);
};

/// One planet of the campaign.
struct CampaignPlanetTag : DefsTag {
    /// In design units from the map's centre line.
    int m_X = 0;
    /// In design units from the map's top.
    int m_Y = 0;
    /// A key in the data, translated at start-up.
    std::string m_LocName;
    std::vector<Ref<FilenameTagVO>> m_Filenames;
    double m_Scale = 1;
    /// In play order; at most ten.
    std::vector<int> m_BattleIds;
    std::vector<Ref<PointVO>> m_BattleIdPositions;
    int m_StarRequirement = 0;
    int m_BattleFuelCost = 0;
    /// The planets whose battles must all be won first.
    std::vector<int> m_PlanetRequirements;
    /// The lunar in the enemies' chests.
    int m_JackLoot = 0;
    /// From 0.
    int m_PlanetOrder = 0;

    std::string getFilename() const;
    std::string planetTitle() const;
    /// The name of the last required planet, or "".
    std::string previousPlanetRequirement() const;
    std::string starRequirement() const { return std::to_string(m_StarRequirement); }
    /// With the tuning multiplier, as is `getJackLoot`.
    int getBattleFuelCost() const;
    int getJackLoot() const;

    static void describe(Members<CampaignPlanetTag>& m);
};

/// A place on the campaign map.
struct CampaignMapPlanetVO : Object {
    int m_X = 0;
    int m_Y = 0;

    static void describe(Members<CampaignMapPlanetVO>& m);
};

}  // namespace driftkin
