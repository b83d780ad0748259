/*
 * Checks which tiles a region's quad tree returns for a pixel rectangle and which of them the
 * playfield then puts on screen. Tiles are built with known boxes, filed in a tree directly or
 * through the region's tile list, and found again by rectangle and layer. The display list is
 * rebuilt from such a search around the screen, so moving the playfield changes the foreground's
 * children. Boxes depend on the static projection scale, which each test sets to 1 before it
 * builds a tile.
 */
#include "engine/objects/Tile.h"
#include "engine/playfield/Iso.h"
#include "engine/playfield/Playfield.h"
#include "engine/playfield/QuadTree.h"
#include "engine/tags/TileTag.h"
#include "platform/desktop/Application.h"
#include "platform/scene/Quad.h"

#include <gmock/gmock.h>

namespace driftkin {
namespace {

/// A foreground tile whose box is the given rectangle of the playfield's pixels.
Ref<Tile> tileWithBox(double left, double top, double width, double height) {
    const Ref<Tile> tile = make<Tile>();
    tile->setTag(make<TileTag>(1));
    tile->setMainModel(make<scene::Quad>(width, height));
    tile->setScale(1, 1);
    tile->setX(left);
    tile->setY(top);
    tile->layer = Playfield::LAYER_FOREGROUND;
    tile->updateOffset();
    // As a tile does when its art is requested.
    tile->addToModelDictionary();
    return tile;
}

// Walks the tree from the given node down, adding each node's index to the list before those of
// its children. Empty child slots are skipped, and a node without children counts as one level.
int depthOfTree(const QuadTreeNodeVO& node, std::vector<int>& indexes) {
    indexes.push_back(node.index);
    int deepest = 0;
    for (const Ref<QuadTreeNodeVO>& child : node.childNodes) {
        if (child) deepest = std::max(deepest, depthOfTree(*child, indexes));
    }
    return deepest + 1;
}

TEST(Culling, BoxesThatOnlyTouchDoNotOverlap) {
    Iso::setScale(1);
    const Ref<QuadTree> tree = make<QuadTree>(0, 0, 0, 8192);
    const Ref<Tile> tile = tileWithBox(10, 10, 20, 20);
    ASSERT_TRUE(tree->addTile(*tile));
    // The box covers 10 to 30 across. A search starting at 30 shares only the edge and finds
    // nothing, while one starting at 29 overlaps it by a pixel.
    EXPECT_TRUE(tree->find(30, 10, 50, 30, 1).empty());
    EXPECT_THAT(tree->find(29, 10, 50, 30, 1), testing::ElementsAre(tile));
    EXPECT_TRUE(tree->find(0, 0, 100, 100, 0).empty());
    EXPECT_TRUE(tree->removeTile(*tile));
    // The return value tells whether a node held the tile, so a second removal yields false.
    EXPECT_FALSE(tree->removeTile(*tile));
    EXPECT_TRUE(tree->find(0, 0, 100, 100, 1).empty());
}

TEST(Culling, ATreeOutOfNodeIdsStillFilesEveryTileUnderAGoodId) {
    Iso::setScale(1);
    const Ref<QuadTree> tree = make<QuadTree>(0, 0, 0, 8192);
    std::vector<Ref<Tile>> tiles;
    // Tiny boxes far apart each need a chain of nodes of their own, far more than the tree has ids for.
    for (int i = 0; i < 40; ++i) {
        for (int j = 0; j < 40; ++j) {
            // The boxes start at -7999 and go up to 7601 on each axis, so the search from -8192 to
            // 8192 at the end covers all 1600.
            tiles.push_back(tileWithBox(-8000 + i * 400 + 1, -8000 + j * 400 + 1, 1, 1));
            EXPECT_TRUE(tree->addTile(*tiles.back()));
        }
    }
    std::vector<int> indexes;
    depthOfTree(*tree->root, indexes);
    // The tree stops growing at 1280 nodes. Tiles that come after that must share existing nodes,
    // and the last check shows that none is lost.
    EXPECT_EQ(indexes.size(), 1280u);
    for (const int index : indexes) {
        EXPECT_GE(index, 0);
        EXPECT_LT(index, QuadTree::MAX_CHILDREN);
    }
    EXPECT_EQ(tree->find(-8192, -8192, 8192, 8192, 1).size(), tiles.size());
}

TEST(Culling, TheDisplayListHoldsTheTilesNearTheScreenInSortOrder) {
    Application::create({.width = 1024, .height = 768});
    const Ref<Playfield> playfield = make<Playfield>();
    Iso::setScale(1);
    const Ref<Tile> far = tileWithBox(3000, 100, 50, 50);
    const Ref<Tile> second = tileWithBox(100, 100, 50, 50);
    const Ref<Tile> first = tileWithBox(400, 300, 50, 50);
    const Ref<Tile> justOff = tileWithBox(-166, 100, 50, 50);
    first->sortIndex = 1;
    second->sortIndex = 2;
    justOff->sortIndex = 3;
    // The list is filled out of sort order on purpose, so that the order of the children can only
    // come from the sort indexes.
    for (const Ref<Tile>& tile : {far, second, first, justOff}) playfield->regionTiles[0].push_back(tile);
    // This model starts on the display list although its tile is far off screen, so the update has
    // to take it out as well as add others.
    playfield->foreground->addChild(far->m_Model);
    playfield->generateQuadTree();
    playfield->updateDisplayList();
    // One tile width of margin: a box ending 116 pixels left of the screen only touches the view.
    EXPECT_THAT(playfield->foreground->children(), testing::ElementsAre(first->m_Model, second->m_Model));
    EXPECT_EQ(playfield->displayListLastX, 0);
}

TEST(Culling, ATileBeyondTheRootIsStillFoundAndShown) {
    Application::create({.width = 1024, .height = 768});
    const Ref<Playfield> playfield = make<Playfield>();
    Iso::setScale(1);
    const Ref<Tile> near = tileWithBox(100, 100, 50, 50);
    playfield->regionTiles[0].push_back(near);
    playfield->generateQuadTree();
    const Ref<QuadTree> tree = playfield->getQuadTree(0);
    ASSERT_TRUE(tree);

    // Built after the tree, far beyond the root's square, where the camera then goes.
    const Ref<Tile> beyond = tileWithBox(20100, 100, 50, 50);
    playfield->regionTiles[0].push_back(beyond);
    // False means that no node took the tile, not that it was dropped: the searches below still
    // return it.
    EXPECT_FALSE(tree->addTile(*beyond)) << "no node holds it";
    EXPECT_THAT(tree->find(20000, 0, 20200, 200, 1), testing::ElementsAre(beyond));
    EXPECT_TRUE(tree->find(20000, 0, 20200, 200, 0).empty()) << "only its own layer";
    // Pixel 20100 now shows at screen x 100, while the tile at 100 moves to -19900 and has to
    // leave the list.
    playfield->setX(-20000);
    playfield->updateDisplayList();
    EXPECT_THAT(playfield->foreground->children(), testing::ElementsAre(beyond->m_Model));

    playfield->setX(0);
    playfield->updateDisplayList();
    EXPECT_THAT(playfield->foreground->children(), testing::ElementsAre(near->m_Model));
    // No node held the tile, hence false, yet the call still makes the tree forget it.
    EXPECT_FALSE(tree->removeTile(*beyond));
    EXPECT_TRUE(tree->find(20000, 0, 20200, 200, 1).empty()) << "a removed tile is forgotten";
}

}  // namespace
}  // namespace driftkin
