#pragma once

#include <cstdint>

/// How long a raid can last, which the game and the server both go by.
namespace driftkin::raids {

/// How long a raid holds its defender from its start: the battle's own limit of 120 seconds, its results, and the
/// first sends of a report whose answers are lost, each waited for up to 50 seconds. Until then no other raid may
/// start on the defender, the defender cannot settle the raid, and another device of the attacker's leaves it to the
/// device that fights it.
inline constexpr std::int64_t kLongestRaidSeconds = 300;

/// What the answer to a raid's report adds when the server refused it because a device of the player's counted the
/// raid lost first: the raid counts once, as lost, and what its results brought is taken back. A report of the raid's
/// loss from the other device is refused so as well, and what it charged is taken back.
inline constexpr char kCountedLost[] = "countedLost";

/// What the answer to a report of a raid's loss adds when the server refused it because the raid was counted by its
/// own report first (its results, or a report that came too late to settle it): the loss costs nothing.
inline constexpr char kCountedByItsReport[] = "countedByItsReport";

/// What the answer to a raid's report adds when the server refused a won raid's results because the defender's game
/// had settled the raid as a defence won, its report having come too late: the raid counts once, as that defence. The
/// answer's next element is what the defeat costs the attacker in medals (0 or less, as the battle log shows it), and
/// what the results brought is taken back.
inline constexpr char kSettledAsDefence[] = "settledAsDefence";

/// What the answer to a defender's settlement of a raid adds when it rides inside the upload that holds the medals of
/// the defence, and the server did not settle the raid so: its attacker's report came first, another device of the
/// defender's settled it, or the raid may still go on. The upload is refused, and the game takes those medals back.
inline constexpr char kNoDefenceToSettle[] = "noDefenceToSettle";

/// What the answer to a raid's report adds when it names its raid by the mark alone and the server registered no
/// battle by that mark: the registration was answered without an id, so the raid never counted, and what its results
/// brought is taken back. A report of the loss of such a raid is refused so as well, and what it charged is taken
/// back.
inline constexpr char kNoBattle[] = "noBattle";

/// What the answer to a raid's report adds when the server could not take the results that it reports (figures that
/// the battle cannot have by the server's reckoning): the raid counts as lost. The answer's next element is what the
/// defeat costs the attacker in medals, as for `kSettledAsDefence`, and what the results brought is taken back.
inline constexpr char kReportCountsLost[] = "reportCountsLost";

/// What a raid's report that names its raid says when its game, should the server refuse the results as a defeat
/// (`kSettledAsDefence`, `kReportCountsLost`), charges that defeat with a report of the raid's loss inside the upload
/// that holds the charge. The server then counts the loss for the device that fought the raid without its charge, and
/// takes it once more, for whichever device's upload with the charge comes first. An older game's report, without it,
/// charges the defeat as any change, and its loss counts as charged at once.
inline constexpr char kChargesItsDefeat[] = "chargesItsDefeat";

/// What a report of a raid's loss says when its game reads a refusal of the loss as a defeat that the server settled
/// for the raid without its charge (`kSettledAsDefence`, `kReportCountsLost`, with what the defeat costs): the game
/// then takes its charge back and charges the defeat's cost instead, with a report that says `kChargesItsDefeat`, and
/// tells the player what became of the raid. The server refuses so a report of such a loss that says this and not
/// that; it takes an older game's report, which says neither, as the defeat's charge.
inline constexpr char kReadsDefeats[] = "readsDefeats";

/// What the answer to a raid's registration adds when the server refused it because the player's save marks a raid of
/// another device's that the server holds and that nothing has counted yet: the save marks one raid at a time, and
/// that raid's mark must stay until its results or its loss count. The answer's next element names that raid: its
/// mark ("raid"), and the save's "pvpBattleSts", "pvpBattleId" and "pvpMedalRisk" beside it. A game that finds it
/// begun longer ago than a raid lasts counts it lost. The server answers so only while that raid may still go on.
inline constexpr char kAnotherRaidUncounted[] = "anotherRaidUncounted";

/// What the answer to a raid's registration adds after the battle's id when the save marked a raid of another
/// device's that nothing had counted and that began longer ago than a raid lasts: the server counted that raid lost in
/// the registration's own step, charging its risk in the stored save, before it registered this one. The answer's
/// next element names it ("raid") and gives what the charge took ("medals", 0 or less). The registering game takes
/// that charge as the server's, and the other device's report of the raid is refused as `kCountedLost`. Until the
/// registering device has heard of the charge or loaded the save, the server adds the charge to the medals of each
/// of its uploads that were written without it.
inline constexpr char kRaidInTheWayCountedLost[] = "raidInTheWayCountedLost";

/// Why the server counted a raid lost as the device that fought it loaded the save first in a run: the device's next
/// raid had taken the raid's mark while its report was still to be stored, and the run that held the report ended
/// without storing it. The load's answer names such a loss beside those of raids in the way of a registration
/// (`kRaidInTheWayCountedLost`) that the device may not have heard of, so that its player is told.
inline constexpr char kLeftUnreported[] = "leftUnreported";

}  // namespace driftkin::raids
