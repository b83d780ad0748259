#pragma once

#include "platform/core/Core.h"

namespace driftkin {

/// A snapshot of a beast, as the fusion screens show it.
struct MonsterDescription : Object {
    std::string name;
    /// Not localized.
    std::string elementName;
    std::string rarityName;
    std::string skills;
    int level = 0;
    int trainingXp = 0;
    int echelon = 0;
    double attack = 0;
    double defense = 0;
    double speed = 0;
    double maxHealth = 0;

    static void describe(Members<MonsterDescription>& m);
};

/// What a fusion adds to its base beast.
struct FusionBoost : Object {
    double attack = 0;
    double defense = 0;
    double maxHealth = 0;
    int echelon = 0;

    static void describe(Members<FusionBoost>& m);
};

/// What a fusion takes.
struct FusionCosts : Object {
    int lunar = 0;
    int seconds = 0;

    static void describe(Members<FusionCosts>& m);
};

/// A fusion worked out in advance.
struct FusionDescription : Object {
    Ref<MonsterDescription> baseOriginal;
    Ref<MonsterDescription> baseFinal;
    Ref<MonsterDescription> feederOriginal;
    Ref<FusionBoost> baseBoost;
    Ref<FusionBoost> feederBoost;
    /// The sum of the other two, rounded.
    Ref<FusionBoost> totalBoost;
    Ref<FusionCosts> costs;

    static void describe(Members<FusionDescription>& m);
};

}  // namespace driftkin
