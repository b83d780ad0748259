/*
 * Holds the table of level definitions and joins it with the player's saved record for each level.
 * After init has loaded, indexed and localized the table, definitions are found by id or name,
 * while progress is read from and written to the player's levelTable. Level swaps connect the two:
 * the record remembers which swap was reached, and the definition is overwritten in place with
 * another level's content. Most lookups accept an unknown level, region or gate and answer with
 * null, an empty value or a default.
 */
#include "engine/tags/LevelTag.h"

#include "engine/tags/TagLookup.h"
#include "engine/vo/BackgroundTagVO.h"
#include "engine/vo/CostVO.h"
#include "engine/vo/LevelRecords.h"
#include "game/player/LevelDataVO.h"
#include "game/player/Player.h"
#include "game/screen/Game.h"
#include "managers/data/GlobalDataManager.h"
#include "managers/data/LocalizationManager.h"
#include "managers/data/RegisterClassAliases.h"
#include "managers/missions/EventManager.h"
#include "managers/missions/GameConditionVO.h"

namespace driftkin {

namespace {

constexpr char kLevelFolder[] = "assets/xml/levels/";

// Owns the order of the table, while s_Lookup finds the same objects by id or name. Both are
// refilled together in init and must stay in step.
std::vector<Ref<LevelTag>> s_Tags;
TagLookup<LevelTag> s_Lookup;
bool s_Inited = false;

bool holds(const std::vector<int>& list, int value) {
    return std::ranges::find(list, value) != list.end();
}

// Keeps the visit and unlock lists free of duplicates, so repeating a visit or an unlock changes
// nothing.
void addOnce(std::vector<int>& list, int value) {
    if (!holds(list, value)) list.push_back(value);
}

// The name is replaced by its own translation, so the key is gone afterwards and a second run on
// the same object would look up translated text. The description keeps its key in descriptionTag
// and can be translated again.
void localize(LevelTag& level) {
    level.localizedName = LocalizationManager::msg(level.localizedName);
    level.description = LocalizationManager::msg(level.descriptionTag);
    for (const Ref<LevelSwapVO>& swap : level.levelSwaps)
        swap->description = LocalizationManager::msg(swap->descriptionTag);
    for (const Ref<RegionTagVO>& region : level.regionTags)
        region->localizedName = LocalizationManager::msg(region->locNameTag);
}

// Copies what the level shows and plays, but leaves id, name, gates, autoTune and levelSwaps
// alone. The level therefore keeps its identity, its progress record and its own later swaps. The
// texts are copied as already translated by init.
void takeOverContent(LevelTag& level, const LevelTag& source) {
    level.filename = source.filename;
    level.descriptionTag = source.descriptionTag;
    level.description = source.description;
    level.typeTag = source.typeTag;
    level.localizedName = source.localizedName;
    level.music = source.music;
    level.backgroundTags = source.backgroundTags;
    level.regionTags = source.regionTags;
}

// A region without a definition counts as not locked, which makes isRegionUnocked return true for
// it and unlockRegion do nothing.
bool isLockedRegion(int levelID, int region) {
    const Ref<RegionTagVO> tag = LevelTag::getRegionTag(levelID, region);
    return tag && tag->locked;
}

}  // namespace

// One definition

void LevelTag::applyLevelSwap() {
    const Ref<LevelDataVO> data = getLevelData(id);
    if (!data) return;

    // A reference, so moving it on also updates the player's record.
    int& current = data->levelSwapIndex;
    // Only swaps after the one already reached are tested, so a level never falls back to an
    // earlier swap. With current at 0 and four swaps, 1, 2 and 3 are tested; if 1 and 3 are
    // complete, current ends at 3, even though 2 is not.
    for (int index = std::max(0, current + 1); index < std::ssize(levelSwaps); ++index) {
        if (EventManager::checkConditionsComplete(levelSwaps[index]->conditions)) current = index;
    }
    // The index comes from the player's record and not from this list, so both ends are checked
    // before it is used. A swap without a filename still counts as reached but leaves the content
    // as it is.
    if (current < 0 || current >= std::ssize(levelSwaps) || levelSwaps[current]->filename.empty()) return;
    // The source is taken as it stands now. If it has been swapped itself, its replaced content is
    // what gets passed on.
    if (const Ref<LevelTag> source = getTag(levelSwaps[current]->levelID)) takeOverContent(*this, *source);
}

// Changes the definition as a side effect, because the swap has to be settled before the filename
// is read. A filename of "cave.xml" gives "assets/xml/levels/cave.xml".
std::string LevelTag::getFilename() {
    applyLevelSwap();
    return kLevelFolder + filename;
}

// The table

void LevelTag::registerClassAliases() {
    RegisterClassAliases::add<LevelTag>("engine.LevelTag");
    RegisterClassAliases::add<AutoTuneVO>("managers.vo.AutoTuneVO");
    RegisterClassAliases::add<BackgroundTagVO>("engine.vo.BackgroundTagVO");
    RegisterClassAliases::add<CustomGateVO>("engine.vo.CustomGateVO");
    RegisterClassAliases::add<GlowbugGateReqVO>("engine.vo.GlowbugGateReqVO");
    RegisterClassAliases::add<LevelSwapVO>("engine.vo.LevelSwapVO");
    RegisterClassAliases::add<RegionTagVO>("engine.vo.RegionTagVO");
    RegisterClassAliases::add<GameConditionVO>("managers.vo.GameConditionVO");
    RegisterClassAliases::add<SpawnTableRowVO>("managers.vo.SpawnTableRowVO");
}

void LevelTag::init() {
    s_Tags = GlobalDataManager::getList<LevelTag>("LevelTag.tagsArray");
    // Without this, entries from an earlier load would remain beside the new ones.
    s_Lookup.clear();
    for (const Ref<LevelTag>& level : s_Tags) {
        s_Lookup.put(level->id, level->name, level);
        localize(*level);
    }
    s_Inited = true;
}

bool LevelTag::inited() {
    return s_Inited;
}

bool LevelTag::tagsLoaded() {
    return !s_Tags.empty();
}

const std::vector<Ref<LevelTag>>& LevelTag::tagsArray() {
    return s_Tags;
}

Ref<LevelTag> LevelTag::getTag(int levelID) {
    return s_Lookup.get(levelID);
}

Ref<LevelTag> LevelTag::getTag(const std::string& levelName) {
    return s_Lookup.get(levelName);
}

Ref<LevelTag> LevelTag::getTagByID(int levelID) {
    return getTag(levelID);
}

std::vector<std::string> LevelTag::getAllNames() {
    std::vector<std::string> names;
    for (const Ref<LevelTag>& level : s_Tags) names.push_back(level->name);
    return names;
}

void LevelTag::applyAllLevelSwaps() {
    for (const Ref<LevelTag>& level : s_Tags) level->applyLevelSwap();
}

// The level that is loaded

Ref<LevelTag> LevelTag::getCurLevelTag() {
    return getTag(Game::getCurLevel());
}

// Falls back to 1 when no level is found or its average is -1. An average of 0 is returned
// unchanged.
double LevelTag::getAvgMonsterLevel() {
    const Ref<LevelTag> level = getCurLevelTag();
    return !level || level->avgMonsterLevel() == -1 ? 1 : level->avgMonsterLevel();
}

// The default record stands in only for a missing level; a level whose own autoTune is null
// returns null.
Ref<AutoTuneVO> LevelTag::getCurAutoTuneTag() {
    const Ref<LevelTag> level = getCurLevelTag();
    return level ? level->autoTune : make<AutoTuneVO>();
}

// Regions and the player's progress

Ref<RegionTagVO> LevelTag::getRegionTag(int levelID, int region) {
    const Ref<LevelTag> level = getTag(levelID);
    if (!level) return nullptr;
    for (const Ref<RegionTagVO>& tag : level->regionTags) {
        if (tag->region == region) return tag;
    }
    return nullptr;
}

std::string LevelTag::getRegionName(int levelID, int region) {
    const Ref<RegionTagVO> tag = getRegionTag(levelID, region);
    return tag ? tag->localizedName : "";
}

// Searches the player's table in order, so the first record with the id wins. A caller that writes
// to the result must pass add, or a level without a record gets a temporary one and the change is
// lost with it.
Ref<LevelDataVO> LevelTag::getLevelData(int levelID, bool add) {
    if (!Player::player) return nullptr;
    for (const Ref<LevelDataVO>& data : Player::player->levelTable) {
        if (data->id == levelID) return data;
    }
    const auto data = make<LevelDataVO>();
    data->id = levelID;
    if (add) Player::player->levelTable.push_back(data);
    return data;
}

void LevelTag::visitRegion(int levelID, int region) {
    if (const Ref<LevelDataVO> data = getLevelData(levelID)) addOnce(data->regionVisits, region);
}

// The level as a whole has its own flag, so region -1 never searches the list of visits.
bool LevelTag::hasVisitedRegion(int levelID, int region) {
    const Ref<LevelDataVO> data = getLevelData(levelID);
    if (!data) return false;
    return region == -1 ? data->hasVisitedWorld : holds(data->regionVisits, region);
}

void LevelTag::giveLevelCoords(int levelID) {
    // Stops an id of 0 or below from adding a record to the player's table.
    if (levelID <= 0) return;
    if (const Ref<LevelDataVO> data = getLevelData(levelID, true)) data->hasCoords = true;
}

// The definition is asked first, so a region that isn't locked is open even without a player. A
// locked one needs an entry in the player's regionUnlocks.
bool LevelTag::isRegionUnocked(int levelID, int region) {
    if (!isLockedRegion(levelID, region)) return true;
    const Ref<LevelDataVO> data = getLevelData(levelID);
    return data && holds(data->regionUnlocks, region);
}

void LevelTag::unlockRegion(int levelID, int region) {
    // Keeps regions that were never locked out of the player's record.
    if (!isLockedRegion(levelID, region)) return;
    if (const Ref<LevelDataVO> data = getLevelData(levelID, true)) addOnce(data->regionUnlocks, region);
}

// Reads the player's records and not the definitions, so only levels with a record can appear, in
// the order of levelTable.
std::vector<int> LevelTag::getLevelsWithMonster(int monsterID) {
    std::vector<int> levelIDs;
    if (!Player::player) return levelIDs;
    for (const Ref<LevelDataVO>& data : Player::player->levelTable) {
        if (holds(data->monsterTable, monsterID)) levelIDs.push_back(data->id);
    }
    return levelIDs;
}

void LevelTag::copyRegionData() {
    if (!Player::player) return;
    for (const Ref<LevelDataVO>& data : Player::player->levelTable) {
        for (const int region : data->regionUnlocks) addOnce(data->regionVisits, region);
    }
}

// Gates

std::vector<Ref<CostVO>> LevelTag::getGateCost(int levelID, int gateID) {
    std::vector<Ref<CostVO>> costs;
    const Ref<LevelTag> level = getTag(levelID);
    if (!level || gateID < 0 || gateID >= std::ssize(level->glowbugGateReqs)) return costs;

    const GlowbugGateReqVO& gate = *level->glowbugGateReqs[gateID];
    // The position in costsPerColor is the colour. Three entries give three costs with
    // glowBugIndex 0, 1 and 2, and a colour that costs nothing still gets its entry, so positions
    // and colours stay aligned.
    for (int color = 0; color < std::ssize(gate.costsPerColor); ++color) {
        costs.push_back(make<CostVO>(CostVO::kCostTypeItem, gate.getCost(color)));
        costs.back()->glowBugIndex = color;
    }
    return costs;
}

// Checks the index for the cost, condition and name getters below, which only have to handle null.
Ref<CustomGateVO> LevelTag::getCustomGate(int levelID, int gateID) {
    const Ref<LevelTag> level = getTag(levelID);
    if (!level || gateID < 0 || gateID >= std::ssize(level->customGates)) return nullptr;
    return level->customGates[gateID];
}

std::vector<Ref<CostVO>> LevelTag::getCustomGateCost(int levelID, int gateID) {
    const Ref<CustomGateVO> gate = getCustomGate(levelID, gateID);
    if (!gate) return {};
    return gate->costs;
}

std::vector<Ref<GameConditionVO>> LevelTag::getCustomGateConditions(int levelID, int gateID) {
    const Ref<CustomGateVO> gate = getCustomGate(levelID, gateID);
    if (!gate) return {};
    return gate->conditions;
}

// Translated on each call, as localize doesn't cover gate names.
std::string LevelTag::getCustomGateNameTag(int levelID, int gateID) {
    const Ref<CustomGateVO> gate = getCustomGate(levelID, gateID);
    return gate ? LocalizationManager::msg(gate->nameTag) : "";
}

void LevelTag::resetCustomGates(int levelID) {
    const Ref<LevelTag> level = getTag(levelID);
    if (!level) return;
    for (const Ref<CustomGateVO>& gate : level->customGates) EventManager::resetConditions(gate->conditions);
}

void LevelTag::describe(Members<LevelTag>& m) {
    m.field("id", &LevelTag::id)
        .field("name", &LevelTag::name)
        .field("localizedName", &LevelTag::localizedName)
        .field("typeTag", &LevelTag::typeTag)
        .field("descriptionTag", &LevelTag::descriptionTag)
        .field("description", &LevelTag::description)
        .field("filename", &LevelTag::filename)
        .field("levelSwaps", &LevelTag::levelSwaps)
        .field("autoTune", &LevelTag::autoTune)
        .field("music", &LevelTag::music)
        .field("backgroundTags", &LevelTag::backgroundTags)
        .field("regionTags", &LevelTag::regionTags)
        .field("glowbugGateReqs", &LevelTag::glowbugGateReqs)
        .field("customGates", &LevelTag::customGates)
        .field("isHomeworld", &LevelTag::isHomeworld)
        .field("m_IsLive", &LevelTag::m_IsLive)
        .field("_avgMonsterLevel", &LevelTag::_avgMonsterLevel)
        .getter("avgMonsterLevel", &LevelTag::avgMonsterLevel);
}

}  // namespace driftkin
