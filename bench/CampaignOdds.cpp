// Fights one party against one campaign battle many times with the game's own battle rules and the packed content, and
// prints the share of fights won. The data is tuned by these shares rather than by the one run of a long journey.
//
//   campaign_odds --battle lightning_5 --fights 300 emberkit:25:2 sproutle:25:2:b drizzlet:20:1
//
// A beast is SPECIES:LEVEL:STAGE, with the skill chosen at each stage reached after it (a by default, as the journey
// chooses). `--style focus` fights as the scripted player does: each beast without a standing target goes for the first
// enemy still standing. `--style auto` lets the player's side attack on its own. `--enemies` fields other beasts, as
// the game spawns a battle's enemies, in its formation and at its difficulty, to try a change before it is made in the
// data; their STAGE and OPTIONS are ignored, since the game evolves them and draws their skills.

#include <fmt/format.h>
#include <CLI/CLI.hpp>

#include "engine/objects/Monster.h"
#include "engine/tags/MonsterTag.h"
#include "engine/util/Utils.h"
#include "game/battle/BattleRecordData.h"
#include "game/battle/entities/BattleMonster.h"
#include "game/battle/entities/BattleTreasure.h"
#include "game/battle/simulation/PlayerControlledSimulation.h"
#include "game/player/Player.h"
#include "managers/beasts/MonsterManager.h"
#include "managers/beasts/SpawnInfoVO.h"
#include "managers/campaign/CampaignBattleTag.h"
#include "managers/campaign/CampaignManager.h"
#include "managers/campaign/CampaignPlanetTag.h"
#include "managers/data/Macro.h"
#include "managers/network/TimeManager.h"
#include "managers/saves/SaveDataManager.h"
#include "managers/store/StoreManager.h"
#include "platform/core/Clock.h"
#include "platform/core/Random.h"
#include "platform/core/RunLoop.h"
#include "support/game/RulesTest.h"
#include "support/game/ScreenTest.h"

namespace driftkin::test {
namespace {

/// Ten minutes of battle: a fight that lasts longer is a loss, as a player would give up on it.
constexpr int kMostTicks = 30 * 60 * 10;
/// The enemy's difficulty where a battle has no place on its planet.
constexpr int kHardDifficulty = 100;
constexpr int kMostTurnsForTheStore = 100;
constexpr char kJackLootMultiplier[] = "jackLootMultiplier";

struct Beast {
    Ref<MonsterTag> species;
    int level = 1;
    int stage = 0;
    std::string options;
};

Ref<MonsterTag> speciesNamed(const std::string& name) {
    for (const auto& tag : MonsterManager::tagsArray) {
        if (tag->debugName == name) return tag;
    }
    throw std::invalid_argument("no species is called " + name);
}

Ref<CampaignBattleTag> battleNamed(const std::string& name) {
    for (const auto& planet : CampaignManager::m_PlanetTags) {
        for (const int id : planet->m_BattleIds) {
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
    Beast beast{speciesNamed(parts[0]), std::stoi(parts[1])};
    if (parts.size() > 2) beast.stage = std::stoi(parts[2]);
    if (parts.size() > 3) beast.options = parts[3];
    return beast;
}

Ref<Monster> makeBeast(const Beast& beast) {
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

void loadTheGame() {
    loadPackedContent();
    TimeManager::init();
    TimeManager::postInit();
    TimeManager::setServerTime(static_cast<double>(Clock::epochMillis() / TimeManager::kSecondInMs));
    SaveDataManager::init();
    initRuleManagers();
    for (int turns = 0; !StoreManager::inited() && turns < kMostTurnsForTheStore; ++turns) RunLoop::turn();
    BattleRecordData::init();
}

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
        if (const IBattleTarget* target = beast->getTarget(); target && target->isActive()) continue;
        simulation.setPlayerAttack(beast, first);
        return;
    }
}

struct Outcome {
    bool won = false;
    int ticks = 0;
    int standing = 0;
};

/// Makes the battle field these beasts instead of its own, spawned as the game spawns its enemies.
void fieldInstead(CampaignBattleTag& battle, const std::vector<Beast>& enemies) {
    if (enemies.empty()) return;
    battle.m_SpawnInfo.clear();
    for (const Beast& beast : enemies) {
        const auto spawn = make<SpawnInfoVO>();
        spawn->m_SpawnType = MonsterManager::kSpawnTypeSpecific;
        spawn->m_MonsterId = beast.species->id;
        spawn->m_MinLevel = beast.level;
        spawn->m_MaxLevel = beast.level;
        battle.m_SpawnInfo.push_back(spawn);
    }
}

Outcome fightOnce(const CampaignPlanetTag& planet, const CampaignBattleTag& battle, const std::vector<Beast>& party,
                  bool focus) {
    const auto simulation = make<PlayerControlledSimulation>(battle.m_BattleBackgroundId);
    for (int position = 0; position < std::ssize(party); ++position) {
        const auto fighter = make<BattleMonster>(*makeBeast(party[position]));
        fighter->setSide(BattleGrid::kSidePlayer);
        fighter->setPosition(position);
        simulation->addEntity(*fighter);
    }
    const auto enemies = CampaignManager::createMonstersFromCampaignBattleTag(battle, nullptr, false);
    for (int position = 0; position < std::ssize(enemies); ++position) {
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
    simulation->setPlayerAutoAttack(!focus);

    simulation->startBattle();
    while (!simulation->isBattleEnded() && simulation->getBattleTime() < kMostTicks) {
        if (focus) orderAsTheJourneyDoes(*simulation);
        simulation->updateInternal();
    }
    Outcome outcome{simulation->isBattleEnded() && simulation->isVictory(), simulation->getBattleTime()};
    for (IBattleAttacker* attacker : simulation->getAttackers(BattleGrid::kSidePlayer)) {
        outcome.standing += attacker->isActive() ? 1 : 0;
    }
    return outcome;
}

int run(int argc, char** argv) {
    CLI::App app{"Fights a party against a campaign battle many times and prints the share won."};
    std::string battleName;
    std::vector<std::string> beasts;
    std::string enemyTexts;
    int fights = 200;
    int seed = 1;
    std::string style = "focus";
    app.add_option("--battle", battleName, "the battle's key, such as lightning_5, or its id")->required();
    app.add_option("--fights", fights, "how many times it is fought");
    app.add_option("--seed", seed, "the first seed of the random source");
    app.add_option("--style", style, "focus (as the scripted player fights) or auto")
        ->check(CLI::IsMember({"focus", "auto"}));
    app.add_option("--enemies", enemyTexts,
                   "other enemies in spawn order, SPECIES:LEVEL[:STAGE[:OPTIONS]] joined by commas");
    app.add_option("beasts", beasts, "SPECIES:LEVEL[:STAGE[:OPTIONS]], slot by slot")->required();
    CLI11_PARSE(app, argc, argv);

    loadTheGame();
    const Ref<CampaignBattleTag> battle = battleNamed(battleName);
    std::vector<Beast> party;
    for (const std::string& text : beasts) party.push_back(parseBeast(text));
    std::vector<Beast> enemyPlan;
    if (!enemyTexts.empty()) {
        for (const std::string& text : Utils::split(enemyTexts, ',')) enemyPlan.push_back(parseBeast(text));
    }
    fieldInstead(*battle, enemyPlan);

    int won = 0;
    double ticks = 0;
    double standing = 0;
    Random::seed(static_cast<std::uint64_t>(seed));
    for (int fight = 0; fight < fights; ++fight) {
        const Outcome outcome =
            fightOnce(*CampaignManager::getPlanetFromBattle(battle->id), *battle, party, style == "focus");
        won += outcome.won ? 1 : 0;
        ticks += outcome.ticks;
        standing += outcome.won ? outcome.standing : 0;
        Object::collect();
    }
    fmt::print("{}: won {} of {} ({:.0f} %), {:.1f} s a fight, {:.1f} beasts standing after a win\n", battleName, won,
               fights, 100.0 * won / fights, ticks / fights / BattleGrid::kTicksPerSecond, won ? standing / won : 0.0);
    return 0;
}

}  // namespace
}  // namespace driftkin::test

int main(int argc, char** argv) {
    try {
        return driftkin::test::run(argc, argv);
    } catch (const std::exception& error) {
        fmt::print(stderr, "campaign_odds: {}\n", error.what());
        return 1;
    }
}
