/*
 * Turns trace lines, errors and crashes into issue records and queues them on the transaction
 * channel, with a copy in the local log for some. Trace lines pass the trace flag and the
 * verbosity level first, while errors pass a check against the last report sent. Both end in
 * `logIssue`, which sends nothing until `TransactionManager` is initialised. A crash takes its own
 * path, which ends the process on the server's answer or on a timer. The flags and the last report
 * are static state shared by all callers.
 */
#include "game/Debug.h"

#include "engine/util/Utils.h"
#include "fileIoAne/FileIoAne.h"
#include "game/Globals.h"
#include "generated/BuildInfo.h"
#include "managers/data/Settings.h"
#include "managers/data/SettingsRecords.h"
#include "managers/network/TransactionManager.h"
#include "platform/codec/Json.h"
#include "platform/core/Log.h"
#include "platform/core/Timer.h"
#include "platform/desktop/Application.h"

namespace driftkin {

namespace {

constexpr int kCrashExitCode = 1;

bool s_TraceEnabled = false;
int s_LogVerboseLevel = 0;
// Empty until the first report, so even an empty first text is not taken for a repeat.
std::optional<std::string> m_LastError;
bool s_DebugRuntime = false;
bool s_Inited = false;
Callback<void(const std::string&)> s_ErrorObserver;

// Text and values that count as false pass unchanged; a list or a map, for instance, becomes its
// JSON text.
Value asReportText(const Value& data) {
    return data.isText() || !data.asBool() ? data : Value(json::stringify(data));
}

void sendError(const std::string& text, Debug::ReplyCallback callback = {}) {
    m_LastError = text;
    Debug::logIssue("Error:", {.varData1 = text}, std::move(callback));
}

/// `report` is what the server gets: the message, perhaps with a call stack.
void reportError(const std::string& message, const std::string& report) {
    if (s_ErrorObserver) s_ErrorObserver(message);
    // Only the latest report is remembered: A, A, B, A sends A, B, A. From `error` the report
    // includes the call stack, so the same message raised from two places counts as two errors.
    if (report == m_LastError) return;
    Log::line("Error: " + message);
    sendError(report);
}

/// The program ends even when the report repeats the last one, is dropped, or is never answered.
void reportCrash(const std::string& text, const UncaughtError& uncaught) {
    if (s_ErrorObserver) s_ErrorObserver(text);
    Log::line("Uncaught error: " + text);

    const auto exitProcess = [uncaught](const Value& reply) { Debug::exitProcessCallback(uncaught, reply); };
    // The timer starts before the report is queued, because `logIssue` may return without ever
    // calling back. In that case the timer alone ends the program.
    const Ref<Timer> deadline = Timer::after(Debug::kCrashReportWaitMillis, [exitProcess] { exitProcess({}); });
    sendError(text, [exitProcess, deadline](const Value& reply) {
        deadline->stop();
        exitProcess(reply);
    });
}

void onPlayerName(const Value& reply) {
    const std::string name = reply[1].asText();
    Globals::playerName = name.empty() ? "You" : name;
}

}  // namespace

void Debug::init() {
    s_Inited = true;
}

bool Debug::inited() {
    return s_Inited;
}

void Debug::log(const std::string& text, int verboseLevel) {
    // The level is an inclusive upper limit: at 1, lines of level 0 and 1 pass and those of level
    // 2 are dropped.
    if (!s_TraceEnabled || verboseLevel > s_LogVerboseLevel) return;
    if (Globals::s_FileIoAne) Globals::s_FileIoAne->sd(text);
    logIssue(text, {.issueID = kTraceId});
}

void Debug::warning(const std::string& text, int verboseLevel) {
    log("WARNING: " + text, verboseLevel);
}

void Debug::setTraceEnable(bool on) {
    s_TraceEnabled = on;
}

bool Debug::getTraceEnable() {
    return s_TraceEnabled;
}

void Debug::resetTraceEnable() {
    setTraceEnable(s_TraceEnabled);
}

void Debug::setLogVerboseLevel(int level) {
    s_LogVerboseLevel = level;
}

int Debug::getLogVerboseLevel() {
    return s_LogVerboseLevel;
}

void Debug::error(const std::string& text) {
    const std::string callstack = Log::stackText();
    reportError(text, callstack.empty() ? text : text + '\n' + callstack);
}

void Debug::logError(const std::string& text, const std::optional<UncaughtError>& uncaught) {
    if (uncaught) {
        reportCrash(text, *uncaught);
    } else {
        reportError(text, text);
    }
}

void Debug::exitProcessCallback(const UncaughtError& uncaught, const Value& /*reply*/) {
    if (!uncaught.callstack.empty()) Log::line(uncaught.callstack);
    Application::current().exit(kCrashExitCode);
}

void Debug::logIssue(const std::string& issueMsg, const IssueData& issueData, ReplyCallback callback) {
    // The channel would drop the report, and a call stack is costly to read.
    if (!TransactionManager::inited()) return;
    TransactionManager::queue(TransactionManager::kLogIssue, std::move(callback), issueRecord(issueMsg, issueData),
                              BuildInfo::lastChangelist);
}

ValueMap Debug::issueRecord(const std::string& issueMsg, const IssueData& issueData) {
    // The extra keys go in first, so that the report's own fields, set after them, take precedence
    // under the same key.
    ValueMap record = issueData.extra;
    record.set("issueMsg", issueMsg);
    if (!issueData.varData1.isNull()) record.set("varData1", asReportText(issueData.varData1));
    // Only an absent value is replaced by the build identifier; one explicitly given as null is
    // sent as null.
    record.set("varData2", asReportText(issueData.varData2.value_or(Globals::s_BuildIdentifier)));
    record.set("callstack", issueData.callstack ? *issueData.callstack : Log::stackText());
    if (issueData.issueID) record.set("issueID", *issueData.issueID);
    return record;
}

std::string Debug::format(const std::string& pattern, std::initializer_list<Value> args) {
    ValueList texts;
    // With the one argument 5, the pattern "% of %" gives "5 of undefined"; a null argument
    // appears as "null".
    for (const Value& arg : args) texts.emplace_back(arg.isNull() ? "null" : arg.asText());
    return Utils::sprintf(pattern, texts);
}

void Debug::setErrorObserver(Callback<void(const std::string&)> observer) {
    s_ErrorObserver = std::move(observer);
}

bool Debug::isDebugBuild() {
    return false;
}

bool Debug::isDebugRuntime() {
    return false;
}

bool Debug::isDebugBuildOnDev() {
    // The only place where the runtime flag has an effect: `isDebugRuntime` answers false whatever
    // it holds.
    return s_DebugRuntime && Globals::s_Environment == Globals::kEnvironmentDevel;
}

// An installed application is a local build whether or not start-up has said so.
bool Debug::isLocalBuild() {
    return true;
}

void Debug::setLocalBuild() {}

void Debug::setDebugRuntime() {
    s_DebugRuntime = true;
}

void Debug::clearDebugRuntime() {
    s_DebugRuntime = false;
}

bool Debug::isPlayerNameSet() {
    return !Globals::playerName.empty();
}

void Debug::loadPlayerName() {
    TransactionManager::queue("getPlayerName", &onPlayerName);
    // Sends the request at once instead of leaving it in the queue for a later flush.
    TransactionManager::flush();
}

void Debug::createCrmAction(const std::string& functionNameOrId, int functionSubId, int amount,
                            const std::string& reason) {
    // Numeric text such as "12" is looked up as a number, other text as it stands. The request
    // carries the id of the tag found, so both forms lead to the same call.
    const Ref<CrmActionVO> action = Utils::isNumeric(functionNameOrId)
                                        ? Settings::getCrmTag(toInt(parseNumber(functionNameOrId)))
                                        : Settings::getCrmTag(functionNameOrId);
    if (!action) {
        error("invalid crm action: " + functionNameOrId);
        return;
    }
    const ValueMap request{
        {"function", action->id}, {"functionSub", functionSubId}, {"amount", amount}, {"reason", reason}};
    // Only queued here, so it leaves with a later flush, and the success line is logged when the
    // answer arrives.
    TransactionManager::queue("createCrmAction", [](const Value&) { log("Crm action created."); }, request);
    log("Creating crm action...");
}

}  // namespace driftkin
