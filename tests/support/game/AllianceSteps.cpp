/*
 * Plays the way to the alliances with taps, typed text and waits, beginning at the newest comm
 * tower. Asking to join runs the opening steps itself, so a journey needn't open the screen first.
 * The fixed waits give the game two seconds before the next step.
 */
#include "support/game/AllianceSteps.h"

#include "engine/objects/Tile.h"
#include "game/hud/dialog/alliances/AllianceScrollCollection.h"
#include "game/hud/dialog/alliances/MyAlliancePanel.h"
#include "game/hud/dialog/missions/SetPlayerNameDialog.h"
#include "managers/DialogManager.h"
#include "managers/buildings/BuildingDataVO.h"
#include "managers/buildings/BuildingManager.h"
#include "support/game/Journey.h"

namespace driftkin::test::journey {

void openTheAllianceScreen(Journey& game, const std::string& name) {
    const Ref<Tile> tower = Journey::newestBuilding(BuildingManager::kBuildingTypeCommTower);
    // A tower at upgrade 0 is the broken one, and this upgrade repairs it before the tap.
    if (tower->buildingData()->upgrade() == 0) game.upgradeBuilding(*tower);
    game.tapBuilding(BuildingManager::kBuildingTypeCommTower);
    // The name is typed only in this branch.
    if (DialogManager::getDialogByType<SetPlayerNameDialog>()) {
        game.type(SetPlayerNameDialog::kInput, name).tap(SetPlayerNameDialog::kConfirmButton);
    } else {
        game.tap("AllianceButtonMC");
    }
    game.wait(std::chrono::seconds(2));
}

void askToJoinTheListedAlliance(Journey& game, const std::string& name) {
    openTheAllianceScreen(game, name);
    game.tap(AllianceScrollCollection::kRowSymbol).wait(std::chrono::seconds(2));
    game.tap(MyAlliancePanel::kJoinButton).tap("OkButtonMC").wait(std::chrono::seconds(2));
}

}  // namespace driftkin::test::journey
