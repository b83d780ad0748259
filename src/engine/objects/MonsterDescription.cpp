/*
 * Lists, for each of the fusion records, the fields that Members is to know and the text name of
 * each. The descriptions of beasts, boosts and costs are flat, while FusionDescription ties them
 * together through references. Each describe only registers members and touches no instance.
 */
#include "engine/objects/MonsterDescription.h"

namespace driftkin {

// The text names are separate from the C++ members, so renaming a member leaves its registered
// name unchanged, and a new field stays unregistered until it is added here.
void MonsterDescription::describe(Members<MonsterDescription>& m) {
    m.field("name", &MonsterDescription::name)
        .field("elementName", &MonsterDescription::elementName)
        .field("rarityName", &MonsterDescription::rarityName)
        .field("skills", &MonsterDescription::skills)
        .field("level", &MonsterDescription::level)
        .field("trainingXp", &MonsterDescription::trainingXp)
        .field("echelon", &MonsterDescription::echelon)
        .field("attack", &MonsterDescription::attack)
        .field("defense", &MonsterDescription::defense)
        .field("speed", &MonsterDescription::speed)
        .field("maxHealth", &MonsterDescription::maxHealth);
}

void FusionBoost::describe(Members<FusionBoost>& m) {
    m.field("attack", &FusionBoost::attack)
        .field("defense", &FusionBoost::defense)
        .field("maxHealth", &FusionBoost::maxHealth)
        .field("echelon", &FusionBoost::echelon);
}

void FusionCosts::describe(Members<FusionCosts>& m) {
    m.field("lunar", &FusionCosts::lunar).field("seconds", &FusionCosts::seconds);
}

// These entries are references to other described objects, not plain values.
void FusionDescription::describe(Members<FusionDescription>& m) {
    m.field("baseOriginal", &FusionDescription::baseOriginal)
        .field("baseFinal", &FusionDescription::baseFinal)
        .field("feederOriginal", &FusionDescription::feederOriginal)
        .field("baseBoost", &FusionDescription::baseBoost)
        .field("feederBoost", &FusionDescription::feederBoost)
        .field("totalBoost", &FusionDescription::totalBoost)
        .field("costs", &FusionDescription::costs);
}

}  // namespace driftkin
