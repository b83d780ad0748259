#pragma once

#include <limits>

#include "platform/core/Core.h"

namespace driftkin {

struct GameConditionVO;

/// One stage of a species, and what it takes to evolve out of it.
struct MonsterEvoVO : Object {
    static constexpr int kMaxEvoItems = 5;

    std::string m_DebugName;
    std::string m_NameTag;
    /// Filled by `MonsterManager`.
    std::string m_Name;
    int m_MaxLevel = 0;
    /// When both have skills, the player chooses one option.
    std::vector<int> m_OptionASkillIds;
    std::vector<int> m_OptionBSkillIds;
    /// One entry per item consumed.
    std::vector<int> m_RequiredLootIds;
    /// The stage's share of the species' whole levelling cost; not a number means free.
    double m_EvolutionCost = std::numeric_limits<double>::quiet_NaN();

    static void describe(Members<MonsterEvoVO>& m);
};

/// A wild beast that can appear in an environment.
struct MonsterSpawnChanceVO : Object {
    std::vector<Ref<GameConditionVO>> conditions;
    int monsterID = 0;
    double spawnChance = 0;
    /// 0 or less: the average of the current level.
    int monsterLevel = 0;

    static void describe(Members<MonsterSpawnChanceVO>& m);
};

/// An amount added to one stat of a beast.
struct PetStatIncreaseVO : Object {
    int stat = 0;
    int val = 0;

    static void describe(Members<PetStatIncreaseVO>& m);
};

}  // namespace driftkin
