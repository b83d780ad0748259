#include "managers/alliances/AllianceManager.h"

#include "game/challenge/ChallengeBattleTag.h"
#include "game/challenge/ChallengePlanetTag.h"
#include "managers/data/RegisterClassAliases.h"

namespace driftkin {

void AllianceManager::registerClassAliases() {
    RegisterClassAliases::add<ChallengePlanetLocationTag>("game.challenge.ChallengePlanetLocationTag");
    RegisterClassAliases::add<ChallengePlanetTag>("game.challenge.ChallengePlanetTag");
    RegisterClassAliases::add<ChallengeBattleTag>("game.challenge.ChallengeBattleTag");
}

}  // namespace driftkin
