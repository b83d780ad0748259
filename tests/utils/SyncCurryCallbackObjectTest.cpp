/*
 * Checks a join that completes once a set number of reports has arrived or its time has run out.
 * Time passes only when a test runs a frame, which moves the clock before the time manager and the
 * stage's frame listeners see it.
 */
#include "engine/util/SyncCurryCallbackObject.h"

#include "game/Globals.h"
#include "managers/network/TimeManager.h"
#include "platform/core/Clock.h"
#include "platform/core/RunLoop.h"
#include "platform/display/Loader.h"
#include "platform/io/IoEvents.h"
#include "platform/scene/Stage.h"

#include <gtest/gtest.h>

namespace driftkin {
namespace {

class JoinTest : public testing::Test {
protected:
    JoinTest() {
        TimeManager::init();
        Globals::stage = make<scene::Stage>(100, 100);
    }

    Ref<SyncCurryCallbackObject> joinOf(int count) {
        const auto join = make<SyncCurryCallbackObject>(count);
        join->onComplete = [this] { ++m_Completions; };
        return join;
    }

    static void runFrameAfter(int millis) {
        Clock::advance(millis);
        RunLoop::turn();
        TimeManager::update();
        Globals::stage->dispatchEventWith(Event::ENTER_FRAME);
    }

    int m_Completions = 0;
};

TEST_F(JoinTest, TheLastReportCompletesAtOnceAndOnlyOnce) {
    const auto join = joinOf(2);
    join->funcHandle();
    EXPECT_EQ(m_Completions, 0);
    join->funcHandle();
    EXPECT_EQ(m_Completions, 1);

    join->funcHandle();
    // Twenty seconds would exceed the time-out, so this also shows that a finished join no longer
    // waits for one.
    runFrameAfter(20000);
    EXPECT_EQ(m_Completions, 1);
}

TEST_F(JoinTest, ACountByHandCompletesOnTheNextFrameThoughNobodyKeepsIt) {
    // The temporary reference is gone after this statement, so the pending completion has to keep
    // the join alive until the next frame.
    joinOf(1)->decrementAndTest();
    EXPECT_EQ(m_Completions, 0);
    runFrameAfter(33);
    EXPECT_EQ(m_Completions, 1);
}

TEST_F(JoinTest, ProgressPostponesTheTimeOut) {
    const auto patient = joinOf(1);
    // A time-out of 0 means none: a completion of this join would make the final count 2.
    patient->setTimeout(0);
    const auto join = joinOf(1);
    const auto loader = make<display::Loader>();
    join->addLoader(*loader);

    runFrameAfter(10000);
    loader->dispatchEvent(ProgressEvent(1, 2));
    // By now 25 seconds have passed, but only 15 since the progress event, which restarted the
    // wait.
    runFrameAfter(15000);
    EXPECT_EQ(m_Completions, 0);

    runFrameAfter(1100);
    EXPECT_EQ(m_Completions, 1);
    join->report();
    EXPECT_EQ(m_Completions, 1);
}

}  // namespace
}  // namespace driftkin
