#pragma once

#include "engine/tags/DefsTag.h"

namespace driftkin {

struct FilenameTagVO;
struct SpawnInfoVO;

/// An enemy party.
struct BattleTag : DefsTag {
    std::vector<Ref<SpawnInfoVO>> m_SpawnInfo;
    int m_FormationId = 0;

    static void describe(Members<BattleTag>& m);
};

/// Where the beasts of a party stand.
struct BattleFormationTag : DefsTag {
    static constexpr int kDefaultFormation = 44;

    /// The grid slot (column * 3 + row) of each beast, in spawn order.
    std::vector<int> m_Positions;

    static void describe(Members<BattleFormationTag>& m);
};

/// The picture behind a battle.
struct BattleBackgroundVO : Object {
    int m_Id = 0;
    Ref<FilenameTagVO> m_FilenameTagVO;

    static void describe(Members<BattleBackgroundVO>& m);
};

}  // namespace driftkin
