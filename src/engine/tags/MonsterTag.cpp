/*
 * Answers questions about a beast species: its worth, stats, lunar production, art and the cost of
 * raising it. Much of this comes from the rarity, though the species can set some values itself.
 * Art is reached in steps, from a skin index to a skin id, to the skin, to its stage and then to a
 * file list. Level and evolution costs are both shares of the rarity's leveling cost.
 */
#include "engine/tags/MonsterTag.h"

#include <cmath>

#include "engine/tags/MonsterSkinTag.h"
#include "engine/util/MathUtils.h"
#include "engine/vo/FilenameTagVO.h"
#include "engine/vo/MonsterRecords.h"
#include "managers/battle/CombatManager.h"
#include "managers/battle/ElementManager.h"
#include "managers/beasts/MonsterManager.h"
#include "managers/beasts/MonsterRarityManager.h"
#include "managers/beasts/MonsterRarityTagVO.h"
#include "managers/missions/SpecialEventsManager.h"

namespace driftkin {

namespace {

constexpr int kCostStep = 20;

// Prices move in steps of 20, and `allowZero` is off so that a small cost is not rounded away.
int roundCost(double cost) {
    return MathUtils::roundToMultiple(cost, kCostStep, {.allowZero = false});
}

std::string firstStageName(const MonsterTag& species) {
    return species.m_Evos.empty() ? "" : species.m_Evos.front()->m_Name;
}

}  // namespace

// Kind and worth

bool MonsterTag::isStarterPet() const {
    return std::ranges::find(STARTER_PET_IDS, id) != STARTER_PET_IDS.end();
}

// `rarityId` must name a known rarity, since worth, production and costs all read through the
// result.
Ref<MonsterRarityTagVO> MonsterTag::rarity() const {
    return MonsterRarityManager::getRarity(rarityId);
}

Ref<ElementVO> MonsterTag::element() const {
    return ElementManager::getElement(elementId);
}

bool MonsterTag::canBreed() const {
    return rarity()->canBreed();
}

int MonsterTag::calcSellValue() const {
    return rarity()->m_SellPrice;
}

double MonsterTag::getBreedingScarcity() const {
    // The event's answer is taken as a whole number, and 0 means that it has no say, so an event
    // cannot set a scarcity of 0.
    const int eventScarcity = toInt(SpecialEventsManager::isModifiedBeast(*this));
    return eventScarcity != 0 ? eventScarcity : m_BreedingScarcity;
}

int MonsterTag::spaceShipSlots() const {
    return m_SpaceShipSlots >= 0 ? m_SpaceShipSlots : rarity()->m_SpaceShipSlots;
}

double MonsterTag::getStatFromLevel(int stat, int level) const {
    if (stat != kStatHealth || !hasStat(stat)) return MobyTag::getStatFromLevel(stat, level);
    // Health depends on the rarity's order; neither the level nor the coefficient's value enters.
    // A species without a health coefficient has already been given 0 by the base.
    return CombatManager::calculateHealth(MonsterRarityManager::getRarityOrder(rarityId));
}

double MonsterTag::getAvgBaseStat() const {
    double total = 0;
    for (int stat = 0; stat < kStatCount; ++stat) total += getStat(stat);
    // Missing stats count as 0 and still share in the division: 10, 20, 6 and nothing give 36 / 4
    // = 9.
    return roundHalfUp(total / kStatCount);
}

double MonsterTag::getCollectionDropChanceByType(const std::string& /*type*/) const {
    return 0;
}

int MonsterTag::compareByName(const MonsterTag& a, const MonsterTag& b) {
    const int order = firstStageName(a).compare(firstStageName(b));
    // `compare` promises only a sign, so the result is cut down to -1, 0 or 1. A species without
    // stages counts as an empty name and comes first.
    return (order > 0) - (order < 0);
}

// Lunar production

int MonsterTag::lunarProductionPerHourBase() const {
    return m_LunarProductionPerHour >= 0 ? m_LunarProductionPerHour : rarity()->m_LunarProductionPerHourBase;
}

int MonsterTag::getLunarIncAtLevel(int level) const {
    const Ref<MonsterRarityTagVO> tag = rarity();
    // The steps must be in ascending order, as the first one above `level` wins. With steps at 5
    // and 10, level 4 takes the first, level 5 the second, and level 10 the additional amount
    // below.
    for (const Ref<LunarPerLevelVO>& step : tag->m_LunarProductionPerHourPerLevel) {
        if (step->m_Level > level) return step->m_Lunar;
    }
    return tag->m_LunarProductionPerHourAddlPerLevel;
}

int MonsterTag::calcLunarProductionPerHourForLevel(int level) const {
    double lunar = lunarProductionPerHourBase();
    // Level 1 earns the base alone; level 3 adds the steps out of levels 1 and 2.
    for (int passed = 1; passed < level; ++passed) lunar += getLunarIncAtLevel(passed);
    return toInt(lunar);
}

// Art

Ref<MonsterSkinTag> MonsterTag::getSkin(int skinIndex) const {
    if (skinIndex < 0 || skinIndex >= std::ssize(m_Skins)) return nullptr;
    return MonsterManager::getSkinById(m_Skins[skinIndex]);
}

// An id that the species lacks gives 0, the regular look, so the result does not tell whether the
// id was found.
int MonsterTag::getSkinIndex(int skinId) const {
    const auto found = std::ranges::find(m_Skins, skinId);
    return found == m_Skins.end() ? 0 : static_cast<int>(found - m_Skins.begin());
}

// The stage art lookups pass through here: an index out of range or a missing skin ends as null,
// which the callers turn into an empty path.
Ref<MonsterSkinEvoVO> MonsterTag::getSkinEvo(int evo, int skinIndex) const {
    const Ref<MonsterSkinTag> skin = getSkin(skinIndex);
    if (!skin || evo < 0 || evo >= std::ssize(skin->m_Evos)) return nullptr;
    return skin->m_Evos[evo];
}

std::string MonsterTag::getFilename(const std::string& anim, int rotation) const {
    return getFilenameForEvo(anim, rotation);
}

std::string MonsterTag::getFilenameForEvo(const std::string& anim, int rotation, int evo, int skinIndex) const {
    const Ref<MonsterSkinEvoVO> art = getSkinEvo(evo, skinIndex);
    return art ? getFilenameFromList(anim, rotation, art->m_Filenames) : "";
}

std::string MonsterTag::getHudFilename(const std::string& anim, int rotation) const {
    return getHudFilenameForEvo(anim, rotation);
}

std::string MonsterTag::getHudFilenameForEvo(const std::string& anim, int rotation, int evo, int skinIndex) const {
    const Ref<MonsterSkinEvoVO> art = getSkinEvo(evo, skinIndex);
    return art ? getFilenameFromList(anim, rotation, art->m_HudFilenames) : "";
}

std::string MonsterTag::getHudFilenameIndexForEvo(int index, int evo, int skinIndex) const {
    const Ref<MonsterSkinEvoVO> art = getSkinEvo(evo, skinIndex);
    return art ? FilenameTagVO::pathAt(art->m_HudFilenames, index) : "";
}

std::string MonsterTag::getHudFilenamePortrait(int evo, int skinIndex) const {
    return getHudFilenameIndexForEvo(kHudFilenameIndexPortrait, evo, skinIndex);
}

std::string MonsterTag::getHudFilenameFullBody(int evo, int skinIndex) const {
    return getHudFilenameIndexForEvo(kHudFilenameIndexFullBody, evo, skinIndex);
}

double MonsterTag::animsComplete() const {
    constexpr double kPercentEach = 25;
    double percent = 0;
    for (const char* anim : {"idle", "walk"}) {
        for (const int rotation : {0, 1}) {
            if (!getFilenameFromList(anim, rotation).empty()) percent += kPercentEach;
        }
    }
    return percent;
}

// Stages and costs

int MonsterTag::getEvoIndexAtLevel(int level) const {
    // A stage includes its `m_MaxLevel`: with maxima 10 and 20, level 10 gives 0, level 11 gives 1
    // and level 21 gives 2, which is past the end.
    int evo = 0;
    while (evo < std::ssize(m_Evos) && m_Evos[evo]->m_MaxLevel < level) ++evo;
    return evo;
}

Ref<MonsterEvoVO> MonsterTag::getEvoAtLevel(int level) const {
    const int evo = getEvoIndexAtLevel(level);
    return evo < std::ssize(m_Evos) ? m_Evos[evo] : nullptr;
}

int MonsterTag::monsterLevelCost(int level) const {
    // Levels pay only the share that evolutions leave: a raw cost of 1000 with evolution shares of
    // 0.1 and 0.2 becomes 700.
    return roundCost(toInt(rarity()->calcLevelingCost(level) * monsterTotalLevelCostPercent()));
}

int MonsterTag::monsterEvoCost(int evo) const {
    // A stage whose cost is not a number has no evolution to pay for.
    if (evo < 0 || evo >= std::ssize(m_Evos) || std::isnan(m_Evos[evo]->m_EvolutionCost)) return 0;

    const Ref<MonsterRarityTagVO> tag = rarity();
    double allLevels = 0;
    // An evolution costs a share of all 24 level steps: a sum of 10000 and a share of 0.1 give
    // 1000.
    for (int level = 1; level < kMaxLevel; ++level) allLevels += tag->calcLevelingCost(level);
    return roundCost(allLevels * m_Evos[evo]->m_EvolutionCost);
}

int MonsterTag::monsterTotalEvoCost(int startLevel) const {
    double total = 0;
    // Each evolution is rounded before it is added, so the total equals the single prices paid in
    // turn. A level beyond the last stage gives 0.
    for (int evo = getEvoIndexAtLevel(startLevel); evo < std::ssize(m_Evos); ++evo) total += monsterEvoCost(evo);
    return toInt(total);
}

int MonsterTag::monsterTotalLevelCost(int startLevel, int endLevel) const {
    double total = 0;
    // The step out of `endLevel` is not included: 1 to 3 adds the costs of levels 1 and 2.
    for (int level = startLevel; level < endLevel; ++level) total += monsterLevelCost(level);
    return toInt(total);
}

double MonsterTag::monsterTotalEvolutionCostPercent() const {
    double total = 0;
    for (const Ref<MonsterEvoVO>& evo : m_Evos) {
        if (!std::isnan(evo->m_EvolutionCost)) total += evo->m_EvolutionCost;
    }
    return total;
}

double MonsterTag::monsterTotalLevelCostPercent() const {
    return 1 - monsterTotalEvolutionCostPercent();
}

void MonsterTag::describe(Members<MonsterTag>& m) {
    m.include<MobyTag>()
        .field("elementId", &MonsterTag::elementId)
        .field("rarityId", &MonsterTag::rarityId)
        .field("m_BreedingScarcity", &MonsterTag::m_BreedingScarcity)
        .field("m_LunarProductionPerHour", &MonsterTag::m_LunarProductionPerHour)
        .field("m_SpaceShipSlots", &MonsterTag::m_SpaceShipSlots)
        .field("lootTable", &MonsterTag::lootTable)
        .field("collRadius", &MonsterTag::collRadius)
        .field("descTag", &MonsterTag::descTag)
        .field("description", &MonsterTag::description)
        .field("isLive", &MonsterTag::isLive)
        .field("viewedInBeastJournal", &MonsterTag::viewedInBeastJournal)
        .field("m_Skills", &MonsterTag::m_Skills)
        .field("m_Skins", &MonsterTag::m_Skins)
        .field("m_Evos", &MonsterTag::m_Evos)
        .getter("rarity", &MonsterTag::rarity)
        .getter("element", &MonsterTag::element)
        .getter("lunarProductionPerHourBase", &MonsterTag::lunarProductionPerHourBase)
        .getter("spaceShipSlots", &MonsterTag::spaceShipSlots);
}

}  // namespace driftkin
