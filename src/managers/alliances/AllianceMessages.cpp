// The alliance chat: its messages, how each reply merges into the cache, and what the player has seen.

#include "engine/events/CustomEvent.h"
#include "game/Globals.h"
#include "game/challenge/ChallengeMap.h"
#include "game/challenge/ChallengePlanet.h"
#include "game/challenge/ChallengePlanetTag.h"
#include "game/player/Player.h"
#include "generated/io2/PlayerSaveData.h"
#include "managers/alliances/AllianceManager.h"
#include "managers/alliances/AllianceMessageVO.h"
#include "managers/alliances/AllianceVO.h"
#include "managers/data/LocalizationManager.h"
#include "managers/network/TimeManager.h"
#include "managers/network/TransactionManager.h"
#include "managers/raids/BattleLogRecordVO.h"
#include "managers/raids/PvpManager.h"
#include "managers/social/FriendsInfoVO.h"
#include "managers/social/PlayerInfoManager.h"
#include "managers/social/PlayerInfoVO.h"
#include "platform/codec/Json.h"

namespace driftkin {
namespace {

using Message = AllianceMessageVO;

constexpr char kNotMember[] = "notmember";
// Replaces the name of a planet or tag that cannot be found.
constexpr char kMissingName[] = "---";
constexpr int kChatType = 1;

// The hash and the list hold the same messages, by id and in view order, so an insertion or
// removal must touch both.
std::map<int, Ref<Message>> s_MessageHash;
AllianceManager::Messages s_MessageList;
// The highest id merged so far, sent along with each message request. A batch that is set aside
// for a refresh leaves it unchanged.
int s_LastReceivedMessageId = 0;
double s_LastReceivedMessageTimeSeconds = 0;
// Sum of the creation times in the list. NaN is unequal to every number, so the first recount
// reports a change even if the sum is 0.
double s_MessageChecksum = NAN;
int s_NewMessageCount = 0;
bool s_MessagesReset = false;

// These types carry a localization key as their content and its values in loc_params; the others
// keep their text as received.
bool isLocalized(int type) {
    return type == Message::kMessageTypeSystem || type == Message::kMessageTypeJoinRequest;
}

// The map is null outside an active challenge, so an old notice can name a planet that no longer
// resolves.
std::string planetName(int index) {
    const Ref<ChallengeMap> map = AllianceManager::getChallengeMap();
    const Ref<ChallengePlanet> planet = map ? map->getPlanet(index) : nullptr;
    return planet ? planet->getName() : kMissingName;
}

std::string planetTagName(int id) {
    for (const Ref<ChallengePlanetTag>& tag : AllianceManager::getChallengePlanetTags())
        if (tag->id == id) return tag->m_LocName;
    return kMissingName;
}

// Strips the flag, replaces a planet or tag reference by its name, then localizes if the flag was
// there. A flagged planetTagName{3} becomes the m_LocName of tag 3 and then its localized text; an
// unflagged planetName{4} becomes the planet's name as it is.
std::string resolvePiece(std::string piece) {
    const bool needsLocalization = piece.starts_with(Message::kMessageLocParamsFlagNeedsLoc);
    if (needsLocalization) piece.erase(0, 1);
    const std::size_t open = piece.find(Message::kMessageLocParamsIndexOpen);
    // The closing brace is sought only after the opening one. Without an opening brace both are
    // npos, and the piece is taken literally.
    const std::size_t close = open == std::string::npos ? open : piece.find(Message::kMessageLocParamsIndexClose, open);
    if (close != std::string::npos) {
        const std::string kind = piece.substr(0, open);
        // For planetName{4}, open is 10 and close is 12, so one character is taken at position 11
        // and the index is 4.
        const int index = toInt(parseNumber(piece.substr(open + 1, close - open - 1)));
        // The tests use kind, a copy, because piece itself is overwritten. An unknown kind leaves
        // piece unchanged.
        if (kind == Message::kMessageLocParamsIndexPlanetName) piece = planetName(index);
        if (kind == Message::kMessageLocParamsIndexPlanetTagName) piece = planetTagName(index);
    }
    return needsLocalization ? LocalizationManager::msg(piece) : piece;
}

std::vector<std::string> buildAllianceMessageLocParams(int type, const std::string& text) {
    std::vector<std::string> params;
    if (!isLocalized(type) || text.empty()) return params;
    std::size_t start = 0;
    // Empty pieces are kept so that later values hold their positions: a||b gives a, an empty
    // string and b.
    while (true) {
        const std::size_t glue = text.find(Message::kMessageLocParamsGlue, start);
        params.push_back(
            resolvePiece(text.substr(start, glue == std::string::npos ? std::string::npos : glue - start)));
        if (glue == std::string::npos) break;
        start = glue + 1;
    }
    return params;
}

// Null is a meaningful result: a join request whose sender is not found in the alliance gets no
// author, which needsAllianceRefresh and isMoot test for. Other unknown authors become
// s_NonMember, so their messages still show.
Ref<FriendsInfoVO> authorOf(const Message& message) {
    const Ref<FriendsInfoVO> member = AllianceManager::getPlayerAllianceMember(message.m_AuthorId);
    if (message.m_Type == Message::kMessageTypeSystem) {
        return message.m_SubType == Message::kMessageSubTypeChallenge ? AllianceManager::s_ChallengeMember
                                                                      : AllianceManager::s_SystemMember;
    }
    if (message.m_Type == Message::kMessageTypeJoinRequest || member) return member;
    return AllianceManager::s_NonMember;
}

// The order of the steps matters: the type decides how loc_params are read, and parseParams must
// come before loadReplay.
Ref<Message> buildAllianceMessageVO(const Value& object) {
    const auto message = make<Message>();
    message->m_Id = object["id"].asInt();
    message->m_AuthorId = object["player_id"].asInt64();
    message->m_Type = object["type"].asInt();
    message->m_SubType = object["sub_type"].asInt();
    message->m_Content = object["content"].asText();
    // Saved before localization overwrites m_Content.
    message->m_OriginalContent = message->m_Content;
    message->m_OtherId = object["other_id"].asInt64();
    message->m_CreationTime = object["timestamp"].asNumber();
    message->m_Params = object["params"].asText();
    message->m_LocParams = buildAllianceMessageLocParams(message->m_Type, object["loc_params"].asText());
    message->parseParams();
    if (isLocalized(message->m_Type)) {
        message->m_Content = LocalizationManager::msg(
            message->m_Content, ValueList(message->m_LocParams.begin(), message->m_LocParams.end()));
    }
    if (message->m_Type == Message::kMessageTypeReplay) message->loadReplay();
    message->m_Author = authorOf(*message);
    return message;
}

/// The batch in reply order; what its deletions remove is left out, the deletions themselves stay.
std::vector<Ref<Message>> buildAllianceMessageVOs(const Value& rows) {
    // The map holds the messages, the vector the order of first appearance. When an id repeats,
    // the later row wins but keeps the earlier place: rows 5, 6, 5 give the second 5, then 6.
    std::map<int, Ref<Message>> batch;
    std::vector<int> order;
    for (const Value& row : rows.list()) {
        const Ref<Message> message = buildAllianceMessageVO(row);
        if (!batch.contains(message->m_Id)) order.push_back(message->m_Id);
        batch[message->m_Id] = message;
    }
    // Each id is looked up again because an earlier deletion may have erased it. With chat row 8
    // and a deletion 9 whose content is 8, row 8 goes and 9 stays, so mergeBatch can also remove a
    // cached 8.
    for (const int id : order) {
        const auto found = batch.find(id);
        if (found != batch.end() && found->second->m_Type == Message::kMessageTypeDeleteMessage)
            batch.erase(toInt(parseNumber(found->second->m_Content)));
    }
    std::vector<Ref<Message>> messages;
    for (const int id : order)
        if (const auto found = batch.find(id); found != batch.end()) messages.push_back(found->second);
    return messages;
}

// The comparison is strict: with a refresh time of 100, a message of 100 is covered and one of 101
// is not.
bool newerThanRefresh(const Message& message) {
    return message.m_CreationTime > AllianceManager::playerAllianceRefreshTime;
}

/// A message without an author, or a notice newer than the alliance the client knows, waits for a refresh.
bool needsAllianceRefresh(const std::vector<Ref<Message>>& batch) {
    return std::ranges::any_of(batch, [](const Ref<Message>& message) {
        // A missing author asks for a refresh only if the message is newer than the last one.
        // Without that limit, a sender who stays unknown would cause another refresh with every
        // fetch.
        if (!message->m_Author && message->m_Type != Message::kMessageTypeDeleteMessage)
            return newerThanRefresh(*message);
        return isLocalized(message->m_Type) && newerThanRefresh(*message);
    });
}

/// A join request of somebody whom a refresh since then no longer lists is moot: it is not shown, and holds nothing
/// back.
bool isMoot(const Message& message) {
    // Does not look at the time, so it is meaningful only for a batch that needsAllianceRefresh
    // has let through.
    return !message.m_Author && message.m_Type != Message::kMessageTypeDeleteMessage;
}

void mergeBatch(const std::vector<Ref<Message>>& batch) {
    // A cached message is not replaced by a later row with its id. Inserting in front puts later
    // rows first, and the stable sort keeps that order among messages that compare equal.
    for (const Ref<Message>& message : batch) {
        if (message->m_Type == Message::kMessageTypeDeleteMessage || isMoot(*message) ||
            s_MessageHash.contains(message->m_Id))
            continue;
        s_MessageHash[message->m_Id] = message;
        s_MessageList.insert(s_MessageList.begin(), message);
    }
    for (const Ref<Message>& message : batch) {
        if (message->m_Type != Message::kMessageTypeDeleteMessage) continue;
        // This reaches messages cached by earlier replies; those of the same batch were dropped
        // when it was built.
        const auto found = s_MessageHash.find(toInt(parseNumber(message->m_Content)));
        if (found == s_MessageHash.end()) continue;
        // The list goes first, because found is invalid once the hash entry is erased.
        std::erase(s_MessageList, found->second);
        s_MessageHash.erase(found);
    }
    // Deletions and moot requests raise the id too, although they are not cached.
    for (const Ref<Message>& message : batch)
        s_LastReceivedMessageId = std::max(s_LastReceivedMessageId, message->m_Id);
    std::ranges::stable_sort(s_MessageList, [](const Ref<Message>& a, const Ref<Message>& b) {
        return Message::compareViewOrder(*a, *b) < 0;
    });
}

/// True when the checksum changed.
bool recount() {
    const Ref<Player> player = Player::player;
    // Without a player the view time is 0, so messages with a positive creation time count as new.
    const double lastView = player ? player->m_PlayerSaveData->getLastAllianceMsgViewTime() : 0;
    // The sum and the count are rebuilt from scratch, so deletions lower them. Messages of 100 and
    // 200 with a last view at 150 give 300 and one new; once the second is deleted, they give 100
    // and none.
    double checksum = 0;
    s_NewMessageCount = 0;
    for (const Ref<Message>& message : s_MessageList) {
        checksum += message->m_CreationTime;
        // A running maximum: it does not fall when the newest message is deleted.
        s_LastReceivedMessageTimeSeconds = std::max(s_LastReceivedMessageTimeSeconds, message->m_CreationTime);
        if (message->m_CreationTime > lastView) ++s_NewMessageCount;
    }
    const bool changed = checksum != s_MessageChecksum;
    s_MessageChecksum = checksum;
    return changed;
}

void onMessageCallComplete(const AllianceManager::MessagesCallback& callback, const Value& item) {
    const Value reply = item[1];
    if (reply.isMap() && reply["error"].asBool()) {
        // The client's idea of its membership is out of date here, so the alliance is fetched
        // again.
        if (reply["errorName"].asText() == kNotMember) AllianceManager::refreshPlayerAlliance();
        return;
    }
    const std::vector<Ref<Message>> batch = buildAllianceMessageVOs(reply);
    if (batch.empty()) return;
    // The whole batch is dropped and s_LastReceivedMessageId stays put, so the next request sends
    // the same id. The batch passes once playerAllianceRefreshTime has reached the times of its
    // messages.
    if (needsAllianceRefresh(batch)) return AllianceManager::refreshPlayerAlliance();
    mergeBatch(batch);
    // Comes before the callback and the event so that both find the new count and checksum. The
    // callback runs even without a change, the event only with one.
    const bool changed = recount();
    if (callback) callback(s_MessageList);
    if (changed && Player::player) Player::player->dispatchEvent(CustomEvent(Player::EVENT_ALLIANCE_MESSAGE_UPDATE));
}

TransactionManager::ReplyCallback merging(AllianceManager::MessagesCallback callback) {
    return [callback = std::move(callback)](const Value& item) { onMessageCallComplete(callback, item); };
}

TransactionManager::ReplyCallback withStat(const char* stat, AllianceManager::MessagesCallback callback) {
    return [stat, callback = std::move(callback)](const Value& item) {
        // Fired before the merge, so a message that was sent counts even if its batch then waits
        // for a refresh.
        if (!item[1]["error"].asBool()) AllianceManager::fireStat(stat, {.alliance = AllianceManager::playerAlliance});
        onMessageCallComplete(callback, item);
    };
}

}  // namespace

// ---- The cache ----

void AllianceManager::getMessages(MessagesCallback callback) {
    TransactionManager::queueWithOverride("getAllianceMessages", merging(std::move(callback)), s_LastReceivedMessageId);
}

// Outside an alliance nothing is sent and the callback does not run. The last received id goes
// along because the reply is merged just like that of getMessages.
void AllianceManager::sendMessage(const std::string& content, MessagesCallback callback) {
    if (!isInAlliance()) return;
    TransactionManager::queue("sendAllianceMessage", withStat("allianceChatMessage", std::move(callback)), kChatType,
                              content, s_LastReceivedMessageId);
    TransactionManager::flush();
}

void AllianceManager::sendReplay(const std::string& content, const BattleLogRecordVO& replay,
                                 MessagesCallback callback) {
    if (!isInAlliance()) return;
    // Picks the side that is not the local player: with attacker 7 and defender 9, it is 9 for
    // player 7 and 7 for player 9.
    const std::int64_t opponent = replay.m_AttackerId == Globals::playerID ? replay.m_DefenderId : replay.m_AttackerId;
    TransactionManager::queue("sendAllianceReplay", withStat("allianceReplayShare", std::move(callback)), content,
                              Message::createReplayParams(replay.m_Id, opponent), s_LastReceivedMessageId);
    TransactionManager::flush();
}

bool AllianceManager::canSendAllianceMessage() {
    return false;
}

const AllianceManager::Messages& AllianceManager::getCachedMessages() {
    return s_MessageList;
}

// Compares the cache's checksum with the one the player last viewed. Before the first merge it is
// NaN, which matches nothing, so the answer is true.
bool AllianceManager::newMessagesArrived() {
    if (!inited()) return false;
    const Ref<Player> player = Player::player;
    return !player || s_MessageChecksum != player->m_AllianceMessageChecksum;
}

int AllianceManager::getNumNewMessages() {
    return inited() ? s_NewMessageCount : 0;
}

// Stores the checksum for newMessagesArrived and the newest time for later recounts. After a
// newest time of 500, a message of 501 counts as new and one of 500 does not.
void AllianceManager::setMessagesViewed() {
    if (const Ref<Player> player = Player::player) {
        player->m_AllianceMessageChecksum = s_MessageChecksum;
        player->m_PlayerSaveData->setLastAllianceMsgViewTime(s_LastReceivedMessageTimeSeconds);
    }
    s_NewMessageCount = 0;
}

// The messages stay. With both checksums at 0, newMessagesArrived is false until a merge yields
// another sum, and that merge sends the update event.
void AllianceManager::invalidateCachedMessages() {
    s_MessageChecksum = 0;
    if (Player::player) Player::player->m_AllianceMessageChecksum = 0;
    s_NewMessageCount = 0;
}

// The first clear sets the checksum to NaN and later ones to 0, after which a merge that leaves
// the list empty is no change. The player's -1 differs from both, so newMessagesArrived holds
// after a clear.
void AllianceManager::clearCachedMessages() {
    s_MessageHash.clear();
    s_MessageList.clear();
    // Until the first merge the checksum is unknown, so that merge counts as a change.
    s_MessageChecksum = std::exchange(s_MessagesReset, true) ? 0 : NAN;
    s_LastReceivedMessageId = 0;
    s_LastReceivedMessageTimeSeconds = 0;
    s_NewMessageCount = 0;
    const Ref<Player> player = Player::player;
    if (!player) return;
    player->m_AllianceMessageChecksum = -1;
    player->m_PlayerSaveData->setLastAllianceMsgViewTime(-1);
    // Sent last, so listeners find the cache and the player's marks already reset.
    player->dispatchEvent(CustomEvent(Player::EVENT_ALLIANCE_MESSAGE_UPDATE));
}

// ---- One message ----

int AllianceMessageVO::compareViewOrder(const AllianceMessageVO& a, const AllianceMessageVO& b) {
    return ChatMessageVO::compareViewOrder(a, b, kMessageTypeSticky);
}

std::string AllianceMessageVO::createReplayParams(int replay, std::int64_t opponent) {
    // loadReplay reads these two keys back, so the names must match there.
    return json::stringify(ValueMap{{"replay", replay}, {"opponent", opponent}});
}

std::string AllianceMessageVO::authorName() const {
    return m_Author ? m_Author->name : "";
}

void AllianceMessageVO::parseParams() {
    // Starting from an empty map keeps the lookups below valid when the text is empty, malformed
    // or something other than an object, such as a list.
    m_ParamsObj = ValueMap();
    if (!m_Params.empty()) {
        try {
            const Value parsed = json::parse(m_Params);
            if (parsed.isMap()) m_ParamsObj = parsed;
        } catch (const std::exception&) {
            // Text that is no object leaves the parameters empty.
        }
    }
    m_ChallengePlanetId = m_ParamsObj.has("planetId") ? m_ParamsObj["planetId"].asInt() : -1;
    m_ChallengeId = m_ParamsObj.has("challengeId") ? m_ParamsObj["challengeId"].asInt() : -1;
}

void AllianceMessageVO::loadReplay() {
    if (m_ParamsObj.size() == 0) return;
    const int recordId = m_ParamsObj["replay"].asInt();
    const std::int64_t opponentId = m_ParamsObj["opponent"].asInt64();
    // The callbacks hold the message weakly, so a pending request does not keep a cleared message
    // alive.
    const Weak<AllianceMessageVO> self(this);
    // Runs after each of the three answers, in whatever order they come, and acts once all are in.
    // If author 7 is also the record's attacker, m_ReplayPlayer becomes the attacker info and
    // m_ReplayOpponent the defender info; otherwise they swap.
    const auto resolve = [self] {
        const Ref<AllianceMessageVO> message = self;
        if (!message || !message->m_ReplayRecord || !message->m_ReplayOpponent || !message->m_ReplayPlayer) return;
        BattleLogRecordVO& record = *message->m_ReplayRecord;
        const bool authorAttacked = record.m_AttackerId == message->m_AuthorId;
        record.m_AttackerPlayerInfo = authorAttacked ? message->m_ReplayPlayer : message->m_ReplayOpponent;
        record.m_DefenderPlayerInfo = authorAttacked ? message->m_ReplayOpponent : message->m_ReplayPlayer;
    };
    PvpManager::getRecord(recordId, [self, resolve](const Ref<BattleLogRecordVO>& record) {
        if (const Ref<AllianceMessageVO> message = self) message->m_ReplayRecord = record;
        resolve();
    });
    PlayerInfoManager::getPlayerInfo(opponentId, [self, resolve](const Ref<PlayerInfoVO>& info) {
        if (const Ref<AllianceMessageVO> message = self) message->m_ReplayOpponent = info;
        resolve();
    });
    PlayerInfoManager::getPlayerInfo(m_AuthorId, [self, resolve](const Ref<PlayerInfoVO>& info) {
        if (const Ref<AllianceMessageVO> message = self) message->m_ReplayPlayer = info;
        resolve();
    });
}

void AllianceMessageVO::describe(Members<AllianceMessageVO>& m) {
    // The base type brings in its own members, so only those declared here are listed.
    m.include<ChatMessageVO>()
        .field("m_LocParams", &AllianceMessageVO::m_LocParams)
        .field("m_Author", &AllianceMessageVO::m_Author)
        .field("m_ReplayRecord", &AllianceMessageVO::m_ReplayRecord)
        .field("m_ReplayOpponent", &AllianceMessageVO::m_ReplayOpponent)
        .field("m_ReplayPlayer", &AllianceMessageVO::m_ReplayPlayer)
        .field("m_ChallengePlanetId", &AllianceMessageVO::m_ChallengePlanetId)
        .field("m_ChallengeId", &AllianceMessageVO::m_ChallengeId)
        .getter("author", &AllianceMessageVO::author)
        .getter("authorName", &AllianceMessageVO::authorName);
}

}  // namespace driftkin
