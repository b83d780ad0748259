#pragma once

#include "platform/core/Core.h"

namespace driftkin {

struct CostVO;
struct FilenameTagVO;
struct TileTag;

/// One upgrade level of a building's tile.
struct TileUpgradeVO : Object {
    std::vector<Ref<CostVO>> costs;
    std::vector<Ref<CostVO>> buildCosts;
    std::vector<Ref<CostVO>> completionCosts;
    /// The level's icon.
    Ref<FilenameTagVO> m_StaticImageFileName;
    std::vector<Ref<FilenameTagVO>> filenames;

    static void describe(Members<TileUpgradeVO>& m);
};

/// Tiles that share one placement limit.
struct TileLimitVO : Object {
    int id = 0;
    int startCount = 0;
    int expandCount = 0;
    std::vector<Ref<TileTag>> tiles;

    static void describe(Members<TileLimitVO>& m);
};

/// A tint in which 128 leaves a channel unchanged.
struct TileCustomColorVO : Object {
    double r = 128;
    double g = 128;
    double b = 128;

    static void describe(Members<TileCustomColorVO>& m);
};

/// What collecting from a tile yields.
struct CollectVO : Object {
    static constexpr char kTypeNone[] = "none";
    static constexpr char kTypeCurrency[] = "currency";
    static constexpr char kTypeCurrency2[] = "currency2";
    static constexpr char kTypeMinerals[] = "minerals";
    static constexpr char kTypeItem[] = "item";

    std::string type;
    int svValue = 0;

    explicit CollectVO(std::string collectType = kTypeNone, int amount = 0)
        : type(std::move(collectType)), svValue(amount) {}

    int value() const { return svValue; }
    void setValue(int amount) { svValue = amount; }

    static void describe(Members<CollectVO>& m);
};

/// The developers' name for a tile group.
struct GroupDebugData : Object {
    std::string m_Name;
    int m_GroupId = 0;

    static void describe(Members<GroupDebugData>& m);
};

/// One upgrade level of an item that a building crafts.
struct CraftableUpgradeVO : Object {
    std::string m_ActionDesc;
    std::string m_UpgradeDesc;
    /// To craft the item at this level.
    std::vector<Ref<CostVO>> m_BuildCost;
    /// To reach this level.
    std::vector<Ref<CostVO>> m_UpgradeCost;
    int m_RequiredBuildingUpgrade = 0;
    int m_BuildTimeInSeconds = 0;
    int m_UpgradeTimeInSeconds = 0;

    static void describe(Members<CraftableUpgradeVO>& m);
};

/// Something that an upgrade level of a building unlocks.
struct UnlockVO : Object {
    std::string type;
    int svValue = 0;

    int value() const { return svValue; }
    void setValue(int amount) { svValue = amount; }

    static void describe(Members<UnlockVO>& m);
};

}  // namespace driftkin
