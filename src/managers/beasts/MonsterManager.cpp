#include "managers/beasts/MonsterManager.h"

#include "engine/tags/MonsterSkinTag.h"
#include "engine/tags/MonsterTag.h"
#include "engine/vo/MonsterRecords.h"
#include "engine/vo/MonsterSkillVO.h"
#include "engine/vo/MonsterStatusVO.h"
#include "managers/beasts/MonsterModShape.h"
#include "managers/data/RegisterClassAliases.h"

namespace driftkin {

void MonsterManager::registerClassAliases() {
    RegisterClassAliases::add<MonsterTag>("engine.MonsterTag");
    RegisterClassAliases::add<MonsterSkinTag>("engine.MonsterSkinTag");
    RegisterClassAliases::add<MonsterEvoVO>("engine.vo.MonsterEvoVO");
    RegisterClassAliases::add<MonsterSkillVO>("engine.vo.MonsterSkillVO");
    RegisterClassAliases::add<SkillTriggerVO>("engine.vo.SkillTriggerVO");
    RegisterClassAliases::add<SkillTriggerConditionVO>("engine.vo.SkillTriggerConditionVO");
    RegisterClassAliases::add<SkillActionVO>("engine.vo.SkillActionVO");
    RegisterClassAliases::add<MonsterSkillEffectVO>("engine.vo.MonsterSkillEffectVO");
    RegisterClassAliases::add<MonsterStatusVO>("engine.vo.MonsterStatusVO");
    RegisterClassAliases::add<MonsterStatusActionVO>("engine.vo.MonsterStatusActionVO");
    RegisterClassAliases::add<MonsterStatusTypeVO>("engine.vo.MonsterStatusTypeVO");
    RegisterClassAliases::add<MonsterSkinEvoVO>("engine.vo.MonsterSkinEvoVO");
    RegisterClassAliases::add<IntPoint>("managers.vo.IntPoint");
    RegisterClassAliases::add<MonsterModShape>("managers.vo.MonsterModShape");
}

}  // namespace driftkin
