#pragma once

#include "platform/core/Core.h"

namespace driftkin {

/// The base of the definition records in the global data file.
struct DefsTag : Object {
    int id = 0;
    std::string name;
    /// Both 0 for a base record. Otherwise this is a variant that stands in for the base record of the same id.
    int m_AbTestId = 0;
    int m_AbTestGroupId = 0;

    /// -1, 0 or 1, by ascending id.
    static int compareById(const DefsTag& a, const DefsTag& b);

    static void describe(Members<DefsTag>& m);
};

}  // namespace driftkin
