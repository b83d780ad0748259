/*
 * Pins down the arithmetic between cells and screen pixels, the packed and text keys of a cell,
 * and the vector helpers and scratch pool beside them. At scale 1 a tile is 116 pixels wide and 58
 * high, which gives the expected numbers. The scale is static and shared, so tests that depend on
 * it hold a guard.
 */
#include "engine/playfield/Iso.h"

#include "engine/playfield/IsoVecScratchPool.h"

#include <gmock/gmock.h>

namespace driftkin {
namespace {

// Sets the shared scale for one scope. The destructor puts back 1, not the value found before, so
// guards don't nest.
struct ScaleGuard {
    explicit ScaleGuard(double scale) { Iso::setScale(scale); }
    ~ScaleGuard() { Iso::setScale(1); }
};

TEST(Iso, ProjectsTheDiamondAtScaleOne) {
    ScaleGuard scale(1);
    struct Case {
        IsoVec pos;
        Point screen;
    };
    // x is (col - row) * 58 and y is (col + row) * 29 - z * 58. For (3, 5, 2) that is -2 * 58 =
    // -116 and 232 - 116 = 116.
    for (const Case& c : std::vector<Case>{
             {{1, 0, 0}, {58, 29}}, {{0, 1, 0}, {-58, 29}}, {{0, 0, 1}, {0, -58}}, {{3, 5, 2}, {-116, 116}}}) {
        EXPECT_EQ(Iso::getX(c.pos), c.screen.x) << c.pos.toString();
        EXPECT_EQ(Iso::getY(c.pos), c.screen.y) << c.pos.toString();
    }
}

TEST(Iso, TheScaleSetsTheTileSize) {
    ScaleGuard scale(0.6 * 1.5);
    EXPECT_DOUBLE_EQ(Iso::getTileWidth(), 104.4);
    EXPECT_DOUBLE_EQ(Iso::getTileHeight(), 52.2);
    EXPECT_DOUBLE_EQ(Iso::getInvScale(), 1 / 0.9);
    EXPECT_DOUBLE_EQ(Iso::widthOnScreen(2), 208.8);
}

TEST(Iso, TheInverseIgnoresHeight) {
    for (const double scale : {0.2, 0.6, 0.9, 1.0, 1.75}) {
        ScaleGuard guard(scale);
        const IsoVec flat = Iso::screenToIso(Iso::getX({3, 5, 0}), Iso::getY({3, 5, 0}), true);
        EXPECT_EQ(flat, (IsoVec{3, 5, 0})) << scale;
        // One unit of height lifts a point as far as one step back on both axes, so (3, 5, 2) is
        // read as the floor cell (1, 3).
        const IsoVec raised = Iso::screenToIso(Iso::getX({3, 5, 2}), Iso::getY({3, 5, 2}), true);
        EXPECT_EQ(raised, (IsoVec{1, 3, 0})) << scale;
    }
}

TEST(Iso, HalvesRoundToTheGreaterCell) {
    ScaleGuard scale(1);
    // Half way between (0, 0) and (1, 0) on screen.
    EXPECT_EQ(Iso::getCol(29, 14.5), 1);
    EXPECT_EQ(Iso::getRow(29, 14.5), 0);
    // Half way between (0, 0) and (-1, 0): -0.5 rounds up to 0.
    EXPECT_EQ(Iso::getCol(-29, -14.5), 0);
    EXPECT_DOUBLE_EQ(Iso::getCol(29, 14.5, false), 0.5);
}

TEST(Iso, PointsBehindTheGridLieOnAWall) {
    ScaleGuard scale(1);
    // Left of the origin, above row 0: the left wall, row = -x / 58 truncated.
    EXPECT_EQ(Iso::getPosWithWalls(-150, -30), (IsoVec{-1, 2, 0}));
    // Right of the origin: the right wall.
    EXPECT_EQ(Iso::getPosWithWalls(150, -30), (IsoVec{2, -1, 0}));
    // This point, (116, 174), lies on the floor, so the plain inverse applies. On a wall one
    // coordinate is -1 and the other is the truncated distance, 150 / 58 giving 2.
    EXPECT_EQ(Iso::getPosWithWalls(Iso::getX({4, 2, 0}), Iso::getY({4, 2, 0})), (IsoVec{4, 2, 0}));
}

TEST(Iso, DepthOfACellIgnoresTheScale) {
    EXPECT_EQ(Iso::getDepth(0, 0), 2010);
    // The second argument plus one weighs 101 and the first plus one weighs 100, so cells on the
    // same screen row still get different depths.
    EXPECT_EQ(Iso::getDepth(2, 1), (101 * 2 + 100 * 3) * 10);
}

TEST(IsoVec, KeysOfACell) {
    // The column goes in the high byte and the row in the low one: 3 * 256 + 254 = 1022, with -2
    // held as 0xFE. Height has no part in it, and column 128 collides with column 0.
    EXPECT_EQ((IsoVec{3, -2, 0}).node2dKey(), 1022u);
    EXPECT_EQ((IsoVec{3, -2, 7}).node2dKey(), 1022u);
    EXPECT_EQ((IsoVec{3, -2, 0}).nodeStr2d(), "1022");
    EXPECT_EQ((IsoVec{128, 0, 0}).node2dKey(), (IsoVec{0, 0, 0}).node2dKey());
    EXPECT_EQ((IsoVec{-1, -1, 0}).node2dKey(), 0xFFFFu);
    // Here z takes the low 8 bits, y the next 12 and x those above: 3, 0xFFE and 1. Fractions are
    // cut towards zero and NaN counts as 0.
    EXPECT_EQ((IsoVec{3, -2, 1}).uintKey(), 0x003FFE01u);
    EXPECT_EQ((IsoVec{2.9, 0, 0}).uintKey(), (IsoVec{2, 0, 0}).uintKey());
    EXPECT_EQ((IsoVec{-0.5, 0, 0}).uintKey(), 0u);
    EXPECT_EQ((IsoVec{kNaN, 1, 0}).uintKey(), 0x100u);
}

TEST(IsoVec, TextKeysAndTheirInverse) {
    // Text keys round, halves upwards, where the integer key truncates. A result of minus zero
    // must print as 0, or one cell would have two keys.
    EXPECT_EQ((IsoVec{0.5, -0.5, 0}).nodeStr(), "1,0,0");
    EXPECT_EQ((IsoVec{3.4, -2.5, 1}).nodeStr(), "3,-2,1");
    EXPECT_EQ((IsoVec{-0.4, 0, 0}).nodeStr(), "0,0,0");
    EXPECT_EQ(IsoVec::nodeStrToPos("7,x"), (IsoVec{7, 0, 0}));
    EXPECT_EQ(IsoVec::nodeStrToPos("3,-2,1"), (IsoVec{3, -2, 1}));
    // Reading back truncates, takes an empty or unreadable part as 0 and ignores a fourth part.
    EXPECT_EQ(IsoVec::nodeStrToPos("2.7,,-1.9,5"), (IsoVec{2, 0, -1}));
    EXPECT_EQ((IsoVec{1.006, -2, 1.0 / 3}).toString(), "(1.01,-2,0.33)");
}

TEST(IsoVec, CoordinateListsStopAtAnIncompletePair) {
    const std::vector<IsoVec> coords = IsoVec::parseCoords("(1,2) (3.5,-4)(5,");
    ASSERT_EQ(coords.size(), 2u);
    EXPECT_EQ(coords[0], (IsoVec{1, 2, 0}));
    EXPECT_EQ(coords[1], (IsoVec{3.5, -4, 0}));
    const std::vector<IsoVec> odd = IsoVec::parseCoords("(a,1)");
    ASSERT_EQ(odd.size(), 1u);
    // A pair with an unreadable number is kept with NaN in its place, so callers can meet NaN
    // here.
    EXPECT_TRUE(std::isnan(odd[0].x));
}

TEST(IsoVec, Arithmetic) {
    IsoVec zero;
    // Scaling sets the length. A zero vector has no direction and stays zero, while (3, 4) of
    // length 5 is doubled to reach 10.
    zero.scale(5);
    EXPECT_EQ(zero, (IsoVec{}));
    IsoVec v{3, 4, 0};
    v.scale(10);
    EXPECT_EQ(v, (IsoVec{6, 8, 0}));
    EXPECT_DOUBLE_EQ(IsoVec::dist({0, 0, 0}, {1, 2, 2}), 3);
    EXPECT_DOUBLE_EQ(IsoVec::dist2DSqr({0, 0, 9}, {1, 2, 2}), 5);
    EXPECT_DOUBLE_EQ(IsoVec::angleDiff({0, 1, 0}, {0, -1, 0}), 180);
    // The difference is not wrapped: two nearly equal directions either side of the negative x axis.
    EXPECT_NEAR(IsoVec::angleDiff({-1, 0.001, 0}, {-1, -0.001, 0}), 359.885, 0.001);
    IsoVec r{2.5, -2.5, 1.255};
    r.round(1);
    EXPECT_EQ(r, (IsoVec{2.5, -2.5, 1.3}));
    EXPECT_TRUE((IsoVec{2, -2, 1}).equalsRounded({2.4, -2.5, 0.5}));
}

TEST(IsoVecScratchPool, GrowsWhenExhaustedAndStartsOverOnReset) {
    IsoVecScratchPool pool(32);
    std::vector<IsoVec*> handed;
    for (int i = 0; i < 33; ++i) handed.push_back(&pool.alloc({static_cast<double>(i), 0, 0}));
    // The earlier vectors stay valid while the pool grows.
    EXPECT_EQ(handed[0]->x, 0);
    EXPECT_EQ(handed[32]->x, 32);
    pool.reset();
    IsoVec& first = pool.alloc();
    // A reset hands the same slots out again, so a reference kept from before it shares its vector
    // with a new owner.
    EXPECT_EQ(&first, handed[0]);
    EXPECT_EQ(first, (IsoVec{}));
}

}  // namespace
}  // namespace driftkin
