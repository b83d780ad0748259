#pragma once

#include "platform/core/Core.h"

namespace driftkin {

/// The one channel to the game server: gathers named calls into batches and hands each result to its callback.
class TransactionManager {
public:
    /// Receives a call's reply item: a list whose element 0 is the header and whose further elements are the results.
    using ReplyCallback = Callback<void(const Value& item)>;
    using PreTransactionCallback = void (*)();

    /// Pairs of a parameter's position and the value that it must have.
    using Conditions = std::vector<std::pair<int, Value>>;

    static constexpr char kNopServiceName[] = "reticulateSplines";
    static constexpr char kLogIssue[] = "logIssue";
    static constexpr char kLostConnectionInfoTag[] = "lost_connection_info";
    static constexpr char kStorageFailedInfoTag[] = "storage_failed_info";
    static constexpr char kSessionKeyMismatchTag[] = "session_key_mismatch";
    static constexpr char kHashFunctionMismatchTag[] = "hash_function_mismatch";
    static constexpr int kErrorCooldownMilliseconds = 3000;
    static constexpr int kTransactionResultTimeoutInSecs = 50;
    static constexpr int kMaxRetriesBeforeReload = 3;

    /// How many purges have dropped calls: a call queued before the count changed may never be answered.
    static inline int s_PurgeAllCount = 0;

    static void init();
    static bool inited() { return s_Inited; }

    // Queueing

    /// Adds a call to the next batch; ignored before `init`. A list given here travels as one parameter.
    template <class... Params>
    static void queue(const std::string& serviceName, ReplyCallback callback = nullptr, Params&&... params) {
        queueCall(serviceName, std::move(callback), listOf(std::forward<Params>(params)...));
    }

    /// Like `queue`, for a caller that has built the list of parameters itself. Gives the number by which
    /// `awaitsAnswer` knows the call; 0 when nothing was queued.
    static int queueCall(const std::string& serviceName, ReplyCallback callback, ValueList params);
    /// Whether the call of that number is still queued or in flight: false once its answer was handed over, and once
    /// the call was dropped unanswered (a batch refused for a stale session, a purge).
    static bool awaitsAnswer(int call);

    /// Like `queue`, after dropping the unsent calls of the same name.
    template <class... Params>
    static void queueWithOverride(const std::string& serviceName, ReplyCallback callback = nullptr,
                                  Params&&... params) {
        purge(serviceName);
        queue(serviceName, std::move(callback), std::forward<Params>(params)...);
    }

    /// Like `queue`, after dropping the unsent calls of the same name that meet the conditions.
    template <class... Params>
    static void queueWithConditionalOverride(const std::string& serviceName, const Conditions& conditions,
                                             ReplyCallback callback = nullptr, Params&&... params) {
        purge(serviceName, conditions);
        queue(serviceName, std::move(callback), std::forward<Params>(params)...);
    }

    /// Drops the matching pending calls, and keeps the matching calls in flight from being resent.
    static void purge(const std::string& serviceName, const Conditions& conditions = {});

    /// Forgets everything queued and in flight.
    static void purgeAll();
    /// As `purgeAll`, except for the batch in flight when the server says that it ran it (it names the last batch of
    /// the session that it ran; 0 for none): that batch goes again, with its callbacks, and the server answers the
    /// resend as it answered the batch. So what the batch stored is known before the save is loaded again.
    static void purgeAllButTheBatchThatRan(std::int64_t batchThatRan);

    /// Restarts the count of resends, drops the pending issue reports and gives up on a reply that is overdue.
    static void resetErrorState();

    /// Lets the channel go on after an error reply, now that the session works again.
    static void onSessionResumed();
    /// The session has become stale by the answer being handled (the device moved to another save): nothing more is
    /// sent until the session is resumed, as after an error reply.
    static void awaitNewSession();

    /// For a call that keeps its own resends, such as an upload that the server refused: reports the loss of the
    /// connection and tells the player, as the channel does once its own resends of a batch are used up.
    static void reportFailedCall(const std::string& report);

    // Sending

    /// Whether nothing is queued, in flight or about to be queued by a pre-transaction callback.
    static bool isIdle();

    /// Sends the next batch now, unless a reply is awaited or the channel is cooling down.
    static void flush();

    static void updateStage0();
    static void updateStage1();

    /// Makes stage 1 of the current frame skip its send.
    static void triggerExec();

    /// The callback runs just before each new batch is taken, so what it queues travels in that batch.
    static void addPreTransactionCallback(PreTransactionCallback callback);
    static void removePreTransactionCallback(PreTransactionCallback callback);

    // Messages from the server

    /// Stops the game and tells the player that a newer client is required.
    static void updatedClientMessage();
    /// Opens the game's store page and repeats that message.
    static void updatedClientMessageEvent();
    static void playerSuspendedMessage();
    static void serverMaintenanceMessage();
    static void resetClientMessage();
    static void handleServerMessage(const Value& item);

private:
    static inline bool s_Inited = false;
};

}  // namespace driftkin
