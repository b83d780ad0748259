#pragma once

#include "platform/core/Core.h"

namespace driftkin {

/// What the messages of the global chat and of the alliance chat have in common.
struct ChatMessageVO : Object {
    /// A larger id is newer.
    int m_Id = 0;
    int m_Type = 0;
    int m_SubType = 0;
    std::int64_t m_AuthorId = 0;
    /// What is shown; muting replaces it.
    std::string m_Content;
    std::string m_OriginalContent;
    std::int64_t m_OtherId = 0;
    double m_CreationTime = 0;
    /// JSON text.
    std::string m_Params;
    Value m_ParamsObj;

    std::string content() const { return m_Content; }
    double secondsAgo() const;
    virtual std::string authorName() const { return {}; }

    static void describe(Members<ChatMessageVO>& m);

protected:
    /// The order in which both chats show their messages: -1 puts `a` first, sticky messages (type `sticky`) before
    /// the others, then the newest, then the highest id; 0 for the same time and id.
    static int compareViewOrder(const ChatMessageVO& a, const ChatMessageVO& b, int sticky);
};

/// A message of the global chat.
struct GlobalChatMessageVO : ChatMessageVO {
    enum Type : int { kMessageTypeChat = 1, kMessageTypeSticky = 2, kMessageTypeSystem = 3 };

    std::string m_AuthorName;
    /// How often it was reported as inappropriate.
    int m_FlagCount = 0;

    /// -1 puts `a` first: sticky messages, then the newest.
    static int compareViewOrder(const GlobalChatMessageVO& a, const GlobalChatMessageVO& b);

    std::string authorName() const override { return m_AuthorName; }
    void mute(const std::string& muteMessage);
    void unmute();

    static void describe(Members<GlobalChatMessageVO>& m);
};

}  // namespace driftkin
