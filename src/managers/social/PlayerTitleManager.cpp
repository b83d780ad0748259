#include "managers/social/PlayerTitleManager.h"

#include "managers/data/RegisterClassAliases.h"
#include "managers/social/PlayerTitle.h"

namespace driftkin {

void PlayerTitleManager::registerClassAliases() {
    RegisterClassAliases::add<PlayerTitle>("managers.vo.PlayerTitle");
}

}  // namespace driftkin
