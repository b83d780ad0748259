/*
 * Lays out floors, walls and ramps and checks the routes that Nav finds over them, the ground
 * height on a ramp, and the order in which the search queue gives out cells. A route leaves out
 * the start cell and ends at the goal, and an empty route means that there is no way. The path
 * helper passes the playfield along in the options, while the straight-line check needs it set on
 * Nav beforehand.
 */
#include "engine/nav/Nav.h"
#include "engine/nav/NavPriorityQueue.h"
#include "playfield/PlayfieldFixture.h"

namespace driftkin::test {
namespace {

class PathFindingTest : public PlayfieldFixture {
protected:
    // The playfield in the options is overwritten here, so tests fill in just the other fields.
    std::vector<IsoVec> path(IsoVec from, IsoVec to, NavPathOptions options = {}) {
        options.playfield = playfield;
        return Nav::makeNavPath(from, to, nullptr, options);
    }

    // Reduces the steps to whole cells, so that expected routes can be compared without regard to
    // fractions within a cell.
    static std::vector<std::array<int, 3>> cells(const std::vector<IsoVec>& route) {
        std::vector<std::array<int, 3>> result;
        for (const IsoVec& step : route) result.push_back({step.col(), step.row(), step.zGrid()});
        return result;
    }
};

// Three cases: a floor alone is walkable, a floor with a solid tile on it is not, and a cell with
// nothing filed, such as (5, 5), is not either.
TEST_F(PathFindingTest, ACellIsWalkableOnlyWhereSomethingIsFiledAndNothingBlocks) {
    floor(0, 0);
    floor(1, 0);
    const Ref<Tile> gate = wall(1, 0);
    EXPECT_TRUE(playfield->isTileWalkable({0, 0, 0}));
    EXPECT_FALSE(playfield->isTileWalkable({1, 0, 0}));
    EXPECT_FALSE(playfield->isTileWalkable({5, 5, 0}));

    // The change must reach the collision data that isTileWalkable reads, in both directions,
    // without the tile being added again.
    playfield->setTileCollision(*gate, GameObj::COLL_TYPE_NONE);
    EXPECT_TRUE(playfield->isTileWalkable({1, 0, 0}));
    playfield->setTileCollision(*gate, GameObj::COLL_TYPE_SOLID);
    EXPECT_FALSE(playfield->isTileWalkable({1, 0, 0}));
}

TEST_F(PathFindingTest, ATileOnTheDragLayerBlocksNothing) {
    floor(0, 0);
    add(tag(TileTag::ITEM_TYPE_BUILDING, GameObj::COLL_TYPE_SOLID), {0, 0, 0}, Playfield::LAYER_DRAG);
    EXPECT_TRUE(playfield->isTileWalkable({0, 0, 0}));
}

TEST_F(PathFindingTest, StartAndGoalInOneCellGiveTheExactGoal) {
    floors(3, 3);
    // (1.2, 0.9) lies in the start's own cell (1, 1), so the single step is the unrounded goal.
    const std::vector<IsoVec> route = path({1, 1, 0}, {1.2, 0.9, 0});
    ASSERT_EQ(route.size(), 1u);
    EXPECT_EQ(route[0], (IsoVec{1.2, 0.9, 0}));
}

TEST_F(PathFindingTest, ArrivingWithinTheThresholdEndsAtTheGoal) {
    floors(5, 2);
    // The goal cell lies 2.24 cells away: within the threshold the start cell has already arrived.
    const std::vector<IsoVec> route = path({0, 0, 0}, {2, 1, 0}, {.distThresh = 2.5});
    ASSERT_EQ(route.size(), 1u);
    EXPECT_EQ(route[0], (IsoVec{2, 1, 0}));
    // Without the threshold the same trip takes two steps, one diagonal and one straight.
    EXPECT_EQ(path({0, 0, 0}, {2, 1, 0}).size(), 2u);
}

TEST_F(PathFindingTest, AWalledRowIsWalkedAround) {
    // . . . . .
    // . # # # .
    // S . . . G     (row 2 is open; the wall sits in row 1 between the rows 0 and 2)
    floors(5, 3);
    // Blocks columns 0 to 3 of row 1, leaving (4, 1) as the one gap between the start in row 0 and
    // the goal in row 2.
    for (int x = 0; x < 4; ++x) wall(x, 1);
    const std::vector<IsoVec> route = path({0, 0, 0}, {0, 2, 0});
    ASSERT_FALSE(route.empty());
    for (const IsoVec& step : route) EXPECT_TRUE(playfield->isTileWalkable(step)) << step.toString();
    EXPECT_EQ(cells(route).back(), (std::array<int, 3>{0, 2, 0}));
    // The only way round passes column 4.
    EXPECT_TRUE(std::any_of(route.begin(), route.end(), [](const IsoVec& step) { return step.col() == 4; }));
}

// The direct diagonal would brush the blocked cell (1, 0), so the route takes two straight steps
// by way of (0, 1).
TEST_F(PathFindingTest, ADiagonalStepNeverCutsABlockedCorner) {
    floors(2, 2);
    wall(1, 0);
    const std::vector<IsoVec> route = path({0, 0, 0}, {1, 1, 0});
    EXPECT_EQ(cells(route), (std::vector<std::array<int, 3>>{{0, 1, 0}, {1, 1, 0}}));
}

// The cells are neighbours, but without a ramp a height difference of 1 cannot be crossed.
TEST_F(PathFindingTest, AFloorOneHigherIsNeverSteppedOnto) {
    floor(6, 0, 0);
    floor(5, 0, 1);
    EXPECT_TRUE(path({6, 0, 0}, {5, 0, 1}).empty());
}

// The ramp in column 5 joins the floor at height 0 in column 6 to the one at height 1 in column 4.
// Its own step counts as height 0.
TEST_F(PathFindingTest, ARampLeadsUpToTheHigherFloor) {
    floor(6, 0, 0);
    floor(4, 0, 1);
    add(tag(TileTag::ITEM_TYPE_LRAMP, GameObj::COLL_TYPE_LEFT_RAMP), {5, 0, 0});
    const std::vector<IsoVec> route = path({6, 0, 0}, {4, 0, 1});
    ASSERT_EQ(route.size(), 2u);
    EXPECT_EQ(cells(route)[0], (std::array<int, 3>{5, 0, 0}));
    EXPECT_EQ(route[1], (IsoVec{4, 0, 1}));
}

TEST_F(PathFindingTest, ALeftRampRisesTowardsTheLowerColumn) {
    add(tag(TileTag::ITEM_TYPE_LRAMP, GameObj::COLL_TYPE_LEFT_RAMP), {5, 0, 2});
    EXPECT_DOUBLE_EQ(Nav::getGroundZ({4.6, 0, 0}), 2.9);
    EXPECT_DOUBLE_EQ(Nav::getGroundZ({4.5, 0, 0}), 3);
    EXPECT_DOUBLE_EQ(Nav::getGroundZ({9, 9, 0.5}), 0.5);
    EXPECT_DOUBLE_EQ(Nav::getGroundZ({9, 9, 0.5}, {.currentGroundZ = 7}), 7);
}

TEST_F(PathFindingTest, AClosedAreaIsUnreachable) {
    floors(5, 5);
    for (const auto& [x, y] :
         std::vector<std::pair<int, int>>{{1, 1}, {2, 1}, {3, 1}, {1, 2}, {3, 2}, {1, 3}, {2, 3}, {3, 3}}) {
        wall(x, y);
    }
    // Ignoring collision at the goal does not help, because the ring of eight walls around (2, 2)
    // is what stops the route.
    EXPECT_TRUE(path({0, 0, 0}, {2, 2, 0}, {.ignoreGoalPosCollision = true}).empty());
}

TEST_F(PathFindingTest, TheShortRangeLimitsHoldWhateverTheOptionsSay) {
    floors(40, 40);
    EXPECT_FALSE(path({0, 0, 0}, {39, 39, 0}).empty());
    // The same trip succeeds without shortRange, and 5000 iterations are allowed here, so it is
    // the short-range limit that ends the search.
    EXPECT_TRUE(path({0, 0, 0}, {39, 39, 0}, {.maxIterations = 5000, .shortRange = true}).empty());
}

TEST_F(PathFindingTest, AStraightLineOverBlockedGroundIsNotWalkable) {
    floors(6, 3);
    // pointsAreWalkable takes no playfield, so Nav must be given one first.
    Nav::setPlayfield(playfield);
    EXPECT_TRUE(Nav::pointsAreWalkable({0, 1, 0}, {5, 1, 0}, nullptr));
    wall(3, 1);
    EXPECT_FALSE(Nav::pointsAreWalkable({0, 1, 0}, {5, 1, 0}, nullptr));
}

// Both cells with score 5 are inserted apart from each other, and the later one, (2, 0, 0), has to
// come out before (0, 0, 0).
TEST(NavPriorityQueue, KeepsAscendingScoresAndExpandsTheNewestOfEqualScoresFirst) {
    std::vector<IsoVec> cells = {{0, 0, 0}, {1, 0, 0}, {2, 0, 0}, {3, 0, 0}};
    NavPriorityQueue queue;
    queue.insert(5, cells[0]);
    queue.insert(2, cells[1]);
    queue.insert(5, cells[2]);
    queue.insert(9, cells[3]);
    EXPECT_TRUE(queue.contains("2,0,0"));
    std::vector<std::string> order;
    while (auto best = queue.getBestFscore()) order.push_back(best->str());
    EXPECT_EQ(order, (std::vector<std::string>{"1,0,0", "2,0,0", "0,0,0", "3,0,0"}));
    EXPECT_EQ(queue.length(), 0);
    // A cell taken out must also vanish from the lookup by text key, or it would still seem to be
    // queued.
    EXPECT_FALSE(queue.contains("2,0,0"));
}

}  // namespace
}  // namespace driftkin::test
