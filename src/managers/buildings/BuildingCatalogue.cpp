// The building catalogue: the definition records, how they are read from the data file, and the lookups on them.

#include "engine/tags/LootTag.h"
#include "engine/vo/CostVO.h"
#include "engine/vo/FilenameTagVO.h"
#include "engine/vo/TileRecords.h"
#include "engine/vo/TimeLengthVO.h"
#include "managers/buildings/BuildingItemVO.h"
#include "managers/buildings/BuildingManager.h"
#include "managers/buildings/BuildingManagerState.h"
#include "managers/buildings/BuildingTagVO.h"
#include "managers/buildings/BuildingUpgradeVO.h"
#include "managers/data/GlobalDataManager.h"
#include "managers/data/LocalizationManager.h"
#include "managers/loot/LootManager.h"

namespace driftkin {
namespace {

// The names under which loadCatalogue() asks for the building tags and for the craftable items.
constexpr char kAllTagsKey[] = "BuildingManager.allTags";
constexpr char kItemDozadsKey[] = "BuildingManager.buildingItemDozads";
constexpr int kSecondsPerHour = 3600;

}  // namespace

// Records

void BuildingTagVO::describe(Members<BuildingTagVO>& m) {
    // Takes in the members of DefsTag first, then adds those of a building.
    m.include<DefsTag>()
        .field("type", &BuildingTagVO::type)
        .field("buildingClass", &BuildingTagVO::buildingClass)
        .field("visitorBehavior", &BuildingTagVO::visitorBehavior)
        .field("visitorLootTable", &BuildingTagVO::visitorLootTable)
        .field("askFriendRequest", &BuildingTagVO::askFriendRequest)
        .field("m_SoundId", &BuildingTagVO::m_SoundId)
        .field("m_ConstructionTime", &BuildingTagVO::m_ConstructionTime)
        .field("items", &BuildingTagVO::items)
        .field("upgrades", &BuildingTagVO::upgrades);
}

// A building without a construction time counts as 0 seconds, which requiresConstruction() reads
// as ready at once.
int BuildingTagVO::getConstructionTimeSeconds() const {
    return m_ConstructionTime ? toInt(m_ConstructionTime->getTotalSeconds()) : 0;
}

bool BuildingTagVO::requiresConstruction() const {
    return getConstructionTimeSeconds() > 0;
}

// The upgrade is a position in the list. One out of range makes at() throw, and so does a negative
// one, since the cast turns it into a huge index. The entry found must not be null.
double BuildingTagVO::getPerkMultiplier(int upgrade, int perkType) const {
    return upgrades.at(static_cast<std::size_t>(upgrade))->getPerkMultiplier(perkType);
}

void BuildingChargeVO::describe(Members<BuildingChargeVO>& m) {
    m.field("m_Costs", &BuildingChargeVO::m_Costs)
        .field("m_DurationTime", &BuildingChargeVO::m_DurationTime)
        .field("m_Multiplier", &BuildingChargeVO::m_Multiplier);
}

void BuildingPerkVO::describe(Members<BuildingPerkVO>& m) {
    m.field("m_Type", &BuildingPerkVO::m_Type).field("m_Value", &BuildingPerkVO::m_Value);
}

void BuildingRewardVO::describe(Members<BuildingRewardVO>& m) {
    m.field("type", &BuildingRewardVO::type)
        .field("gameVar", &BuildingRewardVO::gameVar)
        .field("monsterFight", &BuildingRewardVO::monsterFight)
        .field("id", &BuildingRewardVO::id)
        .field("val", &BuildingRewardVO::val);
}

void BuildingUpgradeVO::describe(Members<BuildingUpgradeVO>& m) {
    m.field("usageUpgrade", &BuildingUpgradeVO::usageUpgrade)
        .field("usageCount", &BuildingUpgradeVO::usageCount)
        .field("m_UpgradeTime", &BuildingUpgradeVO::m_UpgradeTime)
        .field("name", &BuildingUpgradeVO::name)
        .field("actionDesc", &BuildingUpgradeVO::actionDesc)
        .field("upgradeDesc", &BuildingUpgradeVO::upgradeDesc)
        .field("spaceShipSlots", &BuildingUpgradeVO::spaceShipSlots)
        .field("rewardFilenameTag", &BuildingUpgradeVO::rewardFilenameTag)
        .field("action", &BuildingUpgradeVO::action)
        .field("repeat", &BuildingUpgradeVO::repeat)
        .field("remove", &BuildingUpgradeVO::remove)
        .field("m_Capacity", &BuildingUpgradeVO::m_Capacity)
        .field("m_Charge", &BuildingUpgradeVO::m_Charge)
        .field("m_Perks", &BuildingUpgradeVO::m_Perks)
        .field("costs", &BuildingUpgradeVO::costs)
        .field("unlocks", &BuildingUpgradeVO::unlocks)
        .field("rewards", &BuildingUpgradeVO::rewards)
        .field("recharge", &BuildingUpgradeVO::recharge)
        .field("rechargeTime", &BuildingUpgradeVO::rechargeTime)
        .getter("rechargeInSecs", &BuildingUpgradeVO::rechargeInSecs);
}

// Perks of the same type multiply: 1.5 and 2 give 3. Starting from 1 means that an upgrade without
// such a perk changes nothing, and null entries are passed over.
double BuildingUpgradeVO::getPerkMultiplier(int perkType) const {
    double multiplier = 1;
    for (const auto& perk : m_Perks) {
        if (perk && perk->m_Type == perkType) multiplier *= perk->m_Value;
    }
    return multiplier;
}

// The recharge is given in hours, so 0.5 becomes 1800 seconds. Rounding before the conversion to
// int keeps a small floating-point error from costing a second.
int BuildingUpgradeVO::rechargeInSecs() const {
    return toInt(roundHalfUp(recharge * kSecondsPerHour));
}

void CraftableItemDozad::describe(Members<CraftableItemDozad>& m) {
    m.field("m_OwnerId", &CraftableItemDozad::m_OwnerId)
        .field("m_Id", &CraftableItemDozad::m_Id)
        .field("m_ItemId", &CraftableItemDozad::m_ItemId)
        .field("m_CraftableUpgrades", &CraftableItemDozad::m_CraftableUpgrades);
}

// Craftable items

void BuildingItemVO::describe(Members<BuildingItemVO>& m) {
    // The name, description and upgrade count are registered as getters because they are worked
    // out on each read and not stored in the item.
    m.field("m_Id", &BuildingItemVO::m_Id)
        .field("m_ItemId", &BuildingItemVO::m_ItemId)
        .field("m_CraftableUpgrades", &BuildingItemVO::m_CraftableUpgrades)
        .getter("name", &BuildingItemVO::getName)
        .getter("desc", &BuildingItemVO::getDesc)
        .getter("upgradeCount", &BuildingItemVO::getUpgradeCount);
}

// Copies the list of rows, but the rows themselves stay shared with the dozad, so a cost or time
// set on the item changes the dozad's row too. The owner id is not carried over, as the item is
// then held by its owner's tag.
Ref<BuildingItemVO> BuildingItemVO::initFromDozad(const CraftableItemDozad& dozad) {
    auto item = make<BuildingItemVO>();
    item->m_Id = dozad.m_Id;
    item->m_ItemId = toInt(dozad.m_ItemId);
    item->m_CraftableUpgrades = dozad.m_CraftableUpgrades;
    return item;
}

// Looked up by loot id on each call, so it follows the loot tag; an unknown id gives an empty
// string.
std::string BuildingItemVO::getName() const {
    const auto loot = LootManager::getTagById(m_ItemId);
    return loot ? loot->name : std::string();
}

std::string BuildingItemVO::getDesc() const {
    const auto loot = LootManager::getTagById(m_ItemId);
    return loot ? loot->descTag : std::string();
}

int BuildingItemVO::getUpgradeCount() const {
    return static_cast<int>(m_CraftableUpgrades.size());
}

namespace {

/// The row of an item level, lowered to the last row; null without rows.
Ref<CraftableUpgradeVO> loweredRow(const std::vector<Ref<CraftableUpgradeVO>>& rows, int upgradeLevel) {
    // Needed before the clamp, whose upper bound would otherwise be -1, below its lower bound of
    // 0.
    if (rows.empty()) return nullptr;
    const int last = static_cast<int>(rows.size()) - 1;
    // With three rows, level 7 uses row 2. A negative level is raised to row 0.
    return rows[static_cast<std::size_t>(std::clamp(upgradeLevel, 0, last))];
}

/// The row of an item level when it exists; null otherwise.
Ref<CraftableUpgradeVO> exactRow(const std::vector<Ref<CraftableUpgradeVO>>& rows, int upgradeLevel) {
    // The negative test also guards the cast to an unsigned index below.
    if (upgradeLevel < 0 || upgradeLevel >= static_cast<int>(rows.size())) return nullptr;
    return rows[static_cast<std::size_t>(upgradeLevel)];
}

}  // namespace

// Costs use the lowered row, so levels past the table keep the price of the last row. Times and
// required upgrades use the exact row and fall back to 0 instead.
std::vector<Ref<CostVO>> BuildingItemVO::getBuildCost(int upgradeLevel) const {
    const auto row = loweredRow(m_CraftableUpgrades, upgradeLevel);
    return row ? row->m_BuildCost : std::vector<Ref<CostVO>>{};
}

// Picks the row in the same way as the getter. With three rows, setting level 7 therefore changes
// the cost of level 2 as well; without rows nothing is stored.
void BuildingItemVO::setBuildCost(int upgradeLevel, const std::vector<Ref<CostVO>>& costs) {
    if (const auto row = loweredRow(m_CraftableUpgrades, upgradeLevel)) row->m_BuildCost = costs;
}

std::vector<Ref<CostVO>> BuildingItemVO::getUpgradeCost(int upgradeLevel) const {
    const auto row = loweredRow(m_CraftableUpgrades, upgradeLevel);
    return row ? row->m_UpgradeCost : std::vector<Ref<CostVO>>{};
}

void BuildingItemVO::setUpgradeCost(int upgradeLevel, const std::vector<Ref<CostVO>>& costs) {
    if (const auto row = loweredRow(m_CraftableUpgrades, upgradeLevel)) row->m_UpgradeCost = costs;
}

// A level without a row gives 0, the same answer as a row that requires upgrade 0.
int BuildingItemVO::getRequiredUpgrade(int upgradeLevel) const {
    const auto row = exactRow(m_CraftableUpgrades, upgradeLevel);
    return row ? row->m_RequiredBuildingUpgrade : 0;
}

// Ignores a level that has no row; it never adds one.
void BuildingItemVO::setRequiredUpgrade(int upgradeLevel, int buildingUpgrade) {
    if (const auto row = exactRow(m_CraftableUpgrades, upgradeLevel)) row->m_RequiredBuildingUpgrade = buildingUpgrade;
}

double BuildingItemVO::getBuildTimeInSeconds(int upgradeLevel) const {
    const auto row = exactRow(m_CraftableUpgrades, upgradeLevel);
    return row ? row->m_BuildTimeInSeconds : 0;
}

// The time is stored as an int, so a fraction of a second does not survive.
void BuildingItemVO::setBuildTimeInSeconds(int upgradeLevel, double seconds) {
    if (const auto row = exactRow(m_CraftableUpgrades, upgradeLevel)) row->m_BuildTimeInSeconds = toInt(seconds);
}

double BuildingItemVO::getUpgradeTimeInSeconds(int upgradeLevel) const {
    const auto row = exactRow(m_CraftableUpgrades, upgradeLevel);
    return row ? row->m_UpgradeTimeInSeconds : 0;
}

void BuildingItemVO::setUpgradeTimeInSeconds(int upgradeLevel, double seconds) {
    if (const auto row = exactRow(m_CraftableUpgrades, upgradeLevel)) row->m_UpgradeTimeInSeconds = toInt(seconds);
}

// Loading

namespace {

// Replaces each localization key by its text in the same member, so the keys are gone afterwards.
// It must run once on freshly read tags, because a second pass would look up the text as if it
// were a key. It reads each tag without a null check and relies on the caller for that.
void localizeTags() {
    for (const auto& tag : buildings::state().m_AllTags) {
        tag->name = LocalizationManager::msg(tag->name);
        for (const auto& upgrade : tag->upgrades) {
            // Null upgrades are skipped but stay in the list, since an upgrade is addressed by its
            // position and removing one would shift those after it.
            if (!upgrade) continue;
            upgrade->actionDesc = LocalizationManager::msg(upgrade->actionDesc);
            upgrade->upgradeDesc = LocalizationManager::msg(upgrade->upgradeDesc);
            upgrade->name = LocalizationManager::msg(upgrade->name);
        }
    }
    for (auto& text : buildings::state().s_AppointmentErrorStrings) text = LocalizationManager::msg(text);
}

/// The items stored with a tag only mark that the building has some; their content comes from the dozads.
void rebuildItems() {
    auto& state = buildings::state();
    for (const auto& tag : state.m_AllTags) {
        // A building stored without items gets none, even if a dozad names it as owner.
        if (tag->items.empty()) continue;
        // Drops the stored markers first, so that they do not remain beside the real items. If no
        // dozad matches, the building ends up with an empty list.
        tag->items.clear();
        for (const auto& dozad : state.m_CraftableItemDozads) {
            // Items keep the order in which their dozads are listed.
            if (dozad && dozad->m_OwnerId == tag->id) tag->items.push_back(BuildingItemVO::initFromDozad(*dozad));
        }
    }
}

}  // namespace

// Both lists must be in the state before the two passes below, which read them from there.
void buildings::loadCatalogue() {
    auto& state = buildings::state();
    state.m_AllTags = GlobalDataManager::getList<BuildingTagVO>(kAllTagsKey);
    state.m_CraftableItemDozads = GlobalDataManager::getList<CraftableItemDozad>(kItemDozadsKey);
    // Must come before localizeTags() and rebuildItems(), which use each tag unchecked. Removing
    // entries is harmless to lookups here, because getTag() finds tags by id and not by position.
    std::erase(state.m_AllTags, nullptr);
    localizeTags();
    rebuildItems();
}

// Returns the live list and not a copy, so its contents change when loadCatalogue() runs again.
const std::vector<Ref<BuildingTagVO>>& BuildingManager::getAllTags() {
    return buildings::state().m_AllTags;
}

// Searches from the front, so the first tag wins if two share an id. Callers must be ready for
// null when none matches.
Ref<BuildingTagVO> BuildingManager::getTag(int id) {
    for (const auto& tag : buildings::state().m_AllTags) {
        if (tag->id == id) return tag;
    }
    return nullptr;
}

// Another name for getTag(), with the same null result for an unknown id.
Ref<BuildingTagVO> BuildingManager::getBuildingTagById(int id) {
    return getTag(id);
}

}  // namespace driftkin
