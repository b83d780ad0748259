/*
 * Computes rewards, prices, times and challenge limits from the tables that `Macro` holds. Cells
 * are read in two ways: `intVal`, `linear` and `scaledPower` go through `getVal` and so include
 * the multiplier, while `storedRows` and `leadingColumns` give unscaled rows for work on whole
 * tables. A result thus follows `adjustMultiplier` only where it is built the first way. Results
 * are not cached, so a call reflects the table as it stands, and `Macro::init` must have run
 * before.
 */
#include "managers/data/Macro.h"

#include <cmath>

#include "engine/tags/LootTag.h"
#include "engine/util/MathUtils.h"
#include "engine/vo/CostVO.h"
#include "game/Debug.h"
#include "managers/beasts/MonsterRarityManager.h"
#include "managers/beasts/MonsterRarityTagVO.h"
#include "managers/loot/LootManager.h"

namespace driftkin {

namespace {

using Row = std::vector<double>;

constexpr int kLunarPerLevelUp = 100;
constexpr int kBattlePayoutStep = 5;
constexpr double kTopPlayerLevel = 100;
constexpr double kSecondsPerMinute = 60;
constexpr double kDefaultBreedTime = 24;

constexpr int kMaxSearchedRows = 100;
constexpr int kPlanetsForNoPlayers = 3;
constexpr int kDefaultMinPlanets = 20;
constexpr int kDefaultMaxPlanets = 30;
constexpr int kDefaultChallengeFuel = 3;
constexpr int kDefaultChallengeFuelMinutes = 120;
constexpr int kDefaultTeamSize = 20;

/// The rows of a value without its multiplier.
const Macro::Rows& storedRows(const char* name) {
    // Static, so that the reference returned for an unknown name outlives the call.
    static const Macro::Rows none;
    const Ref<MacroValVO> tag = Macro::getTag(name);
    return tag ? tag->valArr : none;
}

/// The stored rows, each cut or padded with zeros to the same width.
Macro::Rows leadingColumns(const char* name, int width) {
    // A copy, so resizing leaves the table alone: at width 2, {5, 10, 7} becomes {5, 10} and {5}
    // becomes {5, 0}.
    Macro::Rows rows = storedRows(name);
    for (Row& row : rows) row.resize(width);
    return rows;
}

int intVal(const char* name, int row = 0, int column = 0) {
    return toInt(Macro::getVal(name, row, column));
}

int linear(int x, const char* factor, const char* constant) {
    return toInt(x * Macro::getVal(factor) + Macro::getVal(constant));
}

/// For a value that holds a factor and an exponent.
double scaledPower(double x, const char* name) {
    // The factor applies inside the power: 100 with factor 0.04 and exponent 0.5 gives the root of
    // 4, which is 2. A multiplier on the value scales both cells, the exponent included.
    return std::pow(x * Macro::getVal(name, 0, 0), Macro::getVal(name, 0, 1));
}

// The straight line through two points, which must differ in x. An x outside them is extrapolated,
// not clamped.
double interpolate(double x, const Point& from, const Point& to) {
    return from.y + (x - from.x) / (to.x - from.x) * (to.y - from.y);
}

// Walks on while the next row is strictly closer and stops at the first that is not, so the column
// must rise without repeats. A tie keeps the lower row, and an empty table gives 0. For 32 among
// 10, 20 and 40 the answer is row 2, or row 1 when going over is not allowed.
int closestRow(double value, const Macro::Rows& rows, int column, bool mayGoOver) {
    // Comparisons with NAN are false, so a row without this column ends the search instead of
    // being read out of range.
    const auto cell = [&](int row) { return column >= 0 && column < std::ssize(rows[row]) ? rows[row][column] : NAN; };
    int best = 0;
    for (int row = 1; row < std::ssize(rows); ++row) {
        const bool closer = std::abs(cell(row) - value) < std::abs(cell(best) - value);
        if (!closer || (!mayGoOver && cell(row) > value)) break;
        best = row;
    }
    return best;
}

// Joins the rows by straight lines, starting at 3 planets for 0 players. With rows (10, 5) and
// (20, 9), 5 players give 4 and 15 give 7. The first row that reaches the count ends the search,
// hence the need for ascending rows.
std::optional<double> planetCountFor(int playerCount, int column) {
    const char* name = Macro::kChallengeMapPlanetCounts;
    Point previous{0, kPlanetsForNoPlayers};
    for (int row = 0; row < kMaxSearchedRows; ++row) {
        const Point next{static_cast<double>(intVal(name, row, 0)), static_cast<double>(intVal(name, row, column))};
        if (playerCount <= next.x) return interpolate(playerCount, previous, next);
        previous = next;
    }
    Debug::error("No ChallengeMapPlanetCounts for playerCount " + std::to_string(playerCount));
    return std::nullopt;
}

int challengeFuelColumn(int planetCount, int column, int fallback) {
    const char* name = Macro::kChallengeFuel;
    for (int row = 0; row < kMaxSearchedRows; ++row) {
        if (planetCount <= intVal(name, row, 0)) return intVal(name, row, column);
    }
    Debug::error("No ChallengeFuelForNumPlanets for planetCount " + std::to_string(planetCount));
    return fallback;
}

}  // namespace

// Experience and payouts

int Macro::getPlayerLevelXpThreshold(int lvl) {
    const double x = lvl;
    const auto coefficient = [](int power) { return intVal(kPlayerXpThresh, power); };
    // Worked out in double, since the cube of a level above 1290 no longer fits a 32-bit int.
    // Coefficients 0, 50, 10 and 1 for the powers 0 to 3 give 125 + 250 + 250 + 0 = 625 at level
    // 5.
    return toInt(coefficient(3) * (x * x * x) + coefficient(2) * (x * x) + coefficient(1) * x + coefficient(0));
}

int Macro::currencyPayoutPerLevelUp(int /*levelOffset*/) {
    return kLunarPerLevelUp;
}

int Macro::currencyPayoutPerBattle(int xpAwarded) {
    const int lunar = toInt(xpAwarded * getVal(kLunarPayoutBattleSinglePlayerMultiplier));
    return MathUtils::roundToMultiple(lunar, kBattlePayoutStep, {.allowZero = false});
}

int Macro::glowbugTreeGlowbugPayout() {
    return intVal(kGlowBugTreeGlowbugPayout);
}

int Macro::glowbugTreeCurrencyPayout() {
    return intVal(kGlowBugTreeLunarPayout);
}

int Macro::battleXpReward(int monsterLevel) {
    return linear(monsterLevel, kXpRewardBattleSinglePlayerNonNpcMultiplier, kXpRewardBattleSinglePlayerNonNpcConstant);
}

int Macro::npcXpReward(int monsterLevel) {
    return linear(monsterLevel, kXpRewardBattleSinglePlayerNpcMultiplier, kXpRewardBattleSinglePlayerNpcConstant);
}

int Macro::battleCurrencyReward(int monsterLevel) {
    return linear(monsterLevel, kLunarPayoutBattleSinglePlayerMultiplier, kLunarPayoutBattleSinglePlayerConstant);
}

double Macro::getGlowbugDropChance() {
    return getVal(kGlowBugDropRate) / 100;
}

double Macro::getXpForAppointmentTime(double seconds, int /*playerLevel*/) {
    return std::ceil(scaledPower(seconds, kXpPerAppointmentSecond));
}

double Macro::getXpForLunarSpent(double lunar) {
    return std::ceil(scaledPower(lunar, kXpPerLunarSpent));
}

double Macro::getXpForStargemsSpent(int stargems, int playerLevel) {
    // Rounding up comes after the multiplication, so a rate of 2.5 for 3 stargems gives 8, not 9.
    return std::ceil(scaledPower(playerLevel, kXpPerStargem) * stargems);
}

// Prices and times

std::vector<Ref<CostVO>> Macro::landExpansionCraftableCosts(int expansionNumber) {
    std::vector<Ref<CostVO>> costs;
    for (const Row& row : storedRows(kHomeworldExpansionMaterialCosts)) {
        // Expansion 0 takes the rows marked 1, and each matching row adds one cost.
        if (row.size() != 3 || row[0] != expansionNumber + 1) continue;
        costs.push_back(make<CostVO>(CostVO::kCostTypeItem, row[2], toInt(row[1])));
    }
    return costs;
}

double Macro::getOneClickHealCost(int time) {
    const double minutes = std::ceil(time / kSecondsPerMinute);
    const Row* best = nullptr;
    for (const Row& row : storedRows(kOneClickHealCosts)) {
        // Takes the smallest limit strictly above the minutes, whatever the row order: 90 seconds
        // round up to 2 minutes, which with limits 2, 5 and 10 use the row for 5.
        if (row.size() >= 2 && row[0] > minutes && (!best || row[0] < best->front())) best = &row;
    }
    return best ? (*best)[1] : 0;
}

double Macro::getBreedTime(int rarity) {
    const Row* best = nullptr;
    for (const Row& row : storedRows(kBreedingTime)) {
        // Takes the greatest entry strictly below the rarity, and the later row among equal ones:
        // rarity 3 with rows for 1, 2 and 3 uses the row for 2.
        if (row.size() >= 2 && row[0] >= 0 && row[0] < rarity && (!best || row[0] >= best->front())) best = &row;
    }
    return best ? (*best)[1] : kDefaultBreedTime;
}

int Macro::fuelToStarGems(int fuel) {
    return std::max(toInt(scaledPower(fuel, kFuelToStargemCost)), 1);
}

int Macro::lunarToStarGems(int lunar, int level) {
    const Point atFirstLevel{1, getVal(kLunarToStarGems, 0, 0)};
    const Point atTopLevel{kTopPlayerLevel, getVal(kLunarToStarGems, 0, 1)};
    // With 100 lunar per stargem at level 1 and 298 at level 100, level 50 gives 100 + 49 / 99 *
    // 198 = 198.
    const double lunarPerStargem = interpolate(level, atFirstLevel, atTopLevel);
    return toInt(std::ceil(std::pow(lunar / lunarPerStargem, getVal(kLunarToStarGems, 0, 2))));
}

int Macro::dustToStarGems(int dust) {
    return toInt(std::ceil(std::pow(dust / getVal(kDustToStarGems, 0, 0), getVal(kDustToStarGems, 0, 1))));
}

int Macro::runeToStarGems(int runeId) {
    const Ref<LootTag> rune = LootManager::getTagById(runeId);
    if (!rune) return 0;
    const Ref<MonsterRarityTagVO> rarity = MonsterRarityManager::getRarity(rune->m_ItemRarityId);
    return rarity ? toInt(rarity->m_RunePrice) : 0;
}

int Macro::totalRunesToStarGems(const std::map<int, int>& runeDictionary) {
    double runes = 0;
    double stargems = 0;
    for (const auto& [runeId, count] : runeDictionary) {
        runes += count;
        stargems += static_cast<double>(count) * runeToStarGems(runeId);
    }
    if (runes == 0) return 0;
    // The average price times a power of the count: 4 runes averaging 10 with exponent 0.5 cost 10
    // * 2 = 20 rather than 40.
    return toInt(roundHalfUp(stargems / runes * std::pow(runes, getVal(kRunePricePowerModifier))));
}

// Gifts

Macro::Rows Macro::getGiftRandomChances() {
    return leadingColumns(kGiftRandomChancesPerType, 2);
}

Macro::Rows Macro::getLunarGiftValues() {
    return leadingColumns(kGiftLunarThresholdsByLevel, 3);
}

Macro::Rows Macro::getStargemGiftValues() {
    return leadingColumns(kGiftStargemThresholdsByLevel, 2);
}

int Macro::getPositionOfClosestValue(double value, const Rows& macroList, int pos) {
    return closestRow(value, macroList, pos, true);
}

int Macro::getPositionOfClosestValueWithoutGoingOver(double value, const Rows& macroList, int pos) {
    return closestRow(value, macroList, pos, false);
}

// Campaign and alliance challenges

int Macro::getCampaignDifficulty(int level) {
    // Battles before the first row climb from 0: rows (10, 20) and (20, 50) give 10 at level 5, 35
    // at 15, and 50 from 20 on.
    Point lower{0, 0};
    for (const Row& row : storedRows(kCampaignAiDifficulty)) {
        if (row.size() != 2) continue;
        const Point point{std::trunc(row[0]), std::trunc(row[1])};
        if (point.x > level) return toInt(roundHalfUp(interpolate(level, lower, point)));
        lower = point;
    }
    return toInt(lower.y);
}

int Macro::getMinChallengePlanetsForPlayerCountMetric(int playerCount) {
    // Rounded down here and up for the maximum, so rounding can only widen the range: 4.4 and 6.2
    // become 4 and 7.
    return toInt(std::floor(planetCountFor(playerCount, 1).value_or(kDefaultMinPlanets)));
}

int Macro::getMaxChallengePlanetsForPlayerCountMetric(int playerCount) {
    return toInt(std::ceil(planetCountFor(playerCount, 2).value_or(kDefaultMaxPlanets)));
}

int Macro::getChallengeFuelMax(int planetCount) {
    return challengeFuelColumn(planetCount, 1, kDefaultChallengeFuel);
}

int Macro::getChallengeFuelRegenPeriodMinutes(int planetCount) {
    return challengeFuelColumn(planetCount, 2, kDefaultChallengeFuelMinutes);
}

int Macro::getChallengeTeamSize(int planetCount) {
    for (int row = 0; row < kMaxSearchedRows; ++row) {
        // Both ends belong to the range, and where ranges overlap the earlier row wins.
        if (intVal(kChallengeTeamSize, row, 0) <= planetCount && planetCount <= intVal(kChallengeTeamSize, row, 1)) {
            return intVal(kChallengeTeamSize, row, 2);
        }
    }
    Debug::error("No challengeTeamSize for planetCount " + std::to_string(planetCount));
    return kDefaultTeamSize;
}

}  // namespace driftkin
