/*
 * Breeds in two rolls, first a rarity and then an element, and asks MonsterManager for a species
 * with that result. The rarity weights start with what each parent passes on, are blended in favor
 * of the stronger parent, capped by player level and put into a roll table. The elements are those
 * that neither parent rules out. makeEgg stores the child's ids in the egg, and hatchEgg later
 * needs only the egg, not the parents. Species and rarities have to be loaded before any of this
 * is called.
 */
#include "managers/beasts/BreedingManager.h"

#include "engine/objects/Pet.h"
#include "engine/objects/Tile.h"
#include "engine/tags/LootTag.h"
#include "engine/tags/MonsterTag.h"
#include "engine/vo/TimeLengthVO.h"
#include "game/Debug.h"
#include "game/player/Player.h"
#include "managers/battle/ElementManager.h"
#include "managers/beasts/BreedRuleVO.h"
#include "managers/beasts/EggDataVO.h"
#include "managers/beasts/MonsterManager.h"
#include "managers/beasts/MonsterRarityManager.h"
#include "managers/beasts/MonsterRarityTagVO.h"
#include "managers/beasts/SpawnInfoVO.h"
#include "managers/buildings/BuildingConstants.h"
#include "managers/data/GlobalDataManager.h"
#include "managers/data/Macro.h"
#include "managers/data/RegisterClassAliases.h"
#include "managers/loot/LootManager.h"
#include "platform/core/Random.h"
#include "utils/RollTable.h"

namespace driftkin {

namespace {

/// Percentages by rarity id.
using Weights = std::map<int, double>;

/// What one parent passes on, and the rarity that it counts as.
struct Inheritance {
    // The rarity whose weights were used, which can be more common than the parent's own.
    int rarityId = 0;
    Weights weights;
};

std::vector<Ref<BreedRuleVO>> s_BreedRules;
bool s_Inited = false;

/// A parent whose rarity has no offspring at its level breeds like a more common one.
Inheritance inheritanceOf(const MonsterTag& parent, int level) {
    // Steps down one rarity at a time until one has weights at this level. The default rarity ends
    // the search: without weights of its own, it passes on itself at 100 percent. The less rare
    // ids must therefore lead to the default one.
    for (int rarityId = parent.rarityId;; rarityId = MonsterRarityManager::getLessRareId(rarityId)) {
        Weights weights =
            MonsterRarityManager::getRarity(rarityId)->getOffspringRarityWeightsAtLevel(level, Monster::MAX_LEVEL);
        if (!weights.empty()) return {rarityId, std::move(weights)};
        if (rarityId == MonsterRarityManager::getDefaultRarityId()) return {rarityId, {{rarityId, 100}}};
    }
}

Weights blend(const Weights& strong, const Weights& weak) {
    // The share is a fraction. At 0.7, a strong parent with 100 for one rarity and a weak one with
    // 40 for it and 60 for another give 82 and 18. If both parents add up to 100, so does the
    // blend.
    const double share = Macro::getVal(Macro::kBreedingStrongBeastWeight);
    Weights weights;
    for (const auto& [rarityId, weight] : strong) weights[rarityId] += share * weight;
    for (const auto& [rarityId, weight] : weak) weights[rarityId] += (1 - share) * weight;
    return weights;
}

/// Weight that a rarity may not take yet passes to the next more common one.
void capByPlayerLevel(Weights& weights, int playerLevel) {
    double overflow = 0;
    // Runs from the rarest down, because overflow may only move toward the common end. With a
    // weight of 30 and a cap of 10, the next rarity receives 20 on top of its own weight. A rarity
    // that neither parent passed on starts at 0 here and can still take overflow.
    for (int order = MonsterRarityManager::kRarityCount - 1; order >= 0; --order) {
        const Ref<MonsterRarityTagVO> rarity = MonsterRarityManager::getRarityByOrder(order);
        double& weight = weights[rarity->m_Id];
        const double wanted = weight + overflow;
        weight = std::min(rarity->getBreedingCapAtPlayerLevel(playerLevel), wanted);
        overflow = wanted - weight;
    }
    // Whatever is left after order 0 has no rarity to go to and is dropped from the weights. Less
    // than one percentage point goes unreported.
    if (overflow >= 1)
        Debug::logf("BreedingManager left with overflow of % when capping breeding by player level %", overflow,
                    playerLevel);
}

// The species is dereferenced at once, so the spawn info must name one that is loaded.
const MonsterTag& speciesOf(const SpawnInfoVO& parent) {
    return *MonsterManager::getTagByID(parent.m_MonsterId);
}

// The candidate element is the attacker here: a child may have neither a parent's own element nor
// one that is strong against it.
bool rulesOut(const MonsterTag& parent, int elementId) {
    return elementId == parent.elementId || ElementManager::isStrongAttack(elementId, parent.elementId);
}

}  // namespace

void BreedingManager::registerClassAliases() {
    RegisterClassAliases::add<BreedRuleVO>("managers.vo.BreedRuleVO");
    RegisterClassAliases::add<EggDataVO>("managers.vo.EggDataVO");
    RegisterClassAliases::add<MonsterOutcomeVO>("managers.vo.MonsterOutcomeVO");
}

void BreedingManager::init() {
    s_BreedRules = GlobalDataManager::getList<BreedRuleVO>("BreedingManager.allBreedRules");
    s_Inited = true;
}

bool BreedingManager::inited() {
    return s_Inited;
}

RollTable BreedingManager::getChildRarityRollTableByTag(const MonsterTag& parentOne, const MonsterTag& parentTwo,
                                                        int levelOne, int levelTwo, int playerLevel) {
    const Inheritance one = inheritanceOf(parentOne, levelOne);
    const Inheritance two = inheritanceOf(parentTwo, levelTwo);
    // Compares the rarities that the weights came from, not the parents' own. The level decides
    // only between equal ones. If that ties too, both weight sets come from the same rarity and
    // level, so it makes no difference which parent counts as strong.
    const int rarer = MonsterRarityManager::rarityCompare(one.rarityId, two.rarityId);
    const bool oneIsStrong = rarer != 0 ? rarer > 0 : levelOne > levelTwo;
    Weights weights = oneIsStrong ? blend(one.weights, two.weights) : blend(two.weights, one.weights);
    capByPlayerLevel(weights, playerLevel);

    RollTable table;
    double total = 0;
    for (const int rarityId : MonsterRarityManager::getAllIds()) {
        // Indexing the map gives 0 for a missing rarity, and such entries are left out of the
        // table.
        if (weights[rarityId] <= 0) continue;
        table.addElem(rarityId, 0, weights[rarityId]);
        total += weights[rarityId];
    }
    table.buildTable();
    // This is only a log message; the table is returned whatever its total is.
    if (std::abs(total - 100) >= 1) Debug::logf("BreedingManager total weights amounted to %", total);
    return table;
}

// Passes m_MaxLevel as each parent's level, and that level decides which offspring weights apply.
RollTable BreedingManager::getChildRarityRollTableBySpawnInfo(const SpawnInfoVO& parentOne,
                                                              const SpawnInfoVO& parentTwo, int playerLevel) {
    return getChildRarityRollTableByTag(speciesOf(parentOne), speciesOf(parentTwo), parentOne.m_MaxLevel,
                                        parentTwo.m_MaxLevel, playerLevel);
}

// The table can be empty when the parents rule out every element between them, so check its length
// before rolling.
RollTable BreedingManager::getChildElementRollTable(const MonsterTag& parentOne, const MonsterTag& parentTwo) {
    RollTable table;
    for (const int elementId : ElementManager::getAllIds()) {
        if (!rulesOut(parentOne, elementId) && !rulesOut(parentTwo, elementId)) table.addElem(elementId, 1);
    }
    table.buildTable();
    return table;
}

double BreedingManager::getBreedingTimeSeconds(const MonsterTag& parentOne, const MonsterTag& parentTwo,
                                               const Ref<Tile>& building) {
    // The mean of both parents' times: 3600 and 7200 seconds give 5400, and a perk multiplier of
    // 0.5 makes that 2700.
    const double seconds = (parentOne.rarity()->m_BreedingTime->getTotalSeconds() +
                            parentTwo.rarity()->m_BreedingTime->getTotalSeconds()) /
                           2;
    return building ? seconds * building->getPerkMultiplier(BuildingConstants::kBuildingPerkSpeedUpTime) : seconds;
}

Ref<MonsterTag> BreedingManager::getMonsterFromParents(const SpawnInfoVO& parentOne, const SpawnInfoVO& parentTwo,
                                                       int playerLevel) {
    const int rarityId = getChildRarityRollTableBySpawnInfo(parentOne, parentTwo, playerLevel).roll();
    RollTable elements = getChildElementRollTable(speciesOf(parentOne), speciesOf(parentTwo));
    // Parents that rule out every element between them may have a child of any.
    return MonsterManager::rollBreedingMonsterWithRarityAndElement(rarityId,
                                                                   elements.length() > 0 ? elements.roll() : -1);
}

// Uses the main player's level for the rarity caps. The variant chance of the egg is left as it
// was.
Ref<EggDataVO> BreedingManager::makeEgg(EggDataVO& egg, const SpawnInfoVO& parentOne, const SpawnInfoVO& parentTwo) {
    const Ref<MonsterTag> child = getMonsterFromParents(parentOne, parentTwo, Player::player->level());
    const Ref<LootTag> item = LootManager::getBreedEggByMonsterId(child->id);
    egg.setMonsterId(child->id);
    // A species without an egg item gets -1 here; the egg then still counts as valid through its
    // species id.
    egg.setLootId(item ? item->id : -1);
    return egg;
}

Ref<Pet> BreedingManager::hatchEgg(const EggDataVO& egg) {
    const Ref<Pet> pet = Player::player->newPetById(egg.getMonsterId(), 1, "egg");
    // The first skin is the ordinary one, so a species needs at least two for a variant. A null
    // pet is handed on, and callers have to expect it.
    if (!pet || pet->tag->m_Skins.size() < 2) return pet;

    const std::vector<int>& skins = pet->tag->m_Skins;
    // With a rarity value of 20 and a variant chance of 2, the odds are 2 in 20. The second draw
    // skips index 0: with five skins, a draw of 0.5 gives 1 + 2, so index 3.
    if (Random::next() < 1 / Macro::getVal(Macro::kPetSkinRarity) * egg.getVariantChance())
        pet->setSkinId(skins[1 + toInt(Random::next() * static_cast<double>(skins.size() - 1))]);
    return pet;
}

}  // namespace driftkin
