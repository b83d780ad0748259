#include "server/Features.h"
#include "server/admin/Admin.h"
#include "server/social/PublicInfo.h"

namespace driftkin::server {
namespace {

// The gifts that wait for their receivers: those that players give one another, and those that administrators send.
//
// A player's game rolls the gift it gives, so the server takes only what that roll can give a receiver of that level,
// and holds each giver to the game's limits: so many gifts in a giving period, and one to each receiver in it. A giving
// period begins with the first gift after the last period is over, as in the giver's game.

constexpr char kNotServed[] = "unavailable";
constexpr char kOkay[] = "okay";
// What a refused gift is answered with; the game frees its slot and says that the gift was not sent.
constexpr char kNoReceiver[] = "no_receiver";
constexpr char kNotAllowed[] = "not_allowed";
constexpr char kLimitReached[] = "limit_reached";
constexpr char kSameReceiver[] = "same_receiver";
enum GiftStatus : int { kGiven = 1, kReceived = 2, kExpired = 3, kAdmin = 4 };
enum GiftType : int { kRune = 1, kStargem = 2, kLunar = 3, kCrystal = 4 };
/// The most gifts that one fetch lists.
constexpr int kMostListed = 50;

constexpr std::int64_t kGivingPeriodSecs = 20 * 3600;
/// How far the giver's clock may lag behind the server's at the end of a period.
constexpr std::int64_t kClockSlackSecs = 60;
constexpr int kDefaultLevel = 1;
constexpr int kLunarStep = 100;
/// What the game's roll gives for a crystal.
constexpr int kRolledCrystalValue = 1;

constexpr char kTuningTable[] = "Macro.s_AllTags";
constexpr char kLootTable[] = "LootManager.lootTags";
constexpr char kGiveAllowances[] = "GiftUpgradeValues";
constexpr char kLunarByLevel[] = "GiftLunarThresholdsByLevel";
constexpr char kStargemsByLevel[] = "GiftStargemThresholdsByLevel";

ValueList tuningRows(Call& call, const char* name) {
    const Value rows = call.data.find(kTuningTable, "name", name)["valArr"];
    return rows.isList() ? rows.list() : ValueList();
}

/// The rows of a table by level that a receiver of this level may be given from: those up to the row of the highest
/// threshold not above the level, and the first row at any level.
ValueList rowsUpToLevel(Call& call, const char* name, int level) {
    ValueList rows = tuningRows(call, name);
    std::size_t reached = 1;
    while (reached < rows.size() && rows[reached][0].asNumber() <= level) ++reached;
    rows.resize(std::min(reached, rows.size()));
    return rows;
}

int levelOf(Call& call, std::int64_t playerId) {
    const Value level = call.saves.record(playerId)["level"];
    return level.isNull() ? kDefaultLevel : level.asInt();
}

bool isRune(Call& call, int lootId) {
    const Value tag = call.data.find(kLootTable, "id", lootId);
    return tag["type"].asText() == "inventory" && tag["invenType"].asText() == "rune";
}

int roundedLunar(const Value& amount) {
    return toInt(roundHalfUp(amount.asNumber() / kLunarStep)) * kLunarStep;
}

/// Whether the game's roll can give this to a receiver of this level. A level that rose since the giver last saw it
/// still takes what the lower one gave.
bool rollCanGive(Call& call, int receiverLevel, int type, int value) {
    switch (type) {
        case kRune: return isRune(call, value);
        case kStargem: {
            const ValueList rows = rowsUpToLevel(call, kStargemsByLevel, receiverLevel);
            return value > 0 && std::ranges::any_of(rows, [&](const Value& row) { return row[1].asInt() == value; });
        }
        case kLunar: {
            const ValueList rows = rowsUpToLevel(call, kLunarByLevel, receiverLevel);
            return value > 0 && value % kLunarStep == 0 && std::ranges::any_of(rows, [&](const Value& row) {
                       return roundedLunar(row[1]) <= value && value <= roundedLunar(row[2]);
                   });
        }
        case kCrystal: return value == kRolledCrystalValue;
        default: return false;
    }
}

/// How many gifts the giver may give in one period, by the gift upgrade that its save holds.
int giveAllowance(Call& call) {
    const ValueList rows = tuningRows(call, kGiveAllowances);
    if (rows.empty()) return 0;
    const int upgrade = call.saves.record(call.playerId, "giftSaveData")["giftUpgradeLevel"].asInt();
    return rows[static_cast<std::size_t>(std::clamp(upgrade, 0, static_cast<int>(rows.size()) - 1))][0].asInt();
}

/// When the caller's giving period began: now, when the last one is over.
std::int64_t periodStart(Call& call) {
    const Value started = call.db.value("SELECT started_at FROM gift_periods WHERE giver_id = ?", call.playerId);
    if (started.isNull() || call.now - started.asInt64() > kGivingPeriodSecs - kClockSlackSecs) return call.now;
    return started.asInt64();
}

int givenSince(Call& call, std::int64_t since) {
    return call.db
        .value("SELECT COUNT(*) FROM gifts WHERE giver_id = ? AND status != ? AND CAST(time_given AS INTEGER) >= ?",
               call.playerId, int{kAdmin}, since)
        .asInt();
}

bool gaveTo(Call& call, std::int64_t receiverId, std::int64_t since) {
    return call.db
               .value(
                   "SELECT COUNT(*) FROM gifts WHERE giver_id = ? AND receiver_id = ? AND status != ? AND "
                   "CAST(time_given AS INTEGER) >= ?",
                   call.playerId, receiverId, int{kAdmin}, since)
               .asInt() > 0;
}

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

/// Gifts that the receiver's game will not open, such as those beyond its daily limit. Each record names one waiting
/// gift by all that the game knows of it: giver, time given, kind, value and status. One giver's gifts can share their
/// time (an administrator's, sent in the same second), so each record expires only the oldest gift that it fits, as
/// the list that the game was given holds them, and never a gift that it does not describe.
void nullifyGiftsReceived(Call& call, const Value& gifts) {
    if (!gifts.isList()) throw Refusal("the gifts are not a list");
    for (const Value& gift : gifts.list()) {
        const Value giver = gift["m_TheGiver"];
        const std::int64_t giverId = giver.isObject() || giver.isMap() ? giver["m_Id"].asInt64() : 0;
        call.db.run(
            "UPDATE gifts SET status = ? WHERE id = (SELECT id FROM gifts WHERE receiver_id = ? AND giver_id = ? AND "
            "time_given = ? AND type = ? AND value = ? AND status = ? AND status IN (1, 4) ORDER BY id LIMIT 1)",
            int{kExpired}, call.playerId, giverId, gift["m_TimeGiven"].asText(), gift["m_GiftType"].asInt(),
            gift["m_GiftValue"].asInt(), gift["m_GiftStatus"].asInt());
    }
}

/// The caller gives another player a gift that its game rolled.
ValueList queueThisGift(Call& call, std::int64_t receiverId, int type, int value) {
    const auto refused = [receiverId](const char* why) { return listOf(why, receiverId); };
    if (receiverId == call.playerId || !call.players.exists(receiverId)) return refused(kNoReceiver);
    if (!rollCanGive(call, levelOf(call, receiverId), type, value)) return refused(kNotAllowed);
    const std::int64_t since = periodStart(call);
    if (givenSince(call, since) >= giveAllowance(call)) return refused(kLimitReached);
    if (gaveTo(call, receiverId, since)) return refused(kSameReceiver);
    call.db.run("INSERT OR REPLACE INTO gift_periods (giver_id, started_at) VALUES (?, ?)", call.playerId, since);
    call.db.insert(
        "INSERT INTO gifts (giver_id, receiver_id, status, type, value, time_given) VALUES (?, ?, ?, ?, ?, ?)",
        call.playerId, receiverId, int{kGiven}, type, value, std::to_string(call.now));
    return listOf(kOkay, receiverId);
}

/// The receiver's waiting gift of that description, if there is one.
Value waitingGift(Call& call, std::int64_t giverId, const std::string& timeGiven, int type, int value) {
    return call.db.value(
        "SELECT id FROM gifts WHERE receiver_id = ? AND giver_id = ? AND time_given = ? AND type = ? AND value = ? "
        "AND status IN (1, 4) ORDER BY id LIMIT 1",
        call.playerId, giverId, timeGiven, type, value);
}

/// The receiver asks to open a waiting gift. A game that says it confirms the gift with the save that holds it
/// ("confirmGiftReceived") finds the gift waiting until then, so that a game that ends before its upload is offered
/// the gift again. For the game of an earlier version, which never confirms, the gift is opened here, once.
ValueList verifyGiftReceived(Call& call, std::int64_t giverId, std::int64_t receiverId, const std::string& timeGiven,
                             int type, int value, bool confirmsWithItsSave) {
    if (receiverId != call.playerId) throw Refusal("only the receiver opens a gift");
    const Value gift = waitingGift(call, giverId, timeGiven, type, value);
    if (gift.isNull()) return listOf(kNotServed);
    if (!confirmsWithItsSave) call.db.run("UPDATE gifts SET status = ? WHERE id = ?", int{kReceived}, gift);
    return listOf(kOkay);
}

/// The receiver's game has opened the gift, and the upload of what it gave went ahead of this call: it is opened once.
void confirmGiftReceived(Call& call, std::int64_t giverId, std::int64_t receiverId, const std::string& timeGiven,
                         int type, int value) {
    if (receiverId != call.playerId) throw Refusal("only the receiver opens a gift");
    const Value gift = waitingGift(call, giverId, timeGiven, type, value);
    if (gift.isNull()) throw Refusal("no such gift waits");
    call.db.run("UPDATE gifts SET status = ? WHERE id = ?", int{kReceived}, gift);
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
    )",
                              R"(
        CREATE TABLE gift_periods (
            giver_id INTEGER PRIMARY KEY REFERENCES players,
            started_at INTEGER NOT NULL);
        CREATE INDEX gifts_by_giver ON gifts (giver_id, receiver_id);
    )"});
    registry.add("getGiftsForPlayerId", &getGiftsForPlayerId);
    registry.add("nullifyGiftsReceived", &nullifyGiftsReceived);
    registry.add("queueThisGift", &queueThisGift);
    registry.add("verifyGiftReceived", &verifyGiftReceived);
    registry.add("confirmGiftReceived", &confirmGiftReceived);
    registry.add("adminGift", &adminGift);
}

}  // namespace driftkin::server
