#include "server/Features.h"
#include "server/core/Digest.h"

namespace driftkin::server {
namespace {

// Binds game-services accounts to game players. A save moves to another device only when the device proves that it is
// signed in to the account: the account's secret proof, whose digest the first binding stored.

constexpr int kCurrentVersion = 1;
constexpr std::size_t kLongestText = 256;

void requireText(const std::string& text, const char* what) {
    if (text.empty() || text.size() > kLongestText) throw Refusal(std::string("not a valid ") + what);
}

Value accountRow(Call& call, const std::string& md5) {
    return call.db.row("SELECT player_id, crc, old_crc, proof_digest, version FROM platform_accounts WHERE md5 = ?",
                       md5);
}

bool proofMatches(const Value& account, const std::string& proof) {
    return !proof.empty() && account["proof_digest"].bytes() == digestOf(proof);
}

ValueList getPlayerIdFromPlatformId(Call& call, std::uint32_t crc, std::uint32_t oldCrc, const std::string& md5) {
    ValueList rows;
    Value account = accountRow(call, md5);
    if (account.isNull())
        account =
            call.db.row("SELECT player_id, version FROM platform_accounts WHERE crc = ? OR old_crc = ?", crc, oldCrc);
    if (!account.isNull())
        rows.emplace_back(
            ValueMap{{"playerId", account["player_id"].asInt64()}, {"version", account["version"].asInt()}});
    return listOf(std::move(rows));
}

/// Binds the account to the caller; an account already bound elsewhere moves only with its proof.
ValueList updatePlatformId(Call& call, int /*request*/, std::uint32_t crc, const std::string& md5,
                           const std::string& proof) {
    requireText(md5, "account");
    requireText(proof, "proof");
    const Value account = accountRow(call, md5);
    if (!account.isNull() && !proofMatches(account, proof)) return listOf(0);
    call.db.run("DELETE FROM platform_accounts WHERE player_id = ?", call.playerId);
    call.db.run(
        "INSERT OR REPLACE INTO platform_accounts (md5, crc, old_crc, proof_digest, player_id, version) "
        "VALUES (?, ?, ?, ?, ?, ?)",
        md5, crc, account.isNull() ? 0 : account["old_crc"].asUint(), digestOf(proof), call.playerId, kCurrentVersion);
    return listOf(1);
}

/// The device leaves a player who is bound to another account, for a new player of its own.
ValueList newPlayerId(Call& call, std::uint32_t /*deviceCrc*/) {
    const std::int64_t player = call.players.create();
    call.players.moveDevice(call.deviceId, player);
    call.players.requireReload(call.playerId);
    return listOf(player);
}

/// Moves the device to the account's player, with the proof of the sign-in.
ValueList reassocGameCenterId(Call& call, int /*request*/, std::uint32_t /*deviceCrc*/, std::uint32_t /*crc*/,
                              std::uint32_t /*oldCrc*/, const std::string& md5, const std::string& proof) {
    const Value account = accountRow(call, md5);
    if (account.isNull()) throw Refusal("no player has this account");
    if (!proofMatches(account, proof)) throw Refusal("the sign-in is not proven");
    const std::int64_t player = account["player_id"].asInt64();
    call.players.moveDevice(call.deviceId, player);
    call.players.requireReload(call.playerId);
    return listOf(player);
}

void addBinding(Context& context, std::int64_t playerId, ValueMap& profile) {
    const Value account = context.db.row("SELECT crc, md5 FROM platform_accounts WHERE player_id = ?", playerId);
    if (account.isNull()) return;
    profile.set("platformIdHashCrc", account["crc"].asUint());
    profile.set("platformIdHashMd5", account["md5"].asText());
}

}  // namespace

void registerGameServices(Registry& registry) {
    registry.schema("game_services", {R"(
        CREATE TABLE platform_accounts (
            md5 TEXT PRIMARY KEY,
            crc INTEGER NOT NULL,
            old_crc INTEGER NOT NULL,
            proof_digest BLOB NOT NULL,
            player_id INTEGER NOT NULL REFERENCES players,
            version INTEGER NOT NULL);
        CREATE INDEX platform_accounts_player ON platform_accounts (player_id);
    )"});
    registry.add("getPlayerIdFromPlatformId", &getPlayerIdFromPlatformId);
    registry.add("updatePlatformId", &updatePlatformId);
    registry.add("newPlayerId", &newPlayerId);
    registry.add("reassocGameCenterId", &reassocGameCenterId);
    registry.onProfile(&addBinding);
}

}  // namespace driftkin::server
