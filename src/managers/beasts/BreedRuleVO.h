#pragma once

#include "platform/core/Core.h"

namespace driftkin {

/// One child that a breed rule lists.
struct MonsterOutcomeVO : Object {
    int id = 0;
    int rarity = 0;

    static void describe(Members<MonsterOutcomeVO>& m);
};

/// The children listed for a pair of species. The data file carries these, but breeding does not consult them.
struct BreedRuleVO : Object {
    int id = 0;
    int parentOne = 0;
    int parentTwo = 0;
    bool ruleOverride = false;
    std::vector<Ref<MonsterOutcomeVO>> outcome;

    static void describe(Members<BreedRuleVO>& m);
};

}  // namespace driftkin
