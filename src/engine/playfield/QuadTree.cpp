/*
 * Files a region's tiles in nested squares and finds those of a layer that overlap a given box. A
 * new tile sinks from the root to the smallest square that takes it, with nodes made on the way as
 * needed. The tile keeps a link to its node, and the node's generation number shows which tree the
 * link belongs to. Tiles that the root cannot hold go to a side list that each query also scans.
 * Squares are unscaled while callers query at the current zoom, so the tree converts at its
 * boundary.
 */
#include "engine/playfield/QuadTree.h"

#include "engine/objects/Tile.h"
#include "engine/playfield/Iso.h"
#include "game/Debug.h"

namespace driftkin {

namespace {

// Boxes that only touch do not overlap: 0 to 10 against 10 to 20 fails, since 10 < 10 is false.
bool overlapsStrictly(double aMinX, double aMaxX, double aMinY, double aMaxY, double bMinX, double bMaxX, double bMinY,
                      double bMaxY) {
    return aMinX < bMaxX && bMinX < aMaxX && aMinY < bMaxY && bMinY < aMaxY;
}

// Matches by address, keeps the order of the rest and does nothing when the tile is absent.
void eraseFirst(std::vector<Ref<Tile>>& list, const Tile& tile) {
    const auto it = std::find_if(list.begin(), list.end(), [&](const Ref<Tile>& t) { return t.get() == &tile; });
    if (it != list.end()) list.erase(it);
}

}  // namespace

// The offset is added before unscaling: x 30 with offset 10 at an inverse scale of 2 gives 80.
UnscaledBox unscaledBoxOf(const Tile& tile) {
    const double inv = Iso::getInvScale();
    return {(tile.x() + tile.offsetX()) * inv, (tile.y() + tile.offsetY()) * inv, tile.width() * inv,
            tile.height() * inv};
}

// The extent is half the side: centre 0 with extent 64 spans -64 to 64, and its children have
// extent 32. Construction claims an id from the tree, so a node that is dropped must give it back.
QuadTreeNodeVO::QuadTreeNodeVO(QuadTree& tree, double centreX, double centreY, double nodeExtent, int nodeGeneration)
    : x(centreX),
      y(centreY),
      extent(nodeExtent),
      minX(centreX - nodeExtent),
      maxX(centreX + nodeExtent),
      minY(centreY - nodeExtent),
      maxY(centreY + nodeExtent),
      nextExtent(nodeExtent / 2),
      generation(nodeGeneration),
      index(tree.allocateIndex()),
      parent(&tree) {}

// Strict on all four sides, so a box that touches the border is refused and stays with a larger
// square.
bool QuadTreeNodeVO::holds(double boxX, double boxY, double boxW, double boxH) const {
    return minX < boxX && boxX + boxW < maxX && minY < boxY && boxY + boxH < maxY;
}

// The limit is half a child's side: at extent 64 a child is 64 wide, yet the box must be under 32
// each way. Division ends once the next extent is 4 or less, so a node of extent 8 has no
// children. Passing this test does not mean that the child holds the box.
bool QuadTreeNodeVO::fitsInChild(double boxW, double boxH) const {
    return nextExtent > MIN_NEXT_EXTENT && boxW < nextExtent && boxH < nextExtent;
}

// Only the box's minimum corner counts, and a corner exactly on the centre line goes left or
// lower. Around centre (0, 0), a corner at (5, -3) gives 1, the lower right.
int QuadTreeNodeVO::slotOf(double boxX, double boxY) const {
    return (boxX > x ? RIGHT_BIT : 0) + (boxY > y ? UPPER_BIT : 0);
}

bool QuadTreeNodeVO::add(Tile& tile, double boxX, double boxY, double boxW, double boxH) {
    if (!holds(boxX, boxY, boxW, boxH)) return false;
    if (fitsInChild(boxW, boxH)) {
        const int slot = slotOf(boxX, boxY);
        Ref<QuadTreeNodeVO>& child = childNodes[static_cast<std::size_t>(slot)];
        if (!child) {
            const Ref<QuadTree> tree = parent.lock();
            if (tree) {
                // With centre 100 and next extent 32, the right child is centred on 132 and the
                // left one on 68.
                const double childX = x + ((slot & RIGHT_BIT) != 0 ? nextExtent : -nextExtent);
                const double childY = y + ((slot & UPPER_BIT) != 0 ? nextExtent : -nextExtent);
                child = make<QuadTreeNodeVO>(*tree, childX, childY, nextExtent, generation);
                // A tree out of ids files the tile here instead of making a node without one.
                if (child->index < 0) child = nullptr;
            }
        }
        // The child refuses a box that crosses the centre line. From -5 with width 10 it picks the
        // left child, whose right edge is 0, so the tile is filed in this node below.
        if (child && child->add(tile, boxX, boxY, boxW, boxH)) {
            ++numChildren;
            return true;
        }
    }
    ++numChildren;
    (tile.layer == 1 ? foregroundData : backgroundData).push_back(&tile);
    tile.parentQuadTreeNode = this;
    return true;
}

bool QuadTreeNodeVO::remove(Tile& tile, double boxX, double boxY, double boxW, double boxH) {
    std::vector<Ref<Tile>>& own = tile.layer == 1 ? foregroundData : backgroundData;
    if (std::any_of(own.begin(), own.end(), [&](const Ref<Tile>& t) { return t.get() == &tile; })) {
        // The link is cleared before the erase, because the list may hold the last reference to
        // the tile.
        tile.parentQuadTreeNode = nullptr;
        eraseFirst(own, tile);
        --numChildren;
        return true;
    }
    if (!holds(boxX, boxY, boxW, boxH) || !fitsInChild(boxW, boxH)) return false;
    Ref<QuadTreeNodeVO>& child = childNodes[static_cast<std::size_t>(slotOf(boxX, boxY))];
    if (!child || !child->remove(tile, boxX, boxY, boxW, boxH)) return false;
    if (child->numChildren == 0) {
        child->release();
        child = nullptr;
    }
    --numChildren;
    return true;
}

void QuadTreeNodeVO::release() {
    for (Ref<QuadTreeNodeVO>& child : childNodes) {
        if (child) child->release();
    }
    if (const Ref<QuadTree> tree = parent.lock()) tree->deallocateIndex(index);
}

std::vector<Ref<Tile>> QuadTreeNodeVO::find(double findMinX, double findMaxX, double findMinY, double findMaxY,
                                            int layer) const {
    std::vector<Ref<Tile>> found;
    find(findMinX, findMaxX, findMinY, findMaxY, layer, found);
    return found;
}

void QuadTreeNodeVO::find(double findMinX, double findMaxX, double findMinY, double findMaxY, int layer,
                          std::vector<Ref<Tile>>& found) const {
    if (numChildren == 0) return;
    if (!overlapsStrictly(minX, maxX, minY, maxY, findMinX, findMaxX, findMinY, findMaxY)) return;
    // Squares are compared unscaled, but tiles are tested at the current zoom, so the query box is
    // scaled back up for them.
    const double scale = Iso::getScale();
    for (const Ref<Tile>& tile : layer == 1 ? foregroundData : backgroundData) {
        // The background list takes every layer other than 1, so the exact layer still has to be
        // checked.
        if (tile->layer != layer) continue;
        if (tile->overlaps(findMinX * scale, findMaxX * scale, findMinY * scale, findMaxY * scale)) {
            found.push_back(tile);
        }
    }
    for (const Ref<QuadTreeNodeVO>& child : childNodes) {
        if (child) child->find(findMinX, findMaxX, findMinY, findMaxY, layer, found);
    }
}

// Each new tree takes the next number, so nodes of an earlier tree never pass for its own.
QuadTree::QuadTree(int treeRegion, double centreX, double centreY, double extent)
    : generation(++generationIncrement), region(treeRegion), m_CentreX(centreX), m_CentreY(centreY), m_Extent(extent) {}

// The root exists only from here on, and adding a tile or querying dereferences it, so start must
// run first.
void QuadTree::start() {
    Object::start();
    root = make<QuadTreeNodeVO>(*this, m_CentreX, m_CentreY, m_Extent, generation);
}

bool QuadTree::isFiledHere(Tile& tile) const {
    const Ref<QuadTreeNodeVO> node = tile.parentQuadTreeNode.lock();
    if (node && node->generation != generation) tile.parentQuadTreeNode = nullptr;
    return node && node->generation == generation;
}

// A tile already filed here is left where it is, even if its box has changed; to refile it, remove
// it and add it again. Erasing it from the side list first keeps a retried tile from being listed
// twice.
bool QuadTree::addTile(Tile& tile) {
    if (isFiledHere(tile)) return true;
    const UnscaledBox box = unscaledBoxOf(tile);
    eraseFirst(m_Outside, tile);
    if (root->add(tile, box.x, box.y, box.width, box.height)) return true;
    m_Outside.push_back(&tile);
    return false;
}

// The result speaks only of the nodes: a tile taken off the side list also gives false.
bool QuadTree::removeTile(Tile& tile) {
    eraseFirst(m_Outside, tile);
    if (!isFiledHere(tile)) return false;
    const UnscaledBox box = unscaledBoxOf(tile);
    return tile.parentQuadTreeNode.lock()->remove(tile, box.x, box.y, box.width, box.height);
}

std::vector<Ref<Tile>> QuadTree::find(double findMinX, double findMinY, double findMaxX, double findMaxY,
                                      int layer) const {
    const double inv = Iso::getInvScale();
    // The node's query takes both x bounds before the y bounds, unlike this method's own
    // parameters.
    std::vector<Ref<Tile>> found = root->find(findMinX * inv, findMaxX * inv, findMinY * inv, findMaxY * inv, layer);
    for (const Ref<Tile>& tile : m_Outside) {
        if (tile->layer == layer && tile->overlaps(findMinX, findMaxX, findMinY, findMaxY)) found.push_back(tile);
    }
    return found;
}

int QuadTree::allocateIndex() {
    return nodeAllocator.allocate();
}

void QuadTree::deallocateIndex(int index) {
    nodeAllocator.setIndex(index, false);
}

// Walks the nodes with an explicit stack; tiles on the side list are not logged.
void QuadTree::dump() const {
    std::vector<const QuadTreeNodeVO*> pending{root.get()};
    while (!pending.empty()) {
        const QuadTreeNodeVO* node = pending.back();
        pending.pop_back();
        for (const auto* list : {&node->foregroundData, &node->backgroundData}) {
            for (const Ref<Tile>& tile : *list) {
                Debug::log("QuadTree " + std::to_string(region) + " node " + std::to_string(node->index) + ": " +
                           tile->toString());
            }
        }
        for (const Ref<QuadTreeNodeVO>& child : node->childNodes) {
            if (child) pending.push_back(child.get());
        }
    }
}

}  // namespace driftkin
