// Fights raids between parties of known power, many times, with the game's own battle rules and the packed content,
// and prints how often the raider wins on automatic, ratio by ratio. It tells whether the power that players compare
// predicts a raid, and the defence's side of it.
//
//   raid_odds --fights 1000 --ratios 0.5,0.67,0.8,1,1.25,1.5,2
//   raid_odds --fights 1000 --side defence
//   raid_odds --fights 1000 --unmatched     # the automatic style at its own difficulty, as raids were fought before
//   raid_odds --fights 3000 --ratios 1 --by-count
//   raid_odds --fights 500 --residents --figure shown [--side defence]
//
// The parties are built as a player builds them: a ship of 3, 5, 7 or 10 places, filled with bred beasts (mostly
// common, some uncommon, now and then a rare) of any element, each at a level near the party's own, evolved as far as
// the level asks, with either skill at each stage. The raider attacks on its own, as the battle style "auto" does; the
// defence is played by the game's AI at the raid's difficulty, with the defender's lunar in a chest on its side, and
// the raider's automatic style plays at that difficulty too, as the game sets it against another player's party. For a
// ratio r, the raider's figure is r times the defender's, within a twentieth: its party power (the sum of its beasts'
// power times their number), or with `--figure shown` the sum that the pre-battle dialogs show. With `--side defence`
// the defender's figure is r times the raider's and the defence's share is counted: how a player's party holds against
// raiders on automatic. A fight that lasts longer than the raid's time limit is lost by the raider. For the raids that
// the raider won, it also prints the mean share of its beasts that died and of the lunar that it took.
//
// With `--residents` each of the server's own players fields its party, as its homeworld does, against parties of a
// player's first hours (four to six bred commons and uncommons at levels up to 10), and the ratio is the player's
// figure over the resident's: the player raids the resident, or with `--side defence` the resident raids the player.
// The player's share won is printed, a row for each resident; a resident whom no such party comes near at a ratio has
// a dash there. With `--party` that one party, given as its beasts SPECIES:LEVEL joined by commas and placed front
// first, takes the pool's place: each resident fights it as often as `--fights` says, whatever the figures. With
// `--by-count` each share is followed by the player's share when it fields more beasts than the resident, as many,
// and fewer.

#include <fmt/format.h>
#include <CLI/CLI.hpp>

#include "engine/util/Utils.h"
#include "game/battle/BattleRecordData.h"
#include "managers/network/TimeManager.h"
#include "managers/saves/SaveDataManager.h"
#include "managers/store/StoreManager.h"
#include "platform/core/Clock.h"
#include "platform/core/Random.h"
#include "platform/core/RunLoop.h"
#include "support/game/RaidOdds.h"
#include "support/game/RulesTest.h"
#include "support/game/ScreenTest.h"

namespace driftkin::test {
namespace {

using namespace odds;

constexpr int kMostTurnsForTheStore = 100;
constexpr int kPartiesInThePool = 6000;
constexpr int kFirstHoursParties = 20000;
constexpr char kResidentRatios[] = "0.8,1,1.1,1.25,1.5";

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

/// The shares won of the raids in which the raider has more beasts than the defender, as many, and fewer.
void printByCount(const RaidShare& share) {
    constexpr std::array kNames = {"more beasts", "as many", "fewer"};
    for (std::size_t each = 0; each < kNames.size(); ++each) {
        const int fought = share.foughtByCount[each];
        fmt::print("|   raider with {} | {} | {:.0f} % | | |\n", kNames[each], fought,
                   fought ? 100.0 * share.wonByCount[each] / fought : 0);
    }
}

/// The player's share won against each resident, a row each.
void printResidents(Figure figure, std::vector<std::string> ratios, int fights, int seed, const RaidRules& rules,
                    Side side, const std::string& given, bool byCount) {
    std::vector<Party> pool;
    if (given.empty()) {
        pool = firstHoursPool(kFirstHoursParties, static_cast<std::uint32_t>(seed), figure);
    } else {
        Party party;
        for (const std::string& text : Utils::split(given, ',')) {
            party.beasts.push_back(parseBeast(text));
            party.slots.push_back(kFrontFirst.at(party.slots.size()));
        }
        rate(party);
        fmt::print("The party given: power shown {:.0f}, party power {:.0f}\n\n", party.shown, party.power);
        pool.push_back(party);
        ratios = {"any"};
    }
    std::mt19937 draw(static_cast<std::uint32_t>(seed));
    fmt::print("| {}, the player's figure / the resident's: | power shown | party power |",
               side == Side::kDefence ? "the resident raids" : "the player raids");
    for (const std::string& ratio : ratios) fmt::print(" {} |", ratio);
    std::string rule = "\n|---|---|---|";
    for (std::size_t each = 0; each < ratios.size(); ++each) rule += "---|";
    fmt::print("{}\n", rule);
    for (const Resident& resident : residents()) {
        fmt::print("| {} | {:.0f} | {:.0f} |", resident.name, resident.party.shown, resident.party.power);
        for (const std::string& ratio : ratios) {
            RaidShare share;
            if (given.empty()) {
                share = raidsAgainst(resident.party, pool, figure, std::stod(ratio), fights, draw, rules, side);
            } else {
                const double match = pool.front().*figure / resident.party.*figure;
                share = raidsAgainst(resident.party, pool, figure, match, fights, draw, rules, side);
            }
            if (share.fought < fights) {
                fmt::print(" - |");
            } else {
                fmt::print(" {:.0f}", 100.0 * share.won / share.fought);
                // The player's share by whether it fields more beasts than the resident, as many, or fewer.
                for (std::size_t each = 0; byCount && each < share.foughtByCount.size(); ++each) {
                    const bool playerFirst = side == Side::kRaider;
                    const std::size_t player = playerFirst ? each : share.foughtByCount.size() - 1 - each;
                    const int fought = share.foughtByCount[player];
                    fmt::print("{}{}", each == 0 ? " (" : " / ",
                               fought ? fmt::format("{:.0f}", 100.0 * share.wonByCount[player] / fought) : "-");
                }
                fmt::print("{} |", byCount ? ")" : "");
            }
        }
        fmt::print("\n");
    }
}

int run(int argc, char** argv) {
    CLI::App app{"Fights raids between parties of known power and prints the raider's share won by power ratio."};
    int fights = 500;
    int seed = 1;
    std::string ratioTexts = "0.5,0.67,0.8,1,1.25,1.5,2";
    app.add_option("--fights", fights, "how many raids are fought at each ratio")->check(CLI::PositiveNumber);
    app.add_option("--seed", seed, "seeds the parties and the battles' random source");
    RaidRules rules;
    app.add_option("--difficulty", rules.defence, "the defence AI's difficulty, to try another")
        ->check(CLI::Range(0, 100));
    bool unmatched = false;
    app.add_flag("--unmatched", unmatched,
                 "the raider's automatic style at its own difficulty instead of the defence's, as raids were fought "
                 "before");
    std::string sideName = "raider";
    app.add_option("--side", sideName,
                   "whose share is counted: raider (the ratio is the raider's figure over the defender's) or defence "
                   "(the defender's over the raider's)")
        ->check(CLI::IsMember({"raider", "defence"}));
    app.add_option("--ratios", ratioTexts, "the raider's power over the defender's, joined by commas");
    bool byCount = false;
    app.add_flag("--by-count", byCount,
                 "also the share won by whether the raider has more beasts than the defender, as many or fewer");
    std::string figureName = "party";
    app.add_option("--figure", figureName,
                   "the power compared: party (the sum times the number of beasts) or shown (the sum that the "
                   "pre-battle dialogs show)")
        ->check(CLI::IsMember({"party", "shown"}));
    bool againstResidents = false;
    app.add_flag("--residents", againstResidents,
                 "the server's own players' parties against parties of a player's first hours, the player's share "
                 "won by resident (ratios 0.8 to 1.5 unless given)");
    std::string givenParty;
    app.add_option("--party", givenParty,
                   "with --residents, one party instead of the pool's, as SPECIES:LEVEL[:STAGE[:OPTIONS]] joined by "
                   "commas");
    CLI11_PARSE(app, argc, argv);
    const Figure figure = figureName == "shown" ? &Party::shown : &Party::power;
    rules.matched = !unmatched;
    const Side side = sideName == "defence" ? Side::kDefence : Side::kRaider;

    loadTheGame();
    Random::seed(static_cast<std::uint64_t>(seed));
    if (againstResidents) {
        if (app.count("--ratios") == 0) ratioTexts = kResidentRatios;
        printResidents(figure, Utils::split(ratioTexts, ','), fights, seed, rules, side, givenParty, byCount);
        return 0;
    }
    const std::vector<Party> pool = partyPool(kPartiesInThePool, static_cast<std::uint32_t>(seed), figure);

    std::mt19937 draw(static_cast<std::uint32_t>(seed));
    const bool defence = side == Side::kDefence;
    fmt::print(
        "| {} | raids fought | {} wins | raider's beasts lost in its wins | lunar taken in its wins |\n"
        "|---|---|---|---|---|\n",
        defence ? "defender's power / raider's" : "raider's power / defender's", defence ? "defence" : "raider");
    for (const std::string& text : Utils::split(ratioTexts, ',')) {
        const RaidShare share = raidsAtRatio(pool, figure, std::stod(text), fights, draw, rules, side);
        const double won = share.fought ? 100.0 * share.won / share.fought : 0;
        const double wins = std::max(share.raiderWins, 1);
        fmt::print("| {} | {} | {:.0f} % | {:.0f} % | {:.0f} % |\n", text, share.fought, won,
                   100 * share.raiderBeastsLostInWins / wins, 100 * share.lunarTakenInWins / wins);
        if (byCount) printByCount(share);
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
