#include "server/core/PlayerLog.h"

#include <map>
#include <mutex>

#include "platform/core/Clock.h"
#include "platform/core/Log.h"

namespace driftkin::server {
namespace {

/// How long the first line of a kind stands for the player's others.
constexpr std::int64_t kRepeatWindowMillis = 60 * 1000;
/// Players whose last line is older than the window are forgotten, with what they had left out, once this many are
/// kept.
constexpr std::size_t kKeptBeforeSweep = 10000;

struct Written {
    std::int64_t at = 0;
    long leftOut = 0;
};

std::mutex s_Mutex;
std::map<std::pair<std::int64_t, std::string>, Written> s_Written;

void sweep(std::int64_t now) {
    std::erase_if(s_Written, [&](const auto& entry) { return now - entry.second.at >= kRepeatWindowMillis; });
}

}  // namespace

void PlayerLog::line(std::int64_t playerId, const char* kind, const std::string& text) {
    const std::int64_t now = Clock::millis();
    long leftOut = 0;
    {
        const std::lock_guard lock(s_Mutex);
        if (s_Written.size() >= kKeptBeforeSweep) sweep(now);
        const auto [entry, isNew] = s_Written.try_emplace({playerId, kind}, Written{now});
        if (!isNew) {
            if (now - entry->second.at < kRepeatWindowMillis) {
                ++entry->second.leftOut;
                return;
            }
            leftOut = entry->second.leftOut;
            entry->second = {now};
        }
    }
    if (leftOut == 0) return Log::line(text);
    Log::line(fmt::format("{} ({} more like it from player {} since the last such line were not written)", text,
                          leftOut, playerId));
}

}  // namespace driftkin::server
