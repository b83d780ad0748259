#pragma once

#include "platform/core/Core.h"

namespace driftkin {

struct GlobalChatMessageVO;

/// The rooms of the global chat, of which the player is in one at a time.
class GlobalChatManager {
public:
    using Messages = std::vector<Ref<GlobalChatMessageVO>>;
    using MessagesCallback = Callback<void(const Messages&)>;

    /// For each language.
    static inline int g_TotalChatRooms = 0;
    static inline int g_ChatRoomButtonsPerPage = 0;

    /// Tell an open chat list of a player's id, after that player's messages have been changed.
    static inline Signal<std::int64_t> playerMuted;
    static inline Signal<std::int64_t> playerUnmuted;

    static void init();
    static bool inited();
    /// Joins the room and starts polling; only the first call counts.
    static void onGameLoadComplete();

    /// Moves to room 0 of the language, without telling the server.
    static void setChatLanguage(const std::string& language);
    static int getCurrentChatRoomNumber();
    /// The callback runs after the first fetch in the new room.
    static void setChatRoomNumber(int newChatRoom, MessagesCallback callback = {});
    static bool hasChangedChatRoom();
    static void doneChangingChatRoom();

    // All of the current room.
    static void getMessages(MessagesCallback callback = {});
    static const Messages& getCachedMessages();
    static int numNewMessages();
    static bool hasUnviewedMessages();
    static void setMessagesViewed();
    static void sendMessage(const std::string& content);

    static void silencePlayer(std::int64_t id, Callback<void(const Value& reply)> callback);
    // These change the messages only; the player keeps the list of muted authors.
    static void mutePlayer(std::int64_t id);
    static void unmutePlayer(std::int64_t id);
};

}  // namespace driftkin
