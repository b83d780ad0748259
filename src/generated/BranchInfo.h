#pragma once

namespace driftkin {

/// The source branch that this client was built from.
struct BranchInfo {
    static constexpr char BRANCH[] = "hotfix";
    static constexpr char BRANCH_DIR[] = "hotfix/";
};

}  // namespace driftkin
