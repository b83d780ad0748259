/*
 * Binds the fields of three monster records to text names, so that code holding a `Members` list
 * can reach them by name. Each `describe` pairs strings with member pointers and holds no values;
 * the starting values stand in the header.
 */
#include "engine/vo/MonsterRecords.h"

#include "managers/missions/GameConditionVO.h"

namespace driftkin {

void MonsterEvoVO::describe(Members<MonsterEvoVO>& m) {
    m.field("m_DebugName", &MonsterEvoVO::m_DebugName)
        .field("m_NameTag", &MonsterEvoVO::m_NameTag)
        .field("m_Name", &MonsterEvoVO::m_Name)
        .field("m_MaxLevel", &MonsterEvoVO::m_MaxLevel)
        .field("m_OptionASkillIds", &MonsterEvoVO::m_OptionASkillIds)
        .field("m_OptionBSkillIds", &MonsterEvoVO::m_OptionBSkillIds)
        .field("m_RequiredLootIds", &MonsterEvoVO::m_RequiredLootIds)
        .field("m_EvolutionCost", &MonsterEvoVO::m_EvolutionCost);
}

// The string and the member are separate: renaming the C++ member leaves the bound name as it was.
void MonsterSpawnChanceVO::describe(Members<MonsterSpawnChanceVO>& m) {
    m.field("conditions", &MonsterSpawnChanceVO::conditions)
        .field("monsterID", &MonsterSpawnChanceVO::monsterID)
        .field("spawnChance", &MonsterSpawnChanceVO::spawnChance)
        .field("monsterLevel", &MonsterSpawnChanceVO::monsterLevel);
}

void PetStatIncreaseVO::describe(Members<PetStatIncreaseVO>& m) {
    m.field("stat", &PetStatIncreaseVO::stat).field("val", &PetStatIncreaseVO::val);
}

}  // namespace driftkin
