// Fights raids between parties of known power, many times, with the game's own battle rules and the packed content,
// and prints how often the raider wins on automatic, ratio by ratio. It tells whether the power that players compare
// predicts a raid, and the defence's side of it.
//
//   raid_odds --fights 500 --ratios 0.5,0.67,0.8,1,1.25,1.5,2
//
// The parties are built as a player builds them: a ship of 3, 5, 7 or 10 places, filled with bred beasts (mostly
// common, some uncommon, now and then a rare) of any element, each at a level near the party's own, evolved as far as
// the level asks, with either skill at each stage. The raider attacks on its own, as the battle style "auto" does; the
// defence is played by the game's AI at the raid's difficulty, with the defender's lunar in a chest on its side. For a
// ratio r, the raider's party power is r times the defender's, within a twentieth. A fight that lasts longer than the
// raid's time limit is lost by the raider.

#include <fmt/format.h>
#include <CLI/CLI.hpp>

#include <algorithm>
#include <random>

#include "engine/tags/MonsterTag.h"
#include "engine/util/Utils.h"
#include "engine/vo/MonsterRecords.h"
#include "game/battle/BattleGrid.h"
#include "game/battle/BattleRecordData.h"
#include "game/battle/PlayerBattle.h"
#include "game/battle/entities/BattleMonster.h"
#include "game/battle/entities/BattleTreasure.h"
#include "game/battle/simulation/PlayerControlledSimulation.h"
#include "game/player/Player.h"
#include "managers/beasts/MonsterManager.h"
#include "managers/beasts/MonsterRarityManager.h"
#include "managers/network/TimeManager.h"
#include "managers/saves/SaveDataManager.h"
#include "managers/store/StoreManager.h"
#include "platform/core/Clock.h"
#include "platform/core/Random.h"
#include "platform/core/RunLoop.h"
#include "support/game/CampaignOdds.h"
#include "support/game/RulesTest.h"
#include "support/game/ScreenTest.h"

namespace driftkin::test {
namespace {

using namespace odds;

constexpr int kMostTurnsForTheStore = 100;
/// The difficulty at which the game's AI plays a raided homeworld's defence.
constexpr int kDefenceDifficulty = 75;
/// The lunar of the defender's chest; what it holds does not change how the battle goes.
constexpr int kChestLunar = 1000;
/// How close a raider's power must come to the one that the ratio asks for.
constexpr double kPowerTolerance = 0.05;
constexpr int kPartiesInThePool = 6000;
constexpr int kTopLevel = 25;
/// The levels of one party's beasts lie this far at most from the party's own.
constexpr int kLevelSpread = 4;
constexpr std::array kShipPlaces = {3, 5, 7, 10};
/// The rarities of bred beasts in the first days, in percent: common, uncommon, rare.
constexpr std::array kRarityWeights = {60, 30, 10};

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

/// The species that eggs and breeding give, by rarity order.
std::vector<std::vector<Ref<MonsterTag>>> bredSpecies() {
    std::vector<std::vector<Ref<MonsterTag>>> byOrder(kRarityWeights.size());
    for (const auto& tag : MonsterManager::tagsArray) {
        const int order = MonsterRarityManager::getRarityOrder(tag->rarityId);
        if (!tag->isLive || tag->getBreedingScarcity() < 0 || order < 0 || order >= std::ssize(byOrder)) continue;
        byOrder[static_cast<std::size_t>(order)].push_back(tag);
    }
    for (const auto& species : byOrder) {
        if (species.empty()) throw std::runtime_error("a rarity of the first days has no bred species");
    }
    return byOrder;
}

int stageForLevel(const MonsterTag& species, int level) {
    const auto& stages = species.m_Evos;
    for (int stage = 0; stage < std::ssize(stages); ++stage) {
        if (stages[static_cast<std::size_t>(stage)]->m_MaxLevel >= level) return stage;
    }
    return std::max(0, static_cast<int>(std::ssize(stages)) - 1);
}

struct Party {
    std::vector<Beast> beasts;
    double power = 0;
};

class PartyMaker {
public:
    explicit PartyMaker(std::uint32_t seed) : m_Draw(seed), m_Species(bredSpecies()) {}

    Party next() {
        Party party;
        const int partyLevel = uniform(1, kTopLevel);
        int places = kShipPlaces[static_cast<std::size_t>(uniform(0, std::ssize(kShipPlaces) - 1))];
        while (std::ssize(party.beasts) < Player::kMaxPetsInParty) {
            const std::size_t order = rarityOrder();
            const auto& species = m_Species[order];
            const Ref<MonsterTag> tag = species[static_cast<std::size_t>(uniform(0, std::ssize(species) - 1))];
            if (tag->spaceShipSlots() > places) break;
            places -= tag->spaceShipSlots();
            const int level = std::clamp(partyLevel + uniform(-kLevelSpread, kLevelSpread), 1, kTopLevel);
            const int stage = stageForLevel(*tag, level);
            std::string options;
            for (int each = 0; each < stage; ++each) options += uniform(0, 1) ? 'b' : 'a';
            party.beasts.push_back({tag, level, stage, options});
        }
        std::vector<Ref<Monster>> monsters;
        for (const Beast& beast : party.beasts) monsters.push_back(makeBeast(beast));
        party.power = MonsterManager::calculatePartyPower(monsters);
        return party;
    }

private:
    int uniform(long low, long high) { return static_cast<int>(std::uniform_int_distribution(low, high)(m_Draw)); }

    std::size_t rarityOrder() {
        std::discrete_distribution<std::size_t> weights(kRarityWeights.begin(), kRarityWeights.end());
        return weights(m_Draw);
    }

    std::mt19937 m_Draw;
    std::vector<std::vector<Ref<MonsterTag>>> m_Species;
};

void addParty(PlayerControlledSimulation& simulation, const Party& party, int side) {
    for (int position = 0; position < std::ssize(party.beasts); ++position) {
        const auto fighter = make<BattleMonster>(*makeBeast(party.beasts[static_cast<std::size_t>(position)]));
        fighter->setSide(side);
        fighter->setPosition(position);
        simulation.addEntity(*fighter);
    }
}

/// Whether the raider wins one raid on automatic against the defence of the game's AI.
bool raiderWins(const Party& raider, const Party& defender, int difficulty) {
    const auto simulation = make<PlayerControlledSimulation>(-1);
    addParty(*simulation, raider, BattleGrid::kSidePlayer);
    addParty(*simulation, defender, BattleGrid::kSideEnemy);
    simulation->setLunarJackAmount(BattleGrid::kSideEnemy, *make<BattleTreasureSource>(kChestLunar, 0));
    simulation->setEnemyDifficulty(difficulty);
    simulation->setPlayerAutoAttack(true);
    simulation->startBattle();
    while (!simulation->isBattleEnded() && simulation->getBattleTime() < PlayerBattle::kPvpClientTimeout) {
        simulation->updateInternal();
    }
    return simulation->isBattleEnded() && simulation->isVictory();
}

/// A party of the pool whose power is within the tolerance of `power`, drawn among those; none when none comes close.
const Party* partyOfPower(const std::vector<Party>& pool, double power, std::mt19937& draw) {
    const auto low = std::ranges::lower_bound(pool, power * (1 - kPowerTolerance), {}, &Party::power);
    const auto high = std::ranges::upper_bound(pool, power * (1 + kPowerTolerance), {}, &Party::power);
    if (low >= high) return nullptr;
    return &*(low + std::uniform_int_distribution<long>(0, high - low - 1)(draw));
}

int run(int argc, char** argv) {
    CLI::App app{"Fights raids between parties of known power and prints the raider's share won by power ratio."};
    int fights = 500;
    int seed = 1;
    std::string ratioTexts = "0.5,0.67,0.8,1,1.25,1.5,2";
    app.add_option("--fights", fights, "how many raids are fought at each ratio")->check(CLI::PositiveNumber);
    app.add_option("--seed", seed, "seeds the parties and the battles' random source");
    int difficulty = kDefenceDifficulty;
    app.add_option("--difficulty", difficulty, "the defence AI's difficulty, to try another")
        ->check(CLI::Range(0, 100));
    app.add_option("--ratios", ratioTexts, "the raider's power over the defender's, joined by commas");
    CLI11_PARSE(app, argc, argv);

    loadTheGame();
    Random::seed(static_cast<std::uint64_t>(seed));
    PartyMaker maker(static_cast<std::uint32_t>(seed));
    std::vector<Party> pool;
    for (int each = 0; each < kPartiesInThePool; ++each) pool.push_back(maker.next());
    std::ranges::stable_sort(pool, {}, &Party::power);
    Object::collect();

    std::mt19937 draw(static_cast<std::uint32_t>(seed));
    fmt::print("| raider's power / defender's | raids fought | raider wins | defence wins |\n|---|---|---|---|\n");
    for (const std::string& text : Utils::split(ratioTexts, ',')) {
        const double ratio = std::stod(text);
        int fought = 0;
        int won = 0;
        for (int tries = 0; fought < fights && tries < fights * 100; ++tries) {
            const Party& defender = pool[std::uniform_int_distribution<std::size_t>(0, pool.size() - 1)(draw)];
            const Party* raider = partyOfPower(pool, defender.power * ratio, draw);
            if (!raider) continue;
            ++fought;
            won += raiderWins(*raider, defender, difficulty) ? 1 : 0;
            Object::collect();
        }
        const double share = fought ? 100.0 * won / fought : 0;
        fmt::print("| {} | {} | {:.0f} % | {:.0f} % |\n", text, fought, share, 100 - share);
    }
    return 0;
}

}  // namespace
}  // namespace driftkin::test

int main(int argc, char** argv) {
    try {
        return driftkin::test::run(argc, argv);
    } catch (const std::exception& error) {
        fmt::print(stderr, "raid_odds: {}\n", error.what());
        return 1;
    }
}
