/*
 * Decides what the playfield shows and in what order. generateQuadTree files the current region's
 * tiles in a quad tree; updateDisplayList asks that tree for the tiles in view, adds and removes
 * foreground models to match, then brings in the gameplay objects. qvRender places tiles and
 * objects, restacks the layers, sorts, and only then runs the display-list pass, because new
 * models are slotted by sort index. updateTilePosition refiles a tile and relies on the node marks
 * left by the latest display-list pass. Without a tree for the current region that pass does
 * nothing.
 */
#include "engine/objects/Loot.h"
#include "engine/objects/Monster.h"
#include "engine/objects/Tile.h"
#include "engine/playfield/Iso.h"
#include "engine/playfield/Playfield.h"
#include "engine/playfield/QuadTree.h"
#include "engine/util/Utils.h"
#include "game/Globals.h"
#include "game/screen/Game.h"
#include "platform/desktop/Application.h"
#include "platform/scene/Stage.h"

namespace driftkin {

namespace {

// Lower bound for a tree's extent, in the units of the unscaled tile boxes: a region whose tiles
// span 3000 still gets 8192.
constexpr double kMinRootExtent = 8192;
/// Tiles are kept in the foreground within this many tiles of the screen, gameplay objects within this many.
constexpr double kTileMarginTiles = 1;
constexpr double kObjectMarginTiles = 4;
/// A re-filed tile that no marked node holds counts as shown within this many tiles of the screen.
constexpr double kOnScreenReachTiles = 2;

// False for a null model and for one that sits in another container, so a caller can remove the
// model from the sprite without checking further.
bool isChildOf(const Ref<scene::DisplayObject>& model, const scene::Container& sprite) {
    return model && model->parent().get() == &sprite;
}

}  // namespace

int Playfield::stageWidth() {
    return Globals::stage ? Globals::stage->stageWidth() : Application::current().width();
}

int Playfield::stageHeight() {
    return Globals::stage ? Globals::stage->stageHeight() : Application::current().height();
}

// The quad trees

void Playfield::generateQuadTree() {
    // An existing tree is left alone, so repeated calls cost nothing; regenerateQuadTree is the
    // way to force a new one.
    if (curRegion < 0 || curRegion >= MAX_REGIONS) return;
    Ref<QuadTree>& tree = quadTrees[static_cast<std::size_t>(curRegion)];
    if (tree) return;
    const Tiles& tiles = regionTiles[static_cast<std::size_t>(curRegion)];
    double sumX = 0;
    double sumY = 0;
    double minLeft = kInfinity;
    double minTop = kInfinity;
    double maxRight = -kInfinity;
    double maxBottom = -kInfinity;
    for (const Ref<Tile>& tile : tiles) {
        tile->updateOffset();
        const UnscaledBox box = unscaledBoxOf(*tile);
        // The tree is centred on the mean of the box centres, not on the middle of the bounds:
        // centres at 0, 0 and 300 give 100, not 150.
        sumX += box.x + box.width / 2;
        sumY += box.y + box.height / 2;
        minLeft = std::min(minLeft, box.x);
        minTop = std::min(minTop, box.y);
        maxRight = std::max(maxRight, box.x + box.width);
        maxBottom = std::max(maxBottom, box.y + box.height);
    }
    // A region without tiles gets a tree about the origin, which files nothing.
    double centreX = 0;
    double centreY = 0;
    double extent = kMinRootExtent;
    if (!tiles.empty()) {
        const auto count = static_cast<double>(tiles.size());
        centreX = roundHalfUp(sumX / count);
        centreY = roundHalfUp(sumY / count);
        // The longer side of the bounds counts, rounded: 9000.4 by 5000 gives 9000, while anything
        // shorter than the minimum is raised to it.
        extent = std::max(kMinRootExtent, roundHalfUp(std::max(maxRight - minLeft, maxBottom - minTop)));
    }
    tree = make<QuadTree>(curRegion, centreX, centreY, extent);
    // The tree already sits in its slot here, so getQuadTree returns it while tiles are being
    // filed. The loop walks a copy, so a change to the region's list cannot upset it.
    for (const Ref<Tile>& tile : Tiles(tiles)) tree->addTile(*tile);
}

void Playfield::regenerateQuadTree() {
    if (curRegion < 0 || curRegion >= MAX_REGIONS) return;
    // Emptying the slot is what gets generateQuadTree past its early return.
    quadTrees[static_cast<std::size_t>(curRegion)] = nullptr;
    generateQuadTree();
}

// Null for a region out of range and for one whose tree has not been generated, so callers have to
// test the result.
Ref<QuadTree> Playfield::getQuadTree(int region) const {
    if (region < 0 || region >= MAX_REGIONS) return nullptr;
    return quadTrees[static_cast<std::size_t>(region)];
}

// The display-list pass

void Playfield::updateDisplayList() {
    const Ref<QuadTree> tree = getQuadTree(curRegion);
    if (!tree) return;
    const double tileMarginX = std::trunc(Iso::widthOnScreen(kTileMarginTiles));
    const double tileMarginY = std::trunc(Iso::heightOnScreen(kTileMarginTiles));
    displayListLastX = x();
    displayListLastY = y();

    // A copy taken before any change: it supplies the tiles shown so far, and later tells
    // updateDisplayListObjects which models were already there.
    const std::vector<Ref<scene::DisplayObject>> noted = foreground->children();
    Tiles shown;
    for (const Ref<scene::DisplayObject>& child : noted) {
        if (const Ref<Tile> tile = refCast<Tile>(GameObj::modelToGameObj(*child))) shown.push_back(tile);
    }

    // These marks outlive the pass: updateTilePosition reads them to learn whether a tile's node
    // was in view.
    quadTreeNodeIds.reset();
    // The view rectangle is moved into playfield coordinates by subtracting the playfield's
    // position. With x() at -500, a margin of 64 and a stage 1000 wide, it runs from 436 to 1564.
    const Tiles found = tree->find(-tileMarginX - x(), -tileMarginY - y(), stageWidth() + tileMarginX - x(),
                                   stageHeight() + tileMarginY - y(), LAYER_FOREGROUND);
    for (const Ref<Tile>& tile : found) {
        if (const Ref<QuadTreeNodeVO> node = tile->parentQuadTreeNode.lock()) quadTreeNodeIds.setIndex(node->index);
    }

    // The markers compare the two lists without searching. If the counter stood at 7, shown tiles
    // get 8 and found ones 9: a found tile still below 8 is new and gets added, a shown tile still
    // at 8 has left the view and is removed. A tile found twice already carries 9 the second time,
    // so it is added once.
    const int marker = ++Tile::updateDisplayListMarkerValue;
    for (const Ref<Tile>& tile : shown) tile->updateDisplayListMarker = marker;
    Tiles toAdd;
    for (const Ref<Tile>& tile : found) {
        if (tile->updateDisplayListMarker < marker) toAdd.push_back(tile);
        tile->updateDisplayListMarker = marker + 1;
    }
    const int kept = ++Tile::updateDisplayListMarkerValue;
    for (const Ref<Tile>& tile : shown) {
        if (tile->updateDisplayListMarker < kept && isChildOf(tile->m_Model, *foreground)) {
            foreground->removeChild(tile->m_Model);
        }
    }

    // insertByTileSortIndex resumes where the previous tile went in, which only works when the
    // tiles come in rising sort index.
    std::stable_sort(toAdd.begin(), toAdd.end(),
                     [](const Ref<Tile>& a, const Ref<Tile>& b) { return a->sortIndex < b->sortIndex; });
    int from = 0;
    for (const Ref<Tile>& tile : toAdd) insertByTileSortIndex(*foreground, *tile, from);

    updateDisplayListObjects(noted);
}

// Puts the model before the first tile child with a greater sort index, passing over children that
// are not tiles. Among sort indexes 2, 5, 9 a tile with 6 lands in slot 2 and from becomes 3, so
// the next tile starts its search at the 9.
void Playfield::insertByTileSortIndex(scene::Container& sprite, Tile& tile, int& from) {
    if (!tile.m_Model) return;
    for (int i = from; i < sprite.numChildren(); ++i) {
        const Ref<Tile> child = refCast<Tile>(GameObj::modelToGameObj(*sprite.getChildAt(i)));
        if (child && child->sortIndex > tile.sortIndex) {
            sprite.addChildAt(tile.m_Model, i);
            from = sprite.getChildIndex(tile.m_Model) + 1;
            return;
        }
    }
    sprite.addChild(tile.m_Model);
    // Nothing deeper remains, so the following tiles, whose sort index is no lower, are appended
    // without a search.
    from = sprite.numChildren();
}

void Playfield::updateDisplayListObjects(const std::vector<Ref<scene::DisplayObject>>& noted) {
    const int marginX = toInt(Iso::widthOnScreen(kObjectMarginTiles));
    const int marginY = toInt(Iso::heightOnScreen(kObjectMarginTiles));
    for (const Ref<GameObj>& obj : Objects(gameplayObjects)) {
        if (obj->isEditorClassType()) continue;
        if (isObjectOnScreenWithMargin(*obj, marginX, marginY)) {
            // Beasts join the scene only in play; elsewhere the battle or the loading screen owns them.
            if (refCast<Monster>(obj) && Game::gameMode() != GAME_MODE_PLAY) continue;
            const bool wasThere = std::any_of(noted.begin(), noted.end(),
                                              [&](const Ref<scene::DisplayObject>& c) { return c == obj->m_Model; });
            if (!wasThere && obj->m_Model) foreground->addChild(obj->m_Model);
            // A model just added lies on top of everything, and the tiles around the older ones
            // may have changed, so each object on screen is slotted again in every pass.
            sortObject(*obj);
            if (obj->isPlaying != GameObj::PLAYING) Utils::play(obj);
        } else if (obj->isPlaying != GameObj::STOPPED) {
            Utils::stop(obj);
        }
    }
}

// On-screen tests

bool Playfield::isObjectOnScreen(const GameObj& obj, double extendedReachInTiles) const {
    return isObjectOnScreenWithMargin(obj, toInt(Iso::widthOnScreen(extendedReachInTiles)),
                                      toInt(Iso::heightOnScreen(extendedReachInTiles)));
}

bool Playfield::isObjectOnScreenWithMargin(const GameObj& obj, int xMargin, int yMargin) const {
    if (obj.region() != curRegion) return false;
    return isObjectOnScreenWithMarginSameRegion(obj, xMargin, yMargin, stageWidth(), stageHeight());
}

// Tests the object's position as a single point, not its size, and counts the edges as on screen:
// with a margin of 100 and a stage 800 wide, -100 to 900 passes.
bool Playfield::isObjectOnScreenWithMarginSameRegion(const GameObj& obj, int xMargin, int yMargin, int stageWidth,
                                                     int stageHeight) const {
    const int screenPosX = toInt(Iso::getXSimple(obj.pos) + x());
    const int screenPosY = toInt(Iso::getYSimple(obj.pos) + y());
    return !(screenPosX < -xMargin || screenPosX > stageWidth + xMargin || screenPosY < -yMargin ||
             screenPosY > stageHeight + yMargin);
}

// Filing a tile in the spatial indexes

void Playfield::updateTileGrids(Tile& tile, int layer) {
    clearTileCache(tile.region(), tile);
    // A tile on the drag layer stays out of the collision grid, but it is still filed in that
    // layer's sort bins.
    if (layer != LAYER_DRAG) addObjToCollGrid(tile);
    addTileToSortGrid(tile, layer);
}

// The layer has to be the one the tile was filed under, since the sort bins are kept per layer.
void Playfield::removeTileFromGrids(Tile& tile, int layer) {
    clearTileCache(tile.region(), tile);
    removeObjFromCollGrid(tile);
    removeTileFromSortGrid(tile, layer);
}

void Playfield::updateTilePosition(Tile& tile, int layer, const UpdateTileOptions& options) {
    const Ref<QuadTree> tree = getQuadTree(tile.region());
    // Taken out before onMove and updateOffset refresh the tile, and put back after both, so that
    // the tree files it by its new state.
    if (tree) tree->removeTile(tile);
    tile.onMove();
    updateTileGrids(tile, layer);
    tile.updateOffset();

    bool visible = false;
    if (tree) {
        tree->addTile(tile);
        const Ref<QuadTreeNodeVO> node = tile.parentQuadTreeNode.lock();
        // The marks belong to the shown region's tree; a tile that the tree keeps aside has no node to mark.
        visible = tile.region() == curRegion &&
                  (node ? quadTreeNodeIds.getIndex(node->index) : isObjectOnScreen(tile, kOnScreenReachTiles));
    } else {
        visible = isObjectOnScreen(tile, kOnScreenReachTiles);
    }
    // Turns off only the scene change below; the tree and the grids have been brought up to date
    // by now.
    if (options.noSort) visible = false;
    if (!visible || !tile.m_Model || layer < 0 || layer >= TOTAL_LAYERS) return;

    scene::Container& sprite = *layerClips[static_cast<std::size_t>(layer)];
    for (int i = 0; i < sprite.numChildren(); ++i) {
        const Ref<Tile> child = refCast<Tile>(GameObj::modelToGameObj(*sprite.getChildAt(i)));
        if (child && child.get() != &tile && child->sortIndex > tile.sortIndex) {
            sprite.addChildAt(tile.m_Model, std::max(i - 1, 0));
            return;
        }
    }
    sprite.addChild(tile.m_Model);
}

// The render pass

void Playfield::qvRender(const RenderOptions& options) {
    const double scale = Iso::getScale();
    // An explicit region replaces the current one for placing and sorting, but updateDisplayList
    // still works on the current region.
    const int region = options.region.value_or(curRegion);
    for (int layer = 0; layer < TOTAL_LAYERS; ++layer) {
        // Tiles of a hidden layer are neither placed nor detached one by one; restackLayers takes
        // the layer's whole container out.
        if (!layerVisibility[static_cast<std::size_t>(layer)]) continue;
        for (const Ref<Tile>& tile : Tiles(layerTiles[static_cast<std::size_t>(layer)])) {
            if (tile->region() == region) {
                tile->qvRender(scale);
            } else if (tile->m_Model) {
                tile->m_Model->removeFromParent();
            }
        }
    }
    for (const Ref<GameObj>& obj : Objects(gameplayObjects)) {
        if (obj->region() == region) {
            obj->qvRender(scale);
        } else if (obj->m_Model) {
            obj->m_Model->removeFromParent();
        }
        if (obj->m_Model) Utils::stop(Utils::GpuObject(obj->m_Model));
        // Its flag says so too, so that the display-list pass plays again what stays on screen.
        Utils::stop(obj);
        obj->setVisible(!obj->isEditorClassType());
    }
    for (const Ref<Loot>& loot : std::vector(loots)) {
        if (loot->region() == region) loot->qvRender();
    }
    restackLayers();
    if (options.sort) {
        // Goes through the queue rather than sorting directly, so that requests already waiting
        // are merged in and answered by the same sort.
        queueSort({.region = options.region});
        sortIfNecessary();
    }
    if (options.updateDisplayList) updateDisplayList();
    // The arrows are placed from the tiles' positions, so this has to follow the tile loop.
    qvRenderTileSelectGui();
    qvRenderPlacementGui();
}

// Builds the wanted order first: visible layers by number, then loot, HUD and overlay. With layer
// 0 hidden, layer 1 takes index 0.
void Playfield::restackLayers() {
    std::vector<Ref<scene::Container>> order;
    for (int layer = 0; layer < TOTAL_LAYERS; ++layer) {
        const Ref<scene::Container>& sprite = layerClips[static_cast<std::size_t>(layer)];
        if (layerVisibility[static_cast<std::size_t>(layer)]) {
            order.push_back(sprite);
        } else if (sprite->parent().get() == this) {
            removeChild(sprite);
        }
    }
    for (const Ref<scene::Container>& sprite : {lootLayer, hudLayer, overlayLayer}) order.push_back(sprite);
    // Working from the bottom up leaves the slots below i final, so one pass is enough and other
    // children end up above these.
    for (std::size_t i = 0; i < order.size(); ++i) {
        const int index = static_cast<int>(i);
        if (order[i]->parent().get() != this) {
            addChildAt(order[i], index);
        } else if (getChildIndex(order[i]) != index) {
            setChildIndex(order[i], index);
        }
    }
}

}  // namespace driftkin
