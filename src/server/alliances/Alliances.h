#pragma once

#include "server/core/Call.h"

namespace driftkin::server {

/// The ranks that `alliance_members` keeps. Among members (0 to 4) a lower number is a higher rank; the others are
/// the last word on a player who is not, or not yet, a member.
enum AllianceRank : int {
    kAllianceRankLeader = 0,
    kAllianceRankCaptain = 1,
    kAllianceRankLieutenant = 3,
    kAllianceRankCadet = 4,
    kAllianceRankLeft = 5,
    kAllianceRankRemoved = 6,
    kAllianceRankRequested = 7,
    kAllianceRankRejected = 9,
};

/// The kinds of messages on an alliance's board.
enum AllianceMessageType : int {
    kAllianceMessageChat = 1,
    kAllianceMessageSticky = 2,
    kAllianceMessageJoinRequest = 4,
    kAllianceMessageSystem = 5,
    kAllianceMessageDelete = 6,
    kAllianceMessageReplay = 7,
};

enum AllianceMessageSubType : int {
    kAllianceMessageSubTypeDefault = 0,
    kAllianceMessageSubTypeMembership = 1,
    kAllianceMessageSubTypeMemberRank = 2,
    kAllianceMessageSubTypeChallenge = 3,
};

inline constexpr int kAllianceMemberLimit = 50;
/// What the client takes for "in no alliance".
inline constexpr int kNoAllianceId = -1;
/// A board reply carries at most the newest this many.
inline constexpr int kMostMessagesPerReply = 50;

/// A player's latest relation to an alliance: a member's place, or a request, a departure or a refusal.
struct AllianceMembership {
    std::int64_t allianceId = 0;
    int rank = kAllianceRankRejected;
    int points = 0;

    bool isMember() const { return rank >= kAllianceRankLeader && rank <= kAllianceRankCadet; }
};

/// One message for an alliance's board. A parameter whose first character is a grave accent is a text key.
struct AllianceMessage {
    int type = kAllianceMessageSystem;
    int subType = kAllianceMessageSubTypeDefault;
    std::string content = {};
    std::vector<std::string> locParams = {};
    std::int64_t otherId = 0;
    /// A JSON object, or empty.
    std::string params = {};
};

/// The fields of the founding and editing form, as a sound client sends them.
struct AllianceForm {
    std::string name;
    std::string description;
    int iconId = 0;
    int iconEvo = 0;
    int iconSkin = 0;
    int isPrivate = 0;
    int memberMinMedals = 0;
};

/// Founds the alliance, led by that player, who is in none; none when another alliance has the name.
std::optional<std::int64_t> foundAlliance(Context& context, std::int64_t leaderId, const AllianceForm& form);
/// Changes a member's rank, or answers a request to join, as that member of the alliance does from the game, by the
/// same rights; whether it was allowed.
bool changeRankAs(Context& context, std::int64_t changerId, std::int64_t memberId, int newRank);
/// Makes a player who is in no alliance a member of that one, at that rank.
void enlist(Context& context, std::int64_t playerId, std::int64_t allianceId, int rank);

/// Null for a player who never had anything to do with an alliance.
std::optional<AllianceMembership> allianceMembershipOf(Context& context, std::int64_t playerId);
/// The alliance's members, requests not included, higher ranks first.
std::vector<std::int64_t> allianceMemberIds(Context& context, std::int64_t allianceId);
/// Adds to a member's own points and to the alliance's.
void addAlliancePoints(Context& context, std::int64_t playerId, int points);
/// Gives the message's id. `authorId` is 0 for the system.
std::int64_t postAllianceMessage(Context& context, std::int64_t allianceId, std::int64_t authorId,
                                 const AllianceMessage& message);
/// The alliance as the client reads it; null when there is none. `withMembers` adds the members and the requests.
Value allianceObject(Context& context, std::int64_t allianceId, bool withMembers);
int allianceMemberCount(Context& context, std::int64_t allianceId);
/// The messages after that id, oldest first: the newest `kMostMessagesPerReply` of them.
ValueList allianceMessagesSince(Context& context, std::int64_t allianceId, std::int64_t lastMessageId);
int playerMedals(Context& context, std::int64_t playerId);
/// The alliance's medals, which the boards and its page show: its members' medals together.
int allianceMedals(Context& context, std::int64_t allianceId);
/// A text that a player wrote, made safe to stand in a message's parameter list.
std::string boardParam(const std::string& text);
/// Plain text (`NameCharacters::isPlainText`) of at most that many characters.
bool isValidAllianceText(const std::string& text, std::size_t maxLength);
/// The alliance keys of a player's public information: "alliance_id", "alliance_rank", the name and the mascot.
void addPublicAllianceInfo(Context& context, std::int64_t playerId, ValueMap& info);

}  // namespace driftkin::server
