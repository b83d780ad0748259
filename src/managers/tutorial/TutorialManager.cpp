#include "managers/tutorial/TutorialManager.h"

#include "managers/data/RegisterClassAliases.h"
#include "managers/missions/GameConditionVO.h"
#include "managers/tutorial/TutorialTag.h"

namespace driftkin {

void TutorialManager::registerClassAliases() {
    RegisterClassAliases::add<TutorialTag>("managers.vo.TutorialTag");
    RegisterClassAliases::add<TutorialTarget>("managers.vo.TutorialTarget");
    RegisterClassAliases::add<TutorialSetTag>("managers.vo.TutorialSetTag");
    RegisterClassAliases::add<GameConditionVO>("managers.vo.GameConditionVO");
    RegisterClassAliases::add<TutorialDialogTag>("managers.vo.TutorialDialogTag");
}

}  // namespace driftkin
