// Placing a footprint on the cell grid: a bought building, a moved tile, or the tile that the HUD has selected.

#include "engine/display/ColorFilter.h"
#include "engine/display/GpuUtils.h"
#include "engine/models/Model.h"
#include "engine/models/ModelManager.h"
#include "engine/objects/Tile.h"
#include "engine/playfield/Iso.h"
#include "engine/playfield/Playfield.h"
#include "engine/tags/TileTag.h"
#include "game/Globals.h"
#include "game/hud/main/GridFootprint.h"
#include "managers/data/UIManager.h"
#include "managers/sound/SoundManager.h"
#include "managers/tutorial/TutorialManager.h"
#include "managers/tutorial/TutorialTargets.h"
#include "platform/display/Stage.h"
#include "platform/scene/Scene.h"
#include "platform/scene/Tween.h"

namespace driftkin {
namespace {

constexpr char kGuiName[] = "placementGui";
constexpr char kModelHolderName[] = "placementGui.modelHolder";
constexpr char kOkName[] = "placementGui.ok";
constexpr char kCancelName[] = "placementGui.cancel";
constexpr char kMoveName[] = "placementGui.move";
constexpr char kOkImage[] = "tile_placement_ok";
constexpr char kCancelImage[] = "tile_placement_cancel";
constexpr char kMoveImage[] = "tile_placement_move";
// Only the size the footprint is built with; `startPlacement` resizes it before each use.
constexpr int kStartFootprintTiles = 4;
constexpr double kGuiMoveSeconds = 0.1;
constexpr double kPulseSeconds = 1;
constexpr double kPulseBrightness = -0.25;
constexpr double kDropSeconds = 0.6;
constexpr double kDropShare = 0.075;
constexpr double kMinDropPixels = 10;
/// The art of a refused placement lets through half of what lies beneath: the building in its way, which the art is
/// drawn over, and the footprint's refused cells under the art.
constexpr double kRefusedArtAlpha = 0.5;
/// Long enough to bring any drop to its end.
constexpr double kFinishTweenSeconds = 3600;

/// The scene's tween runner advances the widget's tweens once a frame.
void runTween(const Ref<scene::Tween>& tween) {
    if (GpuUtils::scene) GpuUtils::scene->juggler().add(tween);
}

void stopTween(const Ref<scene::Tween>& tween) {
    if (tween && GpuUtils::scene) GpuUtils::scene->juggler().remove(tween);
}

Ref<scene::DisplayObject> makeImage(const char* image, const char* name, ModelCallback onLoad) {
    const Ref<Model> model =
        ModelManager::getModel(UIManager::getImageFilename(image), "", {.onLoadCallback = std::move(onLoad)});
    model->setName(name);
    return model;
}

IsoVec roundedCell(const IsoVec& pos) {
    IsoVec cell = pos;
    cell.round();
    return cell;
}

/// A model's art is re-baked at its scale; anything else is scaled plainly.
void scaleToIso(const Ref<scene::DisplayObject>& object) {
    if (!object) return;
    if (const Ref<Model> model = refCast<Model>(object)) {
        model->setScaleWithBakeDelay(Iso::getScale(), Iso::getScale());
        return;
    }
    object->setScaleX(Iso::getScale());
    object->setScaleY(Iso::getScale());
}

// A negative id means that there is no sound to play.
void playPlacedSound() {
    if (Playfield::s_TilePlacedSoundId >= 0) SoundManager::playById(Playfield::s_TilePlacedSoundId);
}

}  // namespace

// The widget

void Playfield::ensurePlacementGui() {
    if (placementGui) return;
    placementGui = make<scene::Container>();
    placementGui->setName(kGuiName);
    m_PlacementModelHolder = make<scene::Container>();
    m_PlacementModelHolder->setName(kModelHolderName);
    placementGui->addChild(m_PlacementModelHolder);
    // The cancel image stands left of the art by its own width, which is known only once its picture has arrived:
    // the first placement of a session would otherwise lay it over the art and the confirm image. Load callbacks run
    // on a later update, never inside `getModel`, so each image is named and in the widget when its callback comes.
    const Weak<Playfield> self(this);
    const auto relayOut = [self](Model&) {
        if (const Ref<Playfield> playfield = self.lock(); playfield && playfield->isPlacementInProgress())
            playfield->layOutPlacementButtons();
    };
    placementGui->addChild(makeImage(kOkImage, kOkName, relayOut));
    placementGui->addChild(makeImage(kCancelImage, kCancelName, relayOut));
    placementGui->addChild(makeImage(kMoveImage, kMoveName, relayOut));
    placementGridFootprint = make<GridFootprint>(kStartFootprintTiles, kStartFootprintTiles, true);
    placementGuiTween = make<scene::Tween>(placementGui, kGuiMoveSeconds, scene::Transition::kEaseInOut);
    placementGuiImageFilter = make<ColorFilter>();
    placementGuiImageFilterTween =
        make<scene::Tween>(placementGuiImageFilter, kPulseSeconds, scene::Transition::kEaseInOut);
}

Ref<scene::DisplayObject> Playfield::placementImage(const char* name) const {
    return placementGui ? placementGui->getChildByName(name) : nullptr;
}

// Being on the overlay is what counts as in progress. A model placement that still waits for its
// copy is therefore not in progress yet: `completePlacement` ignores it, while `cancelPlacement`
// does end it.
bool Playfield::isPlacementInProgress() const {
    return placementGui && overlayLayer && placementGui->parent() == overlayLayer;
}

// The answer of the last `refreshPlacementValidity`; the validator is not asked again here.
bool Playfield::isPlacementValid() const {
    return m_PlacementValid;
}

// Starting and showing

void Playfield::startPlacement(PlacementCallback completeCallback, const PlacementOptions& options) {
    // Ends a running placement first, which runs its cancel callback. A call without a complete
    // callback thus does nothing but cancel.
    cancelPlacement();
    if (!completeCallback) return;
    ensurePlacementGui();
    m_PlacementComplete = std::move(completeCallback);
    m_PlacementHover = options.hoverCallback;
    m_PlacementValidate = options.validateCallback;
    m_PlacementCancel = options.cancelCallback;
    // An explicit choice wins. With the default, the mere presence of a cancel callback selects
    // the buttons, even if that callback does nothing.
    placementEndOn = options.endOn != kPlacementEndOnDefault ? options.endOn
                     : m_PlacementCancel                     ? kPlacementEndOnButtons
                                                             : kPlacementEndOnClick;
    placementXTiles = options.xTiles;
    placementYTiles = options.yTiles;
    placementGridFootprint->setWidthHeight(placementXTiles, placementYTiles);

    // The middle of the stage, moved into the playfield's own pixels: with a stage 800 wide and
    // the playfield at x -200, the start is 400 + 200 = 600. Each later option overrides the
    // earlier ones.
    Point start = {Globals::nativeStage ? Globals::nativeStage->stageWidth() / 2.0 - x() : 0,
                   Globals::nativeStage ? Globals::nativeStage->stageHeight() / 2.0 - y() : 0};
    if (options.startX) start.x = *options.startX;
    if (options.startY) start.y = *options.startY;
    if (options.startPos) start = Iso::getScreenCoords(*options.startPos);
    placementScreenPosition = {static_cast<double>(toInt(start.x)), static_cast<double>(toInt(start.y))};

    placementIsMobile = true;
    placementShowMoveButton = false;
    // Cell and target were cleared by the cancel above, so this marks the new placement invalid
    // until `updatePlacement` finds its first cell.
    refreshPlacementValidity();
    // Ending a placement raises the serial as well. If a copy was requested under serial 4,
    // cancelling makes it 5 and this makes it 6, so the late copy no longer matches.
    const int serial = ++m_PlacementSerial;
    if (options.model) {
        placementIsTile = false;
        // Index 0 puts the footprint beneath the art and the buttons.
        placementGui->addChildAt(placementGridFootprint, 0);
        const Weak<Playfield> self(this);
        ModelManager::cloneModel(*options.model, {.onLoadCallback = [self, serial](Model& copy) {
            const Ref<Playfield> playfield = self.lock();
            // A copy that arrives after its placement has ended belongs to nothing, whatever is placed now.
            if (!playfield || !playfield->isPlacementCurrent(serial)) {
                copy.cleanup();
                return;
            }
            playfield->placementOnLoadModel(Ref<Model>(&copy), serial);
        }});
    } else if (options.tile) {
        placementIsTile = true;
        placementIsMobile = options.tile->isMovable();
        // With the move button the tile starts fixed in place: a movable tile shows the button but
        // is not mobile, and an immovable one gets neither.
        if (options.showMoveButton) {
            placementShowMoveButton = placementIsMobile;
            placementIsMobile = false;
        }
        // Here the footprint hangs under the tile and not in the widget, which is why
        // `endPlacement` asks it for its parent before removing it.
        options.tile->addUnderlay(*placementGridFootprint, 0);
        placementOnLoadModel(options.tile->getMainModel(), serial);
    }
}

// The serial alone is not enough: after `endPlacement` it stands at a new value with no placement
// behind it, and the empty complete callback shows that.
bool Playfield::isPlacementCurrent(int serial) const {
    return serial == m_PlacementSerial && m_PlacementComplete;
}

// The common last step of both kinds of start. The widget joins the overlay before
// `updatePlacement`, which converts its position to global coordinates, and `qvRenderPlacementGui`
// comes last because it needs the cell found there.
void Playfield::placementOnLoadModel(const Ref<scene::DisplayObject>& model, int serial) {
    if (!isPlacementCurrent(serial)) return;
    setPlacementModel(model);
    addOverlay(*placementGui);
    updatePlacement();
    qvRenderPlacementGui();
}

// Swaps the highlighted art, with null to let go of it. The old art gets its looks back before the
// new one is stored, since `m_PlacementModelAlpha` still belongs to the old one until then.
void Playfield::setPlacementModel(const Ref<scene::DisplayObject>& model) {
    if (placementModel && placementModel->filter() == placementGuiImageFilter) placementModel->setFilter(nullptr);
    if (placementModel) placementModel->setAlpha(m_PlacementModelAlpha);
    stopTween(placementGuiImageFilterTween);
    if (m_PlacementModelHolder) {
        // Loops over a copy of the list because `removeChild` changes the original. Only art held
        // by the widget is cleaned up here; a tile's model that has a parent of its own never
        // enters the holder and stays with its tile.
        for (const Ref<scene::DisplayObject>& child : std::vector(m_PlacementModelHolder->children())) {
            m_PlacementModelHolder->removeChild(child);
            if (const Ref<Model> held = refCast<Model>(child)) held->cleanup();
        }
    }
    placementModel = model;
    if (!model) return;
    // Must be read before the next `refreshPlacementValidity`, which may replace the alpha with
    // the refused one.
    m_PlacementModelAlpha = model->alpha();
    if (!model->parent() && m_PlacementModelHolder) m_PlacementModelHolder->addChild(model);
    if (const Ref<Model> art = refCast<Model>(model)) art->setAllowFlatten(false);
    model->setFilter(placementGuiImageFilter);
    placementGuiImageFilterTween->reset(placementGuiImageFilter, kPulseSeconds, scene::Transition::kEaseInOut);
    placementGuiImageFilterTween->animate(&ColorFilter::brightness, &ColorFilter::setBrightness, kPulseBrightness);
    // Reversing and repeating forever turn the single fade into a pulse that darkens the art and
    // brightens it again until the tween is stopped.
    placementGuiImageFilterTween->setReverse(true);
    placementGuiImageFilterTween->setRepeatCount(scene::Tween::kForever);
    runTween(placementGuiImageFilterTween);

    // The art starts raised by 7.5% of its height, but by at least 10 pixels, and bounces down to
    // y 0. A height of 200 gives 15; a height of 100 would give 7.5 and so gets 10.
    model->setY(-std::max(kDropShare * model->height(), kMinDropPixels));
    placementGuiImageTransformTween = make<scene::Tween>(model, kDropSeconds, scene::Transition::kEaseOutBounce);
    placementGuiImageTransformTween->moveTo(model->x(), 0);
    runTween(placementGuiImageTransformTween);
}

// Following the finger

void Playfield::refreshPlacementValidity() {
    if (!placementIso && !placementTarget) {
        m_PlacementValid = false;
    } else if (!m_PlacementValidate) {
        m_PlacementValid = true;
    } else {
        m_PlacementValid = m_PlacementValidate(placementTarget, placementIso.value_or(IsoVec{}));
    }
    if (placementGridFootprint) placementGridFootprint->setValid(m_PlacementValid);
    // Only art that the player drags about: a tile that is merely highlighted keeps its looks where it stands.
    if (placementModel) {
        // Art with an alpha of 0.8 drops to 0.5 over a refused cell and returns to 0.8 on a valid
        // one.
        const bool seeThrough = placementIsMobile && !m_PlacementValid;
        placementModel->setAlpha(seeThrough ? kRefusedArtAlpha : m_PlacementModelAlpha);
    }
    if (placementEndOn != kPlacementEndOnButtons) return;
    if (const Ref<scene::DisplayObject> ok = placementImage(kOkName)) {
        ok->setFilter(m_PlacementValid ? nullptr : GpuUtils::createGreyscaleFilter(1));
    }
}

// Turns the finger's point into a cell and a target. Validity is refreshed on every call, as the
// target can change within a cell, but the hover callback and the slide run only when the cell
// changes.
void Playfield::updatePlacement() {
    if (!placementGui) return;
    // Copied before `placementIso` is overwritten. It is empty on the first call of a placement,
    // so that call always goes through to the hover callback.
    const std::optional<IsoVec> oldCell = placementIso;
    s_PlacementScreenPos = placementGui->localToGlobal({0, 0});
    placementIso = Iso::screenToIso(placementScreenPosition.x, placementScreenPosition.y, true);
    placementTarget = getObjectAtScreenCoords(toInt(s_PlacementScreenPos.x), toInt(s_PlacementScreenPos.y));
    refreshPlacementValidity();
    if (oldCell && *oldCell == *placementIso) return;
    if (m_PlacementHover) m_PlacementHover(placementTarget, *placementIso);
    const Point to = Iso::getScreenCoords(*placementIso);
    // The first cell is taken with a duration of 0, so the widget does not slide in from where the
    // last placement left it.
    placementGuiTween->reset(placementGui, oldCell ? kGuiMoveSeconds : 0, scene::Transition::kEaseInOut);
    placementGuiTween->moveTo(to.x, to.y);
    runTween(placementGuiTween);
}

// To be called once the new scale is set in `Iso`. Otherwise the next `updatePlacement` would read
// the old pixels at the new scale and could land on another cell.
void Playfield::rederivePlacementPoint() {
    // The finger's point is in pixels of the old scale; its cell is what the player sees.
    if (isPlacementInProgress() && placementIso) placementScreenPosition = Iso::getScreenCoords(*placementIso);
}

void Playfield::qvRenderPlacementGui() {
    if (!isPlacementInProgress()) return;
    if (placementIso) {
        const Point at = Iso::getScreenCoords(*placementIso);
        // A slide still running aims at pixels worked out earlier and would overwrite the position
        // set here.
        stopTween(placementGuiTween);
        placementGui->setX(at.x);
        placementGui->setY(at.y);
    }
    placementGridFootprint->setShowMoveArrows(placementIsMobile);
    placementGridFootprint->qvRender();
    layOutPlacementButtons();
}

// Runs on each render of the widget and again when a button's picture arrives. The art is scaled
// before its bounds are taken, and the buttons before the cancel image's width is read, so the
// order matters. A tile's art keeps the scale it has.
void Playfield::layOutPlacementButtons() {
    if (!placementModel) return;
    if (!placementIsTile) scaleToIso(placementModel);
    const Rect bounds = placementModel->getBounds(placementModel->parent().get());
    const auto place = [](const Ref<scene::DisplayObject>& image, bool shown, Point at) {
        if (!image) return;
        image->setVisible(shown);
        image->setX(shown ? at.x : 0);
        image->setY(shown ? at.y : 0);
    };
    const bool onButtons = placementEndOn == kPlacementEndOnButtons;
    const Ref<scene::DisplayObject> ok = placementImage(kOkName);
    const Ref<scene::DisplayObject> cancel = placementImage(kCancelName);
    const Ref<scene::DisplayObject> move = placementImage(kMoveName);
    // The buttons keep their size against the art as the camera zooms.
    for (const Ref<scene::DisplayObject>& button : {ok, cancel, move}) scaleToIso(button);
    place(ok, onButtons, {bounds.right(), bounds.y});
    if (ok) TutorialManager::addTarget(TutorialTargets::kTargetConfirmBuyTileButton, ok);
    // With art from x -60 to 60 and a cancel image 40 wide, cancel goes to -100 and confirm to 60,
    // one on each side of the art.
    place(cancel, onButtons, {bounds.x - (cancel ? cancel->width() : 0), bounds.y});
    place(move, placementShowMoveButton, {bounds.right(), bounds.y});
}

// Ending

void Playfield::completePlacement() {
    if (!isPlacementInProgress()) return;
    if (!m_PlacementValid) {
        cancelPlacement();
        return;
    }
    // Callback, target and cell are copied out because `endPlacement` clears them. The callback
    // runs last, so it may start another placement without having it wiped.
    const PlacementCallback complete = m_PlacementComplete;
    const Ref<GameObj> target = placementTarget;
    const IsoVec cell = placementIso.value_or(IsoVec{});
    endPlacement();
    if (complete) complete(target, cell);
}

// The callback is taken out before the state is cleared and runs after it, so a callback that
// cancels again does not run twice. With nothing to cancel, only the clearing is repeated.
void Playfield::cancelPlacement() {
    const Callback<void()> cancel = std::move(m_PlacementCancel);
    endPlacement();
    if (cancel) cancel();
}

// Clears the state without calling any of the callbacks. They are emptied first, so the validity
// refresh below cannot reach the validator of the placement that is ending.
void Playfield::endPlacement() {
    m_PlacementComplete = {};
    m_PlacementHover = {};
    m_PlacementValidate = {};
    m_PlacementCancel = {};
    ++m_PlacementSerial;
    placementTarget = nullptr;
    placementIso.reset();
    refreshPlacementValidity();
    placementScreenPosition = {};
    placementDrag = false;
    // No widget means that no placement was ever shown, so there is nothing to take down.
    if (!placementGui) return;
    stopTween(placementGuiTween);
    stopTween(placementGuiImageFilterTween);
    if (placementGuiImageTransformTween) {
        // Runs the drop to its end by hand, so the art rests at y 0. Merely stopping the tween
        // would leave a tile's own art hanging at its height of that moment.
        placementGuiImageTransformTween->advanceTime(kFinishTweenSeconds);
        stopTween(placementGuiImageTransformTween);
        placementGuiImageTransformTween = nullptr;
    }
    // Comes after the validity refresh, which may have made the art see-through; this gives it
    // back its own alpha.
    setPlacementModel(nullptr);
    if (const Ref<scene::Container> holder = placementGridFootprint->parent())
        holder->removeChild(placementGridFootprint);
    // A placement that ended while its copy was still loading never reached the overlay.
    if (isPlacementInProgress()) removeOverlay(*placementGui);
    TutorialManager::removeTarget(TutorialTargets::kTargetConfirmBuyTileButton);
}

// The selected tile and moved tiles

void Playfield::startHighlightTile(Tile& tile, PlacementEndOn endOn) {
    // `startPlacement` would cancel too, but a running move puts its tile back when cancelled, and
    // that must happen before `start` is read.
    cancelPlacement();
    const Ref<Tile> highlighted(&tile);
    const Ref<TileTag> tag = tile.tag();
    const IsoVec start = tile.pos;
    const Weak<Playfield> self(this);
    startPlacement(
        [highlighted, start](const Ref<GameObj>&, const IsoVec& cell) {
            // Compared with the rounded start because the position may lie between cells: a tile
            // at x 3.2 that ends on cell 3 has not moved and stays silent.
            if (highlighted->isABuilding() && cell != roundedCell(start)) playPlacedSound();
        },
        {.validateCallback =
             [self, highlighted, tag](const Ref<GameObj>&, const IsoVec& cell) {
                 const Ref<Playfield> playfield = self.lock();
                 // Without a tag every cell is refused, so ending the highlight takes the cancel
                 // path.
                 return playfield && tag && playfield->validBuildingPlacement(*tag, cell, {highlighted});
             },
         .cancelCallback = [] {},
         .endOn = endOn,
         .xTiles = tag ? tag->xTiles : 1,
         .yTiles = tag ? tag->yTiles : 1,
         .startPos = start,
         .tile = highlighted,
         .showMoveButton = true});
}

void Playfield::endHighlightTile() {
    completePlacement();
}

// Lifts a tile into the drag layer and lets it follow the placement. The layer, the mode and the
// islands computed here are temporary, and both the complete and the cancel callback must undo all
// three.
void Playfield::startMoveTile(Tile& tile, PlacementEndOn endOn) {
    // Must come before the set-up below: cancelling an earlier move resets the islands and, if it
    // was this same tile, its layer and mode too.
    cancelPlacement();
    const Ref<Tile> moved(&tile);
    const Ref<TileTag> tag = tile.tag();
    moveTileLayer(tile, LAYER_DRAG);
    tile.setPlayfieldMode(Tile::kPlayfieldModeMoving);
    if (tag) calcValidBuildingPlacementIslands(*tag, moved);
    const IsoVec start = tile.pos;
    const Weak<Playfield> self(this);
    startPlacement(
        [self, moved, start](const Ref<GameObj>&, const IsoVec& cell) {
            const Ref<Playfield> playfield = self.lock();
            if (!playfield) return;
            if (moved->isABuilding() && cell != roundedCell(start)) playPlacedSound();
            moved->setPlayfieldMode(Tile::kPlayfieldModeDefault);
            playfield->moveTileLayer(*moved, LAYER_FOREGROUND);
            playfield->moveTile(*moved, cell);
            playfield->resetValidBuildingPlacementIslands();
        },
        {.hoverCallback = [moved](const Ref<GameObj>&, const IsoVec& cell) { moved->renderAt(cell.x, cell.y, cell.z); },
         .validateCallback =
             [self, moved, tag](const Ref<GameObj>&, const IsoVec& cell) {
                 const Ref<Playfield> playfield = self.lock();
                 return playfield && tag && playfield->validBuildingPlacement(*tag, cell, {moved});
             },
         .cancelCallback =
             [self, moved, start] {
                 const Ref<Playfield> playfield = self.lock();
                 if (!playfield) return;
                 moved->setPlayfieldMode(Tile::kPlayfieldModeDefault);
                 if (moved->layer != LAYER_FOREGROUND) playfield->moveTileLayer(*moved, LAYER_FOREGROUND);
                 playfield->moveTile(*moved, start);
                 playfield->resetValidBuildingPlacementIslands();
             },
         .endOn = endOn,
         .xTiles = tag ? tag->xTiles : 1,
         .yTiles = tag ? tag->yTiles : 1,
         .startPos = start,
         .tile = moved});
}

// On a valid cell the tile stays there; on a refused one `completePlacement` cancels and the tile
// returns to its start.
void Playfield::endMoveTile() {
    completePlacement();
}

}  // namespace driftkin
