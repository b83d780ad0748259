/*
 * Checks what a loaded model looks like and does: its playback, size, bounds, hit tests, textures
 * and pixels. Models are made through the fixture's loaded, or through ellipse, which steps in
 * between loading and baking to replace the picture with vector art. Several tests then let go of
 * the file, the decoded pixels or another model, and check that what is on display still draws and
 * answers hit tests. Textures are compared by identity, which tells a shared bake from a new one.
 */
#include "engine/models/ModelSourceVO.h"
#include "models/ArtTest.h"
#include "platform/desktop/Application.h"
#include "platform/display/Bitmap.h"
#include "platform/display/MovieClip.h"
#include "platform/display/Shape.h"
#include "platform/scene/Image.h"
#include "platform/scene/Scene.h"
#include "platform/scene/gpu/DrawList.h"
#include "support/Pixels.h"

namespace driftkin {
namespace {

/// Also serves "half.png", 100 x 50 and opaque in its left half.
class Models : public ArtTest {
protected:
    void SetUp() override {
        ArtTest::SetUp();
        Image half = Image::filled(100, 50);
        // The first 50 pixels of each row are made opaque white; the right half keeps the image's
        // initial fill, so hit tests there must miss.
        for (int y = 0; y < half.height; ++y) std::fill_n(&half.at(0, y), 50, 0xFFFFFFFF);
        m_Served["half.png"] = m_Served["other.png"] = encodePng(half);
    }

    /// A model whose loaded picture is swapped for a vector ellipse before its art is made.
    static Ref<Model> ellipse(const std::string& url, const Rect& bounds, const ModelParams& params) {
        const auto model = ModelManager::getModel(url, "", params);
        // Only the loaders run here. A settle would also make the model's art, and the swap below
        // would come too late to be baked.
        runLoaders();
        const auto shape = make<display::Shape>();
        shape->graphics().beginFill(0xFF0000);
        shape->graphics().drawEllipse(bounds.x, bounds.y, bounds.width, bounds.height);
        model->sourceObj->m_ClipSource->removeChildren();
        model->sourceObj->m_ClipSource->addChild(shape);
        settle();
        return model;
    }

    static Ref<scene::Image> imageOf(const Ref<Model>& model) {
        return refCast<scene::Image>(model->getDisplayObject());
    }
};

TEST_F(Models, PlayOnTheStageAndAnnounceTheirLastFrame) {
    scene::Scene& scene = Application::current().scene();
    const auto looping = loaded("art/beast.zip", "wrapped", {.frame = 0});
    const auto once = loaded("art/beast.zip", "idle", {.frame = 0, .looping = false});
    std::string events;
    for (const auto& model : {looping, once}) {
        model->addEventListener(Model::kEventAnimLooped, [&] { events += 'L'; });
        model->addEventListener(Model::kEventAnimComplete, [&] { events += 'C'; });
        scene.stage().addChild(model);
    }
    // At one frame a second, 22 steps take the ten-frame loop round twice, while the other model
    // completes once and stays silent after that.
    for (int second = 0; second < 22; ++second) scene.advanceTime(1);
    EXPECT_EQ(events, "LCL");
    EXPECT_EQ(looping->getCompleteCount(), 2);

    looping->removeFromParent();
    scene.advanceTime(1);
    looping->playFromFrame(99);
    // 22 steps over ten frames from frame 0 lead to frame 2. Neither the step taken off the stage
    // nor a frame number beyond the end moves the model from there.
    EXPECT_EQ(looping->curFrame(), 2);
}

TEST_F(Models, FitATargetSize) {
    for (const char* url : {"art/beast.zip", "art/half.png"}) {
        // The art is 100 x 50 and the target 50 x 50, so the axes ask for scales of 0.5 and 1.
        // Fill takes each on its own axis, aspect fit takes the smaller for both (50 x 25), and
        // aspect fill the larger (100 x 50).
        for (const auto& [mode, size] : {std::pair{kTargetSizeScaleFill, Point{50, 50}},
                                         {kTargetSizeScaleAspectFit, {50, 25}},
                                         {kTargetSizeScaleAspectFill, {100, 50}},
                                         {kTargetSizeScaleNone, {100, 50}}}) {
            const auto model = loaded(url, "idle", {.targetWidth = 50, .targetHeight = 50, .targetScaleMode = mode});
            EXPECT_EQ((Point{model->width(), model->height()}), size) << url << mode;
            // The bottom right corner equals the size only if the scaled art still starts at the
            // origin.
            EXPECT_EQ(model->bounds().bottomRight(), size) << url << mode;
        }
    }
}

TEST_F(Models, FlipOffsetAndCloneTheirArt) {
    const auto model = loaded("art/beast.zip", "idle", {.frame = 3, .scaleX = -2, .offsetX = 10});
    // The offset is applied before the scale: the art spans 10 to 110, and times -2 that becomes
    // -220 to -20.
    EXPECT_EQ(model->bounds(), (Rect{-220, 0, 200, 50}));
    const auto copy = ModelManager::cloneModel(*model);
    // Parameters given to a clone replace the scale as a whole but not the offset: scaleX is back
    // at 1, while the art still begins at 10.
    const auto tall = ModelManager::cloneModel(*model, {.scaleY = 2});
    settle();
    EXPECT_EQ(copy->bounds(), model->bounds());
    EXPECT_EQ(copy->curFrame(), 3);
    EXPECT_EQ(tall->bounds(), (Rect{10, 0, 100, 100}));
    // Undoing the scale gives 50, and undoing the offset 40, which is a point inside the art.
    EXPECT_TRUE(model->hitTestModel(-100, 20));

    model->setScale(0, 0);
    EXPECT_TRUE(model->bounds().isEmpty());
    // With a scale of zero, a width worked out by dividing by the scale would be 0 / 0.
    EXPECT_FALSE(std::isnan(model->width()));
}

TEST_F(Models, RasteriseVectorArtWithItsMargins) {
    const auto tile = ellipse("art/half.png", {-58, -29, 116, 58}, {.antiSeamingPixels = 0.625});
    // The margin adds two pixels to each dimension, 116 x 58 becoming 118 x 60, and leaves the top
    // left corner where it was.
    EXPECT_EQ(tile->bounds(), (Rect{-58, -29, 118, 60}));
    EXPECT_EQ(tile->sourceObj->m_HitTestData.at(1).maskBits.size(), 120);
    EXPECT_TRUE(tile->hitTestModel(50, 0));
    // The point lies within the bounds but outside the ellipse: (50/58)² + (25/29)² is about 1.49,
    // more than 1. At (50, 0) the sum is about 0.74.
    EXPECT_FALSE(tile->hitTestModel(50, 25));
    EXPECT_THAT(scene::Scene::readPixels(*tile, {}, 8, 8).at(4, 4), IsColor(0xFFFF0000));

    const auto icon = ellipse("art/other.png", {-50, -100, 100, 100}, {.borderPixels = 2});
    // The border moves the art down by its 2 pixels, from -100 to -98, and the size stays the
    // same.
    EXPECT_EQ(icon->bounds(), (Rect{-50, -98, 100, 100}));
}

TEST_F(Models, BakeAgainOnlyBeyondTheirTolerance) {
    const auto model =
        ellipse("art/half.png", {0, 0, 100, 100}, {.scaleX = 0.5, .scaleY = 0.5, .bakeScaleTolerance = 0.25});
    const auto half = imageOf(model)->texture();
    EXPECT_EQ(half->width(), 50);
    // A scale 2% above the baked 0.5 shares its texture; one 3% above gets a texture of its own.
    EXPECT_EQ(ModelManager::createImage("art/half.png", 0.51, 0.51, 1)->texture(), half);
    EXPECT_NE(ModelManager::createImage("art/half.png", 0.515, 0.515, 1)->texture(), half);

    // 0.6 is a fifth more than the baked 0.5 and so within the tolerance of 0.25. 0.75 is half as
    // much again, which calls for a new bake once the delay is over.
    model->setScale(0.6, 0.6);
    model->setScaleWithBakeDelay(0.75, 0.75, 5);
    // Three of the five units of delay have passed, so the old texture is still shown; the next
    // update makes it six and bakes at 75 pixels.
    ModelManager::update(3);
    EXPECT_EQ(imageOf(model)->texture(), half);
    ModelManager::update(3);
    EXPECT_EQ(imageOf(model)->texture()->width(), 75);
    EXPECT_EQ(model->sourceObj->m_HitTestData.at(1).maskWidth, 64);
}

TEST_F(Models, ShareAPictureUntilItsLastImageGoes) {
    const auto a = loaded("art/half.png");
    const auto b = loaded("art/half.png");
    const auto texture = imageOf(a)->texture();
    EXPECT_EQ(imageOf(b)->texture(), texture);
    EXPECT_EQ(loaded("art/other.png", "", {.scaleX = 0.5, .bakeScaleTolerance = 0.1})->bounds().width, 50);

    a->setTint(1, 0.5, 0);
    // Each channel is scaled to 255 and cut, not rounded: 0.5 gives 127.5, which becomes 0x7F.
    EXPECT_EQ(imageOf(a)->color(), 0xFF7F00);
    a->setTint(1, 1, 1, 0.1);
    EXPECT_TRUE(imageOf(a)->filter());

    // Hit tests must go on working without the backing asset, and the texture must outlive both
    // this and the other model's cleanup, as one image still uses it.
    a->unloadBackingAsset();
    b->cleanup();
    EXPECT_TRUE(a->hitTestModel(20, 20));
    EXPECT_FALSE(a->hitTestModel(80, 20));
    EXPECT_FALSE(texture->isDisposed());
    a->cleanup();
    EXPECT_TRUE(texture->isDisposed());
}

TEST_F(Models, APictureKeepsOnlyItsFileOnceItsTextureIsMade) {
    const auto model = loaded("art/half.png");
    const auto picture = refCast<display::Bitmap>(model->sourceObj->m_ClipSource->getChildAt(0))->bitmapData();
    EXPECT_FALSE(picture->holdsPixels());
    const Image drawn = scene::Scene::readPixels(*model, {}, 100, 50);
    EXPECT_THAT(drawn.at(20, 20), IsColor(0xFFFFFFFF));
    EXPECT_THAT(drawn.at(80, 20), IsColor(0));
    EXPECT_FALSE(imageOf(model)->texture()->surface()->pixels) << "only the GL holds them";

    // Losing the context takes the textures' contents with it, and no decoded pixels are kept, so
    // the next read has to start from the file's bytes.
    make<scene::Scene>(4, 4)->loseContext();
    EXPECT_EQ(scene::Scene::readPixels(*model, {}, 100, 50), drawn) << "a new context decodes the file again";
    // Half size is beyond the tolerance of 0.1, so a second texture is baked, again from a picture
    // that holds no pixels.
    const auto smaller = loaded("art/half.png", "", {.scaleX = 0.5, .bakeScaleTolerance = 0.1});
    EXPECT_NE(imageOf(smaller)->texture(), imageOf(model)->texture());
    EXPECT_THAT(scene::Scene::readPixels(*smaller, {}, 50, 50).at(20, 20), IsColor(0xFFFFFFFF));
    EXPECT_TRUE(model->hitTestModel(20, 20));
    EXPECT_FALSE(model->hitTestModel(80, 20));
}

TEST_F(Models, AMovieStaysVisibleWhenItsFileIsLetGo) {
    const auto model = loaded("art/beast.zip");
    model->unloadBackingAsset();
    // The frames run here give the loaders the chance to dispose of the library, which must not
    // take the movie's texture along.
    settle();
    EXPECT_THAT(scene::Scene::readPixels(*model, {}, 8, 8).at(4, 4), IsColor(0xFFFFFFFF));
}

}  // namespace
}  // namespace driftkin
