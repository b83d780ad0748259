/*
 * Checks the state that a playfield keeps without any tiles: the current instance, its sprites,
 * the regions, merged sort requests, the quad tree of an empty region, and the conversion between
 * stage points and cells. The scale used for conversion is shared through Iso and not held by the
 * playfield, so the conversion test sets it after making its playfield.
 */
#include "engine/playfield/Playfield.h"

#include "engine/playfield/Iso.h"
#include "engine/playfield/QuadTree.h"
#include "engine/playfield/SortGridVO.h"

#include <gmock/gmock.h>

namespace driftkin {
namespace {

std::vector<std::string> childNames(const scene::Container& container) {
    std::vector<std::string> names;
    for (const Ref<scene::DisplayObject>& child : container.children()) names.push_back(child->name());
    return names;
}

TEST(Playfield, TheNewestPlayfieldIsTheInstance) {
    // Needs every playfield made earlier in the process to be gone, so the instance must not
    // outlive its last owner.
    EXPECT_FALSE(Playfield::getInstance());
    const Ref<Playfield> first = make<Playfield>();
    const Ref<Playfield> second = make<Playfield>();
    // The first playfield is still alive here, so being newer is what decides.
    EXPECT_EQ(Playfield::getInstance(), second);
}

TEST(Playfield, StartsWithItsSpritesInOrderAndRegionZero) {
    const Ref<Playfield> playfield = make<Playfield>();
    EXPECT_THAT(childNames(*playfield),
                testing::ElementsAre("background", "foreground", "dragClip", "lootLayer", "hudLayer", "overlayLayer"));
    EXPECT_FALSE(playfield->touchable());
    EXPECT_THAT(playfield->getRegions(), testing::ElementsAre(0));
    EXPECT_EQ(playfield->lastRegion(), 0);
    EXPECT_DOUBLE_EQ(Iso::getScale(), Playfield::kStartZoom);
    EXPECT_EQ(playfield->zoomFactor(), 0.6);
}

// Region 0 is present from the start, and the others come out sorted although 7 was added before
// 3.
TEST(Playfield, RegionsInUseAreListedInOrder) {
    const Ref<Playfield> playfield = make<Playfield>();
    playfield->addRegion(7);
    playfield->addRegion(3);
    EXPECT_THAT(playfield->getRegions(), testing::ElementsAre(0, 3, 7));
    EXPECT_EQ(playfield->lastRegion(), 7);
    EXPECT_TRUE(playfield->regionExists(3));
    EXPECT_FALSE(playfield->regionExists(4));
}

// A later request changes just the options that it sets: asking for region 2 keeps
// includeBackground from the request before. Neither the fast request nor setDisplayListDirty
// wipes the region.
TEST(Playfield, QueuedSortsMergeIntoOne) {
    const Ref<Playfield> playfield = make<Playfield>();
    playfield->queueSort({.includeBackground = true});
    playfield->queueSort({.region = 2});
    EXPECT_TRUE(playfield->m_ForegroundDirty);
    EXPECT_EQ(playfield->m_SortOptions.includeBackground, true);
    EXPECT_EQ(playfield->m_SortOptions.region, 2);
    EXPECT_FALSE(playfield->fastSortFlag);
    playfield->queueSort({.fast = true});
    EXPECT_TRUE(playfield->fastSortFlag);
    playfield->setDisplayListDirty();
    EXPECT_EQ(playfield->m_SortOptions.region, 2);
}

TEST(Playfield, AnEmptyGridSortsToNothing) {
    const Ref<Playfield> playfield = make<Playfield>();
    // Having nothing to sort counts as success, not as a failure to be tried again.
    EXPECT_EQ(playfield->smartSort(Playfield::LAYER_BACKGROUND, {.region = 0}), Playfield::SMART_SORT_STATUS_SUCCESS);
    EXPECT_TRUE(playfield->sortGrids[0][0]->m_SortedTiles.empty());
}

TEST(Playfield, ARegionWithoutTilesGetsATreeAboutTheOrigin) {
    const Ref<Playfield> playfield = make<Playfield>();
    // No tree exists until one is generated, so callers that come earlier get an empty reference.
    EXPECT_FALSE(playfield->getQuadTree(0));
    playfield->generateQuadTree();
    const Ref<QuadTree> tree = playfield->getQuadTree(0);
    ASSERT_TRUE(tree);
    EXPECT_EQ(tree->root->x, 0);
    EXPECT_EQ(tree->root->y, 0);
    EXPECT_EQ(tree->root->extent, 8192);
    EXPECT_TRUE(tree->find(-1000, -1000, 1000, 1000, 1).empty());
    // The number is copied before regenerating, so the comparison holds whether the tree is
    // replaced or refilled.
    const int generation = tree->generation;
    playfield->regenerateQuadTree();
    EXPECT_GT(playfield->getQuadTree(0)->generation, generation);
}

// At scale 1 the cell (1, 0, 0) projects to (58, 29), and the offset (100.5, 50) moves it to
// (158.5, 79).
TEST(Playfield, ConvertsStagePointsThroughTheOffset) {
    const Ref<Playfield> playfield = make<Playfield>();
    Iso::setScale(1);
    playfield->setPosition(100.5, 50);
    EXPECT_EQ(playfield->getScreenCoordsFromIso({1, 0, 0}).x, 158.5);
    EXPECT_EQ(playfield->screenX({1, 0, 0}), 158.5);
    EXPECT_EQ(playfield->getScreenCoords(10, 20).y, 70);
    // (158, 79) less the offset is (57.5, 29), truncated to (57, 29) before the inverse.
    const IsoVec cell = playfield->screenToIso(158, 79);
    // This is (1 + 0.9828) / 2, about 0.991; the lost half pixel keeps it short of 1. Passing true
    // in the next call rounds it to the whole cell.
    EXPECT_DOUBLE_EQ(cell.x, (29.0 / 29 + 57.0 / 58) / 2);
    EXPECT_EQ(playfield->screenToIso(158, 79, true), (IsoVec{1, 0, 0}));
    // This conversion does not truncate, so 58 / 58 gives exactly 1.
    EXPECT_DOUBLE_EQ(playfield->getIsoFromScreenCoords(158.5, 79).x, 1);
    // The shift is subtracted from the position: 100.5 - 0.5 = 100 and 50 - (-10) = 60.
    playfield->shiftPlayfield(0.5, -10);
    EXPECT_EQ(playfield->x(), 100);
    EXPECT_EQ(playfield->y(), 60);
}

}  // namespace
}  // namespace driftkin
