/*
 * Binds text names to the members of the level records, such as regions, gates, level swaps and
 * spawn rows, so that generic code can reach them. The describe() functions are independent of
 * each other and only list members. The one calculation is the cost lookup of a glowbug gate.
 */
#include "engine/vo/LevelRecords.h"

#include "engine/vo/CostVO.h"
#include "engine/vo/FilenameTagVO.h"
#include "managers/missions/GameConditionVO.h"

namespace driftkin {

// A colour beyond the list pays the last cost and a negative one the first: with three costs,
// index 5 reads entry 2.
int GlowbugGateReqVO::getCost(int colorIndex) const {
    // Needed before the clamp, whose upper bound would be -1 for an empty list.
    if (costsPerColor.empty()) return 0;
    return costsPerColor[clampTo(colorIndex, 0, static_cast<int>(costsPerColor.size()) - 1)];
}

// The quoted names are the keys, so they must be kept as spelled even if a C++ member is renamed.
void RegionTagVO::describe(Members<RegionTagVO>& m) {
    m.field("region", &RegionTagVO::region)
        .field("locNameTag", &RegionTagVO::locNameTag)
        .field("localizedName", &RegionTagVO::localizedName)
        .field("locked", &RegionTagVO::locked)
        .field("displayType", &RegionTagVO::displayType)
        .field("unnlockDescriptionTag", &RegionTagVO::unnlockDescriptionTag)
        .field("audioBank", &RegionTagVO::audioBank);
}

void GlowbugGateReqVO::describe(Members<GlowbugGateReqVO>& m) {
    m.field("costsPerColor", &GlowbugGateReqVO::costsPerColor);
}

void CustomGateVO::describe(Members<CustomGateVO>& m) {
    m.field("nameTag", &CustomGateVO::nameTag)
        .field("descTag", &CustomGateVO::descTag)
        .field("costs", &CustomGateVO::costs)
        .field("conditions", &CustomGateVO::conditions);
}

void LevelSwapVO::describe(Members<LevelSwapVO>& m) {
    m.field("levelID", &LevelSwapVO::levelID)
        .field("filename", &LevelSwapVO::filename)
        .field("descriptionTag", &LevelSwapVO::descriptionTag)
        .field("description", &LevelSwapVO::description)
        .field("typeTag", &LevelSwapVO::typeTag)
        .field("iconFilenameTag", &LevelSwapVO::iconFilenameTag)
        .field("conditions", &LevelSwapVO::conditions);
}

void AutoTuneVO::describe(Members<AutoTuneVO>& m) {
    m.field("type", &AutoTuneVO::type)
        .field("multiplier", &AutoTuneVO::multiplier)
        .field("addVal", &AutoTuneVO::addVal);
}

// The level bounds are listed as two separate fields; nothing here checks their order.
void SpawnTableRowVO::describe(Members<SpawnTableRowVO>& m) {
    m.field("id", &SpawnTableRowVO::id)
        .field("minLevel", &SpawnTableRowVO::minLevel)
        .field("maxLevel", &SpawnTableRowVO::maxLevel)
        .field("chance", &SpawnTableRowVO::chance)
        .field("rarity", &SpawnTableRowVO::rarity);
}

}  // namespace driftkin
