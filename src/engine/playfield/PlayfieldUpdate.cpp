/*
 * Refreshes the playfield's display list once the playfield has moved, and steps the gameplay
 * objects, action tiles and loot. The gameplay step works in passes that share each object's
 * wasOnScreen flag: the first pass updates objects and sets the flag, and later passes read it to
 * attach or hide models. Tiles and loot come last.
 */
#include "engine/objects/LevelRect.h"
#include "engine/objects/Loot.h"
#include "engine/objects/Moby.h"
#include "engine/objects/Tile.h"
#include "engine/playfield/Iso.h"
#include "engine/playfield/Playfield.h"
#include "game/screen/Game.h"

namespace driftkin {

namespace {

/// Gameplay objects are updated and shown within this many tiles of the screen.
constexpr double kOnScreenMarginTiles = 2;

bool hasParent(const GameObj& obj) {
    return obj.m_Model && obj.m_Model->parent();
}

}  // namespace

void Playfield::update() {
    sortIfNecessary();
    if (x() != displayListLastX || y() != displayListLastY) {
        updateDisplayList();
        if (const Ref<Game> game = Game::getInstance()) game->updateBackgroundScrolling();
    }
}

void Playfield::updateGameplay() {
    const GameMode mode = Game::gameMode();
    if (mode != GAME_MODE_PLAY) {
        throw std::logic_error(
            "Playfield.updateGameplay should only be called during GAME_MODE_PLAY but game mode was: " +
            std::to_string(static_cast<int>(mode)));
    }
    const int marginX = toInt(Iso::widthOnScreen(kOnScreenMarginTiles));
    const int marginY = toInt(Iso::heightOnScreen(kOnScreenMarginTiles));
    const int width = stageWidth();
    const int height = stageHeight();

    // Objects that an update appends are visited too.
    for (std::size_t i = 0; i < gameplayObjects.size(); ++i) {
        // Holds its own reference, because an update that appends may reallocate the vector and
        // leave a reference into it dangling.
        const Ref<GameObj> obj = gameplayObjects[i];
        if (obj->region() != curRegion) {
            // Clearing the flag sends an object of another region to the hiding pass below if its
            // model is still attached.
            obj->wasOnScreen = false;
            continue;
        }
        // Measured before the update and stored after it, so during its update the object still
        // sees the flag from the previous pass.
        const bool near =
            !obj->isEditorClassType() && isObjectOnScreenWithMarginSameRegion(*obj, marginX, marginY, width, height);
        if (obj->updateState == GameObj::UPDATE_ALWAYS || (obj->updateState == GameObj::UPDATE_NORMAL && near)) {
            obj->preUpdate();
            obj->update();
            obj->postUpdate();
        }
        obj->wasOnScreen = near;
    }

    // Runs after the object loop, so it sees positions as this step left them. An object going
    // from 100 to 108 gives -8, the opposite of its own motion.
    if (cameraHitchObject && !m_AutoPanning) {
        updateHitchedCamera(cameraHitchObject->lastX - cameraHitchObject->x(),
                            cameraHitchObject->lastY - cameraHitchObject->y());
    }

    std::size_t onCount = 0;
    std::size_t offCount = 0;
    // These lists only grow here, so entries past the counts may be left over from an earlier
    // call; loop to the counts, not to size().
    if (gameObjOnScreen.size() < gameplayObjects.size()) gameObjOnScreen.resize(gameplayObjects.size());
    if (gameObjOffScreen.size() < gameplayObjects.size()) gameObjOffScreen.resize(gameplayObjects.size());
    for (const Ref<GameObj>& obj : gameplayObjects) {
        if (obj->wasOnScreen) {
            gameObjOnScreen[onCount++] = obj;
        } else if (hasParent(*obj)) {
            gameObjOffScreen[offCount++] = obj;
        }
    }
    for (std::size_t i = 0; i < onCount; ++i) {
        GameObj& obj = *gameObjOnScreen[i];
        if (obj.m_Model && !obj.m_Model->parent()) foreground->addChild(obj.m_Model);
    }
    for (std::size_t i = 0; i < offCount; ++i) hideGameplayObject(*gameObjOffScreen[i]);

    for (const Ref<Tile>& tile : Tiles(actionTiles)) {
        if (tile->region() == curRegion) tile->update();
    }
    for (const Ref<Loot>& loot : std::vector(loots)) loot->update();
}

void Playfield::updateAllMobyTints() {
    for (const Ref<Moby>& moby : getAllMobys()) moby->adjustTintByRectangle();
}

// The first query for a region searches the rectangles, and later ones reuse that answer for as
// long as the entry stays set.
bool Playfield::regionHasTintRectangles(int region) const {
    if (region < 0 || region >= MAX_REGIONS) return false;
    std::optional<bool>& cached = _regionHasTintRectangles[static_cast<std::size_t>(region)];
    if (!cached) cached = !getAllRects({.action = RectGameDataVO::ACTION_TINT, .region = region}).empty();
    return *cached;
}

}  // namespace driftkin
