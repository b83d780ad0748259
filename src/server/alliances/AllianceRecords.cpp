// The alliances as the tables keep them, in the shapes that the replies carry.

#include "server/alliances/Alliances.h"

#include "platform/core/Unicode.h"
#include "server/alliances/Challenges.h"
#include "wire/NameCharacters.h"

namespace driftkin::server {
namespace {

constexpr int kDefaultLevel = 1;
constexpr char kParamGlue[] = "|";

/// Characters that the client reads as the structure of a parameter list, and their harmless stand-ins.
constexpr std::array<std::pair<char, char>, 4> kParamMarkup = {{{'|', '/'}, {'`', '\''}, {'{', '('}, {'}', ')'}}};

int levelOf(Context& context, std::int64_t playerId) {
    const Value level = context.saves.record(playerId)["level"];
    return level.isNull() ? kDefaultLevel : level.asInt();
}

/// A member whom the server has never seen play has no last activity to tell, rather than one at the clock's zero.
Value memberObject(Context& context, const Value& row) {
    const std::int64_t playerId = row["player_id"].asInt64();
    ValueMap member{{"player_id", playerId},
                    {"name", context.players.name(playerId)},
                    {"level", levelOf(context, playerId)},
                    {"medals", playerMedals(context, playerId)},
                    {"alliance_id", row["alliance_id"].asInt64()},
                    {"alliance_rank", row["rank"].asInt()},
                    {"alliance_points", row["points"].asInt()}};
    if (const std::int64_t lastActive = context.players.lastActive(playerId); lastActive > 0)
        member.set("last_active", lastActive);
    return member;
}

/// A board that an older server let grow sheds what it holds beyond what a reply gives a little at each post, so that
/// no post takes long.
constexpr int kMostPrunedPerPost = 100;

/// A board keeps only what a reader can still get: a reply gives the newest messages, whatever it asks after. Of the
/// shared replays it keeps as many again, since a reader who still has one in its list may ask for the battle; the
/// residents' own lines stay, since what they said there decides what they say next.
void pruneBoard(Context& context, std::int64_t allianceId) {
    const Value oldestShown =
        context.db.value("SELECT id FROM alliance_messages WHERE alliance_id = ? ORDER BY id DESC LIMIT 1 OFFSET ?",
                         allianceId, kMostMessagesPerReply - 1);
    if (oldestShown.isNull()) return;
    const Value oldestReplayKept = context.db.value(
        "SELECT id FROM alliance_messages INDEXED BY alliance_messages_by_kind WHERE alliance_id = ? AND type = ? "
        "ORDER BY id DESC LIMIT 1 OFFSET ?",
        allianceId, int{kAllianceMessageReplay}, kMostMessagesPerReply - 1);
    context.db.run(
        "DELETE FROM alliance_messages WHERE id IN (SELECT id FROM alliance_messages INDEXED BY "
        "alliance_messages_by_alliance WHERE alliance_id = ? AND id < ? "
        "AND (type <> ? OR id < ?) AND player_id NOT IN (SELECT player_id FROM residents) ORDER BY id LIMIT ?)",
        allianceId, oldestShown, int{kAllianceMessageReplay}, oldestReplayKept.isNull() ? Value(0) : oldestReplayKept,
        kMostPrunedPerPost);
}

}  // namespace

int playerMedals(Context& context, std::int64_t playerId) {
    return context.saves.medals(playerId);
}

int allianceMedals(Context& context, std::int64_t allianceId) {
    // The database sums in 64 bits; the figure that the game reads holds 32, so a sum beyond it stands at its most.
    const std::int64_t sum = context.db
                                 .value(
                                     "SELECT COALESCE(SUM(f.medals), 0) FROM alliance_members m JOIN save_figures f "
                                     "ON f.player_id = m.player_id WHERE m.alliance_id = ? AND m.rank BETWEEN ? AND ?",
                                     allianceId, int{kAllianceRankLeader}, int{kAllianceRankCadet})
                                 .asInt64();
    return static_cast<int>(
        std::clamp<std::int64_t>(sum, std::numeric_limits<int>::min(), std::numeric_limits<int>::max()));
}

std::string boardParam(const std::string& text) {
    std::string plain = text;
    for (char& character : plain) {
        for (const auto& [markup, standIn] : kParamMarkup)
            if (character == markup) character = standIn;
    }
    return plain;
}

std::optional<AllianceMembership> allianceMembershipOf(Context& context, std::int64_t playerId) {
    const Value row =
        context.db.row("SELECT alliance_id, rank, points FROM alliance_members WHERE player_id = ?", playerId);
    if (row.isNull()) return std::nullopt;
    return AllianceMembership{
        .allianceId = row["alliance_id"].asInt64(), .rank = row["rank"].asInt(), .points = row["points"].asInt()};
}

std::vector<std::int64_t> allianceMemberIds(Context& context, std::int64_t allianceId) {
    std::vector<std::int64_t> ids;
    for (const Value& row :
         context.db.rows("SELECT player_id FROM alliance_members WHERE alliance_id = ? AND rank BETWEEN ? AND ? "
                         "ORDER BY rank, since, player_id",
                         allianceId, int{kAllianceRankLeader}, int{kAllianceRankCadet}))
        ids.push_back(row["player_id"].asInt64());
    return ids;
}

int allianceMemberCount(Context& context, std::int64_t allianceId) {
    return context.db
        .value("SELECT COUNT(*) FROM alliance_members WHERE alliance_id = ? AND rank BETWEEN ? AND ?", allianceId,
               int{kAllianceRankLeader}, int{kAllianceRankCadet})
        .asInt();
}

void addAlliancePoints(Context& context, std::int64_t playerId, int points) {
    const auto membership = allianceMembershipOf(context, playerId);
    if (!membership || !membership->isMember()) return;
    context.db.run("UPDATE alliance_members SET points = points + ? WHERE player_id = ?", points, playerId);
    context.db.run("UPDATE alliances SET points = points + ? WHERE id = ?", points, membership->allianceId);
}

std::int64_t postAllianceMessage(Context& context, std::int64_t allianceId, std::int64_t authorId,
                                 const AllianceMessage& message) {
    std::string locParams;
    for (std::size_t i = 0; i < message.locParams.size(); ++i) {
        if (i > 0) locParams += kParamGlue;
        locParams += message.locParams[i];
    }
    const std::int64_t id = context.db.insert(
        "INSERT INTO alliance_messages (alliance_id, player_id, type, sub_type, content, loc_params, other_id, params, "
        "created_at) VALUES (?, ?, ?, ?, ?, ?, ?, ?, ?)",
        allianceId, authorId, message.type, message.subType, message.content, locParams, message.otherId,
        message.params, context.now);
    pruneBoard(context, allianceId);
    return id;
}

Value allianceObject(Context& context, std::int64_t allianceId, bool withMembers) {
    Value row = context.db.row(
        "SELECT id, name, description, message, icon_id, icon_evo_id, icon_skin_id AS iconSkinId, points, "
        "is_private, member_min_medals "
        "FROM alliances WHERE id = ?",
        allianceId);
    if (row.isNull()) return row;
    ValueMap object = row.map();
    // The challenges keep their own record of where the alliance stands in them.
    for (const auto& [key, value] : challengeFieldsOfAlliance(context, static_cast<int>(allianceId)))
        object.set(key, value);
    object.set("member_count", allianceMemberCount(context, allianceId));
    object.set("trophies", allianceMedals(context, allianceId));
    const Value leader = context.db.value("SELECT player_id FROM alliance_members WHERE alliance_id = ? AND rank = ?",
                                          allianceId, int{kAllianceRankLeader});
    object.set("leader_name", leader.isNull() ? std::string() : context.players.name(leader.asInt64()));
    if (withMembers) {
        ValueList members;
        for (const Value& member : context.db.rows(
                 "SELECT player_id, alliance_id, rank, points FROM alliance_members WHERE alliance_id = ? "
                 "AND (rank BETWEEN ? AND ? OR rank = ?) ORDER BY rank, since, player_id",
                 allianceId, int{kAllianceRankLeader}, int{kAllianceRankCadet}, int{kAllianceRankRequested}))
            members.push_back(memberObject(context, member));
        object.set("members", std::move(members));
    }
    return object;
}

ValueList allianceMessagesSince(Context& context, std::int64_t allianceId, std::int64_t lastMessageId) {
    return context.db.rows(
        "SELECT * FROM (SELECT id, player_id, type, sub_type, content, loc_params, other_id, created_at AS timestamp, "
        "params FROM alliance_messages WHERE alliance_id = ? AND id > ? ORDER BY id DESC LIMIT ?) ORDER BY id",
        allianceId, lastMessageId, kMostMessagesPerReply);
}

void addPublicAllianceInfo(Context& context, std::int64_t playerId, ValueMap& info) {
    const auto membership = allianceMembershipOf(context, playerId);
    if (!membership || !(membership->isMember() || membership->rank == kAllianceRankRequested)) {
        info.set("alliance_id", kNoAllianceId);
        return;
    }
    info.set("alliance_id", membership->allianceId);
    info.set("alliance_rank", membership->rank);
    if (!membership->isMember()) return;
    const Value alliance = context.db.row("SELECT name, icon_id, icon_evo_id, icon_skin_id FROM alliances WHERE id = ?",
                                          membership->allianceId);
    info.set("alliance_name", alliance["name"].asText());
    info.set("icon_id", alliance["icon_id"].asInt());
    info.set("icon_evo_id", alliance["icon_evo_id"].asInt());
    info.set("iconSkinId", alliance["icon_skin_id"].asInt());
}

bool isValidAllianceText(const std::string& text, std::size_t maxLength) {
    return NameCharacters::isPlainText(text) && unicode::length(text) <= maxLength;
}

}  // namespace driftkin::server
