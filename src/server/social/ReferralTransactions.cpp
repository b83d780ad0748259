#include "platform/core/Random.h"
#include "server/Features.h"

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

ValueList addReferral(Call& call, const std::string& code) {
    const Value referring = call.db.value("SELECT player_id FROM referral_codes WHERE code = ?", code);
    if (referring.isNull()) return listOf(failure("unknown_code"));
    const std::int64_t referringId = referring.asInt64();
    if (referringId == call.playerId) return listOf(failure("own_code"));
    if (!call.db.value("SELECT referring_player_id FROM referrals WHERE referred_player_id = ?", call.playerId)
             .isNull())
        return listOf(failure("already_referred"));
    call.db.run("INSERT INTO referrals (referred_player_id, referring_player_id, last_reward_level) VALUES (?, ?, 0)",
                call.playerId, referringId);
    return listOf(ValueMap{{"success", true},
                           {"referringPlayerId", referringId},
                           {"referringPlayerName", call.players.name(referringId)}});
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
    registry.add("getReferrals", &getReferrals);
    registry.add("claimReferringReward", &claimReferringReward);
}

}  // namespace driftkin::server
