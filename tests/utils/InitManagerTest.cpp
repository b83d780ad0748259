/*
 * Checks the order in which start-up steps run and when start-up counts as finished. Each step
 * adds its letter to one shared string, and the final callback adds '!', so that string shows both
 * the order and any repeat. Time moves only when a test calls tick.
 */
#include "managers/InitManager.h"

#include "platform/core/Clock.h"
#include "platform/core/RunLoop.h"

#include <gmock/gmock.h>

namespace driftkin {
namespace {

class InitManagerTest : public testing::Test {
protected:
    /// A step that completes as soon as it has been started.
    void addStep(char name, std::vector<std::string> dependencies = {}) {
        // The step counts as complete once its letter is in the string, that is, right after it
        // has run.
        InitManager::registerFunction(
            {name}, [this, name] { m_Order += name; }, [this, name] { return m_Order.find(name) != std::string::npos; },
            std::move(dependencies));
    }

    void start() {
        InitManager::start([this] { m_Order += '!'; });
    }

    static void tick() {
        Clock::advance(InitManager::kTickMillis);
        RunLoop::turn();
    }

    std::string m_Order;
};

TEST_F(InitManagerTest, AChainOfQuickStepsFinishesInOneTick) {
    // The steps are registered in reverse, so only their dependencies can produce the order abc.
    addStep('c', {"b"});
    addStep('b', {"a"});
    addStep('a');
    start();
    EXPECT_EQ(m_Order, "a");
    // "a" has already run inside start, but progress is not worked out before the first tick.
    EXPECT_EQ(InitManager::percentComplete(), 0);

    tick();
    EXPECT_TRUE(InitManager::inited());
    EXPECT_EQ(InitManager::percentComplete(), 1);
    // A further tick must not run the callback again.
    tick();
    EXPECT_EQ(m_Order, "abc!");
}

TEST_F(InitManagerTest, WithoutStepsTheFirstTickFinishesOnce) {
    start();
    // With no steps there is nothing to divide by; progress is 0 until the first tick and 1 after
    // it.
    EXPECT_EQ(InitManager::percentComplete(), 0);
    EXPECT_FALSE(InitManager::inited());

    tick();
    tick();
    EXPECT_EQ(m_Order, "!");
    EXPECT_TRUE(InitManager::inited());
    EXPECT_EQ(InitManager::percentComplete(), 1);
}

TEST_F(InitManagerTest, AStepThatIsCompleteFromTheOutsetStillWaitsToBeStarted) {
    bool loggedIn = false;
    InitManager::registerFunction("login", [] {}, [&] { return loggedIn; });
    InitManager::registerFunction("eager", [&] { m_Order += 'e'; }, [] { return true; }, {"login"});
    start();
    tick();
    // Progress goes by the conditions alone: "eager" counts as one of two although its dependency
    // still keeps it from starting.
    EXPECT_EQ(InitManager::percentComplete(), 0.5);
    EXPECT_EQ(m_Order, "");

    loggedIn = true;
    tick();
    EXPECT_EQ(m_Order, "e!");
}

TEST_F(InitManagerTest, AnUnknownDependencyHoldsStartUpBack) {
    addStep('a');
    addStep('b', {"a", "misspelled"});
    start();
    // No step is called "misspelled", so "b" waits through every tick, while "a" is not run a
    // second time.
    for (int i = 0; i < 3; ++i) tick();
    EXPECT_EQ(m_Order, "a");
    EXPECT_FALSE(InitManager::inited());
}

}  // namespace
}  // namespace driftkin
