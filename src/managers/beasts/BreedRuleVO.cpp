/*
 * Binds the members of the breed rule records to their names in the data; a rule's outcome list
 * refers to child records, so both types are described.
 */
#include "managers/beasts/BreedRuleVO.h"

namespace driftkin {

void MonsterOutcomeVO::describe(Members<MonsterOutcomeVO>& m) {
    m.field("id", &MonsterOutcomeVO::id).field("rarity", &MonsterOutcomeVO::rarity);
}

void BreedRuleVO::describe(Members<BreedRuleVO>& m) {
    m.field("id", &BreedRuleVO::id)
        .field("parentOne", &BreedRuleVO::parentOne)
        .field("parentTwo", &BreedRuleVO::parentTwo)
        .field("ruleOverride", &BreedRuleVO::ruleOverride)
        .field("outcome", &BreedRuleVO::outcome);
}

}  // namespace driftkin
