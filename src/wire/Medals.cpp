/*
 * Works out medal changes as an Elo rating does: the result of a battle minus its expected result,
 * times the most that can move. A battle's change starts from the attacker's view, is scaled by
 * stars if it is a gain, and is then limited and given its sign for the side asked about.
 */
#include "wire/Medals.h"

#include <algorithm>
#include <array>
#include <cmath>

#include "platform/core/Numbers.h"

namespace driftkin::medals {
namespace {

/// By the number of stars won.
constexpr std::array<double, 4> kStarFactors = {0, 0.5, 0.75, 1};

}  // namespace

double winChance(int player1Medals, int player2Medals) {
    const double difference = static_cast<double>(player2Medals) - player1Medals;
    // A second player 150 medals ahead leaves the first 1 / 11, about 0.09.
    return 1 / (1 + std::pow(10.0, difference / kOddsDenominator));
}

int rankChange(int player1Medals, int player2Medals, bool player1Won) {
    const double score = player1Won ? 1 : 0;
    // Between equals the chance is 0.5, so a win brings 24 and a defeat costs 24.
    return toInt(roundHalfUp(kMostPerBattle * (score - winChance(player1Medals, player2Medals))));
}

int withStars(int medalDelta, int starCount) {
    if (medalDelta <= 0) return medalDelta;
    const double factor = kStarFactors[std::clamp<std::size_t>(starCount, 0, kStarFactors.size() - 1)];
    return toInt(std::trunc(medalDelta * factor));
}

int starCount(std::uint32_t starRating) {
    return static_cast<int>(
        std::ranges::count_if(kStarBits, [starRating](std::uint32_t bit) { return (starRating & bit) != 0; }));
}

bool isPossibleRating(std::uint32_t starRating) {
    constexpr std::uint32_t kAllStars = kStarBits[0] | kStarBits[1] | kStarBits[2];
    return starRating == 0 || ((starRating & kStarBits[0]) != 0 && (starRating & ~kAllStars) == 0);
}

int battleDelta(int attackerMedals, int defenderMedals, std::uint32_t starRating, bool attackerSide) {
    const int change = withStars(rankChange(attackerMedals, defenderMedals, starRating > 0), starCount(starRating));
    if (attackerSide) return std::max(change, -attackerMedals);
    // A defender with 10 medals loses 10, not 24; an attacker's defeat of -24 becomes a gain of
    // 24.
    return -std::min(change, defenderMedals);
}

}  // namespace driftkin::medals
