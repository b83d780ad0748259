/*
 * Logs the device in and later resumes its session, both by a POST to the same player-info URL.
 * setPlatformUuid sends the device's uuids and applyLogIn stores the reply, while a failed log-in
 * shows an alert that leads back to setPlatformUuid. resumeSessionStart requires an earlier log-in
 * and ends through endResume, which runs one of two stored callbacks. getPlayerInfoCatch404
 * watches the HTTP status of both kinds of request and leaves flags for the fault handlers, so the
 * status has to arrive before the fault.
 */
#include "managers/network/PlatformManager.h"

#include "game/Debug.h"
#include "game/Globals.h"
#include "generated/ProjectInfo.h"
#include "managers/alliances/AllianceManager.h"
#include "managers/data/GlobalDataManager.h"
#include "managers/data/LocalizationManager.h"
#include "managers/missions/ABTestManager.h"
#include "managers/network/LoadManager.h"
#include "managers/network/TimeManager.h"
#include "managers/network/TransactionManager.h"
#include "managers/raids/PvpManager.h"
#include "managers/social/GlobalChatManager.h"
#include "platform/codec/Json.h"
#include "platform/core/Log.h"
#include "platform/services/NativeAlert.h"
#include "wire/Protocol.h"

namespace driftkin {
namespace {

constexpr int kStatusOk = 200;
constexpr int kStatusNotFound = 404;
constexpr int kStatusUnavailable = 503;

constexpr char kMaintenanceTag[] = "server_maintenance_desc";
/// Stands for a device id in the log.
constexpr char kHidden[] = "(hidden)";

// Set by the first log-in that is applied in full and not cleared here afterwards. It permits a
// resume and decides how a 503 is reported.
bool s_Inited = false;
/// The status of the request in flight has been dealt with, so its fault needs no reaction.
bool s_HttpStatusError = false;
/// The server could not store the log-in.
bool s_StorageFailed = false;
// Weak, so the list does not keep finished log-ins alive; it exists for cancelSetPlatformUuid.
std::vector<Weak<HttpLoader>> s_UrlLoaders;

Weak<HttpLoader> s_ResumeRequest;
// At most one of these two runs for a resume, and endResume clears both.
Callback<void()> s_EstablishSessionOnComplete;
Callback<void()> s_EstablishSessionOnError;

// Replies. They hold secrets, so no report quotes them.

/// Throws `DecodeError`.
Value parseReply(const HttpLoader& request) {
    try {
        return json::parse(request.text());
    } catch (const DecodeError&) {
        // The new error replaces the parser's, whose text could quote the reply; failureText
        // writes what() to the log.
        throw DecodeError("the reply is not JSON");
    }
}

std::string sizeOf(const HttpLoader& request) {
    return fmt::format("({} bytes)", request.bytesAvailable());
}

std::string failureText(const HttpLoader& request, const std::exception& error) {
    return fmt::format("PlatformManager: get_player_info failed: {}\nerror:\n{}", sizeOf(request), error.what());
}

// A key that is present but null counts as missing too.
Value required(const Value& reply, const char* key) {
    if (reply[key].isNull()) throw ValueError(fmt::format("the reply lacks {}", key));
    return reply[key];
}

// T follows the type of the fallback, which is why applyResume passes std::int64_t{0} to read
// lastBatch as a 64-bit number.
template <class T>
T valueOr(const Value& reply, const char* key, T fallback) {
    return reply[key].isNull() ? fallback : reply[key].as<T>();
}

bool isMaintenanceRefusal(const Value& reply) {
    return reply["errorCode"].asUint() == protocol::kMessageMaintenance;
}

// Requests

std::string playerInfoUrl() {
    return Globals::TRANSACTIONS_URL + PlatformManager::kPlayerGetInfoUrl;
}

FormFields commonFields() {
    return {{"phpSessionId", Globals::phpSessID},
            {"appVersion", Globals::s_BuildIdentifier},
            {"projectId", std::to_string(ProjectInfo::PROJECT_HASH)}};
}

// All uuids travel as one JSON array in a single field, and the reply's lists are matched to them
// by forNamedEntries.
FormFields logInFields(const ValueList& uuids) {
    FormFields fields = commonFields();
    fields.emplace_back("uuids", json::stringify(uuids));
    fields.emplace_back("device", Globals::s_Manufacturer);
    fields.emplace_back("language", LocalizationManager::getRegion());
    if (Globals::s_ProfileId == Globals::kProfilePlaytest) fields.emplace_back("trackSession", "true");
    return fields;
}

FormFields resumeFields() {
    const int chatRoom = GlobalChatManager::getCurrentChatRoomNumber();
    FormFields fields = commonFields();
    fields.emplace_back("uuid", Globals::getUuid());
    fields.emplace_back("sessionKey", Globals::getSessionKey());
    // The room number is joined straight to the region: "en" and room 3 are sent as "en3".
    fields.emplace_back("language", LocalizationManager::getRegion() + std::to_string(chatRoom));
    fields.emplace_back("resume", "true");
    return fields;
}

// The log-in is tried again from the alert's callback, so the player meets the alert anew after
// each failure until one succeeds.
void alertAndLogInAgain(const char* messageKey) {
    NativeAlert::showMessage(LocalizationManager::msg(messageKey), &PlatformManager::setPlatformUuid);
}

// Deals with the two statuses that need a message of their own. A 404 asks for a new client. A 503
// goes to TransactionManager once the game is logged in; before that it leads to another log-in.
// Other failures are left to the fault handler of the request.
void getPlayerInfoCatch404(HttpStatusEvent& event) {
    if (event.status != kStatusOk) Debug::log(fmt::format("get_player_info failed: {}", event.status));
    // Both flags are written for each status, so a 200 clears what an earlier response left.
    s_HttpStatusError = event.status == kStatusNotFound || event.status == kStatusUnavailable;
    s_StorageFailed = event.status == protocol::kStatusStorageFailed;
    if (event.status == kStatusNotFound) {
        NativeAlert::showMessage(LocalizationManager::msg("new_client_required_desc"),
                                 &TransactionManager::updatedClientMessageEvent);
    } else if (event.status == kStatusUnavailable && s_Inited) {
        TransactionManager::serverMaintenanceMessage();
    } else if (event.status == kStatusUnavailable) {
        alertAndLogInAgain(kMaintenanceTag);
    }
}

bool wasHandledByStatus() {
    if (s_HttpStatusError) Debug::log("getPlayerInfoResultReloadError: 404 or 503 encountered.");
    return s_HttpStatusError;
}

Ref<HttpLoader> sendWatchingStatus(LoadManager::CompleteCallback onComplete, UrlRequestOptions options) {
    // A request that fails without any status, such as one with no connection, must not find the
    // flag of the request before it, or its fault would be ignored.
    s_HttpStatusError = false;
    options.method = LoadManager::kPost;
    const Ref<HttpLoader> request = LoadManager::urlReqEx(playerInfoUrl(), std::move(onComplete), std::move(options));
    request->addEventListener(HttpStatusEvent::kHttpStatus, &getPlayerInfoCatch404);
    return request;
}

// The log-in

/// Calls back with each of the device's entries that the reply names, and its position in the reply's lists.
void forNamedEntries(const Value& reply, const std::function<void(UuidPlayerIdPair&, std::size_t)>& visit) {
    const Value uuids = required(reply, "uuids");
    for (UuidPlayerIdPair& entry : PlatformManager::s_Uuids) {
        // The reply may list the uuids in another order than the device does: with "b", "a" in the
        // reply, the entry for "a" is visited with position 1. Entries the reply does not name
        // stay as they are.
        for (std::size_t position = 0; position < uuids.size(); ++position) {
            if (uuids[position] == entry.m_Uuid) visit(entry, position);
        }
    }
}

void applyEntries(const Value& reply) {
    forNamedEntries(reply, [&](UuidPlayerIdPair& entry, std::size_t position) {
        // The reply's lists run parallel to uuids, so one position picks the fields of one player.
        // A missing list throws and ends the log-in as failed.
        const auto from = [&](const char* list) { return required(reply, list)[position]; };
        entry.m_PlayerId = from("playerIds").asInt64();
        entry.m_PlayerName = from("playerNames").asText();
        entry.m_Debug = from("isDebugs").asBool();
        entry.m_TraceEnabled = from("traceEnableds").asBool();
        entry.m_PlatformIdHashCrc = from("platformIdHashesCrc").asUint();
        entry.m_PlatformIdHashMd5 = from("platformIdHashesMd5").asText();
        entry.m_ABTestId = from("abTestIds").asInt();
        entry.m_ABTestGroupId = from("abTestGroupIds").asInt();
        // Only the first entry decides the global spoofing flag.
        if (&entry == &PlatformManager::s_Uuids.front()) Globals::s_IsSpoofing = entry.m_IsSpoofing;
        Debug::logf("Setting uuid: % playerId: % playerName: % spoof: % gcid (% %)", kHidden, entry.m_PlayerId,
                    entry.m_PlayerName, entry.m_IsSpoofing, entry.m_PlatformIdHashCrc, entry.m_PlatformIdHashMd5);
    });
}

/// The game-services account that the player's save is bound to. A session resumed after a move to another save
/// brings that save's own, so that a sign-in to the account of the save that was left moves the device back.
void applyBinding(const Value& reply) {
    // A reply without the key keeps the hash already held, whereas applyProfile overwrites it at
    // log-in. Both platforms' globals get the same value.
    if (reply.has("platformIdHashCrc"))
        Globals::s_GameCenterPlayerIdHashCrc = Globals::s_GooglePlayPlayerIdHashCrc =
            reply["platformIdHashCrc"].asUint();
    if (reply.has("platformIdHashMd5"))
        Globals::s_GameCenterPlayerIdHashMd5 = Globals::s_GooglePlayPlayerIdHashMd5 =
            reply["platformIdHashMd5"].asText();
}

void applyProfile(const Value& reply) {
    Globals::m_AbTestId = reply["abTestID"].asInt();
    Globals::m_AbTestGroupId = reply["abTestGroupID"].asInt();
    Globals::playerName = reply["playerName"].asText();
    Globals::timeSinceInstall = reply["timeSinceInstall"].asNumber();
    // The fallback is server time, so applyLogIn has to set the clock before it calls
    // applyProfile.
    Globals::m_LastActiveTime = valueOr(reply, "lastActive", TimeManager::getServerTime());
    Globals::s_GameCenterPlayerIdHashCrc = Globals::s_GooglePlayPlayerIdHashCrc = reply["platformIdHashCrc"].asUint();
    Globals::s_GameCenterPlayerIdHashMd5 = Globals::s_GooglePlayPlayerIdHashMd5 = reply["platformIdHashMd5"].asText();
    // A player whose reply has no alliance gets -1 for both id and rank.
    AllianceManager::playerAllianceId = valueOr(reply, "alliance_id", -1);
    AllianceManager::playerAllianceRank = valueOr(reply, "alliance_rank", -1);
}

void applyLogIn(const Value& reply) {
    TimeManager::setServerTime(required(reply, "time").asNumber());
    applyEntries(reply);
    Globals::phpSessID = required(reply, "phpSessId").asText();
    Globals::playerID = required(reply, "playerId").asInt64();
    Globals::setUuid(required(reply, "uuid").asText());
    Globals::setSessionKey(required(reply, "sessionKey").asText());
    GlobalChatManager::setChatLanguage(reply["language"].asText());
    if (!reply["patchUrl"].isNull()) GlobalDataManager::setGlobalDataFile(reply["patchUrl"].asText());
    Debug::setTraceEnable(reply["traceEnabled"].asBool());
    applyProfile(reply);
    // Set last, so that a required field missing above throws first and a first log-in stays
    // unfinished.
    s_Inited = true;
}

// An empty body becomes a null value, which is neither a success nor a maintenance refusal. It
// therefore ends at the lost-connection alert, as do other refusals and replies that cannot be
// read.
void getPlayerInfoResultSuccess(HttpLoader& request) {
    try {
        const Value reply = request.data().empty() ? Value() : parseReply(request);
        if (reply["success"].asBool()) return applyLogIn(reply);
        if (isMaintenanceRefusal(reply)) return alertAndLogInAgain(kMaintenanceTag);
    } catch (const std::runtime_error& error) {
        Debug::error(failureText(request, error));
    }
    alertAndLogInAgain(PlatformManager::kLostConnectionInfoTag);
}

// A 404 or 503 has already brought up its own message, and a second alert here would start another
// log-in beside it.
void getPlayerInfoResultError(IoErrorEvent&) {
    if (wasHandledByStatus()) return;
    alertAndLogInAgain(s_StorageFailed ? TransactionManager::kStorageFailedInfoTag
                                       : PlatformManager::kLostConnectionInfoTag);
}

void applyNewPlayerIds(const Value& reply) {
    TimeManager::setServerTime(required(reply, "time").asNumber());
    forNamedEntries(reply, [&](UuidPlayerIdPair& entry, std::size_t position) {
        entry.m_PlayerId = required(reply, "playerIds")[position].asInt64();
        Debug::log(fmt::format("Setting {} to {}", kHidden, entry.m_PlayerId));
    });
}

void createNewPlayerUuidTrampoline(HttpLoader& request, const Callback<void()>& onComplete) {
    if (request.data().empty()) return;
    try {
        if (const Value reply = parseReply(request); reply["success"].asBool()) applyNewPlayerIds(reply);
        // Logs in again even if the server refused the new uuid; only a reply that cannot be read
        // or lacks a field skips this. onComplete follows in either case.
        PlatformManager::setPlatformUuid();
    } catch (const std::runtime_error&) {
        Debug::error("PlatformManager: createNewPlayerUuidTrampoline failed: " + sizeOf(request));
    }
    if (onComplete) onComplete();
}

// The resume

void endResume(bool succeeded) {
    // Both are taken out before one is run, so the outcome may start another resume and its new
    // callbacks are not wiped.
    const Callback<void()> onComplete = std::exchange(s_EstablishSessionOnComplete, nullptr);
    const Callback<void()> onError = std::exchange(s_EstablishSessionOnError, nullptr);
    if (const Callback<void()>& outcome = succeeded ? onComplete : onError) outcome();
}

// A field the reply lacks keeps its current value, and the tags are replaced only on a real
// change: from test 4 group 1, a reply with just group 2 leads to replaceTags(4, 2).
void applyTestGroup(const Value& reply) {
    const int testId = valueOr(reply, "abTestId", Globals::m_AbTestId);
    const int groupId = valueOr(reply, "abTestGroupId", Globals::m_AbTestGroupId);
    if (testId == Globals::m_AbTestId && groupId == Globals::m_AbTestGroupId) return;
    Globals::m_AbTestId = testId;
    Globals::m_AbTestGroupId = groupId;
    ABTestManager::replaceTags(testId, groupId);
}

/// Whether the session is back.
bool applyResume(const Value& reply) {
    if (!reply["success"].asBool()) {
        if (reply.has("errorCode")) Debug::log("onResumeSessionSuccess failed: " + reply["error"].asText());
        if (isMaintenanceRefusal(reply)) TransactionManager::serverMaintenanceMessage();
        return false;
    }
    TimeManager::setServerTime(required(reply, "time").asNumber());
    // A reply for another uuid is dropped before its key is stored; the clock has been set by
    // then, as server time does not depend on the player.
    if (reply["uuid"] != Globals::getUuid()) return false;

    Debug::log(fmt::format("onResumeSessionSuccess: reload: {} reason: {}", reply["reloadRequired"].asText(),
                           reply["reloadRequiredReason"].asText()));
    // The key is stored and the purge done before onSessionResumed, so that what is sent from
    // there on uses the new key and holds no purged batch.
    Globals::setSessionKey(required(reply, "sessionKey").asText());
    PlatformManager::s_ReloadRequired = reply["reloadRequired"].asBool();
    // The batch in flight may have run before the session went stale, its answer lost; then the server names it, and
    // it goes again to learn what it stored. A server that does not name it leaves the channel to be purged whole.
    if (PlatformManager::s_ReloadRequired) {
        TransactionManager::purgeAllButTheBatchThatRan(valueOr(reply, "lastBatch", std::int64_t{0}));
    }
    TransactionManager::onSessionResumed();

    PvpManager::setLastViewTime(reply["lastViewTimeResult"].asInt());
    // These fields are optional, and without them the name and id from before the resume stay.
    Globals::playerName = valueOr(reply, "playerName", Globals::playerName);
    Globals::playerID = valueOr(reply, "playerId", Globals::playerID);
    applyBinding(reply);
    applyTestGroup(reply);
    return true;
}

// Success is assumed only after applyResume has returned true, so an empty body, a parse error or
// a missing field ends in the error callback.
void onResumeSessionSuccess(HttpLoader& request) {
    bool succeeded = false;
    try {
        if (request.data().empty()) {
            Debug::log("onResumeSessionSuccess failed!");
        } else {
            succeeded = applyResume(parseReply(request));
        }
    } catch (const std::runtime_error& error) {
        Debug::error(fmt::format("{} cs: {}", failureText(request, error), Log::stackText()));
    }
    endResume(succeeded);
}

// After a 404 or 503 the message already shown takes over, and the stored callbacks are not run;
// they stay until the next resume or init replaces them.
void getPlayerInfoResultReloadError(IoErrorEvent& event) {
    if (wasHandledByStatus()) return;
    Debug::error("PlatformManager: get_player_info failed: " + event.text);
    endResume(false);
}

}  // namespace

// loadUuids goes before setPlatformUuid, which builds its request from s_Uuids.
void PlatformManager::init() {
    s_HttpStatusError = false;
    s_EstablishSessionOnComplete = nullptr;
    s_EstablishSessionOnError = nullptr;
    s_ReloadRequired = false;
    loadUuids();
    setPlatformUuid();
}

bool PlatformManager::inited() {
    return s_Inited;
}

void PlatformManager::setPlatformUuid() {
    ValueList uuids;
    for (const UuidPlayerIdPair& entry : s_Uuids) {
        // Uuids of other environments are left out, and if none remain no request is sent.
        if (entry.m_Environment == Globals::s_Environment) uuids.emplace_back(entry.m_Uuid);
    }
    if (uuids.empty()) return;
    // Loaders that are gone are dropped on each log-in, which keeps the list from growing with
    // every retry.
    std::erase_if(s_UrlLoaders, [](const Weak<HttpLoader>& request) { return !request; });
    s_UrlLoaders.emplace_back(sendWatchingStatus(&getPlayerInfoResultSuccess,
                                                 {.vars = logInFields(uuids), .onFault = &getPlayerInfoResultError}));
}

void PlatformManager::cancelSetPlatformUuid() {
    // The list is emptied before the loaders are closed, so closing one cannot disturb the walk.
    for (const Weak<HttpLoader>& request : std::exchange(s_UrlLoaders, {})) {
        if (request) request->close();
    }
}

void PlatformManager::createNewPlayerUuid(Callback<void()> onComplete) {
    FormFields fields = logInFields(listOf(addUuid()));
    fields.emplace_back("sessionKey", Globals::getSessionKey());
    // Sent without sendWatchingStatus and without a fault handler, so a failure here touches
    // neither the status flags nor the alerts and is only logged. createGuidFile runs at once,
    // before the reply.
    LoadManager::urlReq(
        playerInfoUrl(), [onComplete](HttpLoader& request) { createNewPlayerUuidTrampoline(request, onComplete); },
        std::move(fields), LoadManager::kPost);
    createGuidFile();
}

// Throws if no log-in has succeeded yet. Callbacks of a resume still in flight are replaced
// without being run, and that request is closed further down.
void PlatformManager::resumeSessionStart(Callback<void()> onComplete, Callback<void()> onError) {
    if (!s_Inited) throw std::logic_error("resumeSessionStart");
    s_EstablishSessionOnComplete = std::move(onComplete);
    s_EstablishSessionOnError = std::move(onError);
    Debug::log("PlatformManager.resumeSessionStart");
    // Assumed until the server says otherwise: only applyResume can clear it, so after a failed
    // resume a reload is still required.
    s_ReloadRequired = true;
    PvpManager::setLastViewTime(0);

    // The reply to an earlier resume would bring a key that this one replaces.
    if (s_ResumeRequest) s_ResumeRequest->close();
    s_ResumeRequest = sendWatchingStatus(
        &onResumeSessionSuccess,
        {.vars = resumeFields(), .onFault = &getPlayerInfoResultReloadError, .timeout = kTimeoutMilliseconds});
}

}  // namespace driftkin
