// In the whole game: an egg won in battle goes from the ship's cargo into the homeworld's incubator.

#include "engine/objects/Tile.h"
#include "engine/tags/MonsterTag.h"
#include "game/hud/dialog/beasts/SelectFirstPetDialog.h"
#include "game/hud/dialog/beasts/breeding/NewBattleEggDialog.h"
#include "game/player/Player.h"
#include "managers/DialogManager.h"
#include "managers/beasts/EggDataVO.h"
#include "managers/buildings/BuildingAppointmentDataVO.h"
#include "managers/buildings/BuildingManager.h"
#include "platform/desktop/Application.h"
#include "support/game/Journey.h"

namespace driftkin::test {
namespace {

using BM = BuildingManager;

/// Sends away the notices that stand in front of a dialog.
void bringForward(const Dialog& dialog) {
    for (int notice = 0; notice < 6 && !DialogManager::isActive(dialog); ++notice) {
        DialogManager::onAndroidBackButton();
        Journey::runFor(300);
    }
}

TEST_F(Journey, ABattleEggWaitingInTheCargoIsIncubatedOnTheHomeworld) {
    runUntil(&Journey::playing);
    runUntil([] { return DialogManager::getDialogByType<SelectFirstPetDialog>() != nullptr; });
    const auto starter = DialogManager::getDialogByType<SelectFirstPetDialog>();
    bringForward(*starter);
    Journey::tap(starter->child("ConfirmButtonMC"));
    runFor(1000);
    ASSERT_EQ(Player::player->pets.size(), 1U);

    const auto incubators = Player::player->getBuildingTiles(BM::kBuildingTypeIncubation);
    ASSERT_FALSE(incubators.empty());
    const auto egg = Player::player->addEggToBattleEggQueue(MonsterTag::STARTER_PET_IDS.front());
    const int species = egg->getMonsterId();
    ASSERT_TRUE(Player::player->checkBattleEggQueue());
    runFor(500);
    const auto dialog = DialogManager::getDialogByType<NewBattleEggDialog>();
    ASSERT_TRUE(dialog);
    bringForward(*dialog);
    ASSERT_TRUE(DialogManager::isActive(*dialog));
    savePicture("journey-battle-egg");

    Journey::tap(dialog->child("IncubateDialogButtonMC"));
    runFor(1000);
    EXPECT_TRUE(dialog->isClosed());
    EXPECT_FALSE(Player::player->hasBattleEgg()) << "the egg has left the cargo";
    const auto incubation = BM::getAppointmentData(*incubators.front(), BM::kAppointmentTypeIncubate);
    ASSERT_TRUE(incubation);
    EXPECT_TRUE(incubation->isScheduled());
    EXPECT_EQ(incubation->getEggData()->getMonsterId(), species);
    savePicture("journey-egg-incubating");
    for (const auto& problem : takeProblems()) {
        EXPECT_EQ(problem.find("not available"), std::string::npos) << problem;
    }
}

}  // namespace
}  // namespace driftkin::test
