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

/// The fields of the player's stored save that mark a raid under way, with the raid's mark under "raid", when they mark
/// a raid that the server holds by that mark and that nothing has counted on the player's side yet (neither its
/// results nor a loss); null otherwise. Such a mark is the only thing that has a start count the raid lost.
Value uncountedRaidMark(Context& context, std::int64_t playerId);
/// Puts that mark back into the player's stored save, should the step since `uncountedRaidMark` have cleared it or put
/// another raid's mark in its place while its raid still counts nowhere: an upload of a device that loaded the save
/// before the mark came, or that clears the mark of a raid of its own, must not take it away. Should the step have
/// counted that raid (its loss inside the upload) and left its mark, the mark is cleared, as the game clears a mark
/// whose loss it reports, so that no start counts the raid lost again.
void keepUncountedRaidMark(Context& context, std::int64_t playerId, const Value& mark);

/// A raid that no game fights, as the server's own players make them: it is held, registered and settled at once
/// from `report` (the keys of an attacker's "finalizeBattle"), as an attacker's own report settles a raid, and the
/// attacker's medals move too, and what it took counts into its total of lunar taken. Gives the battle's id.
std::int64_t raidAtOnce(Context& context, std::int64_t attackerId, std::int64_t defenderId, const Value& report);

}  // namespace driftkin::server
