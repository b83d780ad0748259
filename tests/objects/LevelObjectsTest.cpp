// The objects that levels carry besides tiles: rectangles, path nodes and pickups.

#include "engine/objects/LevelRect.h"
#include "engine/objects/Loot.h"
#include "engine/objects/PathGameDataVO.h"
#include "engine/objects/PathNode.h"
#include "engine/tags/LootTag.h"
#include "managers/network/TimeManager.h"
#include "objects/ObjectsTest.h"
#include "platform/core/Clock.h"

namespace driftkin {
namespace {

using LevelObjects = test::ObjectsTest;
using testing::ElementsAre;

// The anchor is a corner cell of the rectangle, from which the rotation decides the direction in
// which it extends.
Ref<LevelRect> rect(IsoVec anchor, double width, double height, const std::string& action = "") {
    const Ref<LevelRect> made = make<LevelRect>();
    made->pos = anchor;
    made->rectGameData()->width = width;
    made->rectGameData()->height = height;
    made->rectGameData()->action = action;
    return made;
}

TEST_F(LevelObjects, ARectangleListsItsCellsByRotationAndContainsWholeSquares) {
    const Ref<LevelRect> area = rect({10, 10, 0}, 3, 2);
    std::vector<std::pair<double, double>> cells;
    for (const IsoVec& cell : area->getPosGrid()) cells.emplace_back(cell.x, cell.y);
    // Without rotation the cells run from the anchor towards lower x and y, with y changing
    // fastest: width 3 gives x 10, 9, 8 and height 2 gives y 10, 9.
    EXPECT_THAT(cells, ElementsAre(std::pair{10., 10.}, std::pair{10., 9.}, std::pair{9., 10.}, std::pair{9., 9.},
                                   std::pair{8., 10.}, std::pair{8., 9.}));
    // Half a turn makes the same area run towards higher x and y, still beginning at the anchor.
    area->setRot(2);
    cells.clear();
    for (const IsoVec& cell : area->getPosGrid()) cells.emplace_back(cell.x, cell.y);
    EXPECT_THAT(cells, ElementsAre(std::pair{10., 10.}, std::pair{10., 11.}, std::pair{11., 10.}, std::pair{11., 11.},
                                   std::pair{12., 10.}, std::pair{12., 11.}));

    // Cells reach half a unit to either side of their centre, and the edges belong to the area:
    // 7.5 and 10.5 are inside, 7.4 is not. A margin of 1 moves the lower x edge to 6.5.
    EXPECT_TRUE(area->isPointInside({7.5, 8.5, 0}));
    EXPECT_TRUE(area->isPointInside({10.5, 10.5, 0}));
    EXPECT_FALSE(area->isPointInside({7.4, 9, 0}));
    EXPECT_TRUE(area->isPointInside({6.5, 8, 0}, {.margin = 1}));
}

TEST_F(LevelObjects, OnlyATintRectangleStoresATint) {
    const Ref<LevelRect> wall = rect({0, 0, 0}, 1, 1, "collision");
    wall->setTint(0.5, 0.5, 0.5);
    // The stored tint keeps its 1 because the action is not a tint.
    EXPECT_EQ(wall->rectGameData()->tintR, 1);
    const Ref<LevelRect> shade = rect({0, 0, 0}, 1, 1, "tint");
    shade->setTint(0.5, 0.5, 0.5);
    EXPECT_EQ(shade->rectGameData()->tintB, 0.5);
}

class Paths : public LevelObjects {
protected:
    // Paths are kept in a static registry, so the nodes of one test would turn up in the next.
    void TearDown() override {
        Path::removeAllPaths();
        LevelObjects::TearDown();
    }

    // Fills in the data but does not register the node; validatePathData or Path::insertNode does
    // that, and reads the path and the index set here.
    static Ref<PathNode> node(int pathId, int index, const std::string& name = "") {
        const Ref<PathNode> made = make<PathNode>();
        made->pathGameData()->pathID = pathId;
        made->pathGameData()->nodeIndex = index;
        made->name = name;
        return made;
    }

    static std::vector<int> indices(const std::vector<Ref<PathNode>>& nodes) {
        std::vector<int> result;
        for (const Ref<PathNode>& each : nodes) result.push_back(each->nodeIndex());
        return result;
    }
};

TEST_F(Paths, JoiningAtATakenIndexMovesTheNodesAboveUp) {
    std::vector<Ref<PathNode>> nodes = {node(4, 0), node(4, 1), node(4, 2)};
    for (const Ref<PathNode>& each : nodes) each->validatePathData();
    const Ref<PathNode> inserted = node(4, 1);
    // Index 1 is taken, so the old nodes 1 and 2 become 2 and 3, while node 0 below the insertion
    // stays.
    Path::insertNode(*inserted);
    EXPECT_THAT(indices(nodes), ElementsAre(0, 2, 3));
    EXPECT_EQ(inserted->nodeIndex(), 1);

    // Removal closes the hole, and the nodes above it move back down.
    Path::removeNode(*inserted);
    EXPECT_THAT(indices(nodes), ElementsAre(0, 1, 2));
}

TEST_F(Paths, NodesAreFoundByIndexAndAGapStaysAGap) {
    const Ref<PathNode> second = node(2, 1, "second");
    const Ref<PathNode> first = node(2, 0, "first");
    // Registered in reverse on purpose: the place of a node comes from its index, not from the
    // order of arrival.
    second->validatePathData();
    first->validatePathData();
    const Ref<Path> path = Path::getPath(2);
    EXPECT_EQ(path->getNode(0), first);
    // The path goes by the name of its node 0, although the other node came first. The search by
    // name also finds it through the name of a later node.
    EXPECT_EQ(path->name(), "first");
    EXPECT_EQ(Path::getPathByName("second"), path);

    // Index 5 is beyond the end, so 2 to 4 stay empty and are not closed up. A caller that walks a
    // path by index must expect null between its nodes.
    const Ref<PathNode> far = node(2, 5);
    Path::insertNode(*far);
    EXPECT_FALSE(path->getNode(2));
    EXPECT_EQ(path->lastNode(), far);
    // The path registers itself when it is made, so its id counts although the reference is
    // dropped here. The new id is one above the highest and does not fill the gap between 2 and 7.
    make<Path>(7);
    EXPECT_EQ(Path::getNewEditPathID(), 8);
}

TEST_F(Paths, ANodeWithoutAPathIsNeverRegistered) {
    const Ref<PathNode> loose = make<PathNode>();
    // A new node has no path id yet, so validation must pass it by without creating a path.
    loose->validatePathData();
    EXPECT_TRUE(Path::paths().empty());
}

class Pickups : public LevelObjects {
protected:
    static Ref<Loot> pickup() {
        const Ref<LootTag> tag = make<LootTag>();
        const Ref<Loot> loot = make<Loot>(tag);
        // As if its art had just arrived.
        loot->spawnTime = TimeManager::getTime();
        // In seconds, while the clock runs in milliseconds: the limit is reached at 2500 ms.
        loot->autoCollectTime = 2.5;
        return loot;
    }
};

TEST_F(Pickups, CollectThemselvesOnceTheirTimeHasPassedAndOnlyOnce) {
    const Ref<Loot> loot = pickup();
    // Exactly at the limit the pickup still waits; one millisecond more collects it.
    Clock::advance(2500);
    loot->update();
    EXPECT_FALSE(loot->collected);
    Clock::advance(1);
    loot->update();
    EXPECT_TRUE(loot->collected);
    EXPECT_FALSE(loot->m_Model) << "it has left the world";
}

TEST_F(Pickups, APauseDoesNotCountTowardsTheirTime) {
    const Ref<Loot> loot = pickup();
    Clock::advance(500);
    loot->pauseLoot();
    // This second must not count. Without the pause the pickup would be 3500 ms old at the next
    // update, but only 500 and 2000 are counted, which is exactly the limit and not yet past it.
    Clock::advance(1000);
    loot->unpauseLoot();
    Clock::advance(2000);
    loot->update();
    EXPECT_FALSE(loot->collected);
    Clock::advance(1);
    loot->update();
    EXPECT_TRUE(loot->collected);

    const Ref<Loot> manual = pickup();
    // With this switched off, time alone does not collect the pickup, not even at four times the
    // limit.
    manual->autoCollect = false;
    Clock::advance(10000);
    manual->update();
    EXPECT_FALSE(manual->collected);
}

TEST_F(Pickups, CycleThroughTheirAnimations) {
    const Ref<Loot> loot = pickup();
    for (const char* anim : {"a", "b", "c"}) loot->addAnimName(anim);
    std::vector<int> seen;
    for (int step = 0; step < 3; ++step) {
        // The index starts at 0 and moves before it is read, so three names give 1, 2 and then 0
        // again.
        loot->incAnim();
        seen.push_back(loot->curAnimIndex);
    }
    EXPECT_THAT(seen, ElementsAre(1, 2, 0));
    EXPECT_TRUE(loot->isLoaded()) << "a pickup without images waits for nothing";
}

}  // namespace
}  // namespace driftkin
