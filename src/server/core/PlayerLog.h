#pragma once

#include <cstdint>
#include <string>

namespace driftkin::server {

/// Lines of the log that a player's requests bring about. A client that repeats what is refused could fill the log, so
/// of each kind of line only the first of a player's in a minute is written; the next one written says how many like
/// it were left out meanwhile. Safe on any thread.
class PlayerLog {
public:
    /// Writes the line, or counts it when a line of that kind of that player was written in the last minute.
    static void line(std::int64_t playerId, const char* kind, const std::string& text);
};

}  // namespace driftkin::server
