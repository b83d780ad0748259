#include "server/raids/Raids.h"

namespace driftkin::server {

std::optional<std::int64_t> opponentInBattle(Context& context, std::int64_t battleId, std::int64_t playerId) {
    const Value battle = context.db.row("SELECT attacker_id, defender_id FROM raid_battles WHERE id = ?", battleId);
    if (battle.isNull()) return std::nullopt;
    const std::int64_t attacker = battle["attacker_id"].asInt64();
    const std::int64_t defender = battle["defender_id"].asInt64();
    if (attacker == playerId) return defender;
    if (defender == playerId) return attacker;
    return std::nullopt;
}

}  // namespace driftkin::server
