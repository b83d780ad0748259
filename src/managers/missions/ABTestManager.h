#pragma once

#include "platform/core/Core.h"

namespace driftkin {

struct DefsTag;
class VariantTableBase;

/// Puts the player into an A/B test group, and chooses the variants of definitions that go with it.
class ABTestManager {
public:
    // Variants of definitions (ABTestManagerVariants.cpp)

    /// Files a record of a table that is being loaded, and answers whether it applies to the player.
    static bool finalizeTag(DefsTag& tag, VariantTableBase& table);
    /// Brings the base records back into every table, and then puts in the variants of this group.
    static void replaceTags(int testId, int testGroup);
};

}  // namespace driftkin
