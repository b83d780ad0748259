#include "managers/social/ChatMessageVO.h"

#include "managers/network/TimeManager.h"

namespace driftkin {

double ChatMessageVO::secondsAgo() const {
    return TimeManager::getServerTime() - m_CreationTime;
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
