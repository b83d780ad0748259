#pragma once

#include "platform/core/Core.h"

namespace driftkin {

struct CostVO;
struct FilenameTagVO;
struct TimeLengthVO;
struct UnlockVO;

/// One charge of the lunar booster.
struct BuildingChargeVO : Object {
    std::vector<Ref<CostVO>> m_Costs;
    Ref<TimeLengthVO> m_DurationTime;
    /// Multiplies the passive boost while the charge runs.
    int m_Multiplier = 0;

    int getMultiplier() const { return m_Multiplier; }
    void setMultiplier(int multiplier) { m_Multiplier = multiplier; }

    static void describe(Members<BuildingChargeVO>& m);
};

/// A factor that a building applies to its work.
struct BuildingPerkVO : Object {
    /// A `BuildingManager::BuildingPerk`.
    int m_Type = 0;
    double m_Value = 0;

    static void describe(Members<BuildingPerkVO>& m);
};

/// A reward listed with an upgrade level. The data file carries these, but nothing grants them.
struct BuildingRewardVO : Object {
    std::string type;
    std::string gameVar;
    bool monsterFight = false;
    int id = 0;
    int val = 0;

    static void describe(Members<BuildingRewardVO>& m);
};

/// A building at one upgrade level, with the price and duration of the step to the next.
struct BuildingUpgradeVO : Object {
    bool usageUpgrade = false;
    int usageCount = 0;
    Ref<TimeLengthVO> m_UpgradeTime;
    // Localization keys in the file; `BuildingManager` replaces them by their texts.
    std::string name;
    std::string actionDesc;
    std::string upgradeDesc;
    int spaceShipSlots = 0;
    Ref<FilenameTagVO> rewardFilenameTag;
    std::string action;
    bool repeat = false;
    bool remove = false;
    /// Eggs, crystals, beasts or dust, as the building goes.
    int m_Capacity = 0;
    Ref<BuildingChargeVO> m_Charge;
    std::vector<Ref<BuildingPerkVO>> m_Perks;
    std::vector<Ref<CostVO>> costs;
    std::vector<Ref<UnlockVO>> unlocks;
    std::vector<Ref<BuildingRewardVO>> rewards;
    /// In hours.
    double recharge = 0;
    int rechargeTime = 0;

    /// The product of the perks of that type; 1 without any.
    double getPerkMultiplier(int perkType) const;
    int rechargeInSecs() const;

    static void describe(Members<BuildingUpgradeVO>& m);
};

}  // namespace driftkin
