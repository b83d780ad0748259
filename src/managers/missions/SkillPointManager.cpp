#include "managers/missions/SkillPointManager.h"

#include "engine/tags/SkillPointTag.h"
#include "managers/data/RegisterClassAliases.h"
#include "managers/missions/GameConditionVO.h"

namespace driftkin {

void SkillPointManager::registerClassAliases() {
    RegisterClassAliases::add<SkillPointTag>("engine.SkillPointTag");
    RegisterClassAliases::add<GameConditionVO>("managers.vo.GameConditionVO");
}

}  // namespace driftkin
