// The random extra reward of a battle: an egg, a rune, a crystal, a recipe or a talisman, or nothing.

#include <cmath>

#include "engine/objects/Monster.h"
#include "engine/objects/Tile.h"
#include "engine/tags/LootTag.h"
#include "engine/tags/MonsterTag.h"
#include "engine/tags/RewardTag.h"
#include "engine/tags/TalismanRecipeTag.h"
#include "game/player/Player.h"
#include "game/tracked/CrystalDataVO.h"
#include "managers/battle/CombatManager.h"
#include "managers/beasts/BreedingManager.h"
#include "managers/beasts/MonsterManager.h"
#include "managers/beasts/MonsterRarityManager.h"
#include "managers/beasts/MonsterRarityTagVO.h"
#include "managers/beasts/SpawnInfoVO.h"
#include "managers/buildings/BuildingManager.h"
#include "managers/campaign/CampaignBattleTag.h"
#include "managers/campaign/CampaignManager.h"
#include "managers/campaign/CampaignPlanetTag.h"
#include "managers/data/Macro.h"
#include "managers/loot/LootManager.h"
#include "managers/talismans/TalismanManager.h"
#include "platform/core/Random.h"
#include "utils/RollTable.h"

namespace driftkin {
namespace {

using Spawns = std::vector<Ref<SpawnInfoVO>>;

// Chooses at most one extra reward for a battle. A single draw is held against the chances of the
// five kinds, and the builder of the chosen kind then makes the reward from the battle's data or
// from the spawns that fought. Living monsters are first turned into spawns and take the same
// path. Null from a builder means no drop, with no second try at another kind. Nothing is stored
// here: chances and weights are read from Macro at each call.
constexpr int kBreedingLevelDrop = 5;
constexpr double kParentLevelShare = 0.5;
// The orders run from 0 to 5, and drawBattleRecipe reads one row of weights for each.
constexpr int kRarityOrders = 6;

// Gives an index from 0 to n - 1: with 4 entries, a draw of 0.99 gives 3. The callers must pass at
// least 1, since for 0 the result is 0, which is no valid index.
int randomBelow(std::size_t n) {
    return static_cast<int>(std::floor(Random::next() * static_cast<double>(n)));
}

double getAverageRuneRarityOrder(const Ref<CampaignBattleTag>& battle) {
    if (!battle || battle->m_RuneRewards.empty()) return 0;
    // A rune that the catalogue lacks counts for nothing, in the sum and in the number of runes.
    double sum = 0;
    int found = 0;
    for (const int runeId : battle->m_RuneRewards) {
        if (const Ref<LootTag> rune = LootManager::getTagById(runeId)) {
            sum += MonsterRarityManager::getRarityOrder(rune->m_ItemRarityId);
            ++found;
        }
    }
    // Runes of order 1 and 3 beside an unknown one average 4 / 2 = 2. The test also keeps the
    // division from running when no rune was found.
    return sum > 0 ? sum / found : 0;
}

Ref<MonsterTag> speciesAt(const Spawns& spawns, std::size_t position) {
    return MonsterManager::getMonsterTagFromSpawnInfo(*spawns[position], Player::player, static_cast<int>(position));
}

double getAverageMonsterRarityOrder(const Spawns& spawns) {
    double sum = 0;
    int found = 0;
    for (std::size_t i = 0; i < spawns.size(); ++i) {
        // A spawn that yields no species is left out of both the sum and the count, so it does not
        // pull the average down.
        if (const Ref<MonsterTag> species = speciesAt(spawns, i)) {
            sum += MonsterRarityManager::getRarityOrder(species->rarityId);
            ++found;
        }
    }
    return found > 0 ? sum / found : 0;
}

/// At least one of the player's buildings of the type is not being built.
bool ownsFinishedBuilding(const std::string& buildingType) {
    for (const Ref<Tile>& tile : Player::player->getBuildingTiles(buildingType)) {
        if (!BuildingManager::hasAppointment(*tile, BuildingManager::kAppointmentTypeConstruction,
                                             BuildingManager::kAppointmentSlotWorking)) {
            return true;
        }
    }
    return false;
}

double getEggDropChance() {
    return Macro::getVal("battleDynamicLootEggChance");
}

double getCrystalDropChance(double averageRuneRarity) {
    // Without a finished building the chance is 0, which takes the crystal out of the draw and
    // leaves its share to the kinds after it.
    if (!ownsFinishedBuilding(BuildingManager::kBuildingTypeCrystallizer)) return 0;
    // The chance is looked up by the average rounded up, so 1.2 reads the entry for 2.
    return Macro::getVal("battleDynamicLootCrystalChance", toInt(std::ceil(averageRuneRarity)));
}

double getRecipeDropChance() {
    return ownsFinishedBuilding(BuildingManager::kBuildingTypeCosmicForge)
               ? Macro::getVal("battleDynamicLootRecipeChance")
               : 0;
}

double getTalismanDropChance() {
    return ownsFinishedBuilding(BuildingManager::kBuildingTypeCosmicForge)
               ? Macro::getVal("battleDynamicLootTalismanChance")
               : 0;
}

// Lays the chances end to end and sees where one draw lands. With egg 0.1, crystal, recipe and
// talisman 0.05 each and rune 0.2, a draw of 0.17 passes egg and crystal with 0.02 left and gives
// a recipe, while 0.5 lies beyond the total of 0.45 and gives nothing. The rune comes last, so
// runeOffset shifts the border between rune and nothing and leaves the other kinds alone.
LootManager::DynamicDropType getDynamicDropType(const Ref<CampaignBattleTag>& battle, double runeOffset) {
    const double a = getAverageRuneRarityOrder(battle);
    const double e = getEggDropChance();
    const double c = getCrystalDropChance(a);
    // Rarer battle runes lower the chance: a base of 0.4, a step of 0.05, an average of 2 and an
    // offset of 0.1 give 0.4. A result below zero simply means no rune.
    const double r = Macro::getVal("battleDynamicLootRuneChance", 0, 0) -
                     a * Macro::getVal("battleDynamicLootRuneChance", 0, 1) + runeOffset;
    const double p = getRecipeDropChance();
    const double t = getTalismanDropChance();
    const double x = Random::next();
    if (x < e) return LootManager::kDynamicDropTypeEgg;
    if (x - e < c) return LootManager::kDynamicDropTypeCrystal;
    if (x - e - c < p) return LootManager::kDynamicDropTypeRecipe;
    if (x - e - c - p < t) return LootManager::kDynamicDropTypeTalisman;
    if (x - e - c - p - t < r) return LootManager::kDynamicDropTypeRune;
    return LootManager::kDynamicDropTypeNone;
}

Ref<RewardTag> createBattleEggFromSpawnInfo(const Spawns& spawns) {
    const std::size_t n = spawns.size();
    const std::size_t i = static_cast<std::size_t>(randomBelow(n));
    // A step of 1 to n - 1 from the first parent, so the second is another entry of the list. With
    // 4 spawns, a first index of 3 and a step of 2, the second is 5 % 4 = 1. A lone spawn is
    // paired with itself.
    const std::size_t k = n > 1 ? static_cast<std::size_t>(randomBelow(n - 1)) + 1 : 0;
    // Clones, because the levels are lowered below and the battle's own spawns must keep theirs.
    const Ref<SpawnInfoVO> first = spawns[i]->clone();
    const Ref<SpawnInfoVO> second = spawns[(i + k) % n]->clone();
    // An id of -1 names no species to breed from, so the drop is given up.
    if (first->m_MonsterId == -1 || second->m_MonsterId == -1) return nullptr;
    for (SpawnInfoVO* parent : {first.get(), second.get()}) {
        // Parents count at half their level, rounded down but at least 1: 15 becomes 7 and 1 stays
        // 1.
        parent->m_MinLevel = std::max(toInt(std::floor(parent->m_MinLevel * kParentLevelShare)), 1);
        parent->m_MaxLevel = std::max(toInt(std::floor(parent->m_MaxLevel * kParentLevelShare)), 1);
    }
    // Five levels below the player and at least 1: level 12 gives 7, and level 3 gives 1.
    const int level = std::max(Player::player->getLevel() - kBreedingLevelDrop, 1);
    const Ref<MonsterTag> child = BreedingManager::getMonsterFromParents(*first, *second, level);
    if (!child) return nullptr;
    const auto egg = make<RewardTag>();
    egg->m_Type = RewardTag::kRewardTypeEgg;
    egg->m_SpawnInfoVO = make<SpawnInfoVO>();
    egg->m_SpawnInfoVO->m_SpawnType = MonsterManager::kSpawnTypeSpecific;
    egg->m_SpawnInfoVO->m_MonsterId = child->id;
    return egg;
}

/// The rune of a drop, or null.
Ref<LootTag> getRuneDropType(const Ref<CampaignBattleTag>& battle, const Spawns& spawns) {
    // The battle's own rune list takes precedence, and a rune listed twice is twice as likely. An
    // id that the catalogue lacks gives null and does not fall through to the spawns.
    if (battle && !battle->m_RuneRewards.empty()) {
        return LootManager::getTagById(
            battle->m_RuneRewards[static_cast<std::size_t>(randomBelow(battle->m_RuneRewards.size()))]);
    }
    // Without a list, as in a raid, the rune follows the element of a random spawn and its rarity,
    // or a more common one where that has none.
    const Ref<MonsterTag> species = speciesAt(spawns, static_cast<std::size_t>(randomBelow(spawns.size())));
    return species ? LootManager::getEvoRuneByElementAndRarity(species->elementId, species->rarityId) : nullptr;
}

Ref<RewardTag> createBattleRuneFromSpawnInfo(const Ref<CampaignBattleTag>& battle, const Spawns& spawns) {
    const Ref<LootTag> rune = getRuneDropType(battle, spawns);
    if (!rune) return nullptr;
    const auto reward = make<RewardTag>();
    reward->m_Type = RewardTag::kRewardTypeLoot;
    reward->m_Id = rune->id;
    reward->m_Count = 1;
    return reward;
}

Ref<RewardTag> createBattleCrystalFromSpawnInfo(const Ref<CampaignBattleTag>& battle, const Spawns& spawns) {
    // A raid has no rune list to average, so the rarity of the spawns stands in, together with a
    // separate set of values.
    const double a = battle ? getAverageRuneRarityOrder(battle) : getAverageMonsterRarityOrder(spawns);
    const char* key = battle ? "battleDynamicLootCrystalLevel" : "battleDynamicLootCrystalLevelPvp";
    const int k = toInt(std::ceil(a));
    const double exponent = Macro::getVal(key, k, 0);
    const int highest = toInt(Macro::getVal(key, k, 1));
    const int lowest = toInt(Macro::getVal(key, k, 2));
    // The exponent bends an even draw, and above 1 it favours low levels. For levels 11 to 20 a
    // draw of 0.5 gives 16 with exponent 1, but with exponent 2 it gives floor(0.25 * 10) + 11 =
    // 13. The added 1 lets the highest level come up.
    const int level = toInt(std::floor(std::pow(Random::next(), exponent) * (highest - lowest + 1))) + lowest;

    const Ref<MonsterTag> species = speciesAt(spawns, static_cast<std::size_t>(randomBelow(spawns.size())));
    if (!species) return nullptr;
    const int order = MonsterRarityManager::getRarityOrder(species->rarityId);
    // Scales the species' base stat to the drawn level, cuts off the fraction and converts the
    // result with the rarity order. Attack and defense thus share one level and one species.
    const auto statValue = [&](int stat) {
        const double base = species->getStat(stat);
        return Monster::crystalValue(std::trunc(CombatManager::calculateStatAtLevel(base, level)), level, order);
    };
    // Lends only its element to the crystal. It is drawn apart from the species above, so the
    // element need not be that of the beast behind the stats.
    const Ref<LootTag> rune = getRuneDropType(battle, spawns);
    if (!rune) return nullptr;
    const auto reward = make<RewardTag>();
    reward->m_Type = RewardTag::kRewardTypeCrystal;
    reward->m_CrystalData = make<CrystalDataVO>();
    reward->m_CrystalData->setElementId(rune->m_ItemElementId);
    reward->m_CrystalData->setAttack(statValue(MobyTag::kStatAttack));
    reward->m_CrystalData->setDefense(statValue(MobyTag::kStatDefense));
    return reward;
}

Ref<TalismanRecipeTag> drawBattleRecipe(const Ref<CampaignBattleTag>& battle) {
    if (!battle) return nullptr;
    const Ref<CampaignPlanetTag> planet = CampaignManager::getPlanetFromBattle(battle->id);
    // A battle without a known planet is weighted like one on the first planet.
    const int o = planet ? planet->m_PlanetOrder : 0;
    const int last = static_cast<int>(CampaignManager::m_PlanetTags.size()) - 1;
    // The middle planet splits the campaign into two stretches: with 9 planets last is 8 and mid
    // is 4.
    const int mid = last / 2;
    RollTable roll;
    for (int i = 0; i < kRarityOrders; ++i) {
        const double first = Macro::getVal("battleDynamicLootRecipeBase", i, 0);
        const double middle = Macro::getVal("battleDynamicLootRecipeBase", i, 1);
        const double end = Macro::getVal("battleDynamicLootRecipeBase", i, 2);
        double weight = middle;
        // The weight runs in a straight line from first at planet 0 to middle at mid, then on to
        // end at the last planet. With mid 4, first 10 and middle 20, planet 1 gives 10 + 10 * 1 /
        // 4 = 12.5; with last 8 and end 40, planet 6 gives 20 + 20 * 2 / 4 = 30. Each condition
        // also rules out a division by zero, and a campaign of one planet keeps the middle weight.
        if (mid > o) {
            weight = first + (middle - first) * o / mid;
        } else if (last > mid) {
            weight = middle + (end - middle) * (o - mid) / (last - mid);
        }
        // The weight is passed as the chance and the rarity stays 0. The element id is the rarity
        // order, which the lookup below expects back from the roll.
        roll.addElem(i, 0, weight);
    }
    const Ref<MonsterRarityTagVO> rarity = MonsterRarityManager::getRarityByOrder(roll.roll());
    return rarity ? TalismanManager::getNewRandomRecipeTagByRarity(rarity->m_Id) : nullptr;
}

}  // namespace

Ref<RewardTag> LootManager::createDynamicBattleRewardTag(const Ref<CampaignBattleTag>& battle,
                                                         const std::vector<Ref<SpawnInfoVO>>& spawns,
                                                         double runeOffset) {
    Spawns present;
    for (const Ref<SpawnInfoVO>& spawn : spawns) {
        // Nulls have to go first, since the builders pick spawns by random index and use them
        // unchecked.
        if (spawn) present.push_back(spawn);
    }
    // Without spawns there is no drop of any kind, not even a recipe, and nothing is drawn.
    if (present.empty()) return nullptr;
    switch (getDynamicDropType(battle, runeOffset)) {
        case kDynamicDropTypeEgg: return createBattleEggFromSpawnInfo(present);
        case kDynamicDropTypeRune: return createBattleRuneFromSpawnInfo(battle, present);
        case kDynamicDropTypeCrystal: return createBattleCrystalFromSpawnInfo(battle, present);
        case kDynamicDropTypeRecipe: return createBattleRecipeFromBattleTag(battle);
        case kDynamicDropTypeTalisman: return createBattleTalismanFromBattleTag(battle);
        default: return nullptr;
    }
}

Ref<RewardTag> LootManager::createDynamicBattleRewardTagFromMonsters(const Ref<CampaignBattleTag>& battle,
                                                                     const std::vector<Ref<Monster>>& monsters,
                                                                     double runeOffset) {
    std::vector<Ref<SpawnInfoVO>> spawns;
    for (const Ref<Monster>& beast : monsters) {
        // A beast without a tag has no species to name, so it is passed over like a null.
        if (!beast || !beast->tag) continue;
        const auto spawn = make<SpawnInfoVO>();
        spawn->m_SpawnType = MonsterManager::kSpawnTypeSpecific;
        spawn->m_MonsterId = beast->tag->id;
        // Both bounds take the beast's actual level, which leaves no range to roll in.
        spawn->m_MinLevel = beast->level();
        spawn->m_MaxLevel = beast->level();
        spawns.push_back(spawn);
    }
    return createDynamicBattleRewardTag(battle, spawns, runeOffset);
}

// Null for a raid, because the weights depend on where the battle's planet lies in the campaign.
Ref<RewardTag> LootManager::createBattleRecipeFromBattleTag(const Ref<CampaignBattleTag>& battle) {
    const Ref<TalismanRecipeTag> recipe = drawBattleRecipe(battle);
    if (!recipe) return nullptr;
    const auto reward = make<RewardTag>();
    reward->m_Type = RewardTag::kRewardTypeRecipe;
    reward->m_Id = recipe->id;
    return reward;
}

// Draws a recipe just as a recipe drop does, but hands over the talisman made from it. The
// talisman travels in the reward's data, and the id stays 0.
Ref<RewardTag> LootManager::createBattleTalismanFromBattleTag(const Ref<CampaignBattleTag>& battle) {
    const Ref<TalismanRecipeTag> recipe = drawBattleRecipe(battle);
    if (!recipe) return nullptr;
    const auto reward = make<RewardTag>();
    reward->m_Type = RewardTag::kRewardTypeTalisman;
    reward->m_Id = 0;
    reward->m_TalismanData = TalismanManager::createTalismanDataFromRecipe(recipe->id, false);
    return reward;
}

}  // namespace driftkin
