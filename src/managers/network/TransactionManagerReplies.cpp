/*
 * Takes each server round trip from its end to its outcome: the three `channel` functions receive
 * a finished request, a transport error or an overdue reply, and turn it into delivery, a later
 * resend or a message to the player. A reply is cut out of its tags, decoded and split into a
 * header or error and a list of items, and an item goes to the callback record with its service
 * name. The batch, the records, the retry count and the blocking flags are shared with the rest of
 * the channel. A path that leaves `s_LastCallIsComplete` alone does not free the channel for
 * another send.
 */
#include <charconv>

#include "game/Debug.h"
#include "game/GameLoader.h"
#include "game/Globals.h"
#include "game/hud/HudCreationManager.h"
#include "managers/data/LocalizationManager.h"
#include "managers/network/TimeManager.h"
#include "managers/network/TransactionChannel.h"
#include "managers/raids/PvpManager.h"
#include "platform/codec/Amf3.h"
#include "platform/core/Log.h"
#include "platform/services/NativeAlert.h"
#include "wire/FastBase64.h"
#include "wire/Protocol.h"
#include "wire/SaveFormat.h"

namespace driftkin {

using namespace channel;
using namespace protocol;

namespace {

constexpr char kLostConnectionTitle[] = "lost_connection_title";
constexpr char kNewClientRequiredTag[] = "new_client_required_desc";
// Counts characters, prefix included: a text that begins with 0x leaves six of them for digits.
constexpr std::size_t kCodeDigits = 8;

// Reports. Batches and replies hold players' data, so a report has only their outline.

std::string outlineOfBatch() {
    // The views borrow the names held by `s_RetryQueue`, which stays unchanged until the join has
    // copied them. Calls a and b give "[a,b]", an empty batch "[]".
    std::vector<std::string_view> names;
    for (const TransactionVO& call : s_RetryQueue) names.push_back(call.m_Name);
    return fmt::format("[{}]", fmt::join(names, ","));
}

std::string resendTimes() {
    return fmt::format("{}", fmt::join(s_RetryTimes, ", "));
}

// Reads the batch from `s_RetryQueue`, so it has to run before the batch is cleared or dropped.
void reportConnectionLoss(const std::string& text) {
    Debug::log(text);
    Debug::logIssue(text, {.varData1 = outlineOfBatch()});
}

// Failures

void escalate(const std::string& report) {
    reportConnectionLoss(report);
    // A server that cannot store what it is sent is there: the player is told why nothing is saved.
    GameLoader::transactionErrorWithModal(kLostConnectionTitle, s_StorageFailed
                                                                    ? TransactionManager::kStorageFailedInfoTag
                                                                    : TransactionManager::kLostConnectionInfoTag);
}

/// Frees the channel for a resend after a pause, and escalates with the report once the resends are used up.
void retryLater(const std::string& report) {
    // Sends nothing itself: it starts the pause of 3000 ms and marks the reply as no longer
    // awaited. The count is only read here; at 0, 1 or 2 the failure stays silent for the player,
    // from 3 on it escalates, and the channel is freed in both cases.
    s_CooldownTime = TimeManager::setTimer(TransactionManager::kErrorCooldownMilliseconds);
    s_LastCallIsComplete = true;
    if (s_RetryCount >= TransactionManager::kMaxRetriesBeforeReload) escalate(report);
}

// The text is worded for the last failure; on the earlier ones `retryLater` discards it.
void onFailure(const std::string& reason) {
    retryLater(
        fmt::format("Hit max limit of 3 in TransactionManager ({}).  {}Connection lost.", resendTimes(), reason));
}

/// 0 when the text does not begin with a hexadecimal number.
std::uint32_t hexCode(std::string_view text) {
    // `from_chars` accepts no 0x prefix, so it is cut off first. Parsing stops at the first
    // character that is no hexadecimal digit: "0x1F: text" gives 31. A number too large for 32
    // bits leaves the 0.
    if (text.starts_with("0x") || text.starts_with("0X")) text.remove_prefix(2);
    std::uint32_t code = 0;
    std::from_chars(text.data(), text.data() + text.size(), code, 16);
    return code;
}

/// The channel stays blocked until the session is back.
void onErrorReply(const Value& error) {
    // An error that is not text is logged by its kind and switched on as 0, the value that text
    // without a code gives too.
    if (!error.isText()) Debug::log(fmt::format("TransactionManager: unhandled error result:{}", error.kindName()));
    switch (error.isText() ? hexCode(error.asText().substr(0, kCodeDigits)) : 0) {
        case kErrorNewClientRequired:
            Debug::log("New client is required.");
            return TransactionManager::updatedClientMessage();
        case kErrorHashMismatch:
            Debug::error("Hash function mismatch: lastHashValue: " + outlineOfBatch());
            reportConnectionLoss("Hash function mismatch!");
            return GameLoader::reestablishSessionWithModal(kLostConnectionTitle,
                                                           TransactionManager::kHashFunctionMismatchTag);
        case kErrorResumeSession: return GameLoader::reestablishSession();
        default:
            // Only this branch gives up the batch; the ones above leave its calls and callbacks in
            // place.
            dropBatchInFlight();
            // When the game knows why the session went stale, the player hears that rather than a guess.
            return GameLoader::reestablishSessionAndReloadWithModal(
                kLostConnectionTitle, PvpManager::takeRaidWhilePlaying() ? PvpManager::kRaidedWhilePlayingTag
                                                                         : TransactionManager::kSessionKeyMismatchTag);
    }
}

// Replies

/// Null, after a report, when the text holds no reply.
Value unframe(const std::string& text) {
    // The nullptr becomes the null value that `transactionResult` handles as an unreadable reply.
    const auto fail = [&](const char* problem) {
        Debug::error(fmt::format("TransactionManager: {}: resultStr: ({} bytes)", problem, text.size()));
        return nullptr;
    };
    // The first start tag and the last end tag bound the payload, so text around them is ignored.
    const std::size_t start = text.find(kStartTag);
    const std::size_t end = text.rfind(kEndTag);
    if (start == std::string::npos || end == std::string::npos) return fail("no data returned");
    const std::size_t first = start + std::string_view(kStartTag).size();
    // Also catches an end tag that precedes the start tag, where the unsigned `end - first` would
    // wrap to a huge length.
    if (end <= first) return fail("empty result returned");
    try {
        return amf3::decode(FastBase64::decode(std::string_view(text).substr(first, end - first)),
                            {.typedAsMaps = true});
    } catch (const DecodeError&) {
        return fail("undecodable result returned");
    }
}

void deliver(const std::string& serviceName, const Value& item) {
    // Takes the first record of the name. With two calls of one service in a batch, the first item
    // uses up the first record and the second item finds the next, so records have to stay in the
    // order of the calls.
    const auto record = std::ranges::find(s_CallbackList, serviceName, &TransactionCallbackVO::m_ServiceName);
    if (record == s_CallbackList.end()) {
        return Debug::error("TransactionManager: ERROR missing service: " + serviceName);
    }
    // Copied because the erase destroys the record. Erasing before the call also lets the callback
    // queue the same service again without meeting its own old record.
    const TransactionManager::ReplyCallback function = record->m_Function;
    if (record->m_Flags != TransactionCallbackVO::kFlagsRetain) s_CallbackList.erase(record);

    // Reporting a refused report would never end. An upload refused for the raid's report that it carries is an
    // answer that the game reads (the raid counts otherwise), not a fault.
    const bool raidCountsOtherwise =
        item[0].has(kItemError) && item[0][kItemError].asText().starts_with(saveFormat::kReportRefused);
    if (raidCountsOtherwise) {
        Debug::log(fmt::format("TransactionManager: {} was refused: {}", serviceName, item[0][kItemError].asText()));
    } else if (item[0].has(kItemError) && serviceName != TransactionManager::kLogIssue) {
        Debug::error(fmt::format("TransactionManager: {} was refused: {}", serviceName, item[0][kItemError].asText()));
    }
    // A throwing callback must not end the loop in `onSuccessReply`: the other items would be lost
    // and `s_HandlingReply` would stay set. A refused call is handed over as well, so a callback
    // has to look for `kItemError` itself.
    try {
        if (function) function(item);
    } catch (const std::exception& error) {
        const std::string title = fmt::format("TransactionManager {} callback error:", serviceName);
        Log::line(fmt::format("{} {}", title, error.what()));
        Debug::logIssue(title, {.varData1 = fmt::format("{}\n{}", error.what(), Log::stackText()),
                                .varData2 = Globals::s_BuildIdentifier});
    }
}

void onSuccessReply(const Value& header, const ValueList& items) {
    // Set before the delivery, so that callbacks already work with the new server time.
    if (header.has(kReplyTime)) TimeManager::setServerTime(header[kReplyTime].asNumber());

    const int purgeCount = TransactionManager::s_PurgeAllCount;
    bool hadMalformedItem = false;
    s_HandlingReply = true;
    for (const Value& item : items) {
        // After a purge the remaining items would reach calls that were queued since.
        if (item.isNull() || TransactionManager::s_PurgeAllCount != purgeCount) continue;
        if (const Value serviceName = item[0][kItemServiceName]; serviceName.isText()) {
            deliver(serviceName.asText(), item);
        } else {
            Debug::error("TransactionManager: a reply item names no service");
            hadMalformedItem = true;
        }
    }
    s_HandlingReply = false;

    // The callback that such an item was meant for must not take the answer to a later call.
    if (hadMalformedItem) dropBatchInFlight();
    s_RetryQueue.clear();
    // Any readable success restarts the count, even if single calls in it were refused; only
    // failures in a row reach the limit.
    s_RetryCount = 0;
    s_StorageFailed = false;
    // A callback may have made the session stale during the loop; the channel then stays blocked
    // although the reply was handled.
    s_LastCallIsComplete = !s_AwaitingSession;
}

}  // namespace

void TransactionManager::reportFailedCall(const std::string& report) {
    escalate(report);
}

void channel::transactionResult(HttpLoader& request) {
    // The request is still read below, so something other than `s_Request` must keep it alive
    // during this call.
    s_Request = nullptr;
    if (request.data().empty()) return onFailure("The reply was empty.  ");

    const Value reply = unframe(request.text());
    // A true element 0 is the header of a success and needs a list of items in element 1. With a
    // false element 0, element 1 is the error; if that is null too, the batch is simply tried
    // again.
    if (!reply.isList() || (reply[0].asBool() && !reply[1].isList())) {
        Debug::error("transaction service returned with no result: " + outlineOfBatch());
        onFailure("The reply was unreadable.  ");
    } else if (reply[0].asBool()) {
        onSuccessReply(reply[0], reply[1].list());
    } else if (!reply[1].isNull()) {
        onErrorReply(reply[1]);
    } else {
        retryLater(
            fmt::format("Hit limit of 3 attempts in TransactionManager ({}).  Connection lost. ", resendTimes()));
    }
}

void channel::onTransactionError(IoErrorEvent& event) {
    // The status has to be read before the request is let go. Each error sets the flag anew, so a
    // plain connection failure after a storage failure brings back the usual message.
    s_StorageFailed = s_Request && s_Request->status() == protocol::kStatusStorageFailed;
    s_Request = nullptr;
    Debug::logf("TransactionManager error... waiting % seconds before retry",
                TimeManager::toSecs(TransactionManager::kErrorCooldownMilliseconds));
    onFailure(event.text);
}

// Escalates at once, without a pause or a resend, and leaves the request and the retry count as
// they are.
void channel::onTransactionTimeout(std::int64_t millisWaited) {
    escalate(fmt::format("TransactionManager timeout: ({}) seconds: {}", resendTimes(),
                         numberToText(TimeManager::toSecs(static_cast<double>(millisWaited)))));
}

// Messages from the server

void TransactionManager::handleServerMessage(const Value& item) {
    // Element 1 holds the code as hexadecimal text and element 2 the message. Unlike an error
    // reply, the code is not cut to eight characters first.
    const std::string text = item[2].asText();
    switch (hexCode(item[1].asText())) {
        case kMessageClientReset: Debug::log(text); return resetClientMessage();
        case kMessageNewClientRequired: Debug::log(text); return updatedClientMessage();
        case kMessageMaintenance: Debug::log(text); return serverMaintenanceMessage();
        case kMessagePlayerSuspended: return playerSuspendedMessage();
        default: Debug::log(fmt::format("Unhandled server message: {}:{}", item[1].asText(), text));
    }
}

void TransactionManager::updatedClientMessage() {
    GameLoader::idleForever();
    NativeAlert::showMessage(LocalizationManager::msg(kNewClientRequiredTag), &updatedClientMessageEvent);
}

void TransactionManager::updatedClientMessageEvent() {
    // The second alert has another handler than the first: closing it opens the page again but
    // shows no third alert.
    HudCreationManager::openExternalUrlEvent();
    NativeAlert::showMessage(LocalizationManager::msg(kNewClientRequiredTag),
                             &HudCreationManager::openExternalUrlEvent);
}

void TransactionManager::playerSuspendedMessage() {
    // Passes itself as the handler, so the message comes back whenever it is closed.
    NativeAlert::showMessage(LocalizationManager::msg("player_suspended_desc"), &playerSuspendedMessage);
    GameLoader::idleForever();
}

void TransactionManager::serverMaintenanceMessage() {
    GameLoader::reestablishSessionWithModal("server_maintenance_title", "server_maintenance_desc");
}

void TransactionManager::resetClientMessage() {
    Debug::log("Client reset is necessary.");
    GameLoader::reestablishSession();
    GameLoader::forceReloadWithModal("client_reset_required_title", "client_reset_required_desc");
}

}  // namespace driftkin
