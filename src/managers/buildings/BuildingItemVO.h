#pragma once

#include "platform/core/Core.h"

namespace driftkin {

struct CostVO;
struct CraftableUpgradeVO;

/// A craftable item as the data file stores it.
struct CraftableItemDozad : Object {
    /// The building that crafts it.
    int m_OwnerId = 0;
    int m_Id = 0;
    /// A loot id.
    double m_ItemId = 0;
    std::vector<Ref<CraftableUpgradeVO>> m_CraftableUpgrades;

    static void describe(Members<CraftableItemDozad>& m);
};

/// An item that a building crafts, with its prices and times at each item level.
struct BuildingItemVO : Object {
    int m_Id = 0;
    /// A loot id.
    int m_ItemId = 0;
    std::vector<Ref<CraftableUpgradeVO>> m_CraftableUpgrades;

    static Ref<BuildingItemVO> initFromDozad(const CraftableItemDozad& dozad);

    int getId() const { return m_Id; }
    void setId(int id) { m_Id = id; }
    int getItemId() const { return m_ItemId; }
    void setItemId(int lootId) { m_ItemId = lootId; }
    std::string getName() const;
    /// A localization key.
    std::string getDesc() const;
    int getUpgradeCount() const;

    // A level past the last one stands for the last.
    std::vector<Ref<CostVO>> getBuildCost(int upgradeLevel) const;
    void setBuildCost(int upgradeLevel, const std::vector<Ref<CostVO>>& costs);
    std::vector<Ref<CostVO>> getUpgradeCost(int upgradeLevel) const;
    void setUpgradeCost(int upgradeLevel, const std::vector<Ref<CostVO>>& costs);

    // A level that does not exist reads as 0 and is not written.
    int getRequiredUpgrade(int upgradeLevel) const;
    void setRequiredUpgrade(int upgradeLevel, int buildingUpgrade);
    double getBuildTimeInSeconds(int upgradeLevel) const;
    void setBuildTimeInSeconds(int upgradeLevel, double seconds);
    double getUpgradeTimeInSeconds(int upgradeLevel) const;
    void setUpgradeTimeInSeconds(int upgradeLevel, double seconds);

    static void describe(Members<BuildingItemVO>& m);
};

}  // namespace driftkin
