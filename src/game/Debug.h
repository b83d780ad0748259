#pragma once

#include "platform/core/Core.h"

namespace driftkin {

class GameObj;

/// What an issue report carries besides its message. Extra data that is not text travels as JSON.
struct IssueData {
    Value varData1{};
    /// With none, the build identifier.
    std::optional<Value> varData2{};
    /// With none, the call stack of the report.
    std::optional<std::string> callstack{};
    std::optional<int> issueID{};
    /// Further keys, sent unchanged.
    ValueMap extra{};
};

/// An error that nothing caught. Reporting one ends the program.
struct UncaughtError {
    std::string callstack{};
};

struct SaveLocalFileOptions {
    bool sync = false;
};

/// Logging, error reports to the server, and the flags of developer builds.
class Debug {
public:
    static constexpr int kTraceId = 1454;
    static constexpr int kIapIssueId = 1913;
    /// How long a crashed program waits for the server to take its report and its last upload: as long as a game
    /// that is quit waits for its own.
    static constexpr int kCrashReportWaitMillis = 4000;

    using ReplyCallback = Callback<void(const Value&)>;

    static void init();
    static bool inited();

    // ---- Trace lines: written only for players whose trace logging the server has switched on ----

    static void log(const std::string& text, int verboseLevel = 0);
    static void warning(const std::string& text, int verboseLevel = 0);
    template <class... Args>
    static void logf(const std::string& pattern, const Args&... args) {
        log(format(pattern, {Value(args)...}));
    }

    static void setTraceEnable(bool on);
    static bool getTraceEnable();
    static void resetTraceEnable();
    static void setLogVerboseLevel(int level);
    static int getLogVerboseLevel();

    // ---- Errors and issues: reported for every player ----

    /// Reports the text with the current call stack.
    static void error(const std::string& text);
    /// Reports the text, unless it repeats the previous error.
    static void logError(const std::string& text, const std::optional<UncaughtError>& uncaught = {});
    static void exitProcessCallback(const UncaughtError& uncaught, const Value& reply);

    static void logIssue(const std::string& issueMsg, const IssueData& issueData = {}, ReplyCallback callback = {});
    template <class... Args>
    static void logIssueF(const std::string& pattern, const Args&... args) {
        logIssue(format(pattern, {Value(args)...}));
    }
    template <class... Args>
    static void logIapF(const std::string& pattern, const Args&... args) {
        logIssue(format(pattern, {Value(args)...}), {.issueID = kIapIssueId});
    }

    /// The first parameter of the "logIssue" transaction.
    static ValueMap issueRecord(const std::string& issueMsg, const IssueData& issueData);
    /// Replaces each "%" by the next argument, or by "undefined" when they have run out.
    static std::string format(const std::string& pattern, std::initializer_list<Value> args);

    /// The observer hears the text of every error, repeats included, without its call stack.
    static void setErrorObserver(Callback<void(const std::string&)> observer);

    // ---- Build kind ----

    static bool isDebugBuild();
    static bool isDebugRuntime();
    static bool isDebugBuildOnDev();
    static bool isLocalBuild();
    static void setDebugRuntime();
    static void clearDebugRuntime();
    static void setLocalBuild();

    // ---- Developer requests ----

    static bool isPlayerNameSet();
    static void loadPlayerName();
    static void createCrmAction(const std::string& functionNameOrId, int functionSubId = 0, int amount = 0,
                                const std::string& reason = "debug");

    // These two serve the tools of a debug build, and have no effect in this one.
    static void saveLocalFile(const std::string& /*filename*/, const Value& /*data*/, SaveLocalFileOptions = {}) {}
    static void setGameObjDebugClip(const Ref<GameObj>& /*gameObj*/) {}
};

}  // namespace driftkin
