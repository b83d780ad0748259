#pragma once

namespace driftkin {

/// The source change that this client was built from.
struct BuildInfo {
    static constexpr char lastChangelist[] = "1710166";
    static constexpr char lastChangelistLine[] = "Change 1710166 on 2015/03/27 by build 'Release build'";
};

}  // namespace driftkin
