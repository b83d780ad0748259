#include "managers/arena/MPTournamentManager.h"

#include "managers/arena/TournamentRestrictionTag.h"
#include "managers/arena/TournamentRewardTag.h"
#include "managers/data/RegisterClassAliases.h"

namespace driftkin {

void MPTournamentManager::registerClassAliases() {
    RegisterClassAliases::add<TournamentRewardTag>("engine.TournamentRewardTag");
    RegisterClassAliases::add<TournamentRestrictionTag>("engine.TournamentRestrictionTag");
}

}  // namespace driftkin
