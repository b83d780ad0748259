#include "engine/objects/Tile.h"
#include "engine/playfield/Playfield.h"
#include "engine/tags/TileTag.h"
#include "models/ArtTest.h"

namespace driftkin {
namespace {

/// Placing a copy of a building's art, which arrives a few frames after the placement starts.
class PlacementCopy : public ArtTest {
protected:
    void SetUp() override {
        ArtTest::SetUp();
        playfield = make<Playfield>();
        art = loaded("art/beast.zip", "idle");
    }

    void startPlacement() {
        playfield->startPlacement([](const Ref<GameObj>&, const IsoVec&) {},
                                  {.cancelCallback = [this] { ++cancels; }, .model = art});
    }

    Ref<Playfield> playfield;
    Ref<Model> art;
    int cancels = 0;
};

TEST_F(PlacementCopy, ShowsWhenTheCopyArrives) {
    startPlacement();
    settle();
    EXPECT_TRUE(playfield->isPlacementInProgress());
    ASSERT_NE(playfield->placementModel, nullptr);
    EXPECT_NE(playfield->placementModel, art);
}

TEST_F(PlacementCopy, ACopyArrivingAfterThePlacementEndedShowsNothing) {
    startPlacement();
    playfield->cancelPlacement();
    EXPECT_EQ(cancels, 1);
    settle();
    EXPECT_FALSE(playfield->isPlacementInProgress());
    EXPECT_EQ(playfield->placementModel, nullptr);
    EXPECT_EQ(playfield->overlayLayer->numChildren(), 0);
}

TEST_F(PlacementCopy, ACopyArrivingWhileATileIsPlacedIsReleased) {
    const auto models = [] {
        Object::collect();
        return Object::census()["Model"];
    };
    const Ref<Tile> tile = make<Tile>();
    tile->setTag(make<TileTag>());
    const auto placeTile = [&] {
        playfield->startPlacement([](const Ref<GameObj>&, const IsoVec&) {}, {.tile = tile});
    };
    // The placement's own buttons and footprint are made once, by the first placement.
    placeTile();
    playfield->cancelPlacement();
    settle();
    const int before = models();
    startPlacement();
    placeTile();
    settle();
    EXPECT_TRUE(playfield->isPlacementInProgress());
    EXPECT_EQ(playfield->placementModel, tile->getMainModel());
    // The copy of the first placement belongs to nothing, and is gone.
    EXPECT_EQ(models(), before);
}

}  // namespace
}  // namespace driftkin
