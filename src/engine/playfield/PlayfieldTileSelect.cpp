// Choosing one of the tiles that a caller accepts, with bouncing arrows over the candidates.

#include "engine/display/DisposableImage.h"
#include "engine/display/GpuUtils.h"
#include "engine/objects/Tile.h"
#include "engine/playfield/Playfield.h"
#include "game/Debug.h"
#include "game/Globals.h"
#include "game/hud/main/MainHud.h"
#include "game/screen/Game.h"
#include "managers/buildings/BuildingConstants.h"
#include "managers/buildings/BuildingTagVO.h"
#include "managers/tutorial/TutorialManager.h"
#include "managers/tutorial/TutorialTargets.h"
#include "platform/display/MovieClip.h"
#include "platform/display/Stage.h"
#include "platform/display/SymbolLibrary.h"
#include "platform/scene/Scene.h"
#include "platform/scene/Tween.h"

namespace driftkin {
namespace {

constexpr char kValidArrow[] = "arrowBlueMC";
constexpr char kRefusedArrow[] = "arrowRedMC";
constexpr double kBounceSeconds = 0.35;
constexpr double kBounceHeight = 30;
constexpr double kChosenFadeSeconds = 1.5;
constexpr double kOtherFadeSeconds = 0.75;
constexpr int kChosenBounces = 3;
// A multiple of the tile's height: over a tile 80 high the arrow sits 100 above the tile's
// position.
constexpr double kArrowRaise = 1.25;
constexpr double kFrameSeconds = 1.5;
constexpr double kSmallestFrameZoom = 0.2;
// How a tile's box lies around its position: 100 wide and 80 high at (0, 0), it reaches from -50
// to 50 across and from -60 to 20 down.
constexpr double kBoxSideShare = 0.5;
constexpr double kBoxTopShare = 0.75;
constexpr double kBoxBottomShare = 0.25;

/// The game screen's own main HUD, when it has one.
Ref<MainHud> mainHud() {
    const auto game = Game::getInstance();
    return game ? game->m_MainHud : nullptr;
}

bool isHabitat(const Tile& tile) {
    const Ref<BuildingTagVO> building = tile.getBuildingTag();
    return building && building->type == BuildingConstants::kBuildingTypeHabitat;
}

/// A tile whose art has not arrived has no size yet, and counts by its place alone.
double sizeOrZero(double size) {
    return std::isnan(size) ? 0 : size;
}

/// The arrow's picture, rasterised from its symbol; null when the symbol is missing.
Ref<scene::DisplayObject> arrowImage(const char* symbol) {
    // A missing symbol costs only the picture: the exception becomes null, and the selection goes
    // on without that arrow.
    try {
        const Ref<display::MovieClip> clip = display::createSymbol(symbol);
        const Ref<DisposableImage> image = GpuUtils::fromClassicDisplayObject(*clip);
        // Centres the arrow on its tile and keeps it centred when qvRenderTileSelectGui scales it
        // with the zoom.
        if (image) image->setPivotX(image->width() / 2);
        return image;
    } catch (const std::invalid_argument&) {
        Debug::warning(std::string("Playfield: no symbol ") + symbol);
        return nullptr;
    }
}

}  // namespace

bool Playfield::startTileSelect(Callback<TileSelectResult(Tile&)> validateCallback,
                                Callback<void(Tile&)> completeCallback, Callback<void()> cancelCallback,
                                Callback<void(Tile&)> invalidCallback, int layer, const TileSelectOptions& options) {
    // Has to run before the new callbacks are stored: it ends a selection still under way, calls
    // that one's cancel callback and empties the members.
    cancelTileSelect();
    m_TileSelectValidate = std::move(validateCallback);
    m_TileSelectComplete = std::move(completeCallback);
    m_TileSelectCancel = std::move(cancelCallback);
    m_TileSelectInvalid = std::move(invalidCallback);
    if (const Ref<MainHud> hud = mainHud()) hud->clearTargetTileHard();

    tileSelectOptions.clear();
    tileSelectInvalidOptions.clear();
    if (layer >= 0 && layer < TOTAL_LAYERS && m_TileSelectValidate) {
        // The callback runs inside this loop, so a copy keeps the loop steady if it changes the
        // layer's list.
        for (const Ref<Tile>& tile : Tiles(layerTiles[layer])) {
            const TileSelectResult result = m_TileSelectValidate(*tile);
            if (result == kTileSelectValid) {
                tileSelectOptions.push_back(tile);
                if (isHabitat(*tile)) TutorialManager::addTarget(TutorialTargets::kTargetPlaceInHabitat, tile->m_Model);
            } else if (result == kTileSelectInvalidButPossible) {
                tileSelectInvalidOptions.push_back(tile);
            }
        }
    }
    // The two lists are joined only after this and the arrows, because the framing looks at valid
    // tiles alone and each list has its own arrow symbol.
    panToTileSelectOptions();
    buildTileSelectArrows(options.showCancelButton);
    tileSelectOptions.insert(tileSelectOptions.end(), tileSelectInvalidOptions.begin(), tileSelectInvalidOptions.end());
    qvRenderTileSelectGui();
    return true;
}

void Playfield::attemptTileSelect(Tile& tile) {
    // The target is set only while completeTileSelect is at work, so a call arriving from inside
    // it is ignored.
    if (tileSelectTarget) return;
    // The tile is judged again at this point rather than looked up among the candidates. A refusal
    // leaves the selection running.
    if (m_TileSelectValidate && m_TileSelectValidate(tile) == kTileSelectValid) {
        completeTileSelect(Ref<Tile>(&tile));
    } else if (m_TileSelectInvalid) {
        m_TileSelectInvalid(tile);
    }
}

void Playfield::cancelTileSelect() {
    if (tileSelectTarget) return;
    // With no selection under way there is no callback to call, and this merely clears up, which
    // is why startTileSelect can call it each time.
    completeTileSelect(nullptr);
    if (const Ref<MainHud> hud = mainHud()) hud->hideCancelPlacementButton();
}

void Playfield::completeTileSelect(const Ref<Tile>& tile) {
    if (tileSelectTarget) return;
    tileSelectTarget = tile;
    TutorialManager::removeTarget(TutorialTargets::kTargetPlaceInHabitat);
    if (tile) {
        // After a choice the arrows fade out over time; a cancelled selection loses them at once.
        fadeTileSelectArrows(*tile);
    } else {
        cleanupTileSelectArrows();
    }
    // Moved into locals and then cleared, so that isTileSelectInProgress already answers false
    // when the callback runs.
    const Callback<void(Tile&)> complete = std::move(m_TileSelectComplete);
    const Callback<void()> cancel = std::move(m_TileSelectCancel);
    m_TileSelectValidate = {};
    m_TileSelectComplete = {};
    m_TileSelectCancel = {};
    m_TileSelectInvalid = {};
    tileSelectTarget = nullptr;
    tileSelectOptions.clear();
    tileSelectInvalidOptions.clear();
    if (const Ref<MainHud> hud = mainHud()) hud->hideCancelPlacementButton();
    // Last, so that the callbacks may start another selection.
    if (tile) {
        if (complete) complete(*tile);
    } else if (cancel) {
        cancel();
    }
}

bool Playfield::isTileSelectInProgress() const {
    // The complete callback stands for the running selection, so one started without it does not
    // count as in progress.
    return static_cast<bool>(m_TileSelectComplete);
}

void Playfield::clearPlayfieldInterations() {
    // The checks keep an idle playfield from going through a cancellation.
    if (isTileSelectInProgress()) cancelTileSelect();
    if (isPlacementInProgress()) cancelPlacement();
}

// Framing the candidates

void Playfield::panToTileSelectOptions() {
    if (tileSelectOptions.empty()) return;
    const Ref<Tile>& first = tileSelectOptions.front();
    int left = toInt(first->x());
    int right = left;
    int top = toInt(first->y());
    int bottom = top;
    for (const Ref<Tile>& tile : tileSelectOptions) {
        const double width = sizeOrZero(tile->width());
        const double height = sizeOrZero(tile->height());
        left = std::min(left, toInt(tile->x() - kBoxSideShare * width));
        right = std::max(right, toInt(tile->x() + kBoxSideShare * width));
        top = std::min(top, toInt(tile->y() - kBoxTopShare * height));
        bottom = std::max(bottom, toInt(tile->y() + kBoxBottomShare * height));
    }
    Point centre{(left + right) / 2.0, (top + bottom) / 2.0};
    // Without a native stage the size is 0, so a box of any size fits by a factor of 0 and the
    // method returns without moving the view.
    const double stageWidth = Globals::nativeStage ? Globals::nativeStage->stageWidth() : 0;
    const double stageHeight = Globals::nativeStage ? Globals::nativeStage->stageHeight() : 0;
    // The tighter side decides: a box of 2000 by 1000 on a stage of 1000 by 800 gives 0.5, not
    // 0.8. A single tile without art makes a box of no size and an infinite factor, which leads to
    // a pan without zoom.
    const double fit = std::min(stageWidth / (right - left), stageHeight / (bottom - top));
    if (fit * zoomFactor() < kSmallestFrameZoom) return;
    // The view is only ever zoomed out here. The centre was measured at the old zoom, so it is
    // scaled by the same factor before the pan.
    if (fit < 1) {
        autoZoom(fit * zoomFactor(), kFrameSeconds);
        centre = centre * fit;
    }
    panToScreenPos(toInt(centre.x), toInt(centre.y), kFrameSeconds);
}

// The arrows

void Playfield::buildTileSelectArrows(bool showCancelButton) {
    // Made once and reused; cleanupTileSelectArrows empties both but keeps them.
    if (!tileSelectGui) {
        tileSelectGui = make<scene::Container>();
        tileSelectTweenRunner = make<scene::Juggler>();
        if (GpuUtils::scene) GpuUtils::scene->juggler().add(tileSelectTweenRunner);
    }
    const Ref<MainHud> hud = mainHud();
    // With nothing valid to choose the button appears even if the caller did not ask for it, so
    // the selection can still be left.
    if (hud && (showCancelButton || tileSelectOptions.empty())) hud->showCancelPlacementButton();
    const auto addArrow = [this](const Ref<Tile>& tile, const char* symbol) {
        // Two levels keep the movements apart: the holder follows the tile, while the tween moves
        // the image inside it. A holder without an image stays in the list, so users of the list
        // check for a child first.
        const Ref<scene::Container> holder = make<scene::Container>();
        if (const Ref<scene::DisplayObject> image = arrowImage(symbol)) {
            holder->addChild(image);
            const Ref<scene::Tween> bounce = make<scene::Tween>(image, kBounceSeconds, scene::Transition::kEaseInOut);
            bounce->moveTo(image->x(), image->y() - kBounceHeight);
            bounce->setReverse(true);
            bounce->setRepeatCount(scene::Tween::kForever);
            tileSelectTweenRunner->add(bounce);
            tileSelectBounceTweens.push_back(bounce);
        }
        tileSelectGui->addChild(holder);
        m_TileSelectArrows.emplace_back(holder, tile);
    };
    for (const Ref<Tile>& tile : tileSelectOptions) addArrow(tile, kValidArrow);
    for (const Ref<Tile>& tile : tileSelectInvalidOptions) addArrow(tile, kRefusedArrow);
    addOverlay(*tileSelectGui);
}

void Playfield::qvRenderTileSelectGui() {
    for (const auto& [holder, tile] : m_TileSelectArrows) {
        if (holder->numChildren() > 0) {
            const Ref<scene::DisplayObject> image = holder->getChildAt(0);
            image->setScaleX(zoomFactor());
            image->setScaleY(zoomFactor());
        }
        // Set again on each render pass, so the arrows stay on their tiles when the view is
        // zoomed.
        holder->setX(tile->x());
        holder->setY(tile->y() - kArrowRaise * sizeOrZero(tile->height()));
    }
}

void Playfield::fadeTileSelectArrows(const Tile& chosen) {
    // The cleanup hangs on the end of the fades, and a fade is made only for an arrow that
    // bounces; with none, nothing would trigger it.
    if (tileSelectBounceTweens.empty()) {
        cleanupTileSelectArrows();
        return;
    }
    // Held weakly because a fade may finish after the playfield is gone.
    const Weak<Playfield> self(this);
    for (const auto& [holder, tile] : m_TileSelectArrows) {
        if (holder->numChildren() == 0) continue;
        const Ref<scene::DisplayObject> image = holder->getChildAt(0);
        const auto bounce = std::find_if(tileSelectBounceTweens.begin(), tileSelectBounceTweens.end(),
                                         [&image](const Ref<scene::Tween>& tween) { return tween->target() == image; });
        if (bounce == tileSelectBounceTweens.end()) continue;
        const bool isChosen = tile.get() == &chosen;
        if (isChosen) (*bounce)->setRepeatCount(kChosenBounces);
        const Ref<scene::Tween> fade = make<scene::Tween>(holder, isChosen ? kChosenFadeSeconds : kOtherFadeSeconds);
        // The chosen arrow is faded to full strength, so it stays visible for 1.5 seconds while
        // the others vanish in 0.75.
        fade->fadeTo(isChosen ? 1 : 0);
        const Ref<scene::Tween> faded = *bounce;
        fade->setOnComplete([self, faded] {
            const Ref<Playfield> playfield = self.lock();
            if (!playfield) return;
            // The list of bounces doubles as a count of fades still running: each one strikes out
            // its own, and the last clears everything.
            std::erase(playfield->tileSelectBounceTweens, faded);
            if (playfield->tileSelectBounceTweens.empty()) playfield->cleanupTileSelectArrows();
        });
        tileSelectTweenRunner->add(fade);
    }
}

void Playfield::cleanupTileSelectArrows() {
    // Nothing has been built before the first selection, yet startTileSelect comes through here by
    // way of cancelTileSelect.
    if (!tileSelectGui) return;
    tileSelectGui->removeChildren(true);
    removeOverlay(*tileSelectGui);
    tileSelectBounceTweens.clear();
    m_TileSelectArrows.clear();
    // Drops the remaining tweens, the endless bounces among them, so that none goes on moving an
    // arrow already removed.
    tileSelectTweenRunner->purge();
}

}  // namespace driftkin
