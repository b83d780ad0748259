#pragma once

// What the challenge's transactions share: the state of the events and challenges, brought up to the present, and
// the records that the replies carry.

#include "server/alliances/Challenges.h"

namespace driftkin::server::challenge {

// The alliance's challenge status, as the client knows it.
constexpr int kStatusNone = 0;
constexpr int kStatusRegistrationOpen = 1;
constexpr int kStatusRegistered = 2;
constexpr int kStatusMatchmaking = 3;
constexpr int kStatusActive = 4;
constexpr int kStatusEnded = 6;

constexpr int kResultVictory = 1;
constexpr int kResultLoss = 2;
constexpr int kRankCaptain = 1;
constexpr int kMinMembers = 8;
constexpr int kPartySize = 6;
constexpr int kEmptySlot = -1;
constexpr int kMaxStars = 3;
constexpr std::array<int, kMaxStars> kCapturePoints = {3, 5, 10};
// Holding a planet: each hour earns the rate of its block of six hours, one point more per block, at most four.
constexpr std::int64_t kHoldPeriodSeconds = 60 * 60;
constexpr int kHoldPeriodPoints = 1;
constexpr int kHoldPeriodPointsMax = 4;
constexpr int kHoldMetaPeriodCount = 6;
/// How long after a capture the capturer may still report whose planet it was.
constexpr std::int64_t kTheftReportSeconds = 15 * 60;
constexpr int kDefaultPlanetCount = 30;
constexpr std::size_t kMaxPlanetNameLength = 64;

// What content/server/challenges.yaml leaves out.
constexpr std::int64_t kDefaultCycle = 7 * 24 * 60 * 60;
constexpr std::int64_t kDefaultRegistration = 2 * 24 * 60 * 60;
constexpr std::int64_t kDefaultActive = 2 * 24 * 60 * 60;
constexpr int kDefaultLunarPerPlayer = 2000;
constexpr int kDefaultStarGemsPerPlayer = 10;
constexpr double kDefaultWinnerShare = 0.65;
constexpr int kDefaultTokensWin = 3;
constexpr int kDefaultTokensLoss = 1;
constexpr char kDefaultRarityDistribution[] = "2 2 2 1 1 1";
constexpr char kDefaultSpaceshipDistribution[] = "1";

std::optional<AllianceSeat> seatOf(Context& context, std::int64_t playerId);
std::vector<std::int64_t> membersOf(Context& context, int allianceId);
/// A refusal that the player can bring about, with its message for the challenge's message box.
ValueMap failure(const std::string& message);

int capturePoints(int stars);

/// The event whose registration opened last, or null; the schedule's present one is made when it is missing.
Value currentEvent(Context& context);
/// Registration open, active or ended.
int eventPhase(Context& context, const Value& event);

void addParticipant(Context& context, std::int64_t challengeId, std::int64_t playerId, int allianceId);
/// Points that a fighter has banked in a challenge count at once for their own alliance points and their alliance's,
/// while they are still a member of the side that they fought for: the alliance's points then stand as banked, and
/// the game adds what its held planets have earned since.
void creditAlliance(Context& context, std::int64_t playerId, int allianceId, int points);
/// The planet's holder banks what holding it has earned so far, or up to `until`, the challenge's end.
void bankHold(Context& context, const Value& planet, std::optional<std::int64_t> until = std::nullopt);
void notePlanetsOwned(Context& context, std::int64_t challengeId, std::int64_t playerId);
/// Settles every challenge whose event has ended.
void settleDue(Context& context);

/// The alliance's status in the present event, and its challenge there (or null).
std::pair<int, Value> standing(Context& context, int allianceId);

ValueMap planetObject(Context& context, const Value& planet, std::int64_t viewer);
ValueList defendingPetsOf(Context& context, std::int64_t challengeId, std::int64_t playerId);
ValueMap challengeObject(Context& context, const Value& challenge, std::int64_t viewer, bool withPlayers);
Value participantRow(Context& context, std::int64_t challengeId, std::int64_t playerId);
/// The whole state that a member of an alliance sees.
ValueMap challengeInfo(Call& call, bool withPlayers);

}  // namespace driftkin::server::challenge
