#pragma once

#include <functional>
#include <future>
#include <type_traits>

namespace driftkin {

/// A few threads for work that needs nothing but its own input, such as decoding a picture, so that the main thread
/// goes on meanwhile and collects the result when it needs it. What a worker runs must not touch display objects,
/// events or anything else of the main thread.
class Workers {
public:
    /// Starts `work` on a worker; its result, or what it threw, comes out of the future.
    template <class Work>
    static std::future<std::invoke_result_t<Work>> run(Work work) {
        auto task = std::make_shared<std::packaged_task<std::invoke_result_t<Work>()>>(std::move(work));
        auto result = task->get_future();
        post([task] { (*task)(); });
        return result;
    }

private:
    static void post(std::function<void()> job);
};

}  // namespace driftkin
