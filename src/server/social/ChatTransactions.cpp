#include "platform/core/Unicode.h"
#include "server/Features.h"
#include "server/admin/Admin.h"
#include "server/core/PostPace.h"
#include "server/residents/Residents.h"
#include "server/social/PublicInfo.h"
#include "wire/NameCharacters.h"

namespace driftkin::server {
namespace {

// The global chat: rooms by language and number, such as "en0". Every player reads any room; a player writes into the
// room that the server holds for them, and only staff may silence a player or hand out titles.

constexpr char kDefaultRoom[] = "en0";
constexpr std::size_t kLanguageCodeLength = 2;
constexpr std::size_t kLongestRoomId = 16;
/// What the chat window lets a player type.
constexpr std::size_t kLongestMessage = 140;
/// The chat asks a player for a name of at least this many characters before it opens.
constexpr std::size_t kShortestAuthorName = 2;
/// A fetch gives at most this many of the newest messages, as many as the chat list shows.
constexpr int kMostMessagesPerFetch = 50;
constexpr std::int64_t kSilenceSeconds = 24 * 60 * 60;
/// The most messages that one player may post in a minute, which nobody who types them meets. Beyond it the chat says
/// to wait, so that one player cannot push the others' words out of what a fetch gives.
constexpr PostPace kChatPace{.place = PostPlace::kGlobalChat, .mostPerMinute = 20};
constexpr int kMessageTypeChat = 1;
constexpr int kNoTitle = -1;
constexpr char kTitlesTable[] = "PlayerTitleManager.s_PlayerTitles";

int roomsPerLanguage(Call& call) {
    return static_cast<int>(call.data.tuning("globalChatRooms"));
}

/// Two lower-case letters and a room number that the game has; anything else names no room.
bool isRoom(Call& call, const std::string& roomId) {
    if (roomId.size() <= kLanguageCodeLength || roomId.size() > kLanguageCodeLength + 3) return false;
    for (std::size_t i = 0; i < roomId.size(); ++i) {
        const char c = roomId[i];
        if (i < kLanguageCodeLength ? (c < 'a' || c > 'z') : (c < '0' || c > '9')) return false;
    }
    if (roomId.size() > kLanguageCodeLength + 1 && roomId[kLanguageCodeLength] == '0') return false;
    return std::stoi(roomId.substr(kLanguageCodeLength)) < roomsPerLanguage(call);
}

std::string roomOf(Call& call, std::int64_t playerId) {
    const Value room = call.db.value("SELECT room FROM chat_players WHERE player_id = ?", playerId);
    return room.isNull() ? kDefaultRoom : room.asText();
}

bool isStaff(PlayerType type) {
    return type == kPlayerTypeAdmin || type == kPlayerTypeMod;
}

void requireAdmin(Call& call) {
    if (playerTypeOf(call, call.playerId) != kPlayerTypeAdmin) throw Refusal("only an administrator may do this");
}

void requireKnownPlayer(Call& call, std::int64_t playerId) {
    if (playerId <= 0 || !call.players.exists(playerId)) throw Refusal("no such player");
}

ValueMap sendError(const std::string& key) {
    return ValueMap{{"success", false}, {"error", true}, {"errorMsg", key}};
}

/// The room that the game means by an id that may come from an odd device setting: a language that is not two
/// letters is English, and a number that names no room is the first room.
std::string roomMeant(Call& call, const std::string& roomId) {
    std::string language = roomId.substr(0, std::min(roomId.size(), kLanguageCodeLength));
    std::ranges::transform(language, language.begin(), [](char c) { return c >= 'A' && c <= 'Z' ? c - 'A' + 'a' : c; });
    if (language.size() != kLanguageCodeLength ||
        !std::ranges::all_of(language, [](char c) { return c >= 'a' && c <= 'z'; }))
        language = std::string(kDefaultRoom, kLanguageCodeLength);
    const std::string room = language + (roomId.size() > kLanguageCodeLength ? roomId.substr(kLanguageCodeLength) : "");
    return isRoom(call, room) ? room : language + '0';
}

void updatePlayerLanguage(Call& call, const std::string& roomId) {
    if (roomId.size() > kLongestRoomId) throw Refusal("not a chat room");
    call.db.run(
        "INSERT INTO chat_players (player_id, room) VALUES (?, ?) "
        "ON CONFLICT (player_id) DO UPDATE SET room = excluded.room",
        call.playerId, roomMeant(call, roomId));
}

/// The messages newer than the id given, of the room that the request names or else of the player's own room. A
/// request names its room so that a fetch sent before a room change is still answered from the room it was meant for.
ValueList getGlobalChatMessages(Call& call, int lastReceivedId, const std::string& roomId) {
    const std::string room = isRoom(call, roomId) ? roomId : roomOf(call, call.playerId);
    residentsSpeakInRoom(call, room);
    ValueList messages;
    for (Value& row : call.db.rows("SELECT id, type, author_id AS authorId, content, created_at AS creationTime, "
                                   "flag_count AS flagCount FROM global_chat_messages "
                                   "WHERE room = ? AND id > ? AND deleted = 0 ORDER BY id DESC LIMIT ?",
                                   room, lastReceivedId, kMostMessagesPerFetch)) {
        const std::int64_t author = row["authorId"].asInt64();
        row.editMap().set("authorName", call.players.name(author));
        messages.push_back(std::move(row));
    }
    return listOf(std::move(messages));
}

/// A room that an older server let grow sheds what it holds beyond what a fetch gives a little at each post, so that
/// no post takes long.
constexpr int kMostPrunedPerPost = 100;

/// A room keeps of its players' messages only those that a fetch can still give: the newest that it shows, since a
/// fetch gives the newest whatever it asks after. The residents' own lines stay, since what they said there decides
/// what they say next.
void pruneRoom(Call& call, const std::string& room) {
    const Value oldestShown = call.db.value(
        "SELECT id FROM global_chat_messages WHERE room = ? AND deleted = 0 ORDER BY id DESC LIMIT 1 OFFSET ?", room,
        kMostMessagesPerFetch - 1);
    if (oldestShown.isNull()) return;
    const ValueList pruned = call.db.rows(
        "SELECT id FROM global_chat_messages WHERE room = ? AND id < ? AND author_id NOT IN (SELECT player_id FROM "
        "residents) ORDER BY id LIMIT ?",
        room, oldestShown, kMostPrunedPerPost);
    if (pruned.empty()) return;
    const Value last = pruned.back()["id"];
    call.db.run(
        "DELETE FROM global_chat_flags WHERE message_id IN (SELECT id FROM global_chat_messages WHERE room = ? AND id "
        "<= ? AND author_id NOT IN (SELECT player_id FROM residents))",
        room, last);
    call.db.run(
        "DELETE FROM global_chat_messages WHERE room = ? AND id <= ? AND author_id NOT IN (SELECT player_id FROM "
        "residents)",
        room, last);
}

ValueList sendGlobalChatMessage(Call& call, const std::string& text) {
    if (!NameCharacters::isPlainText(text)) throw Refusal("not a plain text");
    if (unicode::trim(text).empty()) return listOf(sendError("global_chat_send_error_empty"));
    if (unicode::length(text) > kLongestMessage) return listOf(sendError("global_chat_send_error_too_long"));
    if (unicode::length(call.players.name(call.playerId)) < kShortestAuthorName)
        return listOf(sendError("global_chat_send_error_no_name"));
    const Value until = call.db.value("SELECT until FROM chat_silences WHERE player_id = ?", call.playerId);
    if (!until.isNull() && until.asInt64() > call.now) return listOf(sendError("global_chat_send_error_silenced"));
    if (kChatPace.tooFast(call)) return listOf(sendError("global_chat_send_error_too_fast"));
    const std::string room = roomOf(call, call.playerId);
    const std::int64_t id = call.db.insert(
        "INSERT INTO global_chat_messages (room, type, author_id, content, created_at) VALUES (?, ?, ?, "
        "?, ?)",
        room, kMessageTypeChat, call.playerId, text, call.now);
    kChatPace.count(call);
    pruneRoom(call, room);
    return listOf(ValueMap{{"success", true}, {"id", id}});
}

/// A player counts once for each message; reporting one's own message counts for nothing.
ValueList flagGlobalChatMessage(Call& call, int messageId) {
    const Value author = call.db.value("SELECT author_id FROM global_chat_messages WHERE id = ?", messageId);
    if (author.isNull()) return listOf(ValueMap{{"success", false}});
    if (author.asInt64() != call.playerId &&
        call.db.run("INSERT OR IGNORE INTO global_chat_flags (message_id, player_id) VALUES (?, ?)", messageId,
                    call.playerId) > 0)
        call.db.run("UPDATE global_chat_messages SET flag_count = flag_count + 1 WHERE id = ?", messageId);
    return listOf(ValueMap{{"success", true}});
}

/// Keeps a player out of the chat for a day and takes their messages down. Staff cannot silence an administrator.
ValueList silencePlayer(Call& call, std::int64_t playerId) {
    if (!isStaff(playerTypeOf(call, call.playerId))) throw Refusal("only staff may silence a player");
    requireKnownPlayer(call, playerId);
    if (playerTypeOf(call, playerId) == kPlayerTypeAdmin) return listOf(ValueMap{{"success", false}});
    call.db.run(
        "INSERT INTO chat_silences (player_id, until, silenced_by) VALUES (?, ?, ?) "
        "ON CONFLICT (player_id) DO UPDATE SET until = excluded.until, silenced_by = excluded.silenced_by",
        playerId, call.now + kSilenceSeconds, call.playerId);
    call.db.run("UPDATE global_chat_messages SET deleted = 1 WHERE author_id = ?", playerId);
    return listOf(ValueMap{{"success", true}});
}

void stripTitle(Call& call, std::int64_t playerId) {
    call.db.run("DELETE FROM player_titles WHERE player_id = ?", playerId);
}

/// A title that the game does not have is refused; giving "no title" takes the title away.
void dubPlayerTitle(Call& call, std::int64_t playerId, int titleIndex) {
    requireAdmin(call);
    requireKnownPlayer(call, playerId);
    if (titleIndex == kNoTitle) return stripTitle(call, playerId);
    if (call.data.find(kTitlesTable, "m_Index", titleIndex).isNull()) throw Refusal("no such title");
    call.db.run(
        "INSERT INTO player_titles (player_id, title_index) VALUES (?, ?) "
        "ON CONFLICT (player_id) DO UPDATE SET title_index = excluded.title_index",
        playerId, titleIndex);
}

void stripPlayerTitle(Call& call, std::int64_t playerId) {
    requireAdmin(call);
    requireKnownPlayer(call, playerId);
    stripTitle(call, playerId);
}

}  // namespace

int playerTitleOf(Context& context, std::int64_t playerId) {
    const Value title = context.db.value("SELECT title_index FROM player_titles WHERE player_id = ?", playerId);
    return title.isNull() ? kNoTitle : title.asInt();
}

void registerChat(Registry& registry) {
    registry.schema("chat", {R"(
        CREATE TABLE chat_players (
            player_id INTEGER PRIMARY KEY REFERENCES players,
            room TEXT NOT NULL);
        CREATE TABLE global_chat_messages (
            id INTEGER PRIMARY KEY AUTOINCREMENT,
            room TEXT NOT NULL,
            type INTEGER NOT NULL,
            author_id INTEGER NOT NULL REFERENCES players,
            content TEXT NOT NULL,
            created_at INTEGER NOT NULL,
            flag_count INTEGER NOT NULL DEFAULT 0,
            deleted INTEGER NOT NULL DEFAULT 0);
        CREATE INDEX global_chat_messages_by_room ON global_chat_messages (room, id);
        CREATE TABLE global_chat_flags (
            message_id INTEGER NOT NULL REFERENCES global_chat_messages,
            player_id INTEGER NOT NULL REFERENCES players,
            PRIMARY KEY (message_id, player_id));
        CREATE TABLE chat_silences (
            player_id INTEGER PRIMARY KEY REFERENCES players,
            until INTEGER NOT NULL,
            silenced_by INTEGER NOT NULL);
        CREATE TABLE player_titles (
            player_id INTEGER PRIMARY KEY REFERENCES players,
            title_index INTEGER NOT NULL);
    )",
                             // The residents' own lines are found among a room's without reading it through.
                             R"(
        CREATE INDEX global_chat_messages_by_author ON global_chat_messages (author_id, room);
    )"});
    registry.add("updatePlayerLanguage", &updatePlayerLanguage);
    registry.add("getGlobalChatMessages", &getGlobalChatMessages);
    registry.add("sendGlobalChatMessage", &sendGlobalChatMessage);
    registry.add("flagGlobalChatMessage", &flagGlobalChatMessage);
    registry.add("silencePlayer", &silencePlayer);
    registry.add("dubPlayerTitle", &dubPlayerTitle);
    registry.add("stripPlayerTitle", &stripPlayerTitle);
}

}  // namespace driftkin::server
