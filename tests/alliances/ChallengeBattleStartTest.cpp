// What the start of an alliance challenge battle costs, on the packed content with a game screen.

#include "game/challenge/ChallengePlanet.h"
#include "game/challenge/ChallengePlanetTag.h"
#include "game/screen/Game.h"
#include "managers/alliances/AllianceManager.h"
#include "managers/alliances/ChallengeStateVO.h"
#include "support/game/BattleScreenTest.h"

namespace driftkin {
namespace {

class ChallengeBattleStart : public test::BattleScreenTest {};

TEST_F(ChallengeBattleStart, FuelIsSpentOnlyWhenTheBattleReallyStarts) {
    const auto state = make<ChallengePlanetStateVO>();
    const auto tag = make<ChallengePlanetTag>();
    const auto planet = make<ChallengePlanet>(*state, *tag, *tag);
    player().initializeChallengeFuel(now());
    const double full = player().getChallengeFuel();
    ASSERT_GE(full, planet->getChallengeFuelCost());

    // The server agrees, but the challenge party is empty, so no battle can start.
    AllianceManager::onStartChallengeBattleComplete(*planet, listOf(ValueMap(), ValueMap{{"success", true}}));
    EXPECT_FALSE(game->m_Battle);
    EXPECT_EQ(player().getChallengeFuel(), full);
    takeProblems();

    // A refusal costs nothing either.
    AllianceManager::onStartChallengeBattleComplete(*planet, listOf(ValueMap(), ValueMap{{"error", true}}));
    EXPECT_EQ(player().getChallengeFuel(), full);
}

}  // namespace
}  // namespace driftkin
