// Each building's picture, in every look and movie that its upgrade levels show, stays within the screen area of its
// footprint, so that buildings on neighbouring cells do not draw over one another.

#include "engine/models/Model.h"
#include "engine/models/ModelManager.h"
#include "engine/objects/Tile.h"
#include "engine/tags/TileTag.h"
#include "engine/vo/FilenameTagVO.h"
#include "engine/vo/TileRecords.h"
#include "support/game/BuildingAreas.h"
#include "support/game/Journey.h"
#include "tovin/display/Movie.h"

namespace driftkin::test {
namespace {

/// The union of what the movie shows over all its frames, in the model's space, as the game loads and scales it.
std::optional<Rect> drawnBounds(Journey& journey, const TileTag& tag, const FilenameTagVO& file) {
    const Ref<Model> model = ModelManager::getModel(file.getFilename(), file.getMovieName(),
                                                    {.frame = file.frame.isNumber() ? file.frame.asInt() : 0,
                                                     .scaleX = tag.scale,
                                                     .scaleY = tag.scale,
                                                     .offsetX = double(tag.m_ModelOffsetX),
                                                     .offsetY = double(tag.m_ModelOffsetY),
                                                     .antiSeamingPixels = Tile::kTileAntiSeamingPixels});
    for (int wait = 0; wait < 100 && !model->getIsLoaded(); ++wait) journey.runFor(100);
    if (!model->getIsLoaded()) return std::nullopt;
    const auto movie = refCast<tovin::Movie>(model->getDisplayObject());
    Rect drawn = model->getBounds(model.get());
    for (int frame = 0; movie && frame < movie->numFrames(); ++frame) {
        movie->goTo(frame);
        drawn = drawn.united(model->getBounds(model.get()));
    }
    return drawn;
}

TEST_F(Journey, EveryBuildingsPictureInEachLookAndMovieStaysWithinItsFootprintsAreaOnScreen) {
    start(Save::afterTutorial());
    int measured = 0;
    for (const Ref<TileTag>& tag : TileTag::allTags()) {
        if (tag->itemType != TileTag::ITEM_TYPE_BUILDING || tag->buildingID == 0) continue;
        const Rect area = footprintArea(*tag);
        for (std::size_t level = 0; level < tag->upgrades.size(); ++level) {
            for (const Ref<FilenameTagVO>& file : tag->upgrades[level]->filenames) {
                SCOPED_TRACE(fmt::format("tile {} at level {}, {} of {}", tag->id, level, file->getMovieName(),
                                         file->getFilename()));
                const std::optional<Rect> drawn = drawnBounds(*this, *tag, *file);
                ASSERT_TRUE(drawn) << "the art never came";
                EXPECT_FALSE(drawn->isEmpty());
                EXPECT_GE(drawn->left(), area.left());
                EXPECT_LE(drawn->right(), area.right());
                EXPECT_GE(drawn->top(), area.top());
                EXPECT_LE(drawn->bottom(), area.bottom());
                ++measured;
            }
        }
    }
    EXPECT_GT(measured, 100) << "every look of every building, with its three movies";
}

}  // namespace
}  // namespace driftkin::test
