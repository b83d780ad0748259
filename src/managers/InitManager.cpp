/*
 * Runs start-up as a list of named steps, started and then polled until all are complete. `start`
 * launches the steps without dependencies and a timer, whose ticks call `update`; that starts the
 * steps whose dependencies are done and asks the unfinished ones whether they are complete. When
 * none is left, `allComplete` stops the timer, drops the steps and calls the completion callback.
 */
#include "managers/InitManager.h"

#include "engine/util/MathUtils.h"
#include "game/Debug.h"
#include "game/hud/HudManager.h"
#include "managers/assets/AssetManager.h"
#include "managers/network/TimeManager.h"
#include "managers/network/TransactionManager.h"
#include "platform/core/Clock.h"
#include "platform/core/Timer.h"

#include <algorithm>
#include <deque>

namespace driftkin {

namespace {

constexpr int kTicksPerReport = 100;
constexpr int kReportedDecimals = 4;

/// A deque, walked by index, so that a step may register another.
std::deque<InitVO> m_InitArray;
Ref<Timer> m_Timer;
Callback<void()> m_CompleteFunction;
int m_UpdateCount = 0;
int m_CompleteCount = 0;
std::int64_t lastUpdateTime = 0;
/// True already while the completion callback runs.
bool s_StepsDropped = false;
bool s_Inited = false;

void stopTimer() {
    if (m_Timer) m_Timer->stop();
    m_Timer = nullptr;
}

void pumpServices() {
    const std::int64_t now = Clock::millis();
    // `start` sets the first `lastUpdateTime`. A tick at 1050 after one at 1000 gives 50 and
    // leaves 1050 for the next.
    const int elapsed = static_cast<int>(now - std::exchange(lastUpdateTime, now));
    TransactionManager::flush();
    HudManager::update();
    AssetManager::update(elapsed);
}

/// Answers whether it started any.
bool startReadySteps() {
    bool startedAny = false;
    for (std::size_t i = 0; i < m_InitArray.size(); ++i) {
        // The reference stays valid when `initFunc` registers a step, because appending to a deque
        // does not move its elements.
        InitVO& step = m_InitArray[i];
        // A step without dependencies passes at once, which covers those registered after `start`.
        // A dependency that no step bears as its name holds its step back for good.
        if (step.initStarted || !std::ranges::all_of(step.dependencies, &InitManager::checkDependency)) continue;

        step.initStarted = startedAny = true;
        const std::int64_t began = TimeManager::getTime();
        step.initFunc();
        // Covers the call alone, not work that goes on until `completeFunc` answers true.
        step.funcTime = static_cast<double>(TimeManager::getTime() - began);
    }
    return startedAny;
}

void logCompleted(const InitVO& step) {
    const double seconds = MathUtils::round(TimeManager::toSecs(step.funcTime), kReportedDecimals);
    Debug::log("Init Completed: " + step.name + " time: " + numberToText(seconds) + " secs.");
}

void logWaiting(const InitVO& step) {
    std::string names;
    for (const std::string& dependency : step.dependencies) names += dependency + ' ';
    Debug::log("InitManager: waiting on " + step.name + " dependsOn: [ " + names + " ]");
}

/// Answers whether any completed.
bool askUnfinishedSteps(bool reportWaiting) {
    bool completedAny = false;
    for (std::size_t i = 0; i < m_InitArray.size(); ++i) {
        InitVO& step = m_InitArray[i];
        if (step.complete) continue;

        // Steps that have not started are asked as well, so one that answers true early already
        // releases those that depend on it. Once true, it is not asked again.
        step.complete = step.completeFunc();
        if (step.complete) {
            completedAny = true;
            ++m_CompleteCount;
            logCompleted(step);
        } else if (reportWaiting) {
            logWaiting(step);
        }
    }
    return completedAny;
}

bool everyStepIsComplete() {
    // True for an empty list as well, so a start without steps completes on the first tick.
    return std::ranges::all_of(m_InitArray, &InitVO::complete);
}

}  // namespace

void InitManager::registerFunction(const std::string& name, Callback<void()> initFunc, Callback<bool()> completeFunc,
                                   std::vector<std::string> dependencies) {
    m_InitArray.push_back({.initFunc = std::move(initFunc),
                           .completeFunc = std::move(completeFunc),
                           .name = name,
                           .dependencies = std::move(dependencies)});
}

void InitManager::start(Callback<void()> completeFunc) {
    if (s_StepsDropped) return;
    m_CompleteFunction = std::move(completeFunc);
    m_Timer = make<Timer>(kTickMillis);
    m_Timer->addEventListener(Timer::TIMER, &InitManager::update);
    m_Timer->run();
    lastUpdateTime = Clock::millis();

    Debug::log("Starting Initialization Manager");
    for (std::size_t i = 0; i < m_InitArray.size(); ++i) {
        InitVO& step = m_InitArray[i];
        if (!step.dependencies.empty()) continue;
        Debug::log("Initializing: " + step.name);
        step.initStarted = true;
        step.initFunc();
    }
}

void InitManager::update() {
    pumpServices();

    // With 50 ms ticks, every hundredth tick is a report about every 5 seconds.
    bool reportWaiting = ++m_UpdateCount % kTicksPerReport == 0;
    if (reportWaiting) Debug::log("InitManager: ************** Pending list... **************");

    // Repeats within the tick so that a chain need not wait for the timer: if A completes in one
    // pass, B, which depends on it, starts in the next. It stops once a pass changes nothing or
    // all were complete before asking. The waiting list is logged in the first pass only.
    for (bool again = true; again; reportWaiting = false) {
        const bool started = startReadySteps();
        const bool hadUnfinished = !everyStepIsComplete();
        const bool completed = askUnfinishedSteps(reportWaiting);
        again = hadUnfinished && (started || completed);
    }
    allComplete();
}

bool InitManager::allComplete() {
    if (!everyStepIsComplete()) return false;

    Debug::log("InitManager: all complete.");
    // Without a timer, as after `idleForever`, the steps are kept and the callback is not called,
    // though `inited` still turns true.
    if (m_Timer) {
        stopTimer();
        m_InitArray.clear();
        s_StepsDropped = true;
        // Emptied before the call, so that it cannot run twice. `inited` still answers false while
        // it runs.
        if (const auto done = std::exchange(m_CompleteFunction, nullptr)) done();
    }
    s_Inited = true;
    return true;
}

bool InitManager::checkDependency(const std::string& name) {
    // If several steps share a name, one complete step is enough.
    return std::ranges::any_of(m_InitArray, [&](const InitVO& step) { return step.complete && step.name == name; });
}

double InitManager::percentComplete() {
    // The list is empty by now and would give 0. Before that, 3 of 12 steps give 0.25, and the
    // share can fall when a step registers another.
    if (s_StepsDropped) return 1;
    return m_InitArray.empty() ? 0 : m_CompleteCount / static_cast<double>(m_InitArray.size());
}

void InitManager::idleForever() {
    Debug::log("InitManager: idleForever");
    stopTimer();
}

bool InitManager::inited() {
    return s_Inited;
}

}  // namespace driftkin
