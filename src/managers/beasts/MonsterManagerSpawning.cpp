// Turning spawn descriptions into species and battle beasts, and what those are worth.

#include <cmath>

#include "engine/objects/Pet.h"
#include "engine/tags/MonsterTag.h"
#include "engine/util/Rand.h"
#include "game/Debug.h"
#include "game/player/Player.h"
#include "managers/battle/CombatManager.h"
#include "managers/battle/ElementManager.h"
#include "managers/beasts/MonsterManager.h"
#include "managers/beasts/MonsterRarityManager.h"
#include "managers/beasts/MonsterRarityTagVO.h"
#include "managers/beasts/PreviousPetStatsVO.h"
#include "managers/beasts/SpawnInfoVO.h"
#include "managers/campaign/CampaignManager.h"
#include "managers/data/Macro.h"
#include "platform/core/Random.h"
#include "utils/RollTable.h"

namespace driftkin {

namespace {

using Rule = SpawnInfoDynamicElementVO;
using SpeciesList = std::vector<Ref<MonsterTag>>;

// Used by `raiseToPower` for a beast that is already at the highest level and still short of its
// power target.
constexpr int kBoostPerStep = 2;
/// Far more than any sensible power target takes.
constexpr int kMaxPowerSteps = 20000;

/// A rarity and an element.
struct Kind {
    // -1 stands for any rarity or any element in the catalogue search, so a field left at its
    // default places no limit on the roll.
    int rarityId = -1;
    int elementId = -1;
};

/// What the draws have decided for one slot of a party.
struct DrawnSpawn {
    // Kept beside the species because its power target and stat boost are read later, when the
    // beast is built.
    Ref<SpawnInfoVO> spawn;
    Ref<MonsterTag> species;
    int level = 0;
};

Rand& orDefault(Rand* rand) {
    return rand ? *rand : Rand::getDefault();
}

std::runtime_error noSpeciesError(int rarityId, int elementId, const std::string& suffix = "") {
    return std::runtime_error(Debug::format("No monsters with rarityTypeId % and elementId %", {rarityId, elementId}) +
                              suffix);
}

/// A species that is the only candidate stays in.
void excludeIfPossible(SpeciesList& candidates, int excludedId) {
    // When every candidate is the excluded species, nothing is erased, so a list that has entries
    // never ends up empty. Excluding 7 turns {7, 9} into {9} but leaves {7} as it is.
    const auto excluded = [&](const Ref<MonsterTag>& species) { return species->id == excludedId; };
    if (!std::ranges::all_of(candidates, excluded)) std::erase_if(candidates, excluded);
}

// The index wraps round the party: in a party of three, index 4 is the beast at index 1. The party
// must not be empty, since the remainder would then divide by zero; callers check this first.
Kind kindAtPartyIndex(const Player& player, int index) {
    const MonsterTag& species = *player.getPartyPetByPartyIndex(index % player.getNumPetsInParty())->tag;
    return {species.rarityId, species.elementId};
}

// Without averages, each rule falls back to the slot's own beast. A random rule moves
// `m_InitialRandom` on by one, so random rules that share the same averages take consecutive party
// beasts instead of one beast repeatedly.
Kind referenceOf(const Rule& rule, const Kind& slotBeast, const Player& player, SpawnAverageValuesVO* averages) {
    if (averages && rule.m_ValueLocation == Rule::kValueAverage)
        return {averages->m_AverageRarityId, averages->m_AverageElementId};
    if (averages && rule.m_ValueLocation == Rule::kValueRandom)
        return kindAtPartyIndex(player, averages->m_InitialRandom++);
    return slotBeast;
}

// An op that is neither same nor better counts as a step down. At either end of the order the
// rarity stays where it is.
int steppedRarity(int op, int rarityId) {
    if (op == Rule::kOpSame) return rarityId;
    return op == Rule::kOpBetter ? MonsterRarityManager::getRarerId(rarityId)
                                 : MonsterRarityManager::getLessRareId(rarityId);
}

int steppedElement(int op, int elementId) {
    if (op == Rule::kOpSame) return elementId;
    return op == Rule::kOpBetter ? ElementManager::getStrongOpponentId(elementId)
                                 : ElementManager::getWeakOpponentId(elementId);
}

// The rules must be sorted by group: the last rule supplies the upper end of the draw, and the
// loop below stops at the first rule of another group. A group without rules leaves the slot
// beast's rarity and element unchanged.
Kind drawDynamicKind(const SpawnInfoVO& spawn, const Player& player, int offset, SpawnAverageValuesVO* averages,
                     Rand& rand) {
    const auto& rules = spawn.m_DynamicElements;
    const Kind slotBeast = kindAtPartyIndex(player, offset);
    const int group = rand.randInRangeInt(0, rules.empty() ? 0 : rules.back()->m_GroupIndex);
    const auto inGroup = [&](const Ref<Rule>& rule) { return rule->m_GroupIndex == group; };

    Kind kind = slotBeast;
    for (auto at = std::ranges::find_if(rules, inGroup); at != rules.end() && inGroup(*at); ++at) {
        const Rule& rule = **at;
        const Kind reference = referenceOf(rule, slotBeast, player, averages);
        // Each rule steps from its reference, not from what earlier rules made of `kind`. Two
        // "better" rarity rules on the slot beast therefore raise it one step, not two, and the
        // later rule of a type replaces the earlier.
        if (rule.m_Type == Rule::kTypeRarity) kind.rarityId = steppedRarity(rule.m_Op, reference.rarityId);
        if (rule.m_Type == Rule::kTypeElement) kind.elementId = steppedElement(rule.m_Op, reference.elementId);
    }
    return kind;
}

/// Of elements that tie, the one that reaches the count first in slot order wins.
SpawnAverageValuesVO averagesOf(const Ref<Player>& player, Rand& rand) {
    SpawnAverageValuesVO averages;
    const int partySize = player ? player->getNumPetsInParty() : 0;
    // Returning here keeps the division by the party size below from meeting a zero.
    if (partySize == 0) return averages;

    double orders = 0;
    int mostOfOneElement = 0;
    std::map<int, int> countByElement;
    for (int index = 0; index < partySize; ++index) {
        const Kind kind = kindAtPartyIndex(*player, index);
        orders += MonsterRarityManager::getRarityOrder(kind.rarityId);
        // Counts grow by one, so raising the maximum by one makes it equal to the new count. With
        // elements 3, 5, 5, 3 the winner is 5, which gets to two first; the second 3 only ties.
        if (++countByElement[kind.elementId] > mostOfOneElement) {
            ++mostOfOneElement;
            averages.m_AverageElementId = kind.elementId;
        }
    }
    // The mean is taken over orders, not ids, and halves go up: orders 0 and 1 give 0.5, hence
    // order 1. If no rarity has that order, the field keeps its default.
    if (const auto rarity = MonsterRarityManager::getRarityByOrder(toInt(roundHalfUp(orders / partySize))))
        averages.m_AverageRarityId = rarity->m_Id;
    // A start equal to the party size does no harm, because `kindAtPartyIndex` wraps it to the
    // first beast.
    averages.m_InitialRandom = rand.randInRangeInt(0, partySize);
    return averages;
}

// Each step adds one level, or one boost once the level is at its maximum, and power is tested
// only between steps. The result may thus overshoot the target, or fall short of it when the step
// limit runs out.
void raiseToPower(Monster& beast, int target) {
    // Without speed, no number of levels or boosts gives any power.
    for (int step = 0; step < kMaxPowerSteps && beast.speed() > 0 && beast.power() < target; ++step) {
        if (beast.level() < Monster::MAX_LEVEL) {
            if (beast.canEvolve()) beast.doEvolution();
            beast.incLevel();
        } else {
            beast.addCampaignStatBoost(kBoostPerStep);
        }
    }
    Debug::logf("desiredPower: %     actualPower: %", target, beast.power());
}

// A positive power target overrides both the drawn level and the spawn's stat boost: the beast
// starts at level 1 and is raised from there. Otherwise it gets exactly the drawn level and boost.
Ref<Monster> buildBeast(const DrawnSpawn& drawn, Rand& rand, bool loadAnims) {
    const int targetPower = drawn.spawn->m_DesiredPower;
    const auto beast = make<Monster>(drawn.species, targetPower > 0 ? 1 : drawn.level,
                                     MobyOptions{.noAnims = !loadAnims, .waitForAnims = true});
    if (targetPower > 0) {
        raiseToPower(*beast, targetPower);
    } else {
        beast->addCampaignStatBoost(drawn.spawn->m_StatBoost);
    }
    while (beast->canEvolve()) beast->doEvolution();
    // The final stage has to be settled before this loop, which makes one draw for each stage from
    // 0 up to it. A beast at stage 2 takes three draws.
    for (int stage = 0; stage <= beast->getEvolutionStage(); ++stage)
        beast->setEvolutionSkillOption(
            stage, rand.random() < 0.5 ? Monster::kEvolutionSkillOptionA : Monster::kEvolutionSkillOptionB);
    if (loadAnims) beast->finishWaitingForAnims();
    return beast;
}

}  // namespace

// A specific spawn needs no player and may give null for an unknown id. Other types end in the
// breeding roll, whose exception for a missing species passes through to the caller. A type that
// is neither specific nor elemental is handled as dynamic.
Ref<MonsterTag> MonsterManager::getMonsterTagFromSpawnInfo(const SpawnInfoVO& spawn, const Ref<Player>& player,
                                                           int playerOffset, SpawnAverageValuesVO* averages,
                                                           Rand* rand) {
    if (spawn.m_SpawnType == kSpawnTypeSpecific) return getTagByID(spawn.m_MonsterId);

    Kind kind{spawn.m_RarityId, spawn.m_ElementId};
    if (spawn.m_SpawnType != kSpawnTypeElemental) {
        if (!player) Debug::error("A player is required for kSpawnTypeDynamic");
        if (!player || player->getNumPetsInParty() == 0) return nullptr;
        kind = drawDynamicKind(spawn, *player, playerOffset, averages, orDefault(rand));
    }
    // A player with exactly one pet has that pet's id kept out of the roll where another candidate
    // exists; otherwise -1 is passed to exclude nothing.
    const int excludedId = player && player->pets.size() == 1 ? player->pets.front()->id() : -1;
    return rollBreedingMonsterWithRarityAndElement(kind.rarityId, kind.elementId, excludedId, rand);
}

// Works in two passes: species and levels are drawn in the order of the spawns, then beasts are
// built in the order of their slots. The passes share one generator, so reordering them changes
// which beasts a given generator state yields. The averages are also shared, which lets random
// rules carry on through the party from one spawn to the next.
std::vector<Ref<Monster>> MonsterManager::createMonstersFromSpawnInfos(const std::vector<Ref<SpawnInfoVO>>& spawns,
                                                                       const Ref<Player>& player, Rand* rand,
                                                                       bool loadAnims) {
    Rand& generator = orDefault(rand);
    SpawnAverageValuesVO averages = averagesOf(player, generator);

    std::map<int, DrawnSpawn> drawnBySlot;
    // Spawns beyond the number of battle positions are ignored.
    for (int i = 0; i < std::min(std::ssize(spawns), std::ssize(CampaignManager::kPositions)); ++i) {
        const Ref<SpawnInfoVO>& spawn = spawns[i];
        const Ref<MonsterTag> species =
            spawn ? getMonsterTagFromSpawnInfo(*spawn, player, i, &averages, &generator) : nullptr;
        // No level is drawn for a spawn without a species, and its slot stays out of the map.
        if (!species) continue;
        drawnBySlot[CampaignManager::kPositions[i]] = {spawn, species,
                                                       generator.randInRangeInt(spawn->m_MinLevel, spawn->m_MaxLevel)};
    }

    std::vector<Ref<Monster>> beasts;
    for (const auto& [slot, drawn] : drawnBySlot) {
        // Fills the gap before this slot with nulls, so that the beast lands at index `slot`.
        // Slots 1 and 4 give five entries, with nulls at 0, 2 and 3. This relies on the map's
        // ascending keys; a lower slot coming later would cut off beasts already built.
        beasts.resize(slot);
        beasts.push_back(buildBeast(drawn, generator, loadAnims));
    }
    return beasts;
}

Ref<Monster> MonsterManager::createMonster(int monsterId, int level) {
    const Ref<MonsterTag> species = getTagByID(monsterId);
    return species ? make<Monster>(species, level) : nullptr;
}

bool MonsterManager::isBreedable(const MonsterTag& species) {
    return species.getBreedingScarcity() != static_cast<int>(kBreedingScarcityInfinite);
}

Ref<MonsterTag> MonsterManager::rollBreedingMonsterWithRarityAndElement(int rarityId, int elementId, int excludedId,
                                                                        Rand* /*rand*/) {
    SpeciesList candidates = getMonstersWithRarityAndElement(rarityId, elementId);
    if (candidates.empty()) throw noSpeciesError(rarityId, elementId);
    // Removing these species also keeps the -1 scarcity from entering the roll table as a weight.
    std::erase_if(candidates, [](const Ref<MonsterTag>& species) { return !isBreedable(*species); });
    if (candidates.empty()) throw noSpeciesError(rarityId, elementId, " which are breedable");
    // Has to follow the breedable filter. With 7 breedable, 9 not, and 7 excluded, the filter
    // leaves {7} and the exclusion spares it; in the opposite order 7 would go first, then 9, and
    // nothing would be left.
    excludeIfPossible(candidates, excludedId);

    RollTable table;
    // The table holds positions in `candidates`, so the list must not change between here and the
    // roll.
    for (int i = 0; i < std::ssize(candidates); ++i) table.addElem(i, candidates[i]->getBreedingScarcity());
    return candidates[table.roll()];
}

// Unlike the breeding roll, this one can pick species that are never bred, and scarcity plays no
// part in it.
Ref<MonsterTag> MonsterManager::rollBattleMonsterWithRarityAndElement(int rarityId, int elementId, int excludedId,
                                                                      Rand* rand) {
    SpeciesList candidates = getMonstersWithRarityAndElement(rarityId, elementId);
    if (candidates.empty()) throw noSpeciesError(rarityId, elementId);
    excludeIfPossible(candidates, excludedId);
    return *orDefault(rand).randomElementFromArray(candidates);
}

Ref<MonsterTag> MonsterManager::rollMonsterWithRarity(int rarityId) {
    const SpeciesList candidates = getMonstersWithRarity(rarityId);
    if (candidates.empty()) throw std::runtime_error(Debug::format("No monsters with rarityTypeId %", {rarityId}));
    return candidates[toInt(Random::next() * static_cast<double>(candidates.size()))];
}

// Power and experience

int MonsterManager::calculateMonsterPowerFromMonster(const Monster& monster) {
    return CombatManager::userFriendlyPower(monster.attack(), monster.speed(), monster.defense(), monster.maxHealth());
}

double MonsterManager::calculatePartyPower(const std::vector<Ref<Monster>>& monsters) {
    double total = 0;
    int count = 0;
    for (const Ref<Monster>& monster : monsters) {
        if (!monster) continue;
        total += monster->power();
        ++count;
    }
    // The sum is multiplied by the number of beasts, so larger parties count for more: three
    // beasts of power 100 give 300 * 3 = 900. Nulls add to neither factor.
    return total * count;
}

double MonsterManager::getExperienceFromMonster(const Monster& monster) {
    return monsterPowerToExperience(monster.power());
}

// The curve is applied once to the whole party's power, not to each beast. For a single beast this
// equals `getExperienceFromMonster`, since the count is then 1.
double MonsterManager::getExperienceFromMonsters(const std::vector<Ref<Monster>>& monsters) {
    return monsterPowerToExperience(calculatePartyPower(monsters));
}

// The first macro value scales the power before the second is applied as exponent. With values 2
// and 0.5, a power of 50 gives the square root of 100, which is 10.
double MonsterManager::monsterPowerToExperience(double power) {
    return std::pow(power * Macro::getVal(Macro::kXpFromMonsterPower, 0, 0),
                    Macro::getVal(Macro::kXpFromMonsterPower, 0, 1));
}

// The arguments go in as attack, defense, maximum health and speed. A stat comes out negative
// where the second beast has more of it.
Ref<PreviousPetStatsVO> MonsterManager::describeDifferenceInStats(const Monster& first, const Monster& second) {
    return make<PreviousPetStatsVO>(first.attack() - second.attack(), first.defense() - second.defense(),
                                    first.maxHealth() - second.maxHealth(), first.speed() - second.speed());
}

}  // namespace driftkin
