#include "platform/core/Random.h"
#include "server/Features.h"

#include <variant>

namespace driftkin::server {
namespace {

constexpr int kCodeDigits = 9;
constexpr int kDefaultLevel = 1;
/// Codes are drawn again when they happen to be taken.
constexpr int kCodeAttempts = 20;

std::string newCode(Database& db) {
    for (int attempt = 0; attempt < kCodeAttempts; ++attempt) {
        std::string code;
        for (const char digit : Random::secretHex(2 * kCodeDigits)) {
            const int value = digit <= '9' ? digit - '0' : digit - 'a' + 10;
            if (value < 10) code += static_cast<char>('0' + value);
            if (code.size() == kCodeDigits) break;
        }
        if (code.size() == kCodeDigits && code[0] != '0' &&
            db.value("SELECT COUNT(*) FROM referral_codes WHERE code = ?", code).asInt() == 0)
            return code;
    }
    throw std::runtime_error("no free referral code");
}

ValueMap failure(const std::string& code) {
    return ValueMap{{"success", false}, {"error", true}, {"error_code", code}};
}

ValueList fetchReferralCode(Call& call) {
    Value code = call.db.value("SELECT code FROM referral_codes WHERE player_id = ?", call.playerId);
    if (code.isNull()) {
        code = newCode(call.db);
        call.db.run("INSERT INTO referral_codes (player_id, code) VALUES (?, ?)", call.playerId, code.asText());
    }
    return listOf(ValueMap{{"success", true}, {"referralCode", code.asText()}});
}

/// Why the caller cannot be referred by that code, if it cannot; else the referring player.
std::variant<std::string, std::int64_t> referringPlayerOf(Call& call, const std::string& code) {
    const Value referring = call.db.value("SELECT player_id FROM referral_codes WHERE code = ?", code);
    if (referring.isNull()) return "unknown_code";
    const std::int64_t referringId = referring.asInt64();
    if (referringId == call.playerId) return "own_code";
    if (!call.db.value("SELECT referring_player_id FROM referrals WHERE referred_player_id = ?", call.playerId)
             .isNull())
        return "already_referred";
    return referringId;
}

void refer(Call& call, std::int64_t referringId) {
    call.db.run("INSERT INTO referrals (referred_player_id, referring_player_id, last_reward_level) VALUES (?, ?, 0)",
                call.playerId, referringId);
}

/// The caller names the code of the player who brought them. A game that says it confirms the referral with the save
/// that holds its rewards ("confirmReferral") is only told whom the code names, so that a game that ends before that
/// upload can enter the code again; for the game of an earlier version the referral counts here.
ValueList addReferral(Call& call, const std::string& code, bool confirmsWithItsSave) {
    const auto referring = referringPlayerOf(call, code);
    if (const auto* why = std::get_if<std::string>(&referring)) return listOf(failure(*why));
    const std::int64_t referringId = std::get<std::int64_t>(referring);
    if (!confirmsWithItsSave) refer(call, referringId);
    return listOf(ValueMap{{"success", true},
                           {"referringPlayerId", referringId},
                           {"referringPlayerName", call.players.name(referringId)}});
}

/// Runs inside the upload that holds the referred player's rewards and the referring player's id.
void confirmReferral(Call& call, const std::string& code) {
    const auto referring = referringPlayerOf(call, code);
    if (const auto* why = std::get_if<std::string>(&referring)) throw Refusal("the referral cannot count: " + *why);
    refer(call, std::get<std::int64_t>(referring));
}

ValueList referralsOf(Call& call) {
    ValueList referrals;
    for (const Value& row : call.db.rows(
             "SELECT referred_player_id, last_reward_level FROM referrals WHERE referring_player_id = ? ORDER BY rowid",
             call.playerId)) {
        const std::int64_t referredId = row["referred_player_id"].asInt64();
        const Value level = call.saves.record(referredId)["level"];
        referrals.emplace_back(ValueMap{{"referringPlayerId", call.playerId},
                                        {"referredPlayerId", referredId},
                                        {"lastRewardLevel", row["last_reward_level"].asInt()},
                                        {"referredPlayerName", call.players.name(referredId)},
                                        {"referredPlayerLevel", level.isNull() ? kDefaultLevel : level.asInt()}});
    }
    return listOf(ValueMap{{"success", true}, {"referrals", std::move(referrals)}});
}

ValueList getReferrals(Call& call) {
    return referralsOf(call);
}

/// Only a level that the referred player has reached, and that was not rewarded before, can be claimed.
ValueList claimReferringReward(Call& call, std::int64_t referredId, int level) {
    const Value row =
        call.db.row("SELECT last_reward_level FROM referrals WHERE referred_player_id = ? AND referring_player_id = ?",
                    referredId, call.playerId);
    if (row.isNull()) throw Refusal("not a referral of this player");
    const Value reached = call.saves.record(referredId)["level"];
    const int referredLevel = reached.isNull() ? kDefaultLevel : reached.asInt();
    if (level > referredLevel || level <= row["last_reward_level"].asInt()) throw Refusal("not due");
    call.db.run("UPDATE referrals SET last_reward_level = ? WHERE referred_player_id = ?", level, referredId);
    return referralsOf(call);
}

}  // namespace

void registerReferrals(Registry& registry) {
    registry.schema("referrals", {R"(
        CREATE TABLE referral_codes (
            player_id INTEGER PRIMARY KEY REFERENCES players,
            code TEXT NOT NULL UNIQUE);
        CREATE TABLE referrals (
            referred_player_id INTEGER PRIMARY KEY REFERENCES players,
            referring_player_id INTEGER NOT NULL REFERENCES players,
            last_reward_level INTEGER NOT NULL);
    )"});
    registry.add("fetchReferralCode", &fetchReferralCode);
    registry.add("addReferral", &addReferral);
    registry.add("confirmReferral", &confirmReferral);
    registry.add("getReferrals", &getReferrals);
    registry.add("claimReferringReward", &claimReferringReward);
}

}  // namespace driftkin::server
