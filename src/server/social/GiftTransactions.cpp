#include "server/Features.h"
#include "server/admin/Admin.h"
#include "server/social/PublicInfo.h"

namespace driftkin::server {
namespace {

// The gifts that wait for their receivers. Administrators send them; gifts between players are not served yet, and a
// gift cannot be sent from one player to another.

constexpr char kNotServed[] = "unavailable";
constexpr char kOkay[] = "okay";
enum GiftStatus : int { kGiven = 1, kReceived = 2, kExpired = 3, kAdmin = 4 };
enum GiftType : int { kRune = 1, kStargem = 2, kLunar = 3, kCrystal = 4 };
/// The most gifts that one fetch lists.
constexpr int kMostListed = 50;

/// The caller's gifts that wait to be opened, oldest first.
ValueList getGiftsForPlayerId(Call& call, std::int64_t playerId) {
    if (playerId != call.playerId) throw Refusal("only the receiver lists its gifts");
    ValueList gifts;
    for (const Value& row : call.db.rows("SELECT giver_id, status, type, value, time_given FROM gifts "
                                         "WHERE receiver_id = ? AND status IN (1, 4) ORDER BY id LIMIT ?",
                                         call.playerId, kMostListed)) {
        gifts.emplace_back(ValueMap{{"givingPlayerInfo", ValueList{publicInfo(call, row["giver_id"].asInt64())}},
                                    {"giftStatus", row["status"]},
                                    {"giftType", row["type"]},
                                    {"giftValue", row["value"]},
                                    {"timeGiven", row["time_given"]}});
    }
    return listOf(std::move(gifts));
}

/// Gifts that the receiver's game will not open, such as those beyond its daily limit.
void nullifyGiftsReceived(Call& call, const Value& gifts) {
    if (!gifts.isList()) throw Refusal("the gifts are not a list");
    for (const Value& gift : gifts.list()) {
        const Value giver = gift["m_TheGiver"];
        const std::int64_t giverId = giver.isObject() || giver.isMap() ? giver["m_Id"].asInt64() : 0;
        call.db.run(
            "UPDATE gifts SET status = ? WHERE receiver_id = ? AND giver_id = ? AND time_given = ? AND "
            "status IN (1, 4)",
            int{kExpired}, call.playerId, giverId, gift["m_TimeGiven"].asText());
    }
}

ValueList queueThisGift(Call& /*call*/, std::int64_t receiverId, int /*type*/, int /*value*/) {
    return listOf(kNotServed, receiverId);
}

/// The receiver opens a waiting gift, once.
ValueList verifyGiftReceived(Call& call, std::int64_t giverId, std::int64_t receiverId, const std::string& timeGiven,
                             int type, int value) {
    if (receiverId != call.playerId) throw Refusal("only the receiver opens a gift");
    const int opened = call.db.run(R"(
        UPDATE gifts SET status = ? WHERE id = (
            SELECT id FROM gifts WHERE receiver_id = ? AND giver_id = ? AND time_given = ? AND type = ? AND value = ?
                AND status IN (1, 4) ORDER BY id LIMIT 1))",
                                   int{kReceived}, call.playerId, giverId, timeGiven, type, value);
    return listOf(opened > 0 ? kOkay : kNotServed);
}

/// An administrator's gift to any player, with a reason.
ValueList adminGift(Call& call, std::int64_t receiverId, int status, int type, int value, const std::string& reason) {
    if (playerTypeOf(call, call.playerId) != kPlayerTypeAdmin) throw Refusal("only an administrator may do this");
    if (status != kAdmin || type < kRune || type > kCrystal || value <= 0) throw Refusal("no such gift");
    if (!call.players.exists(receiverId)) throw Refusal("nobody to give it to");
    call.db.insert(
        "INSERT INTO gifts (giver_id, receiver_id, status, type, value, reason, time_given) VALUES (?, ?, ?, ?, ?, ?, "
        "?)",
        call.playerId, receiverId, status, type, value, reason, std::to_string(call.now));
    return listOf(true);
}

}  // namespace

void registerGifts(Registry& registry) {
    registry.schema("gifts", {R"(
        CREATE TABLE gifts (
            id INTEGER PRIMARY KEY AUTOINCREMENT,
            giver_id INTEGER NOT NULL REFERENCES players,
            receiver_id INTEGER NOT NULL REFERENCES players,
            status INTEGER NOT NULL,
            type INTEGER NOT NULL,
            value INTEGER NOT NULL,
            reason TEXT NOT NULL DEFAULT '',
            time_given TEXT NOT NULL);
        CREATE INDEX gifts_by_receiver ON gifts (receiver_id, status);
    )"});
    registry.add("getGiftsForPlayerId", &getGiftsForPlayerId);
    registry.add("nullifyGiftsReceived", &nullifyGiftsReceived);
    registry.add("queueThisGift", &queueThisGift);
    registry.add("verifyGiftReceived", &verifyGiftReceived);
    registry.add("adminGift", &adminGift);
}

}  // namespace driftkin::server
