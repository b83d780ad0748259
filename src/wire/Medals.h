#pragma once

#include <cstdint>

/// How a raid moves medals, which the game shows before and after a battle and the server applies to the defender.
namespace driftkin::medals {

/// The most medals that one battle can move.
inline constexpr int kMostPerBattle = 48;
/// The difference in medals that multiplies the odds by ten.
inline constexpr int kOddsDenominator = 150;
/// The attacker's star bits: won, the whole treasure taken, won in time.
inline constexpr std::uint32_t kStarBits[] = {1, 2, 4};

double winChance(int player1Medals, int player2Medals);
/// What the first player's medals change by when that player wins or loses against the second.
int rankChange(int player1Medals, int player2Medals, bool player1Won);
/// Only a gain is scaled, by the number of stars won.
int withStars(int medalDelta, int starCount);
int starCount(std::uint32_t starRating);
/// Whether a battle can end with that rating: a defeat has no star, a victory the first and any of the other two.
bool isPossibleRating(std::uint32_t starRating);
/// What a battle of that rating does to the attacker's medals (or the defender's), never more than they have.
int battleDelta(int attackerMedals, int defenderMedals, std::uint32_t starRating, bool attackerSide);

}  // namespace driftkin::medals
