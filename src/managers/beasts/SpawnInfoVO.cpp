/*
 * Copies spawn descriptions and their dynamic rules, and binds their members to names. The two
 * clone() methods differ in depth: a rule's clone stands alone, while a spawn's clone goes through
 * copyFrom() and keeps pointing at the same rule objects.
 */
#include "managers/beasts/SpawnInfoVO.h"

namespace driftkin {

// Copies member by member, so a new member has to be added here as well as in describe().
Ref<SpawnInfoDynamicElementVO> SpawnInfoDynamicElementVO::clone() const {
    const auto rule = make<SpawnInfoDynamicElementVO>();
    rule->m_Type = m_Type;
    rule->m_Op = m_Op;
    rule->m_ValueLocation = m_ValueLocation;
    rule->m_ArrayOp = m_ArrayOp;
    rule->m_GroupIndex = m_GroupIndex;
    return rule;
}

void SpawnInfoDynamicElementVO::describe(Members<SpawnInfoDynamicElementVO>& m) {
    m.field("m_Type", &SpawnInfoDynamicElementVO::m_Type)
        .field("m_Op", &SpawnInfoDynamicElementVO::m_Op)
        .field("m_ValueLocation", &SpawnInfoDynamicElementVO::m_ValueLocation)
        .field("m_ArrayOp", &SpawnInfoDynamicElementVO::m_ArrayOp)
        .field("m_GroupIndex", &SpawnInfoDynamicElementVO::m_GroupIndex);
}

// Leaves the copying to copyFrom(), so that both ways of copying a spawn carry the same members.
Ref<SpawnInfoVO> SpawnInfoVO::clone() const {
    const auto spawn = make<SpawnInfoVO>();
    spawn->copyFrom(*this);
    return spawn;
}

// Overwrites every member, so nothing of the target's earlier state is left.
void SpawnInfoVO::copyFrom(const SpawnInfoVO& source) {
    m_SpawnType = source.m_SpawnType;
    m_MonsterId = source.m_MonsterId;
    m_ElementId = source.m_ElementId;
    m_RarityId = source.m_RarityId;
    m_MinLevel = source.m_MinLevel;
    m_MaxLevel = source.m_MaxLevel;
    m_Crystals = source.m_Crystals;
    m_Echelon = source.m_Echelon;
    m_StatBoost = source.m_StatBoost;
    m_DesiredPower = source.m_DesiredPower;
    // Copies the list but not the rules in it. Adding or removing an entry affects one spawn,
    // while editing a rule shows in both; clone the rule first to change it for one spawn.
    m_DynamicElements = source.m_DynamicElements;
}

void SpawnInfoVO::describe(Members<SpawnInfoVO>& m) {
    m.field("m_SpawnType", &SpawnInfoVO::m_SpawnType)
        .field("m_MonsterId", &SpawnInfoVO::m_MonsterId)
        .field("m_ElementId", &SpawnInfoVO::m_ElementId)
        .field("m_RarityId", &SpawnInfoVO::m_RarityId)
        .field("m_MinLevel", &SpawnInfoVO::m_MinLevel)
        .field("m_MaxLevel", &SpawnInfoVO::m_MaxLevel)
        .field("m_Crystals", &SpawnInfoVO::m_Crystals)
        .field("m_Echelon", &SpawnInfoVO::m_Echelon)
        .field("m_StatBoost", &SpawnInfoVO::m_StatBoost)
        .field("m_DesiredPower", &SpawnInfoVO::m_DesiredPower)
        .field("m_DynamicElements", &SpawnInfoVO::m_DynamicElements);
}

}  // namespace driftkin
