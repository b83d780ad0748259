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

#include "engine/util/Utils.h"
#include "game/battle/BattleGrid.h"
#include "game/battle/BattleRecordData.h"
#include "managers/campaign/CampaignBattleTag.h"
#include "managers/campaign/CampaignManager.h"
#include "managers/campaign/CampaignPlanetTag.h"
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

int run(int argc, char** argv) {
    CLI::App app{"Fights a party against a campaign battle many times and prints the share won."};
    std::string battleName;
    std::vector<std::string> beasts;
    std::string enemyTexts;
    int fights = 200;
    int seed = 1;
    std::string style = "focus";
    app.add_option("--battle", battleName, "the battle's key, such as lightning_5, or its id")->required();
    app.add_option("--fights", fights, "how many times it is fought")->check(CLI::PositiveNumber);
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
    // The power that the pre-battle dialog shows under each side: the sum of its beasts' power (the enemies' as one
    // spawn draws them).
    int partyPower = 0;
    for (const Beast& beast : party) partyPower += makeBeast(beast)->power();
    int enemyPower = 0;
    for (const Ref<Monster>& enemy : CampaignManager::createMonstersFromCampaignBattleTag(*battle, nullptr, false))
        if (enemy) enemyPower += enemy->power();
    fmt::print("power: party {}, enemies {}\n", partyPower, enemyPower);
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
