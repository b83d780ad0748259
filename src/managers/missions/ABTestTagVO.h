#pragma once

#include "platform/core/Core.h"

namespace driftkin {

/// Something that a test group does differently.
struct ABTestActionVO : Object {
    static constexpr char ACTION_TYPE_STORE_PRICE_ADJUST[] = "store price adjust";

    std::string type;
    double value = 0;

    static void describe(Members<ABTestActionVO>& m);
};

/// One group of an A/B test.
struct ABTestGroupVO : Object {
    std::string name;
    int id = 0;
    std::vector<Ref<ABTestActionVO>> actions;

    static void describe(Members<ABTestGroupVO>& m);
};

/// One A/B test.
struct ABTestTagVO : Object {
    std::string name;
    int id = 0;
    double startTimestamp = 0;
    double endTimestamp = 0;
    double percentOfPlayerBase = 0;
    /// The share after scaling, worked out by the assignment.
    double poolPercent = 0;
    bool firstTimePlayersOnly = false;
    std::vector<Ref<ABTestGroupVO>> groups;

    static void describe(Members<ABTestTagVO>& m);
};

}  // namespace driftkin
