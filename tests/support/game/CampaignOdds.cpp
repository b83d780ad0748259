/*
 * Fights a party against a campaign battle in the game's own simulation and reports how it went.
 * Names and beast texts are first resolved against the loaded tags. fightOnce then builds fresh
 * fighters for both sides, sets the chest and the difficulty, and ticks the simulation until it
 * ends or time runs out; shareWon repeats that and averages the wins. fieldInstead changes the
 * battle's tag itself, so it has to run before the fights that should meet its enemies.
 */
#include "support/game/CampaignOdds.h"

#include "engine/tags/MonsterTag.h"
#include "engine/util/Utils.h"
#include "game/battle/entities/BattleMonster.h"
#include "game/battle/entities/BattleTreasure.h"
#include "game/battle/simulation/PlayerControlledSimulation.h"
#include "managers/beasts/MonsterManager.h"
#include "managers/beasts/SpawnInfoVO.h"
#include "managers/campaign/CampaignBattleTag.h"
#include "managers/campaign/CampaignManager.h"
#include "managers/campaign/CampaignPlanetTag.h"
#include "managers/data/Macro.h"
#include "platform/core/Numbers.h"

namespace driftkin::test::odds {
namespace {

/// Ten minutes of battle: a fight that lasts longer is a loss, as a player would give up on it.
constexpr int kMostTicks = 30 * 60 * 10;
/// The enemy's difficulty where a battle has no place on its planet.
constexpr int kHardDifficulty = 100;
constexpr char kJackLootMultiplier[] = "jackLootMultiplier";

// Null for an empty place, for an entity that cannot be a target and for one that is no longer
// active, so callers need just one check.
IBattleTarget* standingTarget(PlayerControlledSimulation& simulation, int side, int position) {
    BattleEntity* entity = simulation.getEntity(side, position);
    IBattleTarget* target = entity ? entity->asTarget() : nullptr;
    return target && target->isActive() ? target : nullptr;
}

/// As the scripted player drags: one beast a frame, the first without a standing target, onto whatever stands first
/// on the enemy's side, a chest as well as a beast.
void orderAsTheJourneyDoes(PlayerControlledSimulation& simulation) {
    IBattleTarget* first = nullptr;
    for (int position = 0; position < BattleGrid::kMaxSideCount && !first; ++position) {
        first = standingTarget(simulation, BattleGrid::kSideEnemy, position);
    }
    if (!first) return;
    for (int position = 0; position < BattleGrid::kMaxSideCount; ++position) {
        BattleEntity* entity = simulation.getEntity(BattleGrid::kSidePlayer, position);
        IBattleAttacker* beast = entity ? entity->asAttacker() : nullptr;
        if (!beast || !beast->isActive()) continue;
        // A beast keeps its target while that stands. Four idle beasts take the calls of four
        // successive frames to get their orders, as the return below ends the call after a single
        // one.
        if (const IBattleTarget* target = beast->getTarget(); target && target->isActive()) continue;
        simulation.setPlayerAttack(beast, first);
        return;
    }
}

}  // namespace

Ref<MonsterTag> speciesNamed(const std::string& name) {
    for (const auto& tag : MonsterManager::tagsArray) {
        if (tag->debugName == name) return tag;
    }
    throw std::invalid_argument("no species is called " + name);
}

Ref<CampaignBattleTag> battleNamed(const std::string& name) {
    for (const auto& planet : CampaignManager::m_PlanetTags) {
        for (const int id : planet->m_BattleIds) {
            // An id without a tag is passed over. The id's text is accepted as well as the name,
            // and the first match in planet order wins.
            const auto battle = CampaignManager::getBattleTagById(id);
            if (battle && (battle->name == name || std::to_string(id) == name)) return battle;
        }
    }
    throw std::invalid_argument("no campaign battle is called " + name);
}

/// SPECIES:LEVEL[:STAGE[:OPTIONS]], where OPTIONS holds a letter for each stage from the second.
Beast parseBeast(const std::string& text) {
    const std::vector<std::string> parts = Utils::split(text, ':');
    if (parts.size() < 2) throw std::invalid_argument("a beast is SPECIES:LEVEL[:STAGE[:OPTIONS]], not " + text);
    // For example, :12:2:ba after the species gives level 12, stage 2 and options ba; std::stoi
    // throws where a number cannot be read.
    Beast beast{speciesNamed(parts[0]), std::stoi(parts[1])};
    if (parts.size() > 2) beast.stage = std::stoi(parts[2]);
    if (parts.size() > 3) beast.options = parts[3];
    return beast;
}

Ref<Monster> makeBeast(const Beast& beast) {
    // The list has a first entry for stage 0 and then one for each stage reached: at stage 2 with
    // options b, stage 1 takes b and stage 2 falls back to kEvolutionSkillOptionA.
    ValueList options{""};
    for (int stage = 1; stage <= beast.stage; ++stage) {
        const std::size_t letter = static_cast<std::size_t>(stage - 1);
        options.emplace_back(letter < beast.options.size() ? std::string(1, beast.options[letter])
                                                           : std::string(Monster::kEvolutionSkillOptionA));
    }
    const ValueMap record{{"tagId", beast.species->id},
                          {"level", beast.level},
                          {"evolutionStage", beast.stage},
                          {"skillOptions", options}};
    return Monster::objectConstructor(record, {.noAnims = true});
}

/// Makes the battle field these beasts instead of its own, spawned as the game spawns its enemies.
void fieldInstead(CampaignBattleTag& battle, const std::vector<Beast>& enemies) {
    // An empty list leaves the battle's own enemies in place.
    if (enemies.empty()) return;
    battle.m_SpawnInfo.clear();
    for (const Beast& beast : enemies) {
        const auto spawn = make<SpawnInfoVO>();
        spawn->m_SpawnType = MonsterManager::kSpawnTypeSpecific;
        spawn->m_MonsterId = beast.species->id;
        // Equal bounds pin the level.
        spawn->m_MinLevel = beast.level;
        spawn->m_MaxLevel = beast.level;
        battle.m_SpawnInfo.push_back(spawn);
    }
}

Outcome fightOnce(const CampaignPlanetTag& planet, const CampaignBattleTag& battle, const std::vector<Beast>& party,
                  bool focus) {
    const auto simulation = make<PlayerControlledSimulation>(battle.m_BattleBackgroundId);
    for (int position = 0; position < std::ssize(party); ++position) {
        // Built anew for every fight, so that no damage carries over from the last; the index in
        // the party is the place on the grid.
        const auto fighter = make<BattleMonster>(*makeBeast(party[position]));
        fighter->setSide(BattleGrid::kSidePlayer);
        fighter->setPosition(position);
        simulation->addEntity(*fighter);
    }
    const auto enemies = CampaignManager::createMonstersFromCampaignBattleTag(battle, nullptr, false);
    for (int position = 0; position < std::ssize(enemies); ++position) {
        // An empty place is skipped but still counted, so the enemies after it keep their
        // positions.
        if (!enemies[position]) continue;
        const auto fighter = make<BattleMonster>(*enemies[position]);
        fighter->setSide(BattleGrid::kSideEnemy);
        fighter->setPosition(position);
        simulation->addEntity(*fighter);
    }
    // The planet's chest of lunar, as the game sets it on the enemy's side.
    const double lunar = planet.m_JackLoot * Macro::getVal(kJackLootMultiplier);
    simulation->setLunarJackAmount(
        BattleGrid::kSideEnemy, *make<BattleTreasureSource>(toInt(std::trunc(lunar)), toInt(battle.m_ChestFormation)));
    const int index = battle.m_BattleIndex;
    simulation->setEnemyDifficulty(index == -1 ? kHardDifficulty : Macro::getCampaignDifficulty(index));
    // With focus the beasts' orders come from the loop below, at most one before each tick.
    simulation->setPlayerAutoAttack(!focus);

    simulation->startBattle();
    while (!simulation->isBattleEnded() && simulation->getBattleTime() < kMostTicks) {
        if (focus) orderAsTheJourneyDoes(*simulation);
        simulation->updateInternal();
    }
    // A fight stopped by the limit has not ended, so it is a loss whatever isVictory would say;
    // one that ends on the last allowed tick still counts.
    Outcome outcome{simulation->isBattleEnded() && simulation->isVictory(), simulation->getBattleTime()};
    for (IBattleAttacker* attacker : simulation->getAttackers(BattleGrid::kSidePlayer)) {
        outcome.standing += attacker->isActive() ? 1 : 0;
    }
    return outcome;
}

double shareWon(const CampaignBattleTag& battle, const std::vector<Beast>& party, int fights, bool focus) {
    const Ref<CampaignPlanetTag> planet = CampaignManager::getPlanetFromBattle(battle.id);
    if (!planet) throw std::invalid_argument("the battle is on no planet");
    int won = 0;
    for (int fight = 0; fight < fights; ++fight) {
        won += fightOnce(*planet, battle, party, focus).won ? 1 : 0;
        Object::collect();
    }
    // The cast keeps the fraction, so 3 wins in 4 give 0.75 rather than 0; no fights at all give 0
    // rather than a division by zero.
    return fights > 0 ? static_cast<double>(won) / fights : 0;
}

}  // namespace driftkin::test::odds
