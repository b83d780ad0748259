/*
 * Looks the playfield, HUD and front dialog up afresh on each call and keeps nothing between
 * calls.
 */
#include "support/game/JourneyScreen.h"

#include "engine/objects/Tile.h"
#include "game/hud/main/MainHud.h"
#include "game/hud/main/TargetTileHud.h"
#include "game/screen/Game.h"

namespace driftkin::test::journey {

Ref<Playfield> playfield() {
    const auto game = Game::getInstance();
    if (!game || !game->playfield) throw std::runtime_error("no homeworld on the screen");
    return game->playfield;
}

Ref<MainHud> mainHud() {
    const auto game = Game::getInstance();
    // Null when there is no game, where playfield() throws instead.
    return game ? game->m_MainHud : nullptr;
}

bool isSelected(const Tile& tile) {
    const auto hud = mainHud();
    // Tiles are compared by address, so a different Tile object with equal data does not match.
    return hud && hud->targetTileHud() && hud->targetTileHud()->getTile().get() == &tile;
}

std::string frontName() {
    // An active dialog is named even when an action bar is also up.
    if (const auto dialog = DialogManager::getActive()) return dialog->className();
    const auto hud = mainHud();
    if (hud && hud->targetTileHud()) return "the action bar";
    return "the homeworld";
}

}  // namespace driftkin::test::journey
