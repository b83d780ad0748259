#include "platform/core/Log.h"

#include <cxxabi.h>
#include <dlfcn.h>
#include <execinfo.h>
#include <fmt/format.h>
#include <pthread.h>

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <memory>
#include <mutex>
#include <new>

namespace driftkin {
namespace {

constexpr int kMostFrames = 24;

std::recursive_mutex s_Lock;
std::function<void(const std::string&)> s_Sink;

// A copy of the process (a fork) is made while no thread writes a line, so that the copy's own lines do not wait for a
// thread that is not in it.
[[maybe_unused]] const int s_CopiesWaitForTheLine =
    ::pthread_atfork([] { s_Lock.lock(); }, [] { s_Lock.unlock(); },
                     // The copy's thread is not the owner by its id any more.
                     [] { new (&s_Lock) std::recursive_mutex; });

std::string describeCall(void* returnAddress) {
    Dl_info place{};
    if (!dladdr(returnAddress, &place)) return "?";
    const auto offset = static_cast<char*>(returnAddress) - static_cast<char*>(place.dli_fbase) - 1;
    return fmt::format("{}+{:#x} {}", std::filesystem::path(place.dli_fname).filename().string(), offset,
                       place.dli_sname ? Log::demangle(place.dli_sname) : "");
}

}  // namespace

void Log::line(const std::string& text) {
    const std::lock_guard guard(s_Lock);
    if (s_Sink) {
        s_Sink(text);
    } else {
        std::fprintf(stderr, "%s\n", text.c_str());
    }
}

void Log::setSink(std::function<void(const std::string&)> sink) {
    const std::lock_guard guard(s_Lock);
    s_Sink = std::move(sink);
}

std::string Log::stackText() {
    void* frames[kMostFrames];
    const int count = backtrace(frames, kMostFrames);
    std::string text;
    for (int i = 1; i < count; ++i) text += (i > 1 ? "\n\tat " : "\tat ") + describeCall(frames[i]);
    return text;
}

std::string Log::demangle(const char* symbol) {
    const std::unique_ptr<char, void (*)(void*)> name(abi::__cxa_demangle(symbol, nullptr, nullptr, nullptr),
                                                      std::free);
    return name ? name.get() : symbol;
}

}  // namespace driftkin
