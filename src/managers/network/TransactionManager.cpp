/*
 * Queues named calls and posts them to the server in batches, one request at a time. `queueCall`
 * converts the parameters and registers a callback, and `flush` moves the waiting calls from
 * `s_PromiseQueue` to `s_RetryQueue` and sends them. Replies and faults go to the functions of
 * `channel`, which share the batch, the callback list and the state flags with this code. A batch
 * that is still in `s_RetryQueue` at the next send goes out again under its old number, ahead of
 * newer calls. Calls are refused until `init` has run.
 */
#include "managers/network/TransactionManager.h"

#include "engine/util/MathUtils.h"
#include "game/Globals.h"
#include "generated/ProjectInfo.h"
#include "managers/network/LoadManager.h"
#include "managers/network/TimeManager.h"
#include "managers/network/TransactionChannel.h"
#include "platform/codec/Amf3.h"
#include "wire/Crc.h"
#include "wire/FastBase64.h"
#include "wire/Protocol.h"

namespace driftkin {

using namespace channel;

namespace {

enum UpdateState { kUpdateIdle = -1, kUpdateTriggered = 0, kUpdateExec = 1 };
enum PurgeType { kPurgeTypeDelete, kPurgeTypeCancel };

constexpr double kLargestWireNumber = 1'000'000'000;
constexpr int kWireDecimals = 10;
constexpr int kTimeoutMillis = TransactionManager::kTransactionResultTimeoutInSecs * TimeManager::kSecondInMs;

/// The calls that have not been sent yet.
Batch s_PromiseQueue;
/// A removed callback leaves a null, since the list may be running.
std::vector<TransactionManager::PreTransactionCallback> s_PreTransactionCallbacks;
bool s_RunningPreTransactionCallbacks = false;

UpdateState s_UpdateState = kUpdateIdle;
int s_LastCallbackId = 0;
std::uint32_t s_BatchNumber = 0;
std::int64_t s_LastSendTime = 0;
bool s_TimeoutTriggered = false;

// Queueing

Value fixedNumber(double number) {
    if (std::isnan(number)) return 0;
    // Above the limit a number travels as decimal text: 1234567890.5 becomes "1234567891". The
    // limit itself still goes as a number.
    if (number > kLargestWireNumber) return numberToText(roundHalfUp(number));
    // Scaling a large whole number up and down again would change it.
    return number == std::trunc(number) ? number : MathUtils::round(number, kWireDecimals);
}

/// A copy of a parameter as it travels. Typed records and vectors of numbers keep their values.
Value fixedUp(const Value& value) {
    if (value.isNumber()) return fixedNumber(value.asNumber());
    // As the server will read it: an object that occurred twice would be written as a reference, and fail the check.
    if (value.isObject()) return amf3::decode(amf3::encode(value), {.typedAsMaps = true});

    Value copy = value;
    const ValueList::Form form = value.list().form;
    if (value.isList() && (form == ValueList::kArray || form == ValueList::kObjectVector)) {
        for (Value& entry : copy.editList()) entry = fixedUp(entry);
    } else if (value.isMap() && value.map().alias.empty()) {
        // Walks the original and edits the copy, so the loop does not run over a map that is being
        // changed.
        for (const auto& [key, entry] : value.map()) copy.editMap().set(key, fixedUp(entry));
    }
    return copy;
}

int addCallback(const std::string& serviceName, TransactionManager::ReplyCallback function,
                TransactionCallbackVO::Flags flags = TransactionCallbackVO::kFlagsNone) {
    // Incremented before use, so the first id is 1. That leaves 0 to mean no call, as `queueCall`
    // returns it and `awaitsAnswer` reads it.
    s_CallbackList.push_back({serviceName, std::move(function), ++s_LastCallbackId, flags});
    return s_LastCallbackId;
}

/// Removes the calls together with their callbacks.
void removeCalls(Batch& batch, const std::function<bool(const TransactionVO&)>& shouldGo) {
    // The ids are collected first, because they are the link from a call to its callback and would
    // be gone with the erased calls. The handler that `init` registers belongs to no call, so it
    // survives.
    std::unordered_set<int> callbackIds;
    for (const TransactionVO& call : batch) {
        if (shouldGo(call)) callbackIds.insert(call.m_CallbackId);
    }
    std::erase_if(batch, [&](const TransactionVO& call) { return callbackIds.contains(call.m_CallbackId); });
    std::erase_if(s_CallbackList, [&](const auto& record) { return callbackIds.contains(record.m_Id); });
}

void removeAllCalls(Batch& batch) {
    removeCalls(batch, [](const TransactionVO&) { return true; });
}

/// A number equals its decimal text.
bool looselyEqual(const Value& a, const Value& b) {
    const auto isScalar = [](const Value& value) { return value.isNumber() || value.isText() || value.isBool(); };
    // Scalars of different kinds are compared as numbers, so the text "5" matches the number 5.
    // Two values of the same kind must be equal as they are.
    return a.kind() != b.kind() && isScalar(a) && isScalar(b) ? a.asNumber() == b.asNumber() : a == b;
}

bool meets(const ValueList& params, const TransactionManager::Conditions& conditions) {
    // A call without parameters meets any conditions, and an empty set of conditions matches
    // whatever the parameters are. A position past the end is compared as an empty value. The
    // expected value goes through `fixedUp` because the stored parameters did: a large number has
    // become text on both sides.
    return params.empty() || std::ranges::all_of(conditions, [&](const auto& condition) {
               const auto position = static_cast<std::size_t>(condition.first);
               return looselyEqual(position < params.size() ? params[position] : Value(), fixedUp(condition.second));
           });
}

void purgeQueue(Batch& batch, PurgeType mode, const std::string& serviceName,
                const TransactionManager::Conditions& conditions) {
    const auto matches = [&](const TransactionVO& call) {
        return call.m_Name == serviceName && meets(call.m_Params, conditions);
    };
    if (mode == kPurgeTypeDelete) return removeCalls(batch, matches);
    // The batch may already have reached the server, so its calls are marked and keep their
    // callbacks for an answer. `flush` removes the marked ones before a resend. An earlier mark is
    // kept.
    for (TransactionVO& call : batch) call.m_CancelRetry = call.m_CancelRetry || matches(call);
}

// Sending

void abandonRequest() {
    // The member is cleared before the close, so code that runs during `close` finds no open
    // request.
    if (const Ref<HttpLoader> request = std::exchange(s_Request, nullptr)) request->close();
    s_LastCallIsComplete = true;
}

void checkWatchdog(std::int64_t now) {
    // Reports a timeout once for each send, since `sendBatchInFlight` is what clears the flag. The
    // wait counts from `s_LastSendTime`, which the purges and `resetErrorState` also move forward.
    if (!s_Request || s_TimeoutTriggered || now - s_LastSendTime <= kTimeoutMillis) return;
    s_TimeoutTriggered = true;
    onTransactionTimeout(now - s_LastSendTime);
}

void runPreTransactionCallbacks() {
    struct Running {
        // Set for the length of the run and cleared by the destructor, even if a callback throws.
        // Meanwhile `flush` returns at once, so a callback cannot start a batch inside this one.
        Running() { s_RunningPreTransactionCallbacks = true; }
        ~Running() { s_RunningPreTransactionCallbacks = false; }
    } running;
    // By position, so that a callback that is added meanwhile runs too.
    for (std::size_t i = 0; i < s_PreTransactionCallbacks.size(); ++i) {
        // Copied out of the list, because a callback that adds another may make the vector move
        // its elements.
        if (const auto callback = s_PreTransactionCallbacks[i]) callback();
    }
    std::erase(s_PreTransactionCallbacks, nullptr);
}

void countResend(std::int64_t now) {
    // The array holds the first waits; later resends are counted without being recorded.
    if (s_RetryCount < std::ssize(s_RetryTimes)) s_RetryTimes[s_RetryCount] = now - s_LastSendTime;
    ++s_RetryCount;
}

void takeNextBatch() {
    s_RetryCount = 0;
    // Runs before the queue is taken, so calls that the callbacks queue still travel in this
    // batch.
    runPreTransactionCallbacks();
    s_RetryQueue = std::exchange(s_PromiseQueue, {});
    // An empty batch is not sent and uses up no number.
    if (!s_RetryQueue.empty()) ++s_BatchNumber;
}

FormFields formFor(const Batch& batch) {
    ValueList calls;
    for (const TransactionVO& call : batch) calls.emplace_back(listOf(call.m_Name, call.m_Params));
    const Value batchList = std::move(calls);
    // Computed once, as the check value covers the same text that goes into the timestamp field.
    // It is "0" until the server's time is known.
    const std::string timestamp = TimeManager::serverTime() == 0 ? "0" : numberToText(TimeManager::getServerTime());
    // Session id, timestamp and calls, in this order. The form is built anew for each resend, so
    // it carries the session and the time of that moment.
    const Bytes covered = amf3::encode(listOf(Globals::phpSessID, timestamp, batchList));
    return {
        {protocol::kFieldSessionId, Globals::phpSessID},
        {protocol::kFieldProjectId, std::to_string(ProjectInfo::PROJECT_HASH)},
        {protocol::kFieldSessionKey, Globals::getSessionKey()},
        {protocol::kFieldTimestamp, timestamp},
        {protocol::kFieldCheckValue, std::to_string(Crc::crcFromByteArray(covered))},
        {protocol::kFieldBatch, FastBase64::encode(amf3::encode(batchList))},
    };
}

void sendBatchInFlight() {
    // The queue is read, not emptied: the calls have to stay available for a resend.
    s_Request = LoadManager::urlReqEx(Globals::TRANSACTIONS_URL + protocol::kTransactionsPath, &transactionResult,
                                      {.vars = formFor(s_RetryQueue),
                                       .method = LoadManager::kPost,
                                       .onFault = &onTransactionError,
                                       .timeout = kTimeoutMillis,
                                       .headers = {{protocol::kBatchNumberHeader, std::to_string(s_BatchNumber)}}});
    s_LastSendTime = TimeManager::getTime();
    s_LastCallIsComplete = false;
    s_TimeoutTriggered = false;
}

}  // namespace

void channel::dropBatchInFlight() {
    removeAllCalls(s_RetryQueue);
}

void TransactionManager::init() {
    // A second run would register the server message handler twice.
    if (s_Inited) return;
    addCallback(protocol::kServerMessage, &handleServerMessage, TransactionCallbackVO::kFlagsRetain);
    s_Inited = true;
}

// Queueing

int TransactionManager::queueCall(const std::string& serviceName, ReplyCallback callback, ValueList params) {
    if (!s_Inited) return 0;
    params.form = ValueList::kArray;
    // Converted once, at queueing, so that resends and the conditions of `purge` work on the same
    // values.
    for (Value& param : params) param = fixedUp(param);
    const int call = addCallback(serviceName, std::move(callback));
    s_PromiseQueue.push_back({serviceName, std::move(params), call});
    return call;
}

bool TransactionManager::awaitsAnswer(int call) {
    return call != 0 && std::ranges::find(s_CallbackList, call, &TransactionCallbackVO::m_Id) != s_CallbackList.end();
}

void TransactionManager::purge(const std::string& serviceName, const Conditions& conditions) {
    // Waiting calls can go at once with their callbacks, as nothing has been sent. Those in flight
    // are just kept from being resent.
    purgeQueue(s_PromiseQueue, kPurgeTypeDelete, serviceName, conditions);
    purgeQueue(s_RetryQueue, kPurgeTypeCancel, serviceName, conditions);
}

void TransactionManager::purgeAll() {
    abandonRequest();
    dropBatchInFlight();
    removeAllCalls(s_PromiseQueue);
    s_RetryCount = 0;
    s_LastSendTime = TimeManager::getTime();
    ++s_PurgeAllCount;
}

void TransactionManager::purgeAllButTheBatchThatRan(std::int64_t batchThatRan) {
    // With batch 7 in flight, a `batchThatRan` of 7 keeps its calls for a resend under the same
    // number. With 6, or with nothing in flight, everything is purged.
    if (s_RetryQueue.empty() || batchThatRan != s_BatchNumber) return purgeAll();
    // The answer that may still come to the open request is not read: the resend's is. The calls of the batch are
    // still answered, so the count of purges moves only when unsent calls go.
    abandonRequest();
    if (!s_PromiseQueue.empty()) ++s_PurgeAllCount;
    removeAllCalls(s_PromiseQueue);
    s_RetryCount = 0;
    s_LastSendTime = TimeManager::getTime();
}

void TransactionManager::resetErrorState() {
    s_RetryCount = 0;
    s_LastSendTime = TimeManager::getTime();
    purgeQueue(s_PromiseQueue, kPurgeTypeDelete, kLogIssue, {});
    // A request that has already timed out is closed, so that the next `flush` can resend. Left
    // open, it would block the queue without another report, since the watchdog fires once per
    // send. A request still in time stays open, with its wait restarted.
    if (s_Request && s_TimeoutTriggered) abandonRequest();
}

void TransactionManager::onSessionResumed() {
    s_AwaitingSession = false;
    // While a request is open its own outcome has to complete the call; otherwise `flush` could
    // open a second one beside it.
    if (!s_Request) s_LastCallIsComplete = true;
}

void TransactionManager::awaitNewSession() {
    s_AwaitingSession = true;
}

// Sending

bool TransactionManager::isIdle() {
    // A registered callback counts as work, since it may queue calls at the next batch. Nulls are
    // removed ones waiting to be erased.
    const auto isSet = [](PreTransactionCallback callback) { return callback != nullptr; };
    return s_LastCallIsComplete && s_RetryQueue.empty() && s_PromiseQueue.empty() &&
           std::ranges::none_of(s_PreTransactionCallbacks, isSet);
}

void TransactionManager::flush() {
    const std::int64_t now = TimeManager::getTime();
    // These returns leave `s_UpdateState` as it was, so a pending execution is tried again by the
    // next `updateStage1`.
    if (!s_Inited || s_HandlingReply || s_RunningPreTransactionCallbacks || now < s_CooldownTime) return;
    if (!s_LastCallIsComplete) return checkWatchdog(now);

    s_UpdateState = kUpdateIdle;
    if (!s_RetryQueue.empty()) removeCalls(s_RetryQueue, &TransactionVO::m_CancelRetry);
    // True also when the removal above took the last call of the batch. New calls then go out in
    // this same flush, with a new number, instead of an empty resend.
    if (s_RetryQueue.empty()) {
        takeNextBatch();
    } else {
        countResend(now);
    }
    if (!s_RetryQueue.empty()) sendBatchInFlight();
}

void TransactionManager::updateStage0() {
    s_UpdateState = kUpdateExec;
}

void TransactionManager::updateStage1() {
    if (s_UpdateState == kUpdateExec) flush();
}

void TransactionManager::triggerExec() {
    s_UpdateState = kUpdateTriggered;
}

void TransactionManager::addPreTransactionCallback(PreTransactionCallback callback) {
    // Added twice, a callback still runs once per new batch. Resends do not run the callbacks.
    if (std::ranges::count(s_PreTransactionCallbacks, callback) == 0) s_PreTransactionCallbacks.push_back(callback);
}

void TransactionManager::removePreTransactionCallback(PreTransactionCallback callback) {
    std::ranges::replace(s_PreTransactionCallbacks, callback, PreTransactionCallback{});
}

}  // namespace driftkin
