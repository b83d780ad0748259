#pragma once

#include "managers/network/TransactionManager.h"
#include "platform/io/HttpLoader.h"

// What the sending half and the receiving half of `TransactionManager` share. Nothing else includes this.

namespace driftkin::channel {

/// One queued call.
struct TransactionVO {
    std::string m_Name;
    /// In the form in which they travel.
    ValueList m_Params;
    int m_CallbackId = 0;
    /// Drop the call instead of resending it.
    bool m_CancelRetry = false;
};

/// Waits for the next reply item of its name.
struct TransactionCallbackVO {
    enum Flags : int { kFlagsNone = 0, kFlagsRetain = 1 };

    std::string m_ServiceName;
    TransactionManager::ReplyCallback m_Function;
    int m_Id = 0;
    Flags m_Flags = kFlagsNone;
};

using Batch = std::vector<TransactionVO>;

/// The batch in flight. It stays after a failed attempt, to be resent.
inline Batch s_RetryQueue;
/// In the order in which the calls were queued.
inline std::vector<TransactionCallbackVO> s_CallbackList;

/// The open request. Closing it is what keeps a late reply from being taken for that of a newer batch.
inline Ref<HttpLoader> s_Request;
/// False from a send until its outcome has been handled, and after an error reply until the session is back.
inline bool s_LastCallIsComplete = true;
inline bool s_HandlingReply = false;
/// The session is known to be stale: the channel waits for it to be resumed.
inline bool s_AwaitingSession = false;
inline std::int64_t s_CooldownTime = 0;

inline int s_RetryCount = 0;
/// The last attempt failed because the server could not store the batch.
inline bool s_StorageFailed = false;
/// For reports: the milliseconds that passed before each of the first resends.
inline std::array<std::int64_t, TransactionManager::kMaxRetriesBeforeReload> s_RetryTimes{};

/// Drops the batch in flight with the callbacks that still wait for it.
void dropBatchInFlight();

void transactionResult(HttpLoader& request);
void onTransactionError(IoErrorEvent& event);
void onTransactionTimeout(std::int64_t millisWaited);

}  // namespace driftkin::channel
