#pragma once

#include "platform/core/Core.h"

namespace driftkin {

/// One declared stat of a telemetry event.
struct StatVO : Object {
    std::string name;
    /// One of the `StatsManager::STAT_TYPE_` names.
    std::string type;
    int optionGroupID = 0;

    static void describe(Members<StatVO>& m);
};

/// One event of the telemetry schema.
struct StatEventVO : Object {
    int id = 0;
    std::string name;
    std::vector<Ref<StatVO>> stats;

    static void describe(Members<StatEventVO>& m);
};

/// One value of an "options" stat. Its names are stored sanitized.
struct StatOptionVO : Object {
    std::string name;
    int id = 0;
    std::vector<std::string> aliases;

    static void describe(Members<StatOptionVO>& m);
};

/// The closed list of names that an "options" stat may take.
struct StatOptionGroupVO : Object {
    std::string name;
    int id = 0;
    std::vector<std::string> aliases;
    std::vector<Ref<StatOptionVO>> options;

    static void describe(Members<StatOptionGroupVO>& m);
};

}  // namespace driftkin
