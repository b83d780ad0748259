/*
 * Checks that issues logged by the game reach the server's database with the right data. A test
 * logs something, lets the exchange with the server settle, and then reads back the stored rows.
 * Unlike a run without a server, a crash here can end the program before the report wait is over.
 */
#include "game/Debug.h"
#include "game/Globals.h"
#include "platform/codec/Json.h"
#include "platform/core/Clock.h"
#include "platform/desktop/Application.h"
#include "support/game/OnlineTest.h"

namespace driftkin::test {
namespace {

using testing::ElementsAre;
using testing::StartsWith;

/// What the server kept of one "logIssue": the issue record and the change number that came with it.
struct Report {
    Value record;
    std::string change;
};

class IssueReports : public OnlineTest {
protected:
    std::vector<Report> reports() {
        std::vector<Report> found;
        // The callback fills a local list by reference, so this relies on onServer having finished
        // it before it returns.
        onServer([&](server::Context& context) {
            for (const Value& row :
                 context.db.rows("SELECT content FROM reports WHERE kind = 'issue' ORDER BY number")) {
                const Value params = json::parse(row["content"].asText());
                found.push_back({params[0], params[1].asText()});
            }
        });
        return found;
    }

    /// The message, the issue id (0 for none) and the first extra datum of the reports with these messages.
    std::vector<std::tuple<std::string, int, std::string>> reportsOf(const std::set<std::string>& messages) {
        std::vector<std::tuple<std::string, int, std::string>> seen;
        for (const auto& [record, change] : reports()) {
            const std::string message = record["issueMsg"].asText();
            // Reports with other messages are passed over, so a test names each message it cares
            // about, including those it expects not to find.
            if (!messages.contains(message)) continue;
            EXPECT_EQ(change, "1710166");
            // Every report picked out must also carry the change number and, as its second datum,
            // the build identifier.
            EXPECT_EQ(record["varData2"].asText(), Globals::s_BuildIdentifier);
            seen.emplace_back(message, record["issueID"].asInt(), record["varData1"].asText());
        }
        return seen;
    }
};

TEST_F(IssueReports, TraceLinesNeedTheSwitchWhilePurchaseIssuesAndErrorsAlwaysGo) {
    Debug::setTraceEnable(false);
    Debug::log("quiet");
    Debug::logIapF("bought % of %", 3, "gems");
    Debug::logError("broken");
    // The immediate repeat is dropped, so the server gets this error once.
    Debug::logError("broken");
    Debug::setTraceEnable(true);
    Debug::warning("hot");
    // The switch counts at the moment of logging: the warning above still arrives although tracing
    // is off again before anything settles.
    Debug::setTraceEnable(false);
    settle();

    using Seen = std::tuple<std::string, int, std::string>;
    // "quiet" is asked for but missing, as it was logged with the switch off. An error's record
    // has the fixed message "Error:" and carries the text as its first datum.
    EXPECT_THAT(reportsOf({"quiet", "bought 3 of gems", "Error:", "WARNING: hot"}),
                ElementsAre(Seen{"bought 3 of gems", Debug::kIapIssueId, ""}, Seen{"Error:", 0, "broken"},
                            Seen{"WARNING: hot", Debug::kTraceId, ""}));
}

TEST_F(IssueReports, ACrashEndsTheProgramAsSoonAsTheServerHasItsReport) {
    const std::int64_t crashed = Clock::millis();
    Debug::logError("boom", UncaughtError{"the stack"});
    // Sends the queued report now, so the answer can arrive well within the wait.
    TransactionManager::flush();
    runUntil([] { return Application::current().exitCode().has_value(); });

    EXPECT_EQ(Application::current().exitCode(), 1);
    // The exit must come from the server's answer and not from the time limit, which would take at
    // least kCrashReportWaitMillis.
    EXPECT_LT(Clock::millis() - crashed, Debug::kCrashReportWaitMillis);
    EXPECT_THAT(reportsOf({"Error:"}), ElementsAre(std::tuple("Error:", 0, "boom")));
}

TEST_F(IssueReports, AnUnknownAdminActionIsReportedAsAnError) {
    std::vector<std::string> errors;
    Debug::setErrorObserver([&](const std::string& text) { errors.push_back(text); });
    Debug::createCrmAction("no such action");
    settle();

    EXPECT_THAT(errors, ElementsAre("invalid crm action: no such action"));
    // This check has to end the test on failure, because the next line takes the first element.
    ASSERT_EQ(reportsOf({"Error:"}).size(), 1u);
    // Only the beginning is compared, since the stored text may go on after the message.
    EXPECT_THAT(std::get<2>(reportsOf({"Error:"})[0]), StartsWith("invalid crm action: no such action"));
}

}  // namespace
}  // namespace driftkin::test
