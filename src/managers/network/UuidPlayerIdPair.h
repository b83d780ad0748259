#pragma once

#include <cstdint>
#include <string>

namespace driftkin {

/// One device id, with what the server last said about its player.
struct UuidPlayerIdPair {
    std::string m_Uuid;
    /// One of the environments of `Globals`.
    int m_Environment = 0;
    std::int64_t m_PlayerId = -1;
    std::string m_PlayerName;
    bool m_Debug = false;
    bool m_TraceEnabled = false;
    std::uint32_t m_PlatformIdHashCrc = 0;
    std::string m_PlatformIdHashMd5;
    int m_ABTestId = 0;
    int m_ABTestGroupId = 0;
    bool m_IsSpoofing = false;

    const std::string& uuid() const { return m_Uuid; }
    std::string playerId() const { return std::to_string(m_PlayerId); }
    const std::string& playerName() const { return m_PlayerName; }
    std::string debugIndicator() const { return m_Debug ? "*" : ""; }
};

}  // namespace driftkin
