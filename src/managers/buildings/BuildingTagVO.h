#pragma once

#include "engine/tags/DefsTag.h"

namespace driftkin {

struct BuildingItemVO;
struct BuildingUpgradeVO;
struct TimeLengthVO;

/// The definition of one kind of building.
struct BuildingTagVO : DefsTag {
    /// One of `BuildingManager`'s building types.
    std::string type;
    std::string buildingClass;
    std::string visitorBehavior;
    int visitorLootTable = 0;
    int askFriendRequest = 0;
    /// 0 is silent, and a negative id plays the common building sound.
    int m_SoundId = 0;
    Ref<TimeLengthVO> m_ConstructionTime;
    /// What it can craft; rebuilt at load from the `CraftableItemDozad` records.
    std::vector<Ref<BuildingItemVO>> items;
    /// By upgrade level, from 0.
    std::vector<Ref<BuildingUpgradeVO>> upgrades;

    int getConstructionTimeSeconds() const;
    bool requiresConstruction() const;
    double getPerkMultiplier(int upgrade, int perkType) const;

    static void describe(Members<BuildingTagVO>& m);
};

}  // namespace driftkin
