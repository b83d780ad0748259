#pragma once

#include <optional>

#include "server/core/Call.h"
#include "wire/Protocol.h"

namespace driftkin::server {

/// The other side of a registered battle in which the player attacked or defended; none when the player took no part
/// or there is no such battle.
std::optional<std::int64_t> opponentInBattle(Context& context, std::int64_t battleId, std::int64_t playerId);

/// Whether the attacker may raid the defender now by the search's rules (a party, the level at which raids open, no
/// shield, another alliance, held by nobody else), whether or not the defender's game is running.
bool mayRaidNow(Context& context, std::int64_t attackerId, std::int64_t defenderId);

/// A battle record that holds only the two parties as the saves keep them, in the form in which the game stores its
/// battles: the log shows the opponent's party from it, and offers no replay of a battle that nobody fought (of the
/// version `protocol::kNoBattleRecordVersion`) or that nobody finished (`protocol::kUnfinishedBattleRecordVersion`).
std::string partiesRecord(Context& context, std::int64_t attackerId, std::int64_t defenderId,
                          int version = protocol::kNoBattleRecordVersion);

/// The fields of the player's stored save that mark a raid under way (those that mark none, when it marks none), with
/// the raid's mark under "raid" (empty for none) and under "uncounted" whether the server holds a raid by that mark
/// that nothing has counted on the player's side yet (neither its results nor a loss). Such a mark is the only thing
/// that has a start count the raid lost.
Value raidMarkOf(Context& context, std::int64_t playerId);
/// The same, when it marks such a raid; null otherwise.
Value uncountedRaidMark(Context& context, std::int64_t playerId);
/// Keeps the mark of the player's stored save true to the raids that it names after a step that began with the mark
/// `before` (`raidMarkOf`): the mark of a raid that counts nowhere stays, should the step have cleared it or put
/// another raid's in its place (an upload of a device that loaded the save before the mark came, or that clears the
/// mark of a raid of its own); should the step have counted that raid (its report or its loss inside the upload) and
/// left its mark, or a part of it such as the medals at risk, the mark is cleared whole, as the game clears a mark
/// whose raid it reports, and so is the mark of a raid that counted before the step that the step clears in part; and
/// the mark of a raid that counts already,
/// written again by a device that had not heard of it (its own raid, counted lost by the other device), gives way to
/// what the mark was. So no start counts a raid lost twice, nor misses one.
void keepTheRaidMarkTrue(Context& context, std::int64_t playerId, const Value& before);

/// Before the device loads the player's save first in a run: a raid of the device's whose mark the device's next raid
/// took while nothing had counted it (its report still to be stored) and that has not counted since is counted lost,
/// its risk charged in the stored save, since the run that held its report has ended.
void countTheRaidsLeftUnmarked(Context& context, std::int64_t playerId, std::int64_t deviceId);
/// The losses that the server counted for the device in steps of its own (a raid in the way of its registration, a
/// raid whose mark its next raid took) and that the device may not have heard of: a kill may have taken the answer
/// that said so, or no answer says so. A load of the player's save names them (`raid`, `medals` as the charge took
/// them, and `why`: `raids::kRaidInTheWayCountedLost` or `raids::kLeftUnreported`), so that the device tells the
/// player; they are named again at each of its loads until the device says that it heard them (`lossesHeard`), or
/// names the loss in its save as it does when the registration's answer told it. A load names those counted first, as
/// many as one upload may say it heard (`saveFormat::kMostLossesHeardPerUpload`); the others follow once those are
/// heard.
ValueList lossesUntoldTo(Context& context, std::int64_t playerId, std::int64_t deviceId);
/// The raids whose loss the device's own report counted, inside an upload whose answer the device may never have had,
/// and which it has not said that it heard of since (`lossesHeard`). A load of the save names them to the device
/// after the losses untold: the stored save names only the newest loss, so a later one, of the other device's, may
/// stand in its place by the time the device loads it again, and the device would take its own as counted elsewhere.
/// The oldest first, at most `kMostLossesTakenNamed`.
ValueList lossesTakenFrom(Context& context, std::int64_t playerId, std::int64_t deviceId);
/// An upload of the device that the server stores says that the device heard of those losses (their raids' marks),
/// which a load named to it: it keeps them to tell, and no load names them again.
void lossesHeard(Context& context, std::int64_t playerId, std::int64_t deviceId, const ValueList& raids);
/// The device has loaded the player's save, which holds the charges of the raids that the server counted lost at its
/// registrations (`raids::kRaidInTheWayCountedLost`): it has seen them.
void raidChargesSeen(Context& context, std::int64_t playerId, std::int64_t deviceId);
/// After an upload's step, with what the upload wrote of the root record (null for nothing): a raid that the server
/// counted lost at a registration of this device's charged the stored save, and an upload that the device wrote before
/// it heard of that charge (one that rode in the registration's own batch, say) writes medals without it. Such medals
/// take the charge again. An upload that names the raid's loss (`pvpLostRaid`) beside the charge was written after the
/// device heard of it, and so are those after it.
void keepTheRaidChargesTrue(Context& context, std::int64_t playerId, std::int64_t deviceId, const Value& root);

/// A raid that no game fights, as the server's own players make them: it is held, registered and settled at once
/// from `report` (the keys of an attacker's "finalizeBattle"), as an attacker's own report settles a raid, and the
/// attacker's medals move too, and what it took counts into its total of lunar taken. Gives the battle's id.
std::int64_t raidAtOnce(Context& context, std::int64_t attackerId, std::int64_t defenderId, const Value& report);

}  // namespace driftkin::server
