#pragma once

#include <deque>
#include <variant>

#include "platform/core/Timer.h"
#include "tovin/executor/FutureTask.h"

namespace driftkin::tovin {

/// Starts tasks between frames, a limited number at a time. Its unfinished tasks keep it alive.
class Executor : public Object {
public:
    using OnSuccess = Callback<void(const Ref<Object>&)>;
    using OnFailure = Callback<void(const std::string&)>;
    /// A task completes its future itself, or through one of two callbacks.
    using Task = std::variant<Callback<void(FutureTask&)>, Callback<void(OnSuccess, OnFailure)>>;

    /// 0 is no limit.
    explicit Executor(int maxSimultaneous = 0) : m_MaxSimultaneous(maxSimultaneous) {}
    void start() override;

    bool isShutdown() const { return m_Shutdown; }
    bool isIdle() const { return m_Running.empty() && m_Waiting.empty(); }
    bool isTerminated() const { return m_Terminated; }

    /// The task never starts inside this call. Throws `std::logic_error` after a shutdown.
    Ref<Future> submit(Task task);
    std::vector<Ref<Future>> submitAll(const std::vector<Task>& tasks);
    /// Takes no more tasks, and terminates once idle.
    void shutdown();
    /// Also cancels the tasks that have not started, and returns them.
    std::vector<Task> shutdownNow();

    Signal<Executor&> terminated;
    Signal<Future&> succeeded;
    Signal<Future&> failed;
    Signal<Future&> completed;

private:
    struct ToRun {
        Ref<FutureTask> future;
        Task task;
    };

    static void run(const ToRun& toRun);
    void onTimer();
    void runIfAvailable();
    void onCompleted(Future& future);
    void terminateIfNecessary();

    int m_MaxSimultaneous;
    bool m_Shutdown = false;
    bool m_Terminated = false;
    std::deque<ToRun> m_Waiting;
    std::vector<Ref<Future>> m_Running;
    Ref<Timer> m_Timer;
};

}  // namespace driftkin::tovin
