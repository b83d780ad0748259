#include "engine/objects/Tile.h"
#include "engine/playfield/Playfield.h"
#include "game/hud/main/MainHud.h"
#include "game/hud/main/TargetTileHud.h"
#include "game/screen/Game.h"
#include "managers/DialogManager.h"
#include "platform/desktop/Application.h"
#include "support/game/Journey.h"

namespace driftkin::test {
namespace {

constexpr int kFirstHabitatLuid = 24;

Ref<TargetTileHud> actionBar() {
    return Game::getInstance()->m_MainHud->targetTileHud();
}

TEST_F(Journey, TappingABuildingShowsItsActionBarAndTappingItAgainPutsItAway) {
    start();
    ASSERT_FALSE(DialogManager::hasDialog());
    const Ref<Playfield> playfield = Game::getInstance()->playfield;
    const Ref<Tile> habitat = playfield->getTileByLuid(kFirstHabitatLuid);
    ASSERT_TRUE(habitat);

    const Point onHabitat = playfield->getScreenCoordsFromIso(habitat->pos);
    Journey::tap(onHabitat);
    ASSERT_TRUE(Game::getInstance()->m_MainHud->hasTargetTile());
    const Ref<TargetTileHud> bar = actionBar();
    ASSERT_TRUE(bar);
    EXPECT_EQ(bar->getTile(), habitat);
    EXPECT_FALSE(bar->buttons().empty());
    savePicture("journey-tile-action-bar");

    Journey::tap(onHabitat);
    runFor(1000);
    EXPECT_FALSE(Game::getInstance()->m_MainHud->hasTargetTile());
    EXPECT_FALSE(actionBar());
}

}  // namespace
}  // namespace driftkin::test
