#include "server/residents/PartyPower.h"

#include <cmath>
#include <map>

#include "wire/Rarities.h"

namespace driftkin::server {
namespace {

constexpr char kSpeciesTable[] = "MonsterManager.tagsArray";
constexpr char kRaritiesTable[] = "MonsterRarityManager.s_RarityTags";

// The game's battle formulas: a stat grows from half at level 0 to the whole at the top level, a beast of the baseline
// speed attacks every four seconds, and health comes from the rarity alone.
constexpr double kLevelOfFullStat = 25;
constexpr double kSecondsAtBaselineSpeed = 4;
constexpr double kBaselineSpeed = 20;
constexpr double kDamageCoefficient = 30;
constexpr double kHealthMultiplier = 2;
constexpr double kHealthPerRarityStep = 0.4;
constexpr double kShownPowerScale = 0.0001;

// The raider's odds, as the game's own battles give them. Raids fought with the game's rules between parties built as
// players build them (the bench tool raid_odds, with three seeds), a raider on automatic against the defence of the
// game's AI, both choosing their blows at the raid's difficulty, were won in 50 % of fights at equal power, 75 % at
// 1.25 times the defender's, 87 % at 1.5 times and 97 % at twice; even odds at equal power, falling with the 4.7th
// power of the ratio, follow those shares within two points.
constexpr double kOddsAgainstAtEqualPower = 1;
constexpr double kOddsSteepness = 4.7;

int rarityOrder(Context& context, const Value& species) {
    const Value rarity = context.data.find(kRaritiesTable, "m_Id", species["rarityId"]);
    for (std::size_t order = 0; order < rarities::kNamesInOrder.size(); ++order) {
        if (rarity["m_Name"] == Value(rarities::kNamesInOrder[order])) return static_cast<int>(order);
    }
    return 0;
}

double statAtLevel(double stat, int level) {
    return stat * 0.5 + stat * (level / kLevelOfFullStat * 0.5);
}

double beastPower(Context& context, const Value& pet) {
    const Value species = context.data.find(kSpeciesTable, "id", pet["tagId"]);
    if (species.isNull()) return 0;
    const Value& stats = species["statCoeffs"];
    const int level = std::max(1, pet["level"].asInt());
    const double attack = statAtLevel(stats[0].asNumber(), level);
    const double defense = statAtLevel(stats[1].asNumber(), level);
    const double speed = stats[2].asNumber();
    const double health =
        kDamageCoefficient * (kHealthMultiplier + rarityOrder(context, species) * kHealthPerRarityStep);
    if (speed <= 0) return 0;
    const double perSecond = attack * kDamageCoefficient / (kSecondsAtBaselineSpeed * kBaselineSpeed / speed);
    return std::trunc(perSecond * defense * health * kShownPowerScale);
}

}  // namespace

double partyPower(Context& context, std::int64_t playerId) {
    std::map<int, Value> petsByIndex;
    for (const auto& [path, pet] : context.saves.elements(playerId, "pets")) petsByIndex[pet["index"].asInt()] = pet;
    double sum = 0;
    int count = 0;
    for (const Value& index : context.saves.record(playerId)["party"].list()) {
        const auto pet = petsByIndex.find(index.asInt());
        if (index.asInt() < 0 || pet == petsByIndex.end()) continue;
        sum += beastPower(context, pet->second);
        ++count;
    }
    return sum * count;
}

double raidWinChanceByPower(double raiderPower, double defenderPower) {
    if (defenderPower <= 0) return 1;
    if (raiderPower <= 0) return 0;
    return 1 / (1 + kOddsAgainstAtEqualPower * std::pow(defenderPower / raiderPower, kOddsSteepness));
}

}  // namespace driftkin::server
