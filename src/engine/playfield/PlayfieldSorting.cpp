/*
 * Works out the drawing order of tiles and slots moving objects among them. Requests gather in
 * queueSort until sortIfNecessary hands them to sortObjects, which runs smartSort on the layers of
 * each region and falls back to ordering by depth when that fails. smartSort walks the cells from
 * back to front and reads the sort bins, so tiles must have been filed by addTileToSortGrid
 * beforehand. It leaves its result in each tile's sortIndex and in the order of the layer's
 * children; sortObject then uses both to place an object just in front of a tile.
 */
#include <list>

#include "engine/objects/Moby.h"
#include "engine/objects/Tile.h"
#include "engine/playfield/Iso.h"
#include "engine/playfield/Playfield.h"
#include "engine/playfield/SortGridVO.h"
#include "engine/tags/TileTag.h"
#include "engine/util/MathUtils.h"
#include "game/Debug.h"
#include "game/player/Player.h"
#include "platform/core/Clock.h"

namespace driftkin {

namespace {

// The visited table holds one flag per cell key, so node2dKey has to stay below this number.
constexpr std::size_t kKeyCount = 65536;
/// How far a large tile's anchor pulls the rows and columns in front of it behind itself.
constexpr int kLargeTileReach = 4;
constexpr int kObjectSearchRings = 5;
/// Creatures closer than this (squared) keep their order among themselves.
constexpr double kNearbyMobyDistSqr = 25;
constexpr int kSortTimePrecision = 4;
constexpr double kMillisPerSecond = 1000;
// The cell itself, then its neighbours one column and one row back.
constexpr std::array<std::array<int, 2>, 3> gridOffsets = {{{0, 0}, {-1, 0}, {0, -1}}};

// Filing and removal share these options so that both arrive at the same cells for a tile; the
// walk compares anchors without the depth adjustment.
const PosGridOptions sortBinPosOptions{.zeroZ = true, .applyDepthAdjust = true};
const PosGridOptions sortAlgorithmPosOptions{.zeroZ = true};

std::uint32_t cellKey(int col, int row) {
    return IsoVec{static_cast<double>(col), static_cast<double>(row), 0}.node2dKey();
}

// Markers are numbered like other tiles, but smartSort gives their models no place among the
// layer's children.
bool isSortMarker(const Tile& tile) {
    const Ref<TileTag> tag = tile.tag();
    return tag && tag->id == Playfield::DUMMY_SORT_TILE_ID;
}

// An unset option leaves the earlier request's value standing: queuing a region and then only
// forceSort keeps both.
template <class T>
void mergeOption(std::optional<T>& into, const std::optional<T>& from) {
    if (from) into = from;
}

/// The queue of the smart sort: cells to visit and tiles to number, first in first out. A tile that is queued
/// again moves to the back.
class SortQueue {
public:
    // A null tile means the element is a cell; for a tile, col and row carry no meaning.
    struct Element {
        Tile* tile = nullptr;
        int col = 0;
        int row = 0;
    };

    SortQueue() : m_Visited(kKeyCount, false) {}

    // The flag stays set after the cell is taken, so a cell is walked once even though two
    // neighbours lead to it: (1, 1) is reached from both (1, 0) and (0, 1).
    void queueCell(int col, int row) {
        const std::uint32_t key = cellKey(col, row);
        if (m_Visited[key]) return;
        m_Visited[key] = true;
        m_Elements.push_back({nullptr, col, row});
    }

    void queueTile(Tile& tile) {
        // List iterators survive changes to other elements, which lets the map point straight at
        // the waiting entry. A tile that was already taken is no longer in the map and simply
        // queues again, to be numbered a second time.
        if (const auto it = m_Queued.find(&tile); it != m_Queued.end()) m_Elements.erase(it->second);
        m_Elements.push_back({&tile, 0, 0});
        m_Queued[&tile] = std::prev(m_Elements.end());
    }

    void queueBin(const std::vector<Ref<Tile>>* bin) {
        if (!bin) return;
        for (const Ref<Tile>& tile : std::vector(*bin)) queueTile(*tile);
    }

    bool empty() const { return m_Elements.empty(); }

    // The queue must not be empty. Dropping the map entry matters: a later queueTile would
    // otherwise erase through an iterator that is no longer valid.
    Element take() {
        Element front = m_Elements.front();
        m_Elements.pop_front();
        if (front.tile) m_Queued.erase(front.tile);
        return front;
    }

private:
    std::vector<bool> m_Visited;
    std::list<Element> m_Elements;
    std::unordered_map<Tile*, std::list<Element>::iterator> m_Queued;
};

}  // namespace

// Queued sorts

void Playfield::queueSort(const SortOptions& options) {
    mergeOption(m_SortOptions.includeBackground, options.includeBackground);
    mergeOption(m_SortOptions.depthSort, options.depthSort);
    mergeOption(m_SortOptions.fast, options.fast);
    mergeOption(m_SortOptions.sortAllRegions, options.sortAllRegions);
    mergeOption(m_SortOptions.region, options.region);
    mergeOption(m_SortOptions.rebuildSortGrid, options.rebuildSortGrid);
    mergeOption(m_SortOptions.forceSort, options.forceSort);
    fastSortFlag = options.fast.value_or(false);
    m_ForegroundDirty = true;
}

void Playfield::refresh(const SortOptions& options) {
    // Moves nothing yet; the order changes when sortIfNecessary runs.
    queueSort(options);
}

void Playfield::setDisplayListDirty() {
    m_ForegroundDirty = true;
}

void Playfield::sortIfNecessary() {
    if (!m_ForegroundDirty) return;
    // Request and flag are cleared before the work starts, so anything queued during the sort is
    // kept for the next call.
    const SortOptions options = m_SortOptions;
    m_SortOptions = {};
    m_ForegroundDirty = false;
    sortObjects(options);
}

// Sorts at once with the given options alone; requests waiting in the queue stay there.
void Playfield::sort(const SortOptions& options) {
    sortObjects(options);
    updateDisplayList();
}

void Playfield::sortObjects(const SortOptions& options) {
    // Fast means ordering by depth without trying the smart sort. The flag left by queueSort
    // counts only when the options are silent, and it serves one sort.
    const bool fast = options.fast.value_or(fastSortFlag);
    bool depthOrder = options.depthSort.value_or(false) || fast;
    fastSortFlag = false;
    const bool includeBackground = options.includeBackground.value_or(false);

    std::vector<int> regions;
    if (options.sortAllRegions.value_or(false)) {
        for (int r = 0; r <= lastRegion(); ++r) regions.push_back(r);
    } else {
        regions.push_back(options.region.value_or(curRegion));
    }

    for (const int region : regions) {
        SortOptions regionOptions = options;
        regionOptions.region = region;
        if (!depthOrder) {
            SortStatus status = SMART_SORT_STATUS_SUCCESS;
            if (includeBackground) status = smartSort(LAYER_BACKGROUND, regionOptions);
            if (status == SMART_SORT_STATUS_SUCCESS) status = smartSort(LAYER_FOREGROUND, regionOptions);
            if (status == SMART_SORT_STATUS_SUCCESS) status = smartSort(LAYER_DRAG, regionOptions);
            // depthOrder lives outside the loop, so after one failure the remaining regions go
            // straight to depth order. A failed layer also keeps the later layers of its region
            // from being tried.
            if (status == SMART_SORT_STATUS_FAIL) depthOrder = true;
        }
        if (depthOrder) {
            const DepthSortOptions depthOptions{.forceSort = options.forceSort.value_or(false)};
            if (includeBackground) Iso::sortChildrenByDepth(*background, depthOptions);
            Iso::sortChildrenByDepth(*foreground, depthOptions);
            Iso::sortChildrenByDepth(*dragClip, depthOptions);
        }
    }
}

// The smart sort of one layer

Playfield::SortStatus Playfield::smartSort(int layer, const SortOptions& options) {
    int region = curRegion;
    if (options.region) {
        region = *options.region;
    } else if (const Ref<Player> player = Player::getInstance()) {
        region = player->m_PlanetRegion;
    }
    if (layer < 0 || layer >= TOTAL_LAYERS || region < 0 || region >= MAX_REGIONS) return SMART_SORT_STATUS_FAIL;
    // Has to come before the reference below is taken, because rebuilding replaces the grid object
    // in its slot.
    if (options.rebuildSortGrid.value_or(false)) rebuildSortGrid(layer, region);
    SortGridVO& grid = *sortGrids[static_cast<std::size_t>(layer)][static_cast<std::size_t>(region)];
    const std::int64_t started = Clock::millis();

    SortQueue queue;
    // Starting at the rearmost corner, the walk spreads by diagonals: (0, 0), then (1, 0) and (0,
    // 1), then (2, 0), (1, 1) and (0, 2). Tiles are numbered as they leave the queue, so lower
    // numbers lie further back.
    queue.queueCell(grid.m_MinCol, grid.m_MinRow);
    std::vector<Ref<Tile>> taken;
    int nextIndex = 0;
    int steps = 0;
    while (!queue.empty()) {
        // Cells and tiles both count as steps. Giving up here leaves m_SortedTiles and the
        // children untouched, though some tiles already carry new numbers.
        if (++steps > SMART_SORT_MAX_ITERATIONS) {
            Debug::error("level is too big for smart sort.  Timing out after 100000 iterations.");
            return SMART_SORT_STATUS_FAIL;
        }
        const SortQueue::Element element = queue.take();
        if (element.tile) {
            // A tile taken again gets a higher number and the last one stands. One that covers (0,
            // 0) and (1, 0) is numbered after its first cell and again after its second, which
            // moves it in front of what came between.
            element.tile->sortIndex = nextIndex++;
            taken.push_back(element.tile);
            continue;
        }
        const int col = element.col;
        const int row = element.row;
        int spanX = 1;
        int spanY = 1;
        if (const std::vector<Ref<Tile>>* bin = grid.getTileVector(cellKey(col, row))) {
            for (const Ref<Tile>& tile : std::vector(*bin)) {
                queue.queueTile(*tile);
                const IsoVec anchor = tile->getAdjustedTileSortPos(tile->pos, sortAlgorithmPosOptions);
                // Only the anchor cell counts the size, so a tile over several cells triggers the
                // extra queuing below at one of them.
                if (anchor.col() == col && anchor.row() == row) {
                    spanX = std::max(spanX, tile->xTiles());
                    spanY = std::max(spanY, tile->yTiles());
                }
            }
        }
        if (spanX > 1 || spanY > 1) {
            // Tiles in front of a large tile are sent to the back of the queue, behind it, and so
            // get higher numbers. For an anchor at (5, 5) three columns wide, these are the bins
            // in columns 3 and 4, rows 6 to 9.
            for (int k = spanX - 1; k >= 1; --k) {
                for (int j = 0; j < kLargeTileReach; ++j)
                    queue.queueBin(grid.getTileVector(cellKey(col - k, row + 1 + j)));
            }
            // The same for depth in rows: at (5, 5) and two rows deep, row 4 in columns 6 to 9.
            for (int k = spanY - 1; k >= 1; --k) {
                for (int j = 0; j < kLargeTileReach; ++j)
                    queue.queueBin(grid.getTileVector(cellKey(col + 1 + j, row - k)));
            }
        }
        for (const auto& [nextCol, nextRow] : {std::pair{col + 1, row}, std::pair{col, row + 1}}) {
            // m_BottomMostY bounds the sum of column and row, which ends the walk: with a bound of
            // 4, (3, 1) is queued and (3, 2) is not.
            if (nextCol >= grid.m_MinCol && nextRow >= grid.m_MinRow && nextCol + nextRow <= grid.m_BottomMostY) {
                queue.queueCell(nextCol, nextRow);
            }
        }
    }

    // Copies of a tile share its final number and come to lie side by side, so comparing with the
    // last entry is enough to drop them. Taking A, B, A leaves B, A.
    std::stable_sort(taken.begin(), taken.end(),
                     [](const Ref<Tile>& a, const Ref<Tile>& b) { return GameObj::compareBySortIndex(*a, *b) < 0; });
    grid.m_SortedTiles.clear();
    for (const Ref<Tile>& tile : taken) {
        if (grid.m_SortedTiles.empty() || grid.m_SortedTiles.back().get() != tile.get()) {
            grid.m_SortedTiles.push_back(tile);
        }
    }

    if (const Ref<scene::Container>& sprite = layerClips[static_cast<std::size_t>(layer)]) {
        // Missing models go in first, so that the loop below finds each one among the children.
        // This also brings in foreground tiles outside the view, which updateDisplayList takes out
        // again.
        for (const Ref<Tile>& tile : grid.m_SortedTiles) {
            if (!isSortMarker(*tile) && tile->m_Model && tile->m_Model->parent().get() != sprite.get()) {
                sprite->addChild(tile->m_Model);
            }
        }
        // Counted apart from i because markers use up a sort index but no child slot: tile,
        // marker, tile get sort indexes 0, 1, 2 and the two models slots 0 and 1.
        int childIndex = 0;
        for (std::size_t i = 0; i < grid.m_SortedTiles.size(); ++i) {
            Tile& tile = *grid.m_SortedTiles[i];
            tile.sortIndex = static_cast<int>(i);
            if (isSortMarker(tile) || !tile.m_Model) continue;
            sprite->setChildIndex(tile.m_Model, childIndex++);
        }
    }

    if (layer == LAYER_FOREGROUND) {
        // The tiles have just been renumbered and moved to the lowest slots, so creatures need a
        // new place among them.
        for (const Ref<GameObj>& obj : getAllObjects()) {
            if (refCast<Moby>(obj)) sortObject(*obj);
        }
    }
    const double elapsed = static_cast<double>(Clock::millis() - started) / kMillisPerSecond;
    Debug::log("sort time: " + numberToText(MathUtils::round(elapsed, kSortTimePrecision)));
    Debug::log("sort iterations: " + std::to_string(steps));
    return SMART_SORT_STATUS_SUCCESS;
}

// The sort bins

void Playfield::rebuildSortGrid(int layer, int region) {
    if (layer < 0 || layer >= TOTAL_LAYERS || region < 0 || region >= MAX_REGIONS) return;
    // A new grid also resets the bounds, which filing only widens and removal never shrinks.
    sortGrids[static_cast<std::size_t>(layer)][static_cast<std::size_t>(region)] = make<SortGridVO>();
    for (const Ref<Tile>& tile : layerTiles[static_cast<std::size_t>(layer)]) {
        if (tile->region() == region) addTileToSortGrid(*tile, layer);
    }
}

void Playfield::addTileToSortGrid(Tile& tile, int layer) {
    if (layer < 0 || layer >= TOTAL_LAYERS || tile.region() < 0 || tile.region() >= MAX_REGIONS) return;
    SortGridVO& grid = *sortGrids[static_cast<std::size_t>(layer)][static_cast<std::size_t>(tile.region())];
    // The bins are ordered by depth, so it has to be current before the tile is compared with its
    // neighbours.
    tile.setDepth();
    for (const IsoVec& cell : tile.getPosGrid(sortBinPosOptions)) {
        grid.m_MinCol = std::min(grid.m_MinCol, cell.col());
        grid.m_MinRow = std::min(grid.m_MinRow, cell.row());
        grid.m_BottomMostY = std::max(grid.m_BottomMostY, cell.x + cell.y);
        const std::uint32_t key = cell.node2dKey();
        std::vector<Ref<Tile>>* bin = grid.getTileVector(key);
        if (!bin) bin = &grid.allocateTileVector(key);
        // A tile filed again takes its place by its new depth, once: a second copy would stay behind when the tile
        // is taken out, for instance when it is sold.
        std::erase_if(*bin, [&](const Ref<Tile>& t) { return t.get() == &tile; });
        // Goes in before the first deeper tile and thus after equal ones: a depth of 3 joins 1, 3,
        // 7 between the 3 and the 7.
        const auto deeper =
            std::find_if(bin->begin(), bin->end(), [&](const Ref<Tile>& t) { return t->depth > tile.depth; });
        bin->insert(deeper, &tile);
    }
}

void Playfield::removeTileFromSortGrid(Tile& tile, int layer) {
    if (layer < 0 || layer >= TOTAL_LAYERS || tile.region() < 0 || tile.region() >= MAX_REGIONS) return;
    SortGridVO& grid = *sortGrids[static_cast<std::size_t>(layer)][static_cast<std::size_t>(tile.region())];
    const auto isTile = [&](const Ref<Tile>& t) { return t.get() == &tile; };
    bool found = false;
    for (const IsoVec& cell : tile.getPosGrid(sortBinPosOptions)) {
        if (std::vector<Ref<Tile>>* bin = grid.getTileVector(cell.node2dKey())) {
            // The erase stands first on purpose: with found in front, the short circuit would skip
            // the erase in all cells after the first hit.
            found = std::erase_if(*bin, isTile) > 0 || found;
        }
    }
    if (found) return;
    // The tile's cells changed since it was filed; no bin may keep it.
    for (SortGridVO::Bin* bin : grid.bins()) std::erase_if(*bin, isTile);
}

// Slotting objects among the tiles

void Playfield::sortMoby(Moby& moby) {
    sortObject(moby);
}

void Playfield::sortObject(GameObj& obj) {
    if (obj.region() < 0 || obj.region() >= MAX_REGIONS) return;
    SortGridVO& grid = *sortGrids[LAYER_FOREGROUND][static_cast<std::size_t>(obj.region())];
    Ref<Tile> reference;
    // The object's own cell is tried first; the wider search runs only when that bin is absent or
    // offers no suitable tile.
    if (const std::vector<Ref<Tile>>* bin = grid.getTileVector(obj.pos.node2dKey())) {
        reference = getBestSortTileFromList(obj, *bin);
    }
    if (!reference) {
        Tiles candidates;
        // Each ring steps one cell back along the diagonal, and the first ring with a tile ends
        // the search. For an object at (10, 10), ring 0 looks at (10, 10), (9, 10) and (10, 9),
        // ring 1 at (9, 9), (8, 9) and (9, 8).
        for (int ring = 0; ring < kObjectSearchRings && candidates.empty(); ++ring) {
            for (const auto& [dx, dy] : gridOffsets) {
                const IsoVec cell{obj.pos.x + dx - ring, obj.pos.y + dy - ring, 0};
                const std::vector<Ref<Tile>>* bin = grid.getTileVector(cell.node2dKey());
                if (!bin) continue;
                for (const Ref<Tile>& tile : *bin) {
                    if (tile.get() == &obj) continue;
                    // Only the frontmost tiles are kept: a higher sort index replaces the list, an
                    // equal one joins it, a lower one is ignored. They are held by rising depth,
                    // as getBestSortTileFromList needs them.
                    if (candidates.empty() || tile->sortIndex == candidates.front()->sortIndex) {
                        const auto deeper = std::find_if(candidates.begin(), candidates.end(),
                                                         [&](const Ref<Tile>& t) { return t->depth > tile->depth; });
                        candidates.insert(deeper, tile);
                    } else if (tile->sortIndex > candidates.front()->sortIndex) {
                        candidates = {tile};
                    }
                }
            }
        }
        reference = getBestSortTileFromList(obj, candidates);
    }
    if (!reference) return;

    obj.sortIndex = reference->sortIndex;
    if (!obj.m_Model || !reference->m_Model) return;
    const int base = foreground->getChildIndex(reference->m_Model);
    // The tile or the object may be out of the scene at the moment; then only the sort index is
    // updated.
    if (base < 0 || foreground->getChildIndex(obj.m_Model) < 0) return;
    const int count = foreground->numChildren();
    if (count <= base + 1) {
        foreground->setChildIndex(obj.m_Model, count - 1);
        return;
    }
    int target = base + 1;
    if (dynamic_cast<Moby*>(&obj)) {
        const double objY = Iso::getYSimple(obj.pos);
        for (const Ref<Moby>& other : getAllMobys({.region = curRegion})) {
            if (other.get() == &obj || !other->m_Model) continue;
            // Creatures five or more tiles apart, such as 3 by 4, do not affect each other.
            if (IsoVec::dist2DSqr(obj.pos, other->pos) >= kNearbyMobyDistSqr) continue;
            const int otherIndex = foreground->getChildIndex(other->m_Model);
            if (otherIndex < 0) continue;
            // A neighbour higher up the screen belongs behind this creature, so the target moves
            // past it: with a target of 8 and the neighbour at 10 it becomes 11, or the last slot
            // if that is lower.
            if (objY > Iso::getY(other->pos) && otherIndex >= target) target = std::min(otherIndex + 1, count - 1);
        }
    }
    foreground->setChildIndex(obj.m_Model, target);
}

// Expects the tiles by rising depth and picks the first one deeper than the object, or the last
// usable one if none is. For an object of depth 6 among 2, 5 and 9 it returns the 9. Null when no
// tile is usable.
Ref<Tile> Playfield::getBestSortTileFromList(GameObj& obj, const Tiles& tiles) const {
    if (tiles.empty()) return nullptr;
    obj.setDepth();
    Ref<Tile> choice;
    for (const Ref<Tile>& tile : tiles) {
        // A solid tile that the object stands behind is passed over, since sortObject would
        // otherwise draw the object on top of it.
        const bool behindSolid = tile->collision == GameObj::COLL_TYPE_SOLID && obj.y() < tile->y() &&
                                 obj.pos.x < tile->pos.x && obj.pos.y < tile->pos.y;
        if (behindSolid || tile.get() == &obj) continue;
        choice = tile;
        if (obj.depth < tile->depth) break;
    }
    return choice;
}

}  // namespace driftkin
