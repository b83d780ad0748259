/*
 * Answers questions about a single playfield tile and keeps the shared table of all tile
 * definitions. `init` fills the file-level lists from `GlobalDataManager` and translates the texts
 * in place; the static lookups then read those lists without changing them. The type tests work on
 * `itemType` alone, and the art getters search the tile's own files and those of its upgrades.
 * Failed searches give null or an empty string, but the parsers of type names fall back to a
 * default type.
 */
#include "engine/tags/TileTag.h"

#include <array>

#include "engine/tags/VariantTable.h"
#include "engine/vo/CostVO.h"
#include "engine/vo/FilenameTagVO.h"
#include "engine/vo/TileRecords.h"
#include "managers/buildings/BuildingManager.h"
#include "managers/data/GlobalDataManager.h"
#include "managers/data/LocalizationManager.h"
#include "managers/data/RegisterClassAliases.h"
#include "platform/core/Unicode.h"

namespace driftkin {

namespace {

constexpr double kSecondsPerHour = 3600;
constexpr int kDigReactionFrame = 32;

// Indexed by `ItemType`, so the order must follow the enum: entry 3 is "natural" as
// `ITEM_TYPE_NATURAL` is 3. The names stay in lower case because `getItemTypeByName` lowers its
// input before comparing. A type added to the count without a name here would leave a null pointer
// at the end.
constexpr std::array<const char*, TileTag::TOTAL_ITEM_TYPES> kItemTypeNames{
    "floor",    "lwall", "rwall", "natural",   "building",   "pickup",
    "resource", "misc",  "tool",  "left ramp", "right ramp", "decor"};

// These are shared by the whole program and filled by `init`. Until then the limit and group lists
// are empty, so `getLimitByTile` gives null and `getGroupName` an empty string.
VariantTable<TileTag> s_Tags;
std::vector<Ref<TileLimitVO>> s_Limits;
std::vector<Ref<GroupDebugData>> s_GroupDebugData;
bool s_Inited = false;

// Compares the rotation only. Where several animations have a file for it, the first in the list
// wins.
Ref<FilenameTagVO> findRotation(const std::vector<Ref<FilenameTagVO>>& files, int rotation) {
    const auto found = std::ranges::find_if(files, [rotation](const auto& file) { return file->rot == rotation; });
    return found == files.end() ? nullptr : *found;
}

}  // namespace

// One definition

bool TileTag::equals(const Ref<TileTag>& other) const {
    // Type and id decide; names, art and other fields are not compared. Null equals no tile.
    return other && other->itemType == itemType && other->id == id;
}

bool TileTag::isType(int type) const {
    // An ordinary type is settled here or ends in the default case; the cases below serve the
    // negative query types. These overlap: a left ramp (9) matches both
    // `ITEM_TYPE_FLOORS_AND_RAMPS` and `ITEM_TYPE_NON_FLOOR_AND_WALL`, and decor counts as
    // background as well as building or decor.
    if (type == itemType) return true;
    switch (type) {
        case ITEM_TYPE_ANY: return true;
        case ITEM_TYPE_NON_FLOOR_AND_WALL: return !isFloorOrWall();
        case ITEM_TYPE_FLOORS_AND_RAMPS: return isFloorOrRamp();
        case ITEM_TYPE_BACKGROUND: return itemType == ITEM_TYPE_DECOR || isFloorOrWall() || isRamp();
        case ITEM_TYPE_BUILDING_OR_DECOR: return isBuildingOrDecor();
        default: return false;
    }
}

bool TileTag::isFloorOrWall() const {
    return itemType == ITEM_TYPE_FLOOR || itemType == ITEM_TYPE_LWALL || itemType == ITEM_TYPE_RWALL;
}

bool TileTag::isFloorOrRamp() const {
    return itemType == ITEM_TYPE_FLOOR || isRamp();
}

bool TileTag::isRamp() const {
    return itemType == ITEM_TYPE_LRAMP || itemType == ITEM_TYPE_RRAMP;
}

bool TileTag::isBuildingOrDecor() const {
    return itemType == ITEM_TYPE_BUILDING || itemType == ITEM_TYPE_DECOR;
}

// Leaves out floors, walls, ramps, pickups and tools.
bool TileTag::isMovable() const {
    return isBuildingOrDecor() || itemType == ITEM_TYPE_MISC || itemType == ITEM_TYPE_NATURAL ||
           itemType == ITEM_TYPE_RESOURCE;
}

std::string TileTag::getFilename(int rotation) const {
    if (const auto file = findRotation(filenames, rotation)) return file->getFilename();
    // Upgrades are tried from the lowest level up, so if only levels 1 and 2 have art for the
    // rotation, level 1 supplies it.
    for (const Ref<TileUpgradeVO>& upgrade : upgrades) {
        if (const auto file = findRotation(upgrade->filenames, rotation)) return file->getFilename();
    }
    return "";
}

std::string TileTag::getIconPath(int upgradeLevel) const {
    if (upgradeLevel == -1) return FilenameTagVO::pathOf(m_StoreIconPath);
    // With three upgrades, levels 0 to 2 pass; 3 or -2 gives an empty path instead of reading
    // outside the list.
    if (upgradeLevel < 0 || upgradeLevel >= std::ssize(upgrades)) return "";
    return FilenameTagVO::pathOf(upgrades[upgradeLevel]->m_StaticImageFileName);
}

// Checks the tile's own files only; an animation found just in an upgrade's art does not count.
bool TileTag::hasAnim(const std::string& animName) const {
    return std::ranges::any_of(filenames, [&animName](const auto& file) { return file->animName == animName; });
}

// 0.25 hours become 900 seconds, while -1 is returned as -1 and not as -3600.
double TileTag::respawnInSecs() const {
    return _respawn < 0 ? _respawn : roundHalfUp(_respawn * kSecondsPerHour);
}

// A positive id is not enough: the building must also have a tag. The first test keeps the "no
// building" values 0 and -1 away from the lookup.
bool TileTag::getForceBuildTable() const {
    return buildingID > 0 && BuildingManager::getTag(buildingID);
}

// The table

void TileTag::registerClassAliases() {
    RegisterClassAliases::add<TileTag>("engine.TileTag");
    RegisterClassAliases::add<GroupDebugData>("engine.GroupDebugData");
    RegisterClassAliases::add<CostVO>("engine.vo.CostVO");
    RegisterClassAliases::add<TileLimitVO>("engine.vo.TileLimitVO");
    RegisterClassAliases::add<CollectVO>("engine.vo.CollectVO");
    FilenameTagVO::registerClassAliases();
    RegisterClassAliases::add<TileCustomColorVO>("engine.vo.TileCustomColorVO");
    RegisterClassAliases::add<TileUpgradeVO>("engine.vo.TileUpgradeVO");
}

void TileTag::init() {
    s_Tags.load(GlobalDataManager::getList<TileTag>("TileTag.allTags"));
    s_Limits = GlobalDataManager::getList<TileLimitVO>("TileTag.limitArray");
    s_GroupDebugData = GlobalDataManager::getList<GroupDebugData>("TileTag.s_GroupDebugData");
    // The table is loaded before this loop because `name` is overwritten with its text, while
    // `getTag` goes on finding tiles by the stored name. A second pass over the same records would
    // take the translated text for a key.
    for (const Ref<TileTag>& tag : s_Tags.list()) {
        tag->name = LocalizationManager::msg(tag->name);
        tag->description = LocalizationManager::msg(tag->description);
    }
    // Set last, so `inited` and `tagsLoaded` turn true only when the lists are filled and
    // translated.
    s_Inited = true;
}

bool TileTag::inited() {
    return s_Inited;
}

bool TileTag::tagsLoaded() {
    return s_Inited;
}

const std::vector<Ref<TileTag>>& TileTag::allTags() {
    return s_Tags.list();
}

const std::vector<Ref<TileLimitVO>>& TileTag::limitArray() {
    return s_Limits;
}

// Built on the first call and shared afterwards. Only digging has an entry, so a caller must allow
// for an animation that is not in the map.
const std::map<std::string, int>& TileTag::animReactionFrameDict() {
    static const std::map<std::string, int> frames{{ANIMATION_DIG, kDigReactionFrame}};
    return frames;
}

Ref<TileTag> TileTag::getTag(int tagId) {
    return s_Tags.get(tagId);
}

Ref<TileTag> TileTag::getTag(const std::string& storedName) {
    return s_Tags.get(storedName);
}

Ref<TileTag> TileTag::getTagByID(int tagId) {
    return getTag(tagId);
}

Ref<TileTag> TileTag::getTagByName(const std::string& storedName) {
    return getTag(storedName);
}

// The type is ignored: a tile with this id is returned whatever its `itemType`.
Ref<TileTag> TileTag::getTagByTypeAndID(int /*type*/, int tagId) {
    return getTag(tagId);
}

Ref<TileTag> TileTag::getTagByGroupAndIndex(int groupId, int index) {
    for (const Ref<TileTag>& listed : s_Tags.list()) {
        // Looks the id up again so that the group test and the result use the definition that
        // `getTag` gives for it, which need not be the listed record.
        const Ref<TileTag> active = getTag(listed->id);
        if (active && active->tileGroup == groupId && active->groupIndex == index) return active;
    }
    return nullptr;
}

// Everything but type and id keeps its default. The tag is not entered in the table, so `getTag`
// will not return it.
Ref<TileTag> TileTag::newTileTag(int type, int tagId) {
    const auto tag = make<TileTag>(tagId);
    tag->itemType = type;
    return tag;
}

Ref<TileLimitVO> TileTag::getLimitByTile(const TileTag& tag) {
    for (const Ref<TileLimitVO>& limit : s_Limits) {
        // Compares addresses, not ids, so the caller must pass the very object the limit refers
        // to; a copy finds nothing, even though `equals` would accept it. The first limit that
        // lists the tile wins.
        if (std::ranges::any_of(limit->tiles, [&tag](const auto& tile) { return tile.get() == &tag; })) return limit;
    }
    return nullptr;
}

std::string TileTag::getGroupName(int groupId) {
    for (const Ref<GroupDebugData>& data : s_GroupDebugData) {
        if (data->m_GroupId == groupId) return data->m_Name;
    }
    return "";
}

// The range test keeps the negative query types, and numbers from 12 up, from indexing the array;
// they give an empty name.
std::string TileTag::itemTypeName(int type) {
    return type >= 0 && type < TOTAL_ITEM_TYPES ? kItemTypeNames[type] : "";
}

// Case does not matter: "Left Ramp" gives 9. An unknown name gives `ITEM_TYPE_FLOOR`, the same
// answer as "floor", so the result does not show whether the name was recognized.
int TileTag::getItemTypeByName(const std::string& typeName) {
    const std::string wanted = unicode::toLower(typeName);
    for (int type = 0; type < TOTAL_ITEM_TYPES; ++type) {
        if (wanted == kItemTypeNames[type]) return type;
    }
    return ITEM_TYPE_FLOOR;
}

// "any" gives -1 and "grass" 1 in whatever case; other names count as normal ground, 0.
int TileTag::getGroundTypeByName(const std::string& typeName) {
    const std::string wanted = unicode::toLower(typeName);
    if (wanted == "any") return GROUND_TYPE_ANY;
    return wanted == "grass" ? GROUND_TYPE_GRASS : GROUND_TYPE_NORMAL;
}

// `customClass` is left out because it is a callback set at run time, not data. `_respawn` is
// registered as the stored hours, with `respawnInSecs` beside it as a derived value.
void TileTag::describe(Members<TileTag>& m) {
    m.include<GameObjTag>()
        .field("debugName", &TileTag::debugName)
        .field("group", &TileTag::group)
        .field("count", &TileTag::count)
        .field("scale", &TileTag::scale)
        .field("depthPush", &TileTag::depthPush)
        .field("description", &TileTag::description)
        .field("customClassName", &TileTag::customClassName)
        .field("tileGroup", &TileTag::tileGroup)
        .field("groupIndex", &TileTag::groupIndex)
        .field("action", &TileTag::action)
        .field("svRecharge", &TileTag::svRecharge)
        .field("collectibles", &TileTag::collectibles)
        .field("playerSpeedUp", &TileTag::playerSpeedUp)
        .field("askFriendRequest", &TileTag::askFriendRequest)
        .field("xp", &TileTag::xp)
        .field("energy", &TileTag::energy)
        .field("lootTable", &TileTag::lootTable)
        .field("visitorLootTable", &TileTag::visitorLootTable)
        .field("_respawn", &TileTag::_respawn)
        .field("autoPickup", &TileTag::autoPickup)
        .field("customColors", &TileTag::customColors)
        .field("buildingID", &TileTag::buildingID)
        .field("tileset", &TileTag::tileset)
        .field("tilePos", &TileTag::tilePos)
        .field("groundType", &TileTag::groundType)
        .field("environmentType", &TileTag::environmentType)
        .field("collision", &TileTag::collision)
        .field("mouseEnabled", &TileTag::mouseEnabled)
        .field("xTiles", &TileTag::xTiles)
        .field("yTiles", &TileTag::yTiles)
        .field("animated", &TileTag::animated)
        .field("filenames", &TileTag::filenames)
        .field("m_ModelOffsetX", &TileTag::m_ModelOffsetX)
        .field("m_ModelOffsetY", &TileTag::m_ModelOffsetY)
        .field("m_StoreIconPath", &TileTag::m_StoreIconPath)
        .field("stock", &TileTag::stock)
        .field("itemType", &TileTag::itemType)
        .field("m_IsUnique", &TileTag::m_IsUnique)
        .field("upgrades", &TileTag::upgrades)
        .field("tileCoords", &TileTag::tileCoords)
        .field("iTileCoords", &TileTag::iTileCoords)
        .getter("recharge", &TileTag::recharge)
        .getter("respawn", &TileTag::respawn)
        .getter("respawnInSecs", &TileTag::respawnInSecs);
}

}  // namespace driftkin
