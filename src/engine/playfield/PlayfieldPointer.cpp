// How the playfield answers the player's touches: camera drags and flings, placement drags and taps, long presses.

#include "engine/events/MouseEvent.h"
#include "engine/objects/Tile.h"
#include "engine/playfield/Playfield.h"
#include "game/Globals.h"
#include "game/hud/main/MainHud.h"
#include "game/screen/Game.h"
#include "managers/network/TimeManager.h"
#include "platform/display/Events.h"
#include "platform/scene/Stage.h"

namespace driftkin {
namespace {

// A finger that rests this long or longer after its last drag step ends the drag with no fling.
constexpr double kFlingMaxRestSeconds = 0.1;
// The fling goes on for this many times the last drag step, measured from where the camera is at
// release.
constexpr double kFlingReach = 3;
constexpr double kFlingSeconds = 1;

bool isPlayOrEditing() {
    const GameMode mode = Game::gameMode();
    return mode == GAME_MODE_PLAY || mode == GAME_MODE_EDITING;
}

// A missing object or stage counts as a miss. The bounds are taken in stage space because the
// point comes from stageX and stageY.
bool boundsContain(const Ref<scene::DisplayObject>& object, Point stagePoint) {
    return object && Globals::stage && object->getBounds(Globals::stage.get()).contains(stagePoint);
}

bool isOnStage(const Ref<scene::DisplayObject>& object) {
    return object && object->stage();
}

Point stagePointOf(const display::MouseEvent& event) {
    return {event.stageX, event.stageY};
}

}  // namespace

// A mouse event may arrive wrapped in a QvMouseEvent or bare, and both are reduced to one pointer
// here. Any other event matters only if it is a long press. Only the mouse-up handler can return
// something other than STATUS_OK.
InputManager::Status Playfield::inputHandler(Event& event) {
    display::MouseEvent* pointer = nullptr;
    if (auto* wrapped = dynamic_cast<QvMouseEvent*>(&event)) {
        pointer = &wrapped->nativeEvent();
    } else {
        pointer = dynamic_cast<display::MouseEvent*>(&event);
    }
    if (!pointer) {
        if (event.type() == InputManager::LONG_PRESS) onMyLongPress();
        return InputManager::STATUS_OK;
    }
    const std::string& type = pointer->type();
    if (type == display::MouseEvent::kMouseUp) return onMyMouseUp(*pointer);
    if (type == display::MouseEvent::kMouseDown) {
        onMyMouseDown(*pointer);
    } else if (type == display::MouseEvent::kMouseMove && InputManager::dragging()) {
        onMyMouseMove(*pointer);
    } else if (type == display::MouseEvent::kClick) {
        onMyMouseClick(*pointer);
    }
    return InputManager::STATUS_OK;
}

// A press counts if it landed on the playfield or on the game's drag zone. With no game instance,
// only the first test can pass.
bool Playfield::pressAllowed() const {
    if (!isPlayOrEditing()) return false;
    const Ref<Game> game = Game::getInstance();
    return InputManager::playfieldClicked() ||
           (game && game->dragZone && InputManager::mouseTarget() == Ref<scene::DisplayObject>(game->dragZone));
}

bool Playfield::placementWidgetContains(Point stagePoint) const {
    return boundsContain(placementGui, stagePoint);
}

bool Playfield::placementCovers(Point stagePoint) const {
    return isPlacementInProgress() && placementWidgetContains(stagePoint);
}

// Decides what the coming moves will drag. A press on a mobile placement's widget or model drags
// the placement, and any other press drags the camera. A running pan is cancelled first so that it
// does not work against the finger.
void Playfield::onMyMouseDown(const display::MouseEvent& event) {
    if (!pressAllowed()) return;
    cancelAutoPan();
    const Point at = stagePointOf(event);
    if (isPlacementInProgress() && placementIsMobile &&
        (placementWidgetContains(at) || (isOnStage(placementModel) && boundsContain(placementModel, at)))) {
        placementDrag = true;
        return;
    }
    draggable = InputManager::dragging();
}

void Playfield::onMyMouseMove(const display::MouseEvent&) {
    const Point step = InputManager::dragLastDelta();
    // The placement comes before the camera: after a long press both flags can be set, and the
    // camera must then stay still.
    if (placementDrag) {
        placementScreenPosition = placementScreenPosition + step;
        updatePlacement();
        return;
    }
    if (!draggable) return;
    setX(x() + step.x);
    setY(y() + step.y);
    reboundCamera();
    // onMyMouseUp compares this time with the release to tell a fling from a drag that had come to
    // rest.
    lastUserDragTimeInSecs = TimeManager::getTimeInSecs();
}

InputManager::Status Playfield::onMyMouseUp(const display::MouseEvent&) {
    // With the playfield at x 100 and a last step of 12, the pan aims for 100 + 3 * 12 = 136. The
    // placementDrag test keeps a tile drag begun by a long press from flinging the camera.
    if (draggable && !placementDrag && TimeManager::getTimeInSecs() - lastUserDragTimeInSecs < kFlingMaxRestSeconds) {
        const Point step = InputManager::dragLastDelta();
        autoPan(x() + kFlingReach * step.x, y() + kFlingReach * step.y, kFlingSeconds);
    }
    draggable = false;
    if (!isPlacementInProgress()) return InputManager::STATUS_OK;
    placementDrag = false;
    return placementEndOn == kPlacementEndOnClick ? InputManager::STOP_PROPAGATION : InputManager::STATUS_OK;
}

// A tap is offered in turn to tile selection, the placement and the game's tile clicks. Selection
// takes every tap, even one on a tile that is not among the options.
void Playfield::onMyMouseClick(display::MouseEvent& event) {
    if (!pressAllowed()) return;
    const Point at = stagePointOf(event);
    if (isTileSelectInProgress()) {
        const Ref<Tile> tile = refCast<Tile>(InputManager::playfieldTarget());
        if (tile && std::find(tileSelectOptions.begin(), tileSelectOptions.end(), tile) != tileSelectOptions.end()) {
            attemptTileSelect(*tile);
        }
        return;
    }
    if (isPlacementInProgress()) {
        placementDrag = false;
        const bool inside = placementWidgetContains(at);
        const auto tapped = [&](const char* name) {
            const Ref<scene::DisplayObject> image = placementImage(name);
            return inside && image && image->visible() && boundsContain(image, at);
        };
        // In this mode the tap goes no further, whatever it hits. OK on an invalid placement does
        // nothing, so the placement stays open.
        if (placementEndOn == kPlacementEndOnButtons) {
            if (tapped("placementGui.ok") && isPlacementValid()) {
                completePlacement();
            } else if (tapped("placementGui.cancel")) {
                cancelPlacement();
            }
            return;
        }
        if (placementEndOn == kPlacementEndOnClick) {
            const auto game = Game::getInstance();
            const Ref<MainHud> hud = game ? game->m_MainHud : nullptr;
            if (tapped("placementGui.move") && placementIsTile) {
                if (hud) hud->moveTargetTile();
                return;
            }
            // Worked out before completePlacement, so that it describes the model as it was when
            // tapped. The cheap bounds test comes before the finer hitTest.
            const bool hit = isOnStage(placementModel) && boundsContain(placementModel, at) &&
                             placementModel->hitTest(placementModel->globalToLocal(at), true);
            if (placementIsTile && hud) hud->clearTargetTile();
            completePlacement();
            // A tap on the model only ends the placement. A tap beside it ends the placement and
            // also goes on as a normal tile click.
            if (hit) return;
        }
    }
    if (const Ref<Game> game = Game::getInstance()) {
        QvMouseEvent tap(event);
        game->handleTileClicks(tap);
    }
}

void Playfield::onMyLongPress() {
    const Ref<Tile> tile = refCast<Tile>(InputManager::playfieldTarget());
    if (!InputManager::playfieldTarget() || isTileSelectInProgress() || isPlacementInProgress()) return;
    if (!tile || !tile->isMovable()) return;
    startMoveTile(*tile, kPlacementEndOnClick);
    // The finger is still down, so the following moves drag the tile without a new press. Set
    // after startMoveTile, once the placement has been started.
    placementDrag = true;
}

}  // namespace driftkin
