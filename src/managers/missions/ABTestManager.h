#pragma once

#include "platform/core/Core.h"

namespace driftkin {

class VariantTableBase;
struct ABTestActionVO;
struct ABTestTagVO;
struct DefsTag;

/// Puts the player into an A/B test group, and chooses the variants of definitions that go with it.
class ABTestManager {
public:
    static void registerClassAliases();
    static void init();
    static bool inited();

    static Ref<ABTestTagVO> getTag(int id);
    static Ref<ABTestTagVO> getTag(const std::string& name);
    /// Leaves a test that is over, and draws for a new one. Call it once the save has arrived.
    static void doABTestAssignment();
    static std::vector<Ref<ABTestActionVO>> getCurrentTestGroupActions();
    static bool inGroup(int groupID);

    // Variants of definitions (ABTestManagerVariants.cpp)

    /// Files a record of a table that is being loaded, and answers whether it applies to the player.
    static bool finalizeTag(DefsTag& tag, VariantTableBase& table);
    /// Brings the base records back into every table, and then puts in the variants of this group.
    static void replaceTags(int testId, int testGroup);
};

}  // namespace driftkin
