#pragma once

#include "platform/core/Core.h"

namespace driftkin {

/// One rule of a dynamic spawn: it derives an element or a rarity from a beast of the player's party.
struct SpawnInfoDynamicElementVO : Object {
    enum Type : int { kTypeElement = 0, kTypeRarity = 1 };
    enum Op : int { kOpBetter = 0, kOpSame = 1, kOpWorse = 2 };
    enum ValueLocation : int { kValueSameSlot = 0, kValueAverage = 1, kValueRandom = 2 };

    Type m_Type = kTypeElement;
    Op m_Op = kOpBetter;
    ValueLocation m_ValueLocation = kValueSameSlot;
    int m_ArrayOp = 0;
    /// One group is drawn, and its rules apply together.
    int m_GroupIndex = 0;

    Ref<SpawnInfoDynamicElementVO> clone() const;

    static void describe(Members<SpawnInfoDynamicElementVO>& m);
};

/// How a beast comes into being: as a fixed species, by rarity and element, or relative to the player's party.
struct SpawnInfoVO : Object {
    /// A `MonsterManager::SpawnType`.
    int m_SpawnType = 0;
    int m_MonsterId = 0;
    // -1 means any.
    int m_ElementId = 0;
    int m_RarityId = 0;
    int m_MinLevel = 0;
    int m_MaxLevel = 0;
    int m_Crystals = 0;
    int m_Echelon = 0;
    int m_StatBoost = 0;
    /// Above 0, the beast is raised to this power, and the levels and the boost are ignored.
    int m_DesiredPower = 0;
    /// Sorted by group.
    std::vector<Ref<SpawnInfoDynamicElementVO>> m_DynamicElements;

    Ref<SpawnInfoVO> clone() const;
    /// The rules are shared with the source.
    void copyFrom(const SpawnInfoVO& source);

    static void describe(Members<SpawnInfoVO>& m);
};

/// What the dynamic spawns of one enemy party know about the player's party.
struct SpawnAverageValuesVO {
    int m_AverageRarityId = 0;
    int m_AverageElementId = 0;
    /// The position of the random walk through the party.
    int m_InitialRandom = 0;
};

}  // namespace driftkin
