#pragma once

#include <cstdint>

namespace driftkin {

/// The names by which the server and the build know this project.
struct ProjectInfo {
    static constexpr char PROJECT[] = "k7";
    static constexpr char PROJECT_DIR[] = "k7/";
    static constexpr char PROJECT_P4DEPOT[] = "//k7/";

    /// Sent as "projectId" with every request. It is a setting: see `ClientSettings::projectHash`.
    static inline std::uint32_t PROJECT_HASH = 0;
};

}  // namespace driftkin
