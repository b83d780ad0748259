/*
 * Keeps the rooms of the global chat in memory: their messages, the newest ids received and
 * viewed, and a count of new ones. s_CurrentLanguage holds both the language and the room number,
 * and the calls for the current room find it through that string. init() has to build the room
 * table and setChatLanguage() has to set the id before onGameLoadComplete(), which joins the room,
 * fetches its messages and then starts a timed poll. A reply without an error passes through
 * merge(), which updates the room before the callback and the player's update event run. Muting
 * rewrites cached texts and leaves the originals for unmuting.
 */
#include "managers/social/GlobalChatManager.h"

#include "engine/events/CustomEvent.h"
#include "game/Debug.h"
#include "game/hud/HudCreationManager.h"
#include "game/player/Player.h"
#include "managers/data/LocalizationManager.h"
#include "managers/data/Macro.h"
#include "managers/network/TimeManager.h"
#include "managers/network/TransactionManager.h"
#include "managers/social/ChatMessageVO.h"
#include "platform/core/Unicode.h"

namespace driftkin {
namespace {

constexpr std::size_t kLanguageCodeLength = 2;
constexpr char kDefaultLanguage[] = "en";
constexpr char kMuteText[] = "mute_player";

/// What the client knows of one room.
struct ChatRoomInfo {
    GlobalChatManager::Messages m_Messages;
    // Goes out with the next fetch to tell the server what the room already holds; merge() never
    // lowers it.
    int m_LastReceivedMessageId = 0;
    int m_LastViewedMessageId = 0;
    int m_NewMessageCount = 0;
};

/// The current room's id, such as "en0"; empty before the log-in.
std::string s_CurrentLanguage;
std::map<int, ChatRoomInfo> s_ChatRooms;
// Set when the server has answered a room change, and kept until doneChangingChatRoom() clears it.
bool s_ChangedChatRoom = false;
bool s_Inited = false;
bool s_GameLoadComplete = false;

// Null for a number outside 0 to g_TotalChatRooms - 1, and for any number before init(), so
// callers have to check.
ChatRoomInfo* roomOf(int number) {
    const auto found = s_ChatRooms.find(number);
    return found == s_ChatRooms.end() ? nullptr : &found->second;
}

ChatRoomInfo* currentRoom() {
    return roomOf(GlobalChatManager::getCurrentChatRoomNumber());
}

// With a limit of 3, a message flagged twice passes and one flagged three times does not. Muting
// and unmuting both leave the latter as it is.
bool belowReportThreshold(const GlobalChatMessageVO& message) {
    return message.m_FlagCount < Macro::getVal(Macro::kMaxFlagInappropriateCount);
}

Ref<GlobalChatMessageVO> buildMessageVO(const Value& object) {
    const auto message = make<GlobalChatMessageVO>();
    message->m_Id = object["id"].asInt();
    message->m_Type = object["type"].asInt();
    message->m_AuthorId = object["authorId"].asInt64();
    message->m_AuthorName = object["authorName"].asText();
    message->m_Content = object["content"].asText();
    message->m_CreationTime = object["creationTime"].asNumber();
    message->m_FlagCount = object["flagCount"].asInt();
    // Has to be saved before mute() can replace m_Content, because unmute() restores the text from
    // here.
    message->m_OriginalContent = message->m_Content;
    // System messages carry localization keys in place of a name and a text.
    if (message->m_Type == GlobalChatMessageVO::kMessageTypeSystem) {
        message->m_AuthorName = LocalizationManager::msg(message->m_AuthorName);
        message->m_Content = LocalizationManager::msg(message->m_Content);
    }
    const Ref<Player> player = Player::player;
    // Covers messages that arrive after their author was muted; mutePlayer() covers those already
    // cached.
    if (player && player->isPlayerMuted(message->m_AuthorId) && belowReportThreshold(*message))
        message->mute(LocalizationManager::msg(kMuteText));
    return message;
}

GlobalChatManager::Messages buildMessageVOs(const Value& rows) {
    GlobalChatManager::Messages messages;
    for (const Value& row : rows.list()) messages.push_back(buildMessageVO(row));
    return messages;
}

// Adds received rows to a room without duplicates. An empty reply changes nothing, not even the
// count of new messages.
void merge(ChatRoomInfo& room, const Value& rows) {
    const GlobalChatManager::Messages received = buildMessageVOs(rows);
    if (received.empty()) return;
    for (const auto& message : received)
        room.m_LastReceivedMessageId = std::max(room.m_LastReceivedMessageId, message->m_Id);
    // Received messages go in front of the stored ones, and the sort is stable, so of two copies
    // that compare equal the fresh one stays first. If message 6 is stored and arrives again, the
    // stored copy is the one erased below, and a changed flag count gets through.
    GlobalChatManager::Messages list = received;
    list.insert(list.end(), room.m_Messages.begin(), room.m_Messages.end());
    std::ranges::stable_sort(
        list, [](const auto& a, const auto& b) { return GlobalChatMessageVO::compareViewOrder(*a, *b) < 0; });
    // Runs from the back so that an erase does not shift the entries still to be checked. It
    // compares neighbours only and so relies on the sort to bring equal ids together.
    for (std::size_t i = list.size(); i-- > 1;)
        if (list[i]->m_Id == list[i - 1]->m_Id) list.erase(list.begin() + static_cast<std::ptrdiff_t>(i));
    // Counted afresh over the whole list rather than added up, so a message received twice counts
    // once. With 10 as the last viewed id, a list of 9, 11 and 12 gives 2.
    room.m_NewMessageCount = static_cast<int>(std::ranges::count_if(
        list, [&room](const auto& message) { return message->m_Id > room.m_LastViewedMessageId; }));
    room.m_Messages = std::move(list);
}

/// A reply belongs to the room that asked for it, even when the player has moved on since; the request names that room.
void onGetMessagesComplete(int roomNumber, const GlobalChatManager::MessagesCallback& callback, const Value& item) {
    ChatRoomInfo* room = roomOf(roomNumber);
    if (!room) return;
    const int countBefore = room->m_NewMessageCount;
    const Value reply = item[1];
    if (reply.isMap() && reply["error"].asBool()) {
        Debug::warning("error fetching global chat");
    } else {
        merge(*room, reply);
    }
    // Runs after an error as well, then with the messages cached so far, so a waiting caller gets
    // an answer either way.
    if (callback) callback(room->m_Messages);
    // Compared after the callback, which may itself have reset the count.
    if (room->m_NewMessageCount != countBefore && Player::player)
        Player::player->dispatchEvent(CustomEvent(Player::kEventGlobalChatMessageUpdate));
}

void poll() {
    GlobalChatManager::getMessages();
}

void onInitialGetMessagesComplete(const GlobalChatManager::Messages& /*messages*/) {
    // This runs inside the reply handler, before it compares the counts. A room that goes from 0
    // to 5 new messages here is back at 0 by then, and the first fetch raises no update event.
    if (ChatRoomInfo* room = currentRoom()) room->m_NewMessageCount = 0;
    TimeManager::fiveSecondTimer().addEventListener(TimeManager::kEventTimer, &poll);
}

void initChatRooms() {
    s_ChatRooms.clear();
    for (int number = 0; number < GlobalChatManager::g_TotalChatRooms; ++number) s_ChatRooms[number] = {};
}

/// Every log-in starts in the first room of its language, whatever room the server names.
void dispatchToChatRoomOnLogin() {
    // An empty string gives "en0", "de_DE" gives "de0" and "fr3" gives "fr0".
    s_CurrentLanguage =
        unicode::substr(s_CurrentLanguage.empty() ? kDefaultLanguage : s_CurrentLanguage, 0, kLanguageCodeLength) + '0';
}

void onSetChatRoom(const GlobalChatManager::MessagesCallback& callback) {
    s_ChangedChatRoom = true;
    GlobalChatManager::getMessages(callback);
}

// Goes through every room, not just the current one, since the author may have written in several
// that are cached.
template <class Change>
void forMessagesOf(std::int64_t id, Change change) {
    for (auto& [number, room] : s_ChatRooms) {
        for (const Ref<GlobalChatMessageVO>& message : room.m_Messages)
            if (message->m_AuthorId == id && belowReportThreshold(*message)) change(*message);
    }
}

}  // namespace

// Drops all cached messages and lets onGameLoadComplete() run once more. The room count has to be
// read before initChatRooms() uses it.
void GlobalChatManager::init() {
    g_TotalChatRooms = toInt(Macro::getVal(Macro::kGlobalChatRooms, 0, 0));
    g_ChatRoomButtonsPerPage = toInt(Macro::getVal(Macro::kGlobalChatRooms, 0, 1));
    initChatRooms();
    s_GameLoadComplete = false;
    s_Inited = true;
}

bool GlobalChatManager::inited() {
    return s_Inited;
}

void GlobalChatManager::onGameLoadComplete() {
    if (std::exchange(s_GameLoadComplete, true)) return;
    // Sets the room the player is already in, so that the server learns of it. Polling starts only
    // when the first fetch has been answered.
    setChatRoomNumber(getCurrentChatRoomNumber(), &onInitialGetMessagesComplete);
}

void GlobalChatManager::setChatLanguage(const std::string& language) {
    s_CurrentLanguage = language;
    dispatchToChatRoomOnLogin();
}

int GlobalChatManager::getCurrentChatRoomNumber() {
    // Skips the two letters of the language: "en12" gives 12.
    return toInt(parseNumber(unicode::substr(s_CurrentLanguage, kLanguageCodeLength)));
}

void GlobalChatManager::setChatRoomNumber(int newChatRoom, MessagesCallback callback) {
    // A room outside the table keeps the player where they are.
    if (!roomOf(newChatRoom)) return;
    // Replaces the whole number after the language, so room 3 turns "en12" into "en3". The id
    // changes before the server answers, and calls made meanwhile already use the new room.
    s_CurrentLanguage = unicode::substr(s_CurrentLanguage, 0, kLanguageCodeLength) + std::to_string(newChatRoom);
    TransactionManager::queueWithOverride(
        "updatePlayerLanguage", [callback = std::move(callback)](const Value&) { onSetChatRoom(callback); },
        s_CurrentLanguage);
}

bool GlobalChatManager::hasChangedChatRoom() {
    return s_ChangedChatRoom;
}

void GlobalChatManager::doneChangingChatRoom() {
    s_ChangedChatRoom = false;
}

void GlobalChatManager::getMessages(MessagesCallback callback) {
    // Taken now and captured below, because s_CurrentLanguage may name another room when the reply
    // comes.
    const int number = getCurrentChatRoomNumber();
    const ChatRoomInfo* room = roomOf(number);
    if (!room) return;
    TransactionManager::queue(
        "getGlobalChatMessages",
        [number, callback = std::move(callback)](const Value& item) { onGetMessagesComplete(number, callback, item); },
        room->m_LastReceivedMessageId, s_CurrentLanguage);
}

// The reference is to the live list, whose contents the next merge replaces; copy it to keep
// iterators or a fixed state. Without a current room it refers to a shared empty list.
const GlobalChatManager::Messages& GlobalChatManager::getCachedMessages() {
    static const Messages kNone;
    const ChatRoomInfo* room = currentRoom();
    return room ? room->m_Messages : kNone;
}

int GlobalChatManager::numNewMessages() {
    const ChatRoomInfo* room = currentRoom();
    return room ? room->m_NewMessageCount : 0;
}

bool GlobalChatManager::hasUnviewedMessages() {
    const ChatRoomInfo* room = currentRoom();
    return room && room->m_LastReceivedMessageId > room->m_LastViewedMessageId;
}

void GlobalChatManager::setMessagesViewed() {
    ChatRoomInfo* room = currentRoom();
    if (!room) return;
    room->m_LastViewedMessageId = room->m_LastReceivedMessageId;
    room->m_NewMessageCount = 0;
}

void GlobalChatManager::sendMessage(const std::string& content) {
    TransactionManager::queue(
        "sendGlobalChatMessage",
        [](const Value& item) {
            const Value reply = item[1];
            if (reply["error"].asBool()) {
                // The server's errorMsg is used as a localization key, just like the fallback.
                const std::string body =
                    reply.has("errorMsg") ? reply["errorMsg"].asText() : "global_chat_send_error_body";
                HudCreationManager::infoDialog(LocalizationManager::msg("global_chat_send_error_title"),
                                               LocalizationManager::msg(body));
            }
            // The sent message is not added locally; it shows up through this fetch, which also
            // follows a failed send.
            getMessages();
        },
        content);
    TransactionManager::flush();
}

// Asks the server, whereas mutePlayer() works on this client's messages only.
void GlobalChatManager::silencePlayer(std::int64_t id, Callback<void(const Value& reply)> callback) {
    TransactionManager::queue("silencePlayer", std::move(callback), id);
}

void GlobalChatManager::mutePlayer(std::int64_t id) {
    const std::string text = LocalizationManager::msg(kMuteText);
    forMessagesOf(id, [&text](GlobalChatMessageVO& message) { message.mute(text); });
    // Dispatched last, so that listeners reading the messages find the new text.
    playerMuted.dispatch(id);
}

void GlobalChatManager::unmutePlayer(std::int64_t id) {
    forMessagesOf(id, [](GlobalChatMessageVO& message) { message.unmute(); });
    playerUnmuted.dispatch(id);
}

// ---- Messages ----

int GlobalChatMessageVO::compareViewOrder(const GlobalChatMessageVO& a, const GlobalChatMessageVO& b) {
    return ChatMessageVO::compareViewOrder(a, b, kMessageTypeSticky);
}

// Leaves m_OriginalContent alone, so muting twice can still be undone by one unmute().
void GlobalChatMessageVO::mute(const std::string& muteMessage) {
    m_Content = muteMessage;
}

void GlobalChatMessageVO::unmute() {
    m_Content = m_OriginalContent;
}

void GlobalChatMessageVO::describe(Members<GlobalChatMessageVO>& m) {
    m.include<ChatMessageVO>()
        .field("m_AuthorName", &GlobalChatMessageVO::m_AuthorName)
        .field("m_FlagCount", &GlobalChatMessageVO::m_FlagCount)
        .getter("authorName", &GlobalChatMessageVO::authorName);
}

}  // namespace driftkin
