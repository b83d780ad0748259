// In the whole game, by taps alone: the comm tower, repaired if it needs it, leads to the alliance screen; an alliance
// founded on the alliance screen and found again there as the player's own.

#include "engine/objects/Tile.h"
#include "game/hud/HudCreationManager.h"
#include "game/hud/dialog/InfoDialog.h"
#include "game/hud/dialog/alliances/AllianceDialog.h"
#include "game/hud/dialog/alliances/CreateAlliancePanel.h"
#include "game/hud/dialog/alliances/MyAlliancePanel.h"
#include "game/hud/dialog/missions/SetPlayerNameDialog.h"
#include "game/hud/main/MainHud.h"
#include "game/screen/Game.h"
#include "managers/DialogManager.h"
#include "managers/alliances/AllianceManager.h"
#include "managers/alliances/AllianceVO.h"
#include "managers/buildings/BuildingDataVO.h"
#include "managers/buildings/BuildingManager.h"
#include "support/game/AllianceSteps.h"
#include "support/game/Journey.h"

namespace driftkin::test {
namespace {

using BM = BuildingManager;

/// The comm tower's repair and an alliance's founding, and some.
constexpr int kEnoughForAnAlliance = 60000;

TEST_F(Journey, TheLockedAllianceScreenPointsAtTheCommTowerOnlyWhileItsRepairCanStart) {
    start(Save::afterTutorial().withLunar(kEnoughForAnAlliance));
    const Ref<Tile> tower = newestBuilding(BM::kBuildingTypeCommTower);
    ASSERT_EQ(tower->buildingData()->upgrade(), 0) << "the tower stands broken";
    const Ref<MainHud> hud = Game::getInstance()->m_MainHud;

    EXPECT_FALSE(HudCreationManager::allianceDialog()) << "alliances are locked";
    EXPECT_TRUE(hud->hasTargetTile()) << "the tower whose repair can start is selected";
    readNotices();
    hud->clearTargetTileHard();

    // Once its repair runs, there is nothing to start there, and the notice alone says why the screen is locked.
    tapTile(*tower).tap("UpgradeButtonMC").tap("BuyBuildingUpgradeButtonMC");
    ASSERT_TRUE(BM::isAppointmentScheduled(*tower, BM::kAppointmentTypeUpgrade));
    dismissDialogs();
    hud->clearTargetTileHard();
    ASSERT_FALSE(DialogManager::hasDialog());
    EXPECT_FALSE(HudCreationManager::allianceDialog());
    EXPECT_FALSE(hud->hasTargetTile());
    EXPECT_TRUE(DialogManager::getDialogByType<InfoDialog>()) << "the locked notice";
}

TEST_F(Journey, ThePlayerRepairsTheCommTowerAndFoundsAnAllianceThatTheScreenThenShowsAsTheirOwn) {
    start(Save::afterTutorial().withLunar(kEnoughForAnAlliance));
    // The tower stands broken until its first upgrade, which repairs it.
    journey::openTheAllianceScreen(*this, "Starfarer");
    ASSERT_TRUE(DialogManager::getDialogByType<AllianceDialog>()) << "the comm tower leads to the alliance screen";
    savePicture("journey-alliance-join");

    tap(AllianceDialog::kCreateTab);
    type(CreateAlliancePanel::kNameInput, "Starfall").type(CreateAlliancePanel::kDescriptionInput, "Onward");
    tap(CreateAlliancePanel::kPrivateButton);
    savePicture("journey-alliance-create");
    tap(CreateAlliancePanel::kSaveButton).tap("OkButtonMC");
    wait(std::chrono::seconds(3));
    savePicture("journey-alliance-founded");
    readNotices();

    ASSERT_TRUE(AllianceManager::playerAlliance);
    EXPECT_EQ(AllianceManager::playerAlliance->name, "Starfall");
    EXPECT_EQ(AllianceManager::playerAllianceRank, AllianceManager::kAllianceRankLeader);
    const auto dialog = DialogManager::getDialogByType<AllianceDialog>();
    ASSERT_TRUE(dialog) << "the screen came back on the new alliance";
    EXPECT_TRUE(dialog->alliancePage().visible());
    savePicture("journey-alliance-own");

    restart();
    EXPECT_EQ(AllianceManager::playerAllianceRank, AllianceManager::kAllianceRankLeader) << "kept by the server";
    // A member's game also asks for the alliance challenge, whose endpoint is the challenge feature's; a server
    // without it refuses that request, and nothing else may go wrong.
    for (const std::string& problem : takeProblems()) EXPECT_THAT(problem, testing::HasSubstr("getChallengeInfo"));
}

}  // namespace
}  // namespace driftkin::test
