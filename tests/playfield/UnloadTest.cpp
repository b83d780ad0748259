#include "engine/playfield/SortGridVO.h"
#include "generated/io2/TileSaveData.h"
#include "playfield/PlayfieldFixture.h"

namespace driftkin::test {
namespace {

using UnloadTest = PlayfieldFixture;

TEST_F(UnloadTest, ThePlayersOwnTilesOutliveTheLevelAndTheLevelsTilesDoNot) {
    const Ref<Tile> levelFloor = floor(0, 0);
    const Ref<Tile> building = wall(1, 1);
    building->m_SaveData = make<TileSaveData>("tile", VEZObject::kSaveDataNullParent);
    playfield->prevRegion = 3;

    playfield->unloadAll();

    EXPECT_TRUE(playfield->getAllObjects({.allRegions = true}).empty());
    EXPECT_FALSE(playfield->isTileWalkable({0, 0, 0}));
    EXPECT_EQ(levelFloor->m_Model, nullptr);
    // The building can be put on the next level as it is.
    ASSERT_NE(building->m_Model, nullptr);
    EXPECT_EQ(building->pos, (IsoVec{1, 1, 0}));
    EXPECT_NE(building->tag(), nullptr);
    // A region recorded before belongs to the level that is gone.
    EXPECT_EQ(playfield->prevRegion, -1);
    EXPECT_EQ(playfield->curRegion, 0);
}

TEST_F(UnloadTest, NoSortBinHoldsATileOfAnUnloadedLayer) {
    const Ref<Tile> tile = floor(2, 2);
    const auto holds = [&](const SortGridVO& grid) {
        return std::any_of(grid.m_SortBins.begin(), grid.m_SortBins.end(), [&](const auto& bin) {
            return bin && std::find(bin->begin(), bin->end(), tile) != bin->end();
        });
    };
    ASSERT_TRUE(holds(*playfield->sortGrids[Playfield::LAYER_BACKGROUND][0]));
    playfield->unloadLayers();
    EXPECT_FALSE(holds(*playfield->sortGrids[Playfield::LAYER_BACKGROUND][0]));
}

TEST_F(UnloadTest, SwitchingToTheShownRegionChangesNothing) {
    floor(0, 0);
    playfield->setRegion(0);
    EXPECT_EQ(playfield->prevRegion, -1);
    EXPECT_FALSE(playfield->changingRegions);
}

}  // namespace
}  // namespace driftkin::test
