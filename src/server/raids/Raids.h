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

/// A raid that no game fights, as the server's own players make them: it is held, registered and settled at once
/// from `report` (the keys of an attacker's "finalizeBattle"), as an attacker's own report settles a raid, and the
/// attacker's medals move too, and what it took counts into its total of lunar taken. Gives the battle's id.
std::int64_t raidAtOnce(Context& context, std::int64_t attackerId, std::int64_t defenderId, const Value& report);

}  // namespace driftkin::server
