/*
 * Checks what the debug log writes, which repeats it drops, and how an uncaught error ends the
 * program when no server answers. The fixture collects the log lines through a sink. Crash tests
 * turn the run loop once to let the error be handled, then advance the clock by the full report
 * wait, since the exit comes only after that.
 */
#include "game/Debug.h"

#include "engine/saves/VEZObject.h"
#include "generated/io2/PlayerSaveData.h"
#include "managers/saves/SaveDataManager.h"

#include "game/Globals.h"
#include "game/startup/Main.h"
#include "platform/codec/Json.h"
#include "platform/core/Clock.h"
#include "platform/core/Log.h"
#include "platform/core/RunLoop.h"
#include "platform/desktop/Application.h"

#include <gmock/gmock.h>

namespace driftkin {
namespace {

using testing::ElementsAre;

class DebugTest : public testing::Test {
protected:
    DebugTest() {
        Globals::init();
        Globals::s_BuildIdentifier = "1.2";
        Log::setSink([this](const std::string& line) { m_Lines.push_back(line); });
    }
    // The sink holds a pointer to this fixture, so it has to be replaced before the fixture goes.
    ~DebugTest() override { Log::setSink({}); }

    std::vector<std::string> m_Lines;
};

TEST_F(DebugTest, TraceLinesNeedTheSwitchAndALowLevel) {
    Debug::log("off");
    Debug::setTraceEnable(true);
    Debug::log("verbose", 1);
    Debug::warning("hot");
    // The percent sign inside the inserted "50%" is not taken for a placeholder, and the third
    // placeholder, which has no argument, becomes "undefined".
    Debug::logf("% and % and %", 1.2345, "50%");
    EXPECT_THAT(m_Lines, ElementsAre("WARNING: hot", "1.2345 and 50% and undefined"));
}

TEST_F(DebugTest, OnlyAnImmediateRepeatOfAnErrorIsDropped) {
    std::string observed;
    Debug::setErrorObserver([&](const std::string& text) { observed += text; });
    for (const char* text : {"A", "A", "B", "A"}) Debug::logError(text);
    Debug::error("C");

    EXPECT_THAT(m_Lines, ElementsAre("Error: A", "Error: B", "Error: A", "Error: C"));
    // The observer gets the bare text and also hears of the repeat that the log leaves out.
    EXPECT_EQ(observed, "AABAC");
}

TEST_F(DebugTest, AnIssueCarriesItsDataAsText) {
    // A map is stored as JSON text. When the second datum is not given, the build identifier takes
    // its place, and an issue id that is not set is left out.
    EXPECT_EQ(json::stringify(Debug::issueRecord("m", {.varData1 = ValueMap{{"a", 1}}, .callstack = "here"})),
              R"({"issueMsg":"m","varData1":"{\"a\":1}","varData2":"1.2","callstack":"here"})");
    // Values that are given stay as they are, even 0, null and an empty call stack; an explicit
    // null does not bring in the build identifier.
    EXPECT_EQ(json::stringify(Debug::issueRecord(
                  "m", {.varData1 = 0, .varData2 = Value(), .callstack = "", .issueID = 9, .extra = {{"k", 2}}})),
              R"({"k":2,"issueMsg":"m","varData1":0,"varData2":null,"callstack":"","issueID":9})");
}

TEST_F(DebugTest, ACrashEndsTheProgramWithoutAServerEvenWhenItRepeatsAnError) {
    Debug::logError("boom");
    // The text repeats the line before, yet it must not be dropped as a duplicate, or the program
    // would go on running after a crash.
    Debug::logError("boom", UncaughtError{"the stack"});
    RunLoop::turn();
    EXPECT_EQ(Application::current().exitCode(), std::nullopt);

    Clock::advance(Debug::kCrashReportWaitMillis);
    RunLoop::turn();
    EXPECT_EQ(Application::current().exitCode(), 1);
    EXPECT_THAT(m_Lines, ElementsAre("Error: boom", "Uncaught error: boom", "the stack"));
}

TEST_F(DebugTest, OnlyTheFirstErrorThatNothingCatchesIsHandled) {
    RunLoop::setUncaughtErrorHandler(&RodeDev::onUncaughtError);
    for (const char* text : {"first", "second"}) {
        RunLoop::post([text] { throw std::runtime_error(text); });
        RunLoop::turn();
    }
    // "second" leaves no line at all. The details of the first error, here its own text, are
    // written only when the wait is over.
    EXPECT_THAT(m_Lines, ElementsAre("Uncaught error: first"));

    Clock::advance(Debug::kCrashReportWaitMillis);
    RunLoop::turn();
    EXPECT_EQ(Application::current().exitCode(), 1);
    EXPECT_THAT(m_Lines, ElementsAre("Uncaught error: first", "first"));
}

/// A record with a change that cannot be written: the state that failed the frame can fail the upload as well.
class UnwritableRecord final : public VEZObject {
public:
    using VEZObject::VEZObject;

    // Queues the record, so the upload attempted during the crash has to write it and runs into
    // the exception below.
    void change() { queueForUpload(); }
    Value writeToObjectInternal() override { throw std::logic_error("a record that cannot be written"); }
};

TEST_F(DebugTest, ACrashWhoseLastUploadFailsIsStillReportedAndEndsTheProgram) {
    SaveDataManager::init();
    const Ref<PlayerSaveData> save = make<PlayerSaveData>("7");
    make<UnwritableRecord>("unwritable", *save)->change();
    RunLoop::setUncaughtErrorHandler(&RodeDev::onUncaughtError);
    RunLoop::post([] { throw std::runtime_error("first"); });
    RunLoop::turn();
    // The upload is tried before the crash is logged. Its failure becomes an ordinary error line,
    // and the exit still follows.
    EXPECT_THAT(m_Lines, ElementsAre("Error: 7/unwritable could not be written: a record that cannot be written",
                                     "Uncaught error: first"));

    Clock::advance(Debug::kCrashReportWaitMillis);
    RunLoop::turn();
    EXPECT_EQ(Application::current().exitCode(), 1);
}

}  // namespace
}  // namespace driftkin
