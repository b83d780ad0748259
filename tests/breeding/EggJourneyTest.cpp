// In the whole game: an egg won in battle goes from the ship's cargo into the homeworld's incubator, and one that no
// incubator can take yet waits there without standing between the player and the campaign.

#include "engine/objects/Tile.h"
#include "engine/tags/MonsterTag.h"
#include "game/hud/common/HudText.h"
#include "game/hud/dialog/beasts/SelectFirstPetDialog.h"
#include "game/hud/dialog/beasts/breeding/NewBattleEggDialog.h"
#include "game/player/Player.h"
#include "managers/DialogManager.h"
#include "managers/beasts/EggDataVO.h"
#include "managers/buildings/BuildingAppointmentDataVO.h"
#include "managers/buildings/BuildingManager.h"
#include "managers/campaign/CampaignManager.h"
#include "managers/data/LocalizationManager.h"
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

/// A player in the device's language of the test's parameter.
class EggWaitingInTheCargo : public Journey, public testing::WithParamInterface<std::string> {
protected:
    EggWaitingInTheCargo() { m_Language = GetParam(); }

    /// Puts a new battle egg in the cargo and waits for the dialog that announces it, in front.
    static Ref<NewBattleEggDialog> winAnEgg() {
        Player::player->addEggToBattleEggQueue(MonsterTag::STARTER_PET_IDS.front());
        EXPECT_TRUE(Player::player->checkBattleEggQueue());
        return dialogInFront();
    }
    static Ref<NewBattleEggDialog> dialogInFront() {
        runFor(500);
        const auto dialog = DialogManager::getDialogByType<NewBattleEggDialog>();
        if (dialog) bringForward(*dialog);
        return dialog;
    }
};

TEST_P(EggWaitingInTheCargo, SaysWhatFreesAnIncubatorAndTheAttackButtonStillLeadsToBattle) {
    start(Save::afterTutorial());
    // The tutorial leaves its second egg hatching in the only incubator, which has no room for another.
    const auto egg = winAnEgg();
    ASSERT_TRUE(egg);
    ASSERT_FALSE(egg->child("IncubateDialogButtonMC").getDisplay()->visible());
    EXPECT_EQ(egg->child<HudText>("eggInfo").getText(), LocalizationManager::msg("battle_egg_no_room"));
    savePicture("egg-waiting-for-an-incubator-" + GetParam());
    tap("SendToCargoButtonMC");
    ASSERT_TRUE(egg->isClosed());
    ASSERT_TRUE(Player::player->hasBattleEgg());

    // The attack button shows the cargo first; keeping the egg there goes on to the campaign's map.
    tap("AttackButtonMC");
    const auto again = dialogInFront();
    ASSERT_TRUE(again);
    EXPECT_FALSE(again->child("IncubateDialogButtonMC").getDisplay()->visible());
    tap("SendToCargoButtonMC");
    runFor(1500);
    EXPECT_TRUE(again->isClosed());
    EXPECT_TRUE(Player::player->hasBattleEgg()) << "the egg still waits in the cargo";
    EXPECT_TRUE(CampaignManager::s_CampaignHud) << "the campaign's map is up";
}

INSTANTIATE_TEST_SUITE_P(Languages, EggWaitingInTheCargo, testing::Values("en", "fr", "de", "ru"),
                         [](const auto& info) { return info.param; });

}  // namespace
}  // namespace driftkin::test
