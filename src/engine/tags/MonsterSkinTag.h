#pragma once

#include "platform/core/Core.h"

namespace driftkin {

struct FilenameTagVO;

/// The art of one skin at one stage.
struct MonsterSkinEvoVO : Object {
    /// For the playfield and battles, by animation and rotation.
    std::vector<Ref<FilenameTagVO>> m_Filenames;
    /// The portrait, then the full body.
    std::vector<Ref<FilenameTagVO>> m_HudFilenames;

    static void describe(Members<MonsterSkinEvoVO>& m);
};

/// One look of a species.
struct MonsterSkinTag : Object {
    int m_Id = 0;
    std::vector<Ref<MonsterSkinEvoVO>> m_Evos;

    static void describe(Members<MonsterSkinTag>& m);
};

}  // namespace driftkin
