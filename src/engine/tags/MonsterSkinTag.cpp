/*
 * Lists the members of a skin and of its stages by name; a skin leads through `m_Evos` to the art
 * of each stage.
 */
#include "engine/tags/MonsterSkinTag.h"

#include "engine/vo/FilenameTagVO.h"

namespace driftkin {

void MonsterSkinEvoVO::describe(Members<MonsterSkinEvoVO>& m) {
    m.field("m_Filenames", &MonsterSkinEvoVO::m_Filenames).field("m_HudFilenames", &MonsterSkinEvoVO::m_HudFilenames);
}

void MonsterSkinTag::describe(Members<MonsterSkinTag>& m) {
    m.field("m_Id", &MonsterSkinTag::m_Id).field("m_Evos", &MonsterSkinTag::m_Evos);
}

}  // namespace driftkin
