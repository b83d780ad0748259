#pragma once

#include "tovin/executor/Future.h"

namespace driftkin::tovin {

/// The side of a future that its task sees. What a monitored function throws becomes the failure.
class FutureTask : public Future {
public:
    using Future::Future;

    void succeed(const Ref<Object>& result = nullptr) { onSuccess(result); }
    void fail(const std::string& error) { onFailure(error); }

    template <class Function, class... Args>
    void monitor(const Function& function, Args&&... args) {
        try {
            std::invoke(function, std::forward<Args>(args)...);
        } catch (const std::exception& error) {
            fail(error.what());
        }
    }

    /// Succeeds unless the monitored function has completed the future.
    template <class Function, class... Args>
    void succeedAfter(const Function& function, Args&&... args) {
        monitor(function, std::forward<Args>(args)...);
        if (!isComplete()) succeed();
    }

    /// A function that runs the callback monitored; an active one does nothing once the future is complete.
    template <class Function>
    auto monitoredCallback(Function callback, bool activeCallback = true) {
        return [task = Ref<FutureTask>(this), callback = std::move(callback), activeCallback](auto&&... args) {
            if (!activeCallback || !task->isComplete()) task->monitor(callback, std::forward<decltype(args)>(args)...);
        };
    }
};

}  // namespace driftkin::tovin
