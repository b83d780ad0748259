#include "managers/arena/ChallengeManager.h"

#include "managers/arena/ChallengeTag.h"
#include "managers/arena/TournamentTag.h"
#include "managers/data/RegisterClassAliases.h"

namespace driftkin {

void ChallengeManager::registerClassAliases() {
    RegisterClassAliases::add<ChallengeTag>("managers.vo.ChallengeTag");
    RegisterClassAliases::add<TournamentTag>("managers.vo.TournamentTag");
    RegisterClassAliases::add<TournamentOrderTag>("managers.vo.TournamentOrderTag");
}

}  // namespace driftkin
