// Alliances: founding, finding, joining and leaving them, ranks and removals, and the board of each alliance.
// Whoever calls is checked here against what the tables say of them; nothing the client believes is taken for it.

#include "platform/codec/Json.h"
#include "platform/core/Unicode.h"
#include "server/Features.h"
#include "server/alliances/Alliances.h"
#include "server/alliances/Challenges.h"
#include "server/core/PostPace.h"
#include "server/raids/Raids.h"
#include "server/residents/Residents.h"
#include "wire/GameTexts.h"
#include "wire/NameCharacters.h"

namespace driftkin::server {
namespace {

constexpr std::size_t kNameMaxLength = 16;
constexpr std::size_t kDescriptionMaxLength = 26;
constexpr std::size_t kJoinMessageMaxLength = 120;
constexpr std::size_t kChatMessageMaxLength = 140;
/// The most that one player may put on boards in a minute (messages, replays, requests to join, and the board's word
/// that the player joined or left), which nobody who types them or changes alliance by hand meets.
constexpr PostPace kBoardPace{.place = PostPlace::kAllianceBoards, .mostPerMinute = 20};
constexpr int kMedalStep = 50;
constexpr int kMostAlliancesListed = 50;
constexpr int kNoRank = -1;

/// The client's text for a player who has no name yet.
constexpr char kNamelessParam[] = "`no_name";

constexpr char kFilterTop[] = "top";
constexpr char kFilterJoin[] = "join";
constexpr char kFilterSearch[] = "search~";

// ---- Replies ----

ValueMap failure(const std::string& errorName, const std::string& errorMsg = {}) {
    ValueMap reply{{"success", false}, {"error", true}, {"errorName", errorName}};
    if (!errorMsg.empty()) reply.set("errorMsg", errorMsg);
    return reply;
}

ValueMap success() {
    return ValueMap{{"success", true}};
}

/// Where the caller stands now, as the client's alliance state is made from it.
ValueMap playerAllianceReply(Call& call) {
    ValueMap reply{{"success", true},
                   {"refresh_time", call.now},
                   {"alliance_id", kNoAllianceId},
                   {"alliance_rank", kNoRank},
                   {"alliance_points", 0}};
    // The reward of an ended challenge reaches whoever took part, whether still a member or not.
    addRewardChallengeState(call, call.playerId, reply);
    const auto membership = allianceMembershipOf(call, call.playerId);
    if (!membership) return reply;
    reply.set("alliance_id", membership->allianceId);
    reply.set("alliance_rank", membership->rank);
    if (!membership->isMember()) return reply;
    reply.set("alliance_points", membership->points);
    reply.set("alliance_data", allianceObject(call, membership->allianceId, true));
    return reply;
}

// ---- Checks ----

std::optional<AllianceMembership> memberOrNone(Call& call, std::int64_t playerId) {
    auto membership = allianceMembershipOf(call, playerId);
    if (membership && membership->isMember()) return membership;
    return std::nullopt;
}

bool isLiveAlliance(Call& call, std::int64_t allianceId) {
    return !call.db.value("SELECT id FROM alliances WHERE id = ? AND dissolved_at IS NULL", allianceId).isNull();
}

bool nameIsTaken(Context& context, const std::string& name, std::int64_t exceptAllianceId) {
    return !context.db
                .value("SELECT id FROM alliances WHERE name_key = ? AND id != ? AND dissolved_at IS NULL",
                       unicode::toLower(name), exceptAllianceId)
                .isNull();
}

AllianceForm readForm(const std::string& name, const std::string& description, int iconId, int iconEvo, int iconSkin,
                      int isPrivate, int memberMinMedals) {
    AllianceForm form{unicode::trim(name), unicode::trim(description), iconId, iconEvo, iconSkin, isPrivate,
                      memberMinMedals};
    if (form.name.empty() || !isValidAllianceText(form.name, kNameMaxLength) ||
        !NameCharacters::holdsOnly(form.name, NameCharacters::kNames))
        throw Refusal("not an alliance name");
    // A description that began with the mark of the game's own texts would be shown as one of them.
    if (!isValidAllianceText(form.description, kDescriptionMaxLength) || gametexts::isMarked(form.description))
        throw Refusal("not an alliance description");
    if (isPrivate != 0 && isPrivate != 1) throw Refusal("not a privacy");
    if (memberMinMedals < 0 || memberMinMedals % kMedalStep != 0) throw Refusal("not a medal requirement");
    if (iconId < 0) throw Refusal("not a mascot");
    return form;
}

/// The rules of who may give whom which rank. The table holds, besides members, requests that wait for an answer;
/// the other relations (left, removed, refused) are out of anybody's reach.
bool mayChangeRank(int ownRank, int memberRank, int newRank) {
    const auto isMember = [](int rank) { return rank >= kAllianceRankLeader && rank <= kAllianceRankCadet; };
    const bool managesMembership = ownRank == kAllianceRankLeader || ownRank == kAllianceRankCaptain;
    if (!isMember(ownRank) || newRank == memberRank) return false;
    if (memberRank == kAllianceRankRequested) {
        return managesMembership && (newRank == kAllianceRankCadet || newRank == kAllianceRankRejected);
    }
    if (!isMember(memberRank) || ownRank >= memberRank) return false;
    switch (newRank) {
        case kAllianceRankRemoved:
        case kAllianceRankCadet: return managesMembership;
        case kAllianceRankLeader:
        case kAllianceRankCaptain:
        case kAllianceRankLieutenant:
            // Nobody gives a rank above their own, and a captain makes no other captain.
            return ownRank <= newRank && (ownRank != newRank || ownRank != kAllianceRankCaptain);
        default: return false;
    }
}

// ---- Board messages of membership ----

std::string rankParam(int rank) {
    switch (rank) {
        case kAllianceRankLeader: return "`alliance_rank_leader";
        case kAllianceRankCaptain: return "`alliance_rank_captain";
        case kAllianceRankLieutenant: return "`alliance_rank_lieutenant";
        default: return "`alliance_rank_cadet";
    }
}

void announce(Call& call, std::int64_t allianceId, const std::string& key, std::int64_t playerId, int subType,
              std::vector<std::string> more = {}) {
    const std::string name = call.players.name(playerId);
    std::vector<std::string> params{name.empty() ? std::string(kNamelessParam) : boardParam(name)};
    params.insert(params.end(), more.begin(), more.end());
    postAllianceMessage(call, allianceId, 0,
                        {.type = kAllianceMessageSystem,
                         .subType = subType,
                         .content = key,
                         .locParams = std::move(params),
                         .otherId = playerId});
}

/// Takes the player's unanswered request off the board where it stands. A new request takes back the one before, so
/// only the newest can still stand, however many the player ever made.
void withdrawJoinRequests(Call& call, std::int64_t playerId) {
    for (const Value& request : call.db.rows(
             "SELECT id, alliance_id FROM (SELECT id, alliance_id FROM alliance_messages WHERE type = ? AND "
             "player_id = ? ORDER BY id DESC LIMIT 1) AS m WHERE NOT EXISTS (SELECT 1 FROM alliance_messages AS d "
             "WHERE d.alliance_id = m.alliance_id AND d.type = ? AND d.content = CAST(m.id AS TEXT))",
             int{kAllianceMessageJoinRequest}, playerId, int{kAllianceMessageDelete})) {
        postAllianceMessage(
            call, request["alliance_id"].asInt64(), 0,
            {.type = kAllianceMessageDelete, .content = std::to_string(request["id"].asInt64()), .otherId = playerId});
    }
}

void setMembership(Context& context, std::int64_t playerId, std::int64_t allianceId, int rank) {
    context.db.run(
        "INSERT INTO alliance_members (player_id, alliance_id, rank, points, since) VALUES (?, ?, ?, 0, ?) "
        "ON CONFLICT (player_id) DO UPDATE SET alliance_id = excluded.alliance_id, rank = excluded.rank, "
        "points = CASE WHEN alliance_members.alliance_id = excluded.alliance_id THEN alliance_members.points ELSE 0 "
        "END, since = CASE WHEN alliance_members.alliance_id = excluded.alliance_id AND alliance_members.rank <= ? "
        "THEN alliance_members.since ELSE excluded.since END",
        playerId, allianceId, rank, context.now, int{kAllianceRankCadet});
}

/// Someone leaves, by choice or not. A leader hands over to the longest-serving of the highest rank left, and an
/// alliance that nobody is left in is dissolved, which frees its name; whoever still waited to join it is refused,
/// since nobody is left to answer.
void depart(Call& call, std::int64_t playerId, const AllianceMembership& membership, int rank) {
    call.db.run("UPDATE alliance_members SET rank = ? WHERE player_id = ?", rank, playerId);
    const std::vector<std::int64_t> rest = allianceMemberIds(call, membership.allianceId);
    if (rest.empty()) {
        call.db.run("UPDATE alliances SET dissolved_at = ? WHERE id = ?", call.now, membership.allianceId);
        call.db.run("UPDATE alliance_members SET rank = ? WHERE alliance_id = ? AND rank = ?",
                    int{kAllianceRankRejected}, membership.allianceId, int{kAllianceRankRequested});
        return;
    }
    if (membership.rank == kAllianceRankLeader) {
        call.db.run("UPDATE alliance_members SET rank = ? WHERE player_id = ?", int{kAllianceRankLeader}, rest.front());
        announce(call, membership.allianceId, "alliance_chat_member_rank_changed", rest.front(),
                 kAllianceMessageSubTypeMemberRank, {rankParam(kAllianceRankLeader)});
    }
}

// ---- The player's alliance and the lists ----

ValueList refreshPlayerAlliance(Call& call) {
    residentsAnswerJoinRequest(call, call.playerId);
    return listOf(playerAllianceReply(call));
}

std::string likePattern(const std::string& text) {
    std::string pattern = "%";
    for (const char character : unicode::toLower(text)) {
        if (character == '%' || character == '_' || character == '\\') pattern += '\\';
        pattern += character;
    }
    return pattern + "%";
}

ValueList getAlliances(Call& call, const std::string& sortFilter, int limit) {
    const int count = std::clamp(limit, 0, kMostAlliancesListed);
    ValueList ids;
    if (sortFilter == kFilterTop) {
        ids =
            call.db.rows("SELECT id FROM alliances WHERE dissolved_at IS NULL ORDER BY points DESC, id LIMIT ?", count);
    } else if (sortFilter == kFilterJoin) {
        const auto own = allianceMembershipOf(call, call.playerId);
        ids = call.db.rows(
            "SELECT a.id FROM alliances AS a LEFT JOIN alliance_members AS m ON m.alliance_id = a.id "
            "AND m.rank BETWEEN ? AND ? WHERE a.dissolved_at IS NULL AND a.member_min_medals <= ? AND a.id != ? "
            "GROUP BY a.id HAVING COUNT(m.player_id) < ? ORDER BY COUNT(m.player_id) DESC, a.points DESC, a.id LIMIT ?",
            int{kAllianceRankLeader}, int{kAllianceRankCadet}, playerMedals(call, call.playerId),
            own && own->isMember() ? own->allianceId : std::int64_t{0}, kAllianceMemberLimit, count);
    } else if (sortFilter.starts_with(kFilterSearch)) {
        const std::string text = unicode::trim(sortFilter.substr(std::string_view(kFilterSearch).size()));
        ids = call.db.rows(
            "SELECT id FROM alliances WHERE dissolved_at IS NULL AND name_key LIKE ? ESCAPE '\\' "
            "ORDER BY points DESC, id LIMIT ?",
            likePattern(text), count);
    } else {
        throw Refusal("not a way of listing alliances");
    }
    ValueList alliances;
    for (const Value& row : ids) alliances.push_back(allianceObject(call, row["id"].asInt64(), false));
    return listOf(std::move(alliances));
}

ValueList getAlliance(Call& call, std::int64_t allianceId, bool withMembers) {
    const Value alliance = allianceObject(call, allianceId, withMembers);
    if (alliance.isNull()) return listOf(failure("noalliance"));
    return listOf(alliance);
}

// ---- Founding and editing ----

ValueList startAlliance(Call& call, const std::string& name, const std::string& description, int iconId, int iconEvo,
                        int iconSkin, int isPrivate, int memberMinMedals) {
    const AllianceForm form = readForm(name, description, iconId, iconEvo, iconSkin, isPrivate, memberMinMedals);
    if (memberOrNone(call, call.playerId)) return listOf(failure("alreadymember"));
    if (nameIsTaken(call, form.name, 0)) return listOf(failure("nametaken"));
    withdrawJoinRequests(call, call.playerId);
    foundAlliance(call, call.playerId, form);
    return listOf(playerAllianceReply(call));
}

/// A captain changes everything but the name and the description.
ValueList editAlliance(Call& call, const std::string& name, const std::string& description, int iconId, int iconEvo,
                       int iconSkin, int isPrivate, int memberMinMedals) {
    const AllianceForm form = readForm(name, description, iconId, iconEvo, iconSkin, isPrivate, memberMinMedals);
    const auto own = memberOrNone(call, call.playerId);
    if (!own || own->rank > kAllianceRankCaptain) return listOf(failure("notallowed"));
    if (own->rank == kAllianceRankLeader) {
        if (nameIsTaken(call, form.name, own->allianceId)) return listOf(failure("nametaken"));
        call.db.run("UPDATE alliances SET name = ?, name_key = ?, description = ? WHERE id = ?", form.name,
                    unicode::toLower(form.name), form.description, own->allianceId);
    }
    call.db.run(
        "UPDATE alliances SET icon_id = ?, icon_evo_id = ?, icon_skin_id = ?, is_private = ?, member_min_medals = ? "
        "WHERE id = ?",
        form.iconId, form.iconEvo, form.iconSkin, form.isPrivate, form.memberMinMedals, own->allianceId);
    return listOf(playerAllianceReply(call));
}

ValueList setAlliancePrivate(Call& call, int isPrivate) {
    if (isPrivate != 0 && isPrivate != 1) throw Refusal("not a privacy");
    const auto own = memberOrNone(call, call.playerId);
    if (!own || own->rank != kAllianceRankLeader) return listOf(failure("notallowed"));
    call.db.run("UPDATE alliances SET is_private = ? WHERE id = ?", isPrivate, own->allianceId);
    return listOf(success());
}

// ---- Joining and leaving ----

/// Why the caller cannot come into that alliance, or nothing.
std::optional<ValueMap> refuseEntry(Call& call, std::int64_t allianceId) {
    if (memberOrNone(call, call.playerId)) return failure("alreadymember", "alliance_join_already_in_alliance_plain");
    if (!isLiveAlliance(call, allianceId)) return failure("noalliance");
    if (allianceMemberCount(call, allianceId) >= kAllianceMemberLimit)
        return failure("full", "alliance_join_full_plain");
    const int minMedals = call.db.value("SELECT member_min_medals FROM alliances WHERE id = ?", allianceId).asInt();
    if (playerMedals(call, call.playerId) < minMedals) return failure("medals", "alliance_join_medals_plain");
    return std::nullopt;
}

bool isOpenAlliance(Call& call, std::int64_t allianceId) {
    return call.db.value("SELECT is_private FROM alliances WHERE id = ?", allianceId).asInt() == 0;
}

/// The caller comes in as a cadet, and the board says so. That word counts among the caller's posts, so that
/// leaving and joining again and again cannot push the members' talk off the board faster than talking could.
ValueList admit(Call& call, std::int64_t allianceId) {
    withdrawJoinRequests(call, call.playerId);
    setMembership(call, call.playerId, allianceId, kAllianceRankCadet);
    announce(call, allianceId, "alliance_chat_member_joined", call.playerId, kAllianceMessageSubTypeMembership);
    kBoardPace.count(call);
    return listOf(playerAllianceReply(call));
}

/// The game asks every alliance by request, whatever its privacy; an open alliance needs nobody's word, so the
/// request lets its sender in at once, and the words that came with it go on the board as the new member's first.
/// Whatever a request puts on a board counts among the sender's posts: a sender who has posted as much as a minute
/// allows is refused, and words beyond it are dropped while the join still happens.
ValueList joinAllianceRequest(Call& call, std::int64_t allianceId, const std::string& message) {
    const std::string text = unicode::trim(message);
    if (!isValidAllianceText(text, kJoinMessageMaxLength)) throw Refusal("not a join message");
    if (auto refusal = refuseEntry(call, allianceId)) return listOf(std::move(*refusal));
    if (isOpenAlliance(call, allianceId)) {
        if (kBoardPace.tooFast(call)) return listOf(failure("toofast"));
        ValueList admitted = admit(call, allianceId);
        if (!text.empty() && !kBoardPace.tooFast(call)) {
            postAllianceMessage(call, allianceId, call.playerId, {.type = kAllianceMessageChat, .content = text});
            kBoardPace.count(call);
        }
        return admitted;
    }
    // A request sent again while it waits is the one that waits, so that resends cannot fill another alliance's board.
    if (const auto standing = allianceMembershipOf(call, call.playerId);
        standing && standing->allianceId == allianceId && standing->rank == kAllianceRankRequested)
        return listOf(playerAllianceReply(call));
    if (kBoardPace.tooFast(call)) return listOf(failure("toofast"));
    withdrawJoinRequests(call, call.playerId);
    setMembership(call, call.playerId, allianceId, kAllianceRankRequested);
    AllianceMessage request{.type = kAllianceMessageJoinRequest,
                            .subType = kAllianceMessageSubTypeMembership,
                            .content = "alliance_chat_join_request",
                            .otherId = call.playerId};
    if (!text.empty()) {
        request.content = "alliance_chat_join_request_with_message";
        request.locParams = {boardParam(text)};
    }
    postAllianceMessage(call, allianceId, call.playerId, request);
    kBoardPace.count(call);
    return listOf(playerAllianceReply(call));
}

ValueList joinAlliance(Call& call, std::int64_t allianceId) {
    if (auto refusal = refuseEntry(call, allianceId)) return listOf(std::move(*refusal));
    if (!isOpenAlliance(call, allianceId)) return listOf(failure("private"));
    if (kBoardPace.tooFast(call)) return listOf(failure("toofast"));
    return admit(call, allianceId);
}

/// Leaving is never refused, but its word on the board counts among the player's posts.
ValueList leaveAlliance(Call& call) {
    const auto own = memberOrNone(call, call.playerId);
    if (!own) return listOf(failure("notmember"));
    announce(call, own->allianceId, "alliance_chat_member_left", call.playerId, kAllianceMessageSubTypeMembership);
    kBoardPace.count(call);
    depart(call, call.playerId, *own, kAllianceRankLeft);
    return listOf(success());
}

// ---- Ranks and removals ----

/// A new leader takes the place of the one who appointed them, who stays on as captain.
ValueList changeRank(Call& call, std::int64_t memberId, int newRank) {
    const auto own = memberOrNone(call, call.playerId);
    const auto member = allianceMembershipOf(call, memberId);
    if (!own || !member || member->allianceId != own->allianceId || memberId == call.playerId ||
        !mayChangeRank(own->rank, member->rank, newRank))
        return listOf(failure("notallowed"));
    const std::int64_t allianceId = own->allianceId;
    if (member->rank == kAllianceRankRequested) {
        if (newRank == kAllianceRankCadet && allianceMemberCount(call, allianceId) >= kAllianceMemberLimit)
            return listOf(failure("full", "alliance_max_players"));
        withdrawJoinRequests(call, memberId);
        call.db.run("UPDATE alliance_members SET rank = ?, since = ? WHERE player_id = ?", newRank, call.now, memberId);
        if (newRank == kAllianceRankCadet)
            announce(call, allianceId, "alliance_chat_member_joined", memberId, kAllianceMessageSubTypeMembership);
        return listOf(success());
    }
    if (newRank == kAllianceRankRemoved) {
        announce(call, allianceId, "alliance_chat_member_removed", memberId, kAllianceMessageSubTypeMembership);
        depart(call, memberId, *member, kAllianceRankRemoved);
        return listOf(success());
    }
    call.db.run("UPDATE alliance_members SET rank = ? WHERE player_id = ?", newRank, memberId);
    announce(call, allianceId, "alliance_chat_member_rank_changed", memberId, kAllianceMessageSubTypeMemberRank,
             {rankParam(newRank)});
    if (newRank == kAllianceRankLeader) {
        call.db.run("UPDATE alliance_members SET rank = ? WHERE player_id = ?", int{kAllianceRankCaptain},
                    call.playerId);
        announce(call, allianceId, "alliance_chat_member_rank_changed", call.playerId,
                 kAllianceMessageSubTypeMemberRank, {rankParam(kAllianceRankCaptain)});
    }
    return listOf(success());
}

ValueList changeAllianceMemberRank(Call& call, std::int64_t memberId, int newRank) {
    return changeRank(call, memberId, newRank);
}

ValueList removeAllianceMember(Call& call, std::int64_t memberId) {
    return changeRank(call, memberId, kAllianceRankRemoved);
}

// ---- The board ----

ValueList notMember() {
    return listOf(failure("notmember"));
}

/// The two letters of the language that the player's game last named.
std::string languageOf(Call& call, std::int64_t playerId) {
    const std::string language = call.db.value("SELECT language FROM players WHERE id = ?", playerId).asText();
    return unicode::toLower(language.substr(0, std::min<std::size_t>(language.size(), 2)));
}

ValueList getAllianceMessages(Call& call, std::int64_t lastMessageId) {
    const auto own = memberOrNone(call, call.playerId);
    if (!own) return notMember();
    residentsSpeakInAlliance(call, own->allianceId, call.playerId, languageOf(call, call.playerId));
    return listOf(allianceMessagesSince(call, own->allianceId, lastMessageId));
}

/// Sticky messages are the leader's and the captains'. The chat sends what was typed, spaces alone included, and is
/// told that there was nothing to post.
ValueList sendAllianceMessage(Call& call, int type, const std::string& content, std::int64_t lastMessageId) {
    const std::string text = unicode::trim(content);
    if (!isValidAllianceText(text, kChatMessageMaxLength)) throw Refusal("not a chat message");
    if (text.empty()) return listOf(failure("empty"));
    if (type != kAllianceMessageChat && type != kAllianceMessageSticky) throw Refusal("not a chat message type");
    const auto own = memberOrNone(call, call.playerId);
    if (!own) return notMember();
    if (type == kAllianceMessageSticky && own->rank > kAllianceRankCaptain) throw Refusal("not allowed to pin");
    if (kBoardPace.tooFast(call)) return listOf(failure("toofast"));
    postAllianceMessage(call, own->allianceId, call.playerId, {.type = type, .content = text});
    kBoardPace.count(call);
    return listOf(allianceMessagesSince(call, own->allianceId, lastMessageId));
}

/// The parameters are written anew from the two ids, so that the board keeps no other JSON of the client's.
ValueList sendAllianceReplay(Call& call, const std::string& content, const std::string& replayParams,
                             std::int64_t lastMessageId) {
    const std::string text = unicode::trim(content);
    if (!isValidAllianceText(text, kChatMessageMaxLength)) throw Refusal("not a chat message");
    Value params;
    try {
        params = json::parse(replayParams);
    } catch (const DecodeError&) {
        throw Refusal("not replay parameters");
    }
    if (!params.isMap() || !params["replay"].isNumber() || !params["opponent"].isNumber())
        throw Refusal("not replay parameters");
    const auto own = memberOrNone(call, call.playerId);
    if (!own) return notMember();
    const std::int64_t battleId = params["replay"].asInt64();
    const std::int64_t opponent = params["opponent"].asInt64();
    // Only a battle of the sender's own, against the opponent it names, goes on the board under the sender's name.
    if (opponentInBattle(call, battleId, call.playerId) != opponent) throw Refusal("not a battle of the sender's");
    if (kBoardPace.tooFast(call)) return listOf(failure("toofast"));
    const ValueMap kept{{"replay", battleId}, {"opponent", opponent}};
    postAllianceMessage(call, own->allianceId, call.playerId,
                        {.type = kAllianceMessageReplay, .content = text, .params = json::stringify(kept)});
    kBoardPace.count(call);
    return listOf(allianceMessagesSince(call, own->allianceId, lastMessageId));
}

// ---- The log-in ----

// ---- What the challenges ask of the alliances ----

std::optional<AllianceSeat> challengeSeatOf(Context& context, std::int64_t playerId) {
    const auto membership = allianceMembershipOf(context, playerId);
    if (!membership || !membership->isMember()) return std::nullopt;
    return AllianceSeat{.allianceId = static_cast<int>(membership->allianceId), .rank = membership->rank};
}

std::vector<std::int64_t> challengeMembersOf(Context& context, int allianceId) {
    return allianceMemberIds(context, allianceId);
}

void addProfile(Context& context, std::int64_t playerId, ValueMap& profile) {
    const auto membership = allianceMembershipOf(context, playerId);
    profile.set("alliance_id", membership ? membership->allianceId : std::int64_t{kNoAllianceId});
    profile.set("alliance_rank", membership ? membership->rank : kNoRank);
}

}  // namespace

std::optional<std::int64_t> foundAlliance(Context& context, std::int64_t leaderId, const AllianceForm& form) {
    if (nameIsTaken(context, form.name, 0)) return std::nullopt;
    const std::int64_t allianceId = context.db.insert(
        "INSERT INTO alliances (name, name_key, description, icon_id, icon_evo_id, icon_skin_id, is_private, "
        "member_min_medals, founded_at) VALUES (?, ?, ?, ?, ?, ?, ?, ?, ?)",
        form.name, unicode::toLower(form.name), form.description, form.iconId, form.iconEvo, form.iconSkin,
        form.isPrivate, form.memberMinMedals, context.now);
    setMembership(context, leaderId, allianceId, kAllianceRankLeader);
    return allianceId;
}

bool changeRankAs(Context& context, std::int64_t changerId, std::int64_t memberId, int newRank) {
    Call byChanger(context, changerId, 0, {});
    return changeRank(byChanger, memberId, newRank)[0]["success"].asBool();
}

void enlist(Context& context, std::int64_t playerId, std::int64_t allianceId, int rank) {
    setMembership(context, playerId, allianceId, rank);
}

void registerAlliances(Registry& registry) {
    registry.schema("alliances", {R"(
        CREATE TABLE alliances (
            id INTEGER PRIMARY KEY,
            name TEXT NOT NULL,
            name_key TEXT NOT NULL,
            description TEXT NOT NULL,
            message TEXT NOT NULL DEFAULT '',
            icon_id INTEGER NOT NULL,
            icon_evo_id INTEGER NOT NULL,
            icon_skin_id INTEGER NOT NULL,
            is_private INTEGER NOT NULL,
            member_min_medals INTEGER NOT NULL,
            points INTEGER NOT NULL DEFAULT 0,
            status INTEGER NOT NULL DEFAULT 0,
            active_challenge_id INTEGER NOT NULL DEFAULT 0,
            challenges_won INTEGER NOT NULL DEFAULT 0,
            challenges_lost INTEGER NOT NULL DEFAULT 0,
            trophies INTEGER NOT NULL DEFAULT 0,
            founded_at INTEGER NOT NULL,
            dissolved_at INTEGER);
        CREATE UNIQUE INDEX alliance_names ON alliances (name_key) WHERE dissolved_at IS NULL;
        CREATE TABLE alliance_members (
            player_id INTEGER PRIMARY KEY REFERENCES players,
            alliance_id INTEGER NOT NULL REFERENCES alliances,
            rank INTEGER NOT NULL,
            points INTEGER NOT NULL DEFAULT 0,
            since INTEGER NOT NULL);
        CREATE INDEX alliance_members_by_alliance ON alliance_members (alliance_id, rank);
        CREATE TABLE alliance_messages (
            id INTEGER PRIMARY KEY,
            alliance_id INTEGER NOT NULL REFERENCES alliances,
            player_id INTEGER NOT NULL,
            type INTEGER NOT NULL,
            sub_type INTEGER NOT NULL,
            content TEXT NOT NULL,
            loc_params TEXT NOT NULL,
            other_id INTEGER NOT NULL,
            params TEXT NOT NULL,
            created_at INTEGER NOT NULL);
        CREATE INDEX alliance_messages_by_alliance ON alliance_messages (alliance_id, id);
    )",
                                  // A player's requests, and the residents' own lines, are found among boards of any
                                  // length without reading them through.
                                  R"(
        CREATE INDEX alliance_messages_by_player ON alliance_messages (player_id, type, alliance_id);
        CREATE INDEX alliance_messages_by_kind ON alliance_messages (alliance_id, type, content);
    )",
                                  // A player's newest request is the last of the player's by id.
                                  R"(
        DROP INDEX alliance_messages_by_player;
        CREATE INDEX alliance_messages_by_author ON alliance_messages (player_id, type, id);
    )",
                                  // What each player put on boards lately, counted for the pace of posts.
                                  R"(
        CREATE TABLE alliance_board_posts (
            player_id INTEGER NOT NULL,
            posted_at INTEGER NOT NULL);
        CREATE INDEX alliance_board_posts_by_player ON alliance_board_posts (player_id, posted_at);
    )",
                                  // The posts are counted with the chat's, in a table made before the alliances'
                                  // tables, where the boards are place 1.
                                  R"(
        INSERT INTO player_posts (player_id, place, posted_at)
            SELECT player_id, 1, posted_at FROM alliance_board_posts;
        DROP TABLE alliance_board_posts;
    )"});
    registry.add("refreshPlayerAlliance", &refreshPlayerAlliance);
    registry.add("getAlliances", &getAlliances);
    registry.add("getAlliance", &getAlliance);
    registry.add("startAlliance", &startAlliance);
    registry.add("editAlliance", &editAlliance);
    registry.add("setAlliancePrivate", &setAlliancePrivate);
    registry.add("joinAllianceRequest", &joinAllianceRequest);
    registry.add("joinAlliance", &joinAlliance);
    registry.add("leaveAlliance", &leaveAlliance);
    registry.add("changeAllianceMemberRank", &changeAllianceMemberRank);
    registry.add("removeAllianceMember", &removeAllianceMember);
    registry.add("getAllianceMessages", &getAllianceMessages);
    registry.add("sendAllianceMessage", &sendAllianceMessage);
    registry.add("sendAllianceReplay", &sendAllianceReplay);
    registry.onProfile(&addProfile);
    setAllianceRoster({.seatOf = &challengeSeatOf, .membersOf = &challengeMembersOf});
}

}  // namespace driftkin::server
