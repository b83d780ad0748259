/*
 * Gives the chats' shared message type its age, its display order and the table that makes its
 * members available by name.
 */
#include "managers/social/ChatMessageVO.h"

#include "managers/network/TimeManager.h"

namespace driftkin {

double ChatMessageVO::secondsAgo() const {
    // Not clamped: the result is negative when the creation time lies ahead of the server time.
    return TimeManager::getServerTime() - m_CreationTime;
}

int ChatMessageVO::compareViewOrder(const ChatMessageVO& a, const ChatMessageVO& b, int sticky) {
    const bool aSticky = a.m_Type == sticky;
    const bool bSticky = b.m_Type == sticky;
    // Stickiness outranks time: with `sticky` 2, a message of type 2 from time 100 comes before
    // one of type 1 from time 900. Between two sticky messages, time decides again.
    if (aSticky != bSticky) return aSticky ? -1 : 1;
    if (a.m_CreationTime != b.m_CreationTime) return a.m_CreationTime > b.m_CreationTime ? -1 : 1;
    if (a.m_Id != b.m_Id) return a.m_Id > b.m_Id ? -1 : 1;
    return 0;
}

void ChatMessageVO::describe(Members<ChatMessageVO>& m) {
    m.field("m_Id", &ChatMessageVO::m_Id)
        .field("m_Type", &ChatMessageVO::m_Type)
        .field("m_SubType", &ChatMessageVO::m_SubType)
        .field("m_AuthorId", &ChatMessageVO::m_AuthorId)
        .field("m_Content", &ChatMessageVO::m_Content)
        .field("m_OriginalContent", &ChatMessageVO::m_OriginalContent)
        .field("m_OtherId", &ChatMessageVO::m_OtherId)
        .field("m_CreationTime", &ChatMessageVO::m_CreationTime)
        .field("m_Params", &ChatMessageVO::m_Params)
        .getter("content", &ChatMessageVO::content)
        .getter("secondsAgo", &ChatMessageVO::secondsAgo);
}

}  // namespace driftkin
