#include "support/game/JourneyScreen.h"

#include "engine/objects/Tile.h"
#include "game/Globals.h"
#include "game/hud/main/MainHud.h"
#include "game/hud/main/TargetTileHud.h"
#include "game/screen/Game.h"
#include "platform/display/DisplayObjectContainer.h"
#include "platform/display/Stage.h"

namespace driftkin::test::journey {

bool shown(const display::DisplayObject& display) {
    if (!display.stage()) return false;
    Ref<display::DisplayObjectContainer> parent = display.parent();
    if (!display.visible()) return false;
    for (; parent; parent = parent->parent()) {
        if (!parent->visible()) return false;
    }
    return true;
}

bool isUnder(const display::DisplayObject& display, Point point) {
    for (Ref<display::DisplayObject> at = Globals::nativeStage->targetAt(point); at; at = at->parent()) {
        if (at.get() == &display) return true;
    }
    return false;
}

Point centreOf(const display::DisplayObject& display) {
    return display.getBounds(nullptr).center();
}

Ref<Playfield> playfield() {
    const auto game = Game::getInstance();
    if (!game || !game->playfield) throw std::runtime_error("no homeworld on the screen");
    return game->playfield;
}

Ref<MainHud> mainHud() {
    const auto game = Game::getInstance();
    return game ? game->m_MainHud : nullptr;
}

bool isSelected(const Tile& tile) {
    const auto hud = mainHud();
    return hud && hud->targetTileHud() && hud->targetTileHud()->getTile().get() == &tile;
}

std::string frontName() {
    if (const auto dialog = DialogManager::getActive()) return dialog->className();
    const auto hud = mainHud();
    if (hud && hud->targetTileHud()) return "the action bar";
    return "the homeworld";
}

std::vector<Ref<HudElement>> frontScreens() {
    if (const auto dialog = DialogManager::getActive()) return {dialog};
    std::vector<Ref<HudElement>> screens;
    if (const auto hud = mainHud()) {
        if (hud->targetTileHud()) screens.push_back(hud->targetTileHud());
        screens.push_back(hud);
    }
    return screens;
}

}  // namespace driftkin::test::journey
