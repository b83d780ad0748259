/*
 * Keeps each player's type and a queue of actions for the player's game to carry out.
 * queueAdminAction adds a row, getAdminActions hands out what waits together with the player's
 * type, and applyAdminActions deletes rows once the game confirms them. Handing out removes
 * nothing, so an action is given again until it is confirmed.
 */
#include "server/Features.h"
#include "server/admin/Admin.h"

namespace driftkin::server {
namespace {

ValueList getAdminActions(Call& call) {
    // Ids grow with each insert, so the oldest action comes first.
    return listOf(call.db.rows("SELECT id, function, function_sub, amount, reason FROM admin_actions "
                               "WHERE player_id = ? ORDER BY id",
                               call.playerId),
                  playerTypeOf(call, call.playerId));
}

/// The game has applied those actions. Each is applied once, whatever the game sends: a list that names an action
/// that is not the player's or was applied already is refused, and so is an upload that carries it with its figures.
void applyAdminActions(Call& call, const Value& ids) {
    if (!ids.isList()) throw Refusal("the ids are not a list");
    // Counts different ids, so a repeated one does no harm: for [4, 4, 7] named is 2. If 7 belongs
    // to another player, waiting is 1 and the whole list is refused before anything is deleted. An
    // empty list gives 0 and 0 and passes without deleting.
    const int named = call.db.value("SELECT COUNT(DISTINCT value) FROM json_each(?)", ids).asInt();
    const int waiting = call.db
                            .value(
                                "SELECT COUNT(*) FROM admin_actions WHERE player_id = ? AND id IN "
                                "(SELECT value FROM json_each(?))",
                                call.playerId, ids)
                            .asInt();
    if (waiting != named) throw Refusal("an action was applied already, or is not the player's");
    call.db.run("DELETE FROM admin_actions WHERE player_id = ? AND id IN (SELECT value FROM json_each(?))",
                call.playerId, ids);
}

void createCrmAction(Call& call, const Value& request) {
    if (playerTypeOf(call, call.playerId) != kPlayerTypeAdmin) throw Refusal("only an administrator may do this");
    // The action goes to the caller's own queue, never to another player's. The amount is read as
    // an integer, although the column holds REAL.
    queueAdminAction(call, call.playerId,
                     {.function = request["function"].asInt(),
                      .functionSub = request["functionSub"].asInt(),
                      .amount = static_cast<double>(request["amount"].asInt()),
                      .reason = request["reason"].asText()});
}

}  // namespace

// Reads the table on each call, so a type set by setPlayerType counts from the next check on.
PlayerType playerTypeOf(Context& context, std::int64_t playerId) {
    const int type = context.db.value("SELECT type FROM player_types WHERE player_id = ?", playerId).asInt();
    return static_cast<PlayerType>(type);
}

// The table holds one row per player, so a new type replaces the old one.
void setPlayerType(Context& context, std::int64_t playerId, PlayerType type) {
    context.db.run("INSERT OR REPLACE INTO player_types (player_id, type) VALUES (?, ?)", playerId, type);
}

void queueAdminAction(Context& context, std::int64_t playerId, const AdminAction& action) {
    context.db.run(
        "INSERT INTO admin_actions (player_id, function, function_sub, amount, reason) VALUES (?, ?, ?, ?, ?)",
        playerId, action.function, action.functionSub, action.amount, action.reason);
}

void registerAdmin(Registry& registry) {
    // Ids are never reused, so a confirmation that is sent again cannot hit a newer action.
    registry.schema("admin", {R"(
        CREATE TABLE player_types (
            player_id INTEGER PRIMARY KEY REFERENCES players,
            type INTEGER NOT NULL);
        CREATE TABLE admin_actions (
            id INTEGER PRIMARY KEY AUTOINCREMENT,
            player_id INTEGER NOT NULL REFERENCES players,
            function INTEGER NOT NULL,
            function_sub INTEGER NOT NULL DEFAULT 0,
            amount REAL NOT NULL DEFAULT 0,
            reason TEXT NOT NULL DEFAULT '');
    )"});
    registry.add("getAdminActions", &getAdminActions);
    registry.add("applyAdminActions", &applyAdminActions);
    registry.add("createCrmAction", &createCrmAction);
}

}  // namespace driftkin::server
