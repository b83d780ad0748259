/*
 * Binds the records for tile upgrades, placement limits, tints, yields, crafting and unlocks to
 * text names. Most entries are plain fields; the yield and unlock records also offer their amount
 * through a getter.
 */
#include "engine/vo/TileRecords.h"

#include "engine/tags/TileTag.h"
#include "engine/vo/CostVO.h"
#include "engine/vo/FilenameTagVO.h"

namespace driftkin {

void TileUpgradeVO::describe(Members<TileUpgradeVO>& m) {
    m.field("costs", &TileUpgradeVO::costs)
        .field("buildCosts", &TileUpgradeVO::buildCosts)
        .field("completionCosts", &TileUpgradeVO::completionCosts)
        .field("m_StaticImageFileName", &TileUpgradeVO::m_StaticImageFileName)
        .field("filenames", &TileUpgradeVO::filenames);
}

void TileLimitVO::describe(Members<TileLimitVO>& m) {
    m.field("id", &TileLimitVO::id)
        .field("startCount", &TileLimitVO::startCount)
        .field("expandCount", &TileLimitVO::expandCount)
        .field("tiles", &TileLimitVO::tiles);
}

// The neutral value of a channel is 128, so a colour with 0 in all three is not an untinted one.
void TileCustomColorVO::describe(Members<TileCustomColorVO>& m) {
    m.field("r", &TileCustomColorVO::r).field("g", &TileCustomColorVO::g).field("b", &TileCustomColorVO::b);
}

// `svValue` and `value` reach the same number. `setValue` is not bound, so `value` is for reading,
// and a write by name has to use `svValue`.
void CollectVO::describe(Members<CollectVO>& m) {
    m.field("type", &CollectVO::type).field("svValue", &CollectVO::svValue).getter("value", &CollectVO::value);
}

void GroupDebugData::describe(Members<GroupDebugData>& m) {
    m.field("m_Name", &GroupDebugData::m_Name).field("m_GroupId", &GroupDebugData::m_GroupId);
}

// Both cost lists belong to the same level: `m_UpgradeCost` is paid to reach it, `m_BuildCost` for
// crafting the item at it.
void CraftableUpgradeVO::describe(Members<CraftableUpgradeVO>& m) {
    m.field("m_ActionDesc", &CraftableUpgradeVO::m_ActionDesc)
        .field("m_UpgradeDesc", &CraftableUpgradeVO::m_UpgradeDesc)
        .field("m_BuildCost", &CraftableUpgradeVO::m_BuildCost)
        .field("m_UpgradeCost", &CraftableUpgradeVO::m_UpgradeCost)
        .field("m_RequiredBuildingUpgrade", &CraftableUpgradeVO::m_RequiredBuildingUpgrade)
        .field("m_BuildTimeInSeconds", &CraftableUpgradeVO::m_BuildTimeInSeconds)
        .field("m_UpgradeTimeInSeconds", &CraftableUpgradeVO::m_UpgradeTimeInSeconds);
}

// The amount is bound twice, as in `CollectVO`.
void UnlockVO::describe(Members<UnlockVO>& m) {
    m.field("type", &UnlockVO::type).field("svValue", &UnlockVO::svValue).getter("value", &UnlockVO::value);
}

}  // namespace driftkin
