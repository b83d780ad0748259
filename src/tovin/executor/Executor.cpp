/*
 * Queues tasks and starts them in order of submission as slots become free. submit only queues and
 * wakes the timer, whose tick calls runIfAvailable. From then on each completion starts the next
 * tasks through onCompleted. After a shutdown, the last future to leave m_Running sets off
 * terminated.
 */
#include "tovin/executor/Executor.h"

namespace driftkin::tovin {
namespace {

constexpr int kTickMillis = 1;

}  // namespace

void Executor::start() {
    m_Timer = make<Timer>(kTickMillis);
    m_Timer->addEventListener(Timer::TIMER, this, &Executor::onTimer);
}

Ref<Future> Executor::submit(Task task) {
    if (m_Shutdown) throw std::logic_error("Submission to a shutdown executor!");
    const auto future = make<FutureTask>(completion(this, &Executor::onCompleted));
    m_Waiting.push_back({future, std::move(task)});
    m_Timer->run();
    return future;
}

std::vector<Ref<Future>> Executor::submitAll(const std::vector<Task>& tasks) {
    std::vector<Ref<Future>> futures;
    for (const Task& task : tasks) futures.push_back(submit(task));
    return futures;
}

void Executor::shutdown() {
    m_Shutdown = true;
    terminateIfNecessary();
}

std::vector<Executor::Task> Executor::shutdownNow() {
    m_Shutdown = true;
    std::vector<Task> tasks;
    // The queue is emptied before the listeners of the cancelled futures run. Cancelling skips
    // onCompleted, which would not find these futures in m_Running.
    for (ToRun& waiting : std::exchange(m_Waiting, {})) {
        waiting.future->onCancel();
        tasks.push_back(std::move(waiting.task));
    }
    terminateIfNecessary();
    return tasks;
}

void Executor::onTimer() {
    runIfAvailable();
    if (m_Waiting.empty()) m_Timer->stop();
}

void Executor::runIfAvailable() {
    while (!m_Waiting.empty() && (m_MaxSimultaneous == 0 || std::ssize(m_Running) < m_MaxSimultaneous)) {
        const ToRun next = std::move(m_Waiting.front());
        m_Waiting.pop_front();
        // A task may complete inside run, and onCompleted then looks for its future here and may
        // start further tasks. So the entry must have left the queue and joined this list
        // beforehand.
        m_Running.push_back(next.future);
        next.future->monitor(&Executor::run, next);
    }
}

void Executor::run(const ToRun& toRun) {
    if (const auto* task = std::get_if<0>(&toRun.task)) return (*task)(*toRun.future);
    std::get<1>(toRun.task)(completion(toRun.future, &FutureTask::succeed),
                            completion(toRun.future, &FutureTask::fail));
}

void Executor::onCompleted(Future& future) {
    (future.isSuccessful() ? succeeded : failed).dispatch(future);
    // The slot is freed before completed is announced, but after succeeded or failed, whose
    // listeners still count this future as running.
    if (std::erase(m_Running, &future) == 0) throw std::logic_error("Unknown future completed? " + future.className());
    completed.dispatch(future);
    runIfAvailable();
    terminateIfNecessary();
}

void Executor::terminateIfNecessary() {
    if (!m_Shutdown || m_Terminated || !isIdle()) return;
    // Set before the dispatch, so that terminated is announced once even if a listener calls
    // shutdown again.
    m_Terminated = true;
    terminated.dispatch(*this);
}

}  // namespace driftkin::tovin
