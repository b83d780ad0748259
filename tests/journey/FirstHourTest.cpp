// A new player who only ever taps where the game points must reach the end of the tutorial, the first planet won,
// without a dead end.

#include "engine/objects/Pet.h"
#include "engine/tags/MonsterTag.h"
#include "game/player/Player.h"
#include "managers/tutorial/TutorialManager.h"
#include "support/game/FirstTutorial.h"
#include "support/game/Journey.h"

namespace driftkin::test {
namespace {

void expectTheTutorialDone(int starter) {
    EXPECT_TRUE(TutorialManager::finishedTutorial());
    EXPECT_TRUE(TutorialManager::canSeeAttackButton());
    EXPECT_GE(Player::player->pets.size(), 2U) << "the starter and the beast from the won egg";
    ASSERT_FALSE(Player::player->pets.empty());
    EXPECT_EQ(Player::player->pets.front()->tag->id, starter);
}

class FirstHour : public Journey, public testing::WithParamInterface<int> {};

TEST_P(FirstHour, ANewPlayerTappingOnlyWhereTheGamePointsFinishesTheTutorial) {
    playTheFirstTutorial(GetParam());
    expectTheTutorialDone(GetParam());
}

TEST_F(Journey, TheTutorialGoesOnWhereItWasAfterARestartAtEachStep) {
    const int starter = MonsterTag::STARTER_PET_IDS.front();
    playTheFirstTutorial(starter, true);
    expectTheTutorialDone(starter);
}

INSTANTIATE_TEST_SUITE_P(EveryStarter, FirstHour, testing::ValuesIn(MonsterTag::STARTER_PET_IDS));

}  // namespace
}  // namespace driftkin::test
