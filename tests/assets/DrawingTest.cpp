/*
 * Checks small drawing helpers by the pixels or the child order they leave behind, without a
 * window. The layer tests register layers by name and read the stack's children from back to
 * front. The GpuUtils tests turn classic art into textures and back into bitmaps, so that colours
 * and sizes can be read. The Pvrtc tests pack blocks by hand through blocksOf() and compare the
 * decoded pixels with worked-out blends.
 */
#include <numbers>

#include "engine/display/Display.h"
#include "engine/display/Geom.h"
#include "engine/display/GpuUtils.h"
#include "engine/display/NativeDisplay.h"
#include "engine/display/PvrtcDecompress.h"
#include "platform/codec/DecodeError.h"
#include "platform/display/BitmapData.h"
#include "support/Pixels.h"

namespace driftkin {
namespace {

using testing::ElementsAre;

TEST(LayerStack, ShowsAndHidesLayersInTheOrderOfRegistration) {
    const auto stack = make<NativeDisplay>();
    for (const std::string name : {"a", "b", "c"}) {
        const auto layer = make<display::Sprite>();
        layer->setName(name);
        stack->addLayer(layer, name);
        // The same layer added under a second name is ignored, which is why showLayer("again")
        // changes nothing below.
        stack->addLayer(layer, "again");
    }
    // The steps share one stack, so each starts from what the last one left. Moving "a" to the
    // front of "abc" gives "bca". Showing or hiding a group puts the layers back in order of
    // registration, hence "ac" and not "ca", whatever order the names are given in. Moving the
    // hidden "b" to the back also shows it. A removed layer does not return with showAllLayers().
    const std::vector<std::pair<Callback<>, std::string>> steps = {{[&] { stack->moveLayerToFront("a"); }, "bca"},
                                                                   {[&] { stack->showLayer("again"); }, "bca"},
                                                                   {[&] { stack->showAllExcept({"b"}); }, "ac"},
                                                                   {[&] { stack->moveLayerToBack("b"); }, "bac"},
                                                                   {[&] { stack->hideAllExcept({"c", "a"}); }, "ac"},
                                                                   {[&] { stack->toggleLayer("a"); }, "c"},
                                                                   {[&] { stack->removeLayer("c"); }, ""},
                                                                   {[&] { stack->showAllLayers(); }, "ab"}};
    for (const auto& [step, expected] : steps) {
        step();
        std::string shown;
        for (const auto& child : stack->children()) shown += child->name();
        EXPECT_EQ(shown, expected);
    }
}

TEST(LayerStack, AScreenShotShowsALayerWhereItStands) {
    const auto stack = make<Display>();
    const auto layer = make<scene::Container>();
    layer->addChild(GpuUtils::drawQuad(10, 10, 0xFF0000));
    // The quad now covers x from 20 to 30, so the pixel at 25 is red and the one at 5 stays
    // transparent. A picture cropped to the layer would have red at 5.
    layer->setPosition(20, 0);
    stack->addLayer(layer, "red");

    const Image picture = stack->getScreenShot("red").value();
    EXPECT_EQ(picture.width, 1024);
    EXPECT_THAT(picture.at(25, 5), IsColor(0xFFFF0000));
    EXPECT_THAT(picture.at(5, 5), IsColor(0U));
    EXPECT_FALSE(stack->getScreenShot("unknown"));
}

TEST(GpuUtils, ClassicArtBecomesATextureOfItsOwnBounds) {
    const auto image =
        GpuUtils::fromClassicDisplayObject(*Geom::drawRectangle(10.2, 3.5, {.color = 0x00FF00, .x = -50}));
    const auto pixels = GpuUtils::toBitmapData(image);
    // Broken sizes are rounded up, 10.2 by 3.5 to 11 by 4, and the art's offset of -50 is dropped
    // so that the picture starts at 0, 0.
    EXPECT_EQ(pixels->rect(), (Rect{0, 0, 11, 4}));
    EXPECT_THAT(pixels->getPixel32(1, 1), IsColor(0xFF00FF00));
    EXPECT_EQ(GpuUtils::detectRequiredFormat(*pixels), scene::TextureFormat::kBgra4444);
    image->dispose();
    // The image owns its texture: disposing of the one releases the other.
    EXPECT_TRUE(image->texture()->isDisposed());

    // A shape with nothing drawn has no size of its own and still yields a texture, 64 wide.
    EXPECT_EQ(GpuUtils::textureFromClassicDisplayObject(*Geom::drawShape({}))->width(), 64);
    const auto text = GpuUtils::toBitmapData(GpuUtils::disposableImageFromText("H", {.size = 40}));
    EXPECT_THAT(text->image().pixels, testing::Contains(0xFFFFFF00));
}

TEST(GpuUtils, ListsTheLeavesUnderAPointFromTheFront) {
    const auto root = make<scene::Container>();
    const auto group = make<scene::Container>();
    const std::array quads{GpuUtils::drawQuad(9, 9, 0), GpuUtils::drawQuad(9, 9, 0), GpuUtils::drawQuad(9, 9, 0)};
    root->addChild(quads[0]);
    root->addChild(group);
    group->addChild(quads[1]);
    group->addChild(quads[2]);
    group->addChild(GpuUtils::drawQuad(2, 2, 0));
    // A hidden quad is still listed, so the search goes by position and not by visibility. The 2 x
    // 2 quad does not reach the point 5, 5 and is missing from the result.
    quads[2]->setVisible(false);
    EXPECT_THAT(GpuUtils::getObjectsUnderPoint(*root, {5, 5}), ElementsAre(quads[2], quads[1], quads[0]));
}

TEST(Geom, ADottedCircleHasDashesOfOneStepAndGapsOfTwo) {
    const auto picture = make<display::BitmapData>(200, 200, true, 0U);
    picture->draw(*Geom::drawDottedCircleSection(100, {.segments = 0.12, .lineThickness = 6}));
    std::string steps;
    for (int step = 0; step < 12; ++step) {
        // Each of the twelve steps spans 30 degrees and is sampled in its middle, away from the
        // ends of the dashes. The radius of 96.6 lies within the line, which is 6 thick.
        const double angle = (step + 0.5) * std::numbers::pi / 6;
        steps +=
            picture->getPixel32(toInt(100 + 96.6 * std::cos(angle)), toInt(100 + 96.6 * std::sin(angle))) ? '-' : ' ';
    }
    EXPECT_EQ(steps, "-  -  -  -  ");
}

// Writes each block as its modulation word and then its colour word, lowest byte first: 0x8000
// becomes 00 80 00 00.
Bytes blocksOf(const std::vector<std::pair<std::uint32_t, std::uint32_t>>& blocks) {
    Bytes bytes;
    for (const auto& [modulation, colors] : blocks) {
        for (const std::uint32_t word : {modulation, colors}) {
            for (const int shift : {0, 8, 16, 24}) bytes.push_back(word >> shift & 0xFF);
        }
    }
    return bytes;
}

TEST(Pvrtc, ModulationBlendsTheTwoColours) {
    // The low half, 0xFC00, is opaque red and the high half, 0x801F, opaque blue. The lowest bit
    // of the word is no colour bit but picks the modulation mode.
    constexpr std::uint32_t kRedToBlue = 0x801FFC00;
    // Two bits a pixel, lowest first: 0xE4 is 11 10 01 00, so each row reads 0, 1, 2, 3.
    constexpr std::uint32_t kCodes0123 = 0xE4E4E4E4;
    const auto firstRow = [&](std::uint32_t colors) {
        // The braces mean four copies of one block. With equal neighbours the blending between
        // blocks changes nothing, and only the modulation shows.
        const auto bitmap = PvrtcDecompress::pvrtcDecompress(blocksOf({4, {kCodes0123, colors}}), 4, 4, true);
        return std::vector(bitmap->image().pixels.begin(), bitmap->image().pixels.begin() + 4);
    };
    // The codes weigh blue by 0, 3/8, 5/8 and 1: 255 * 5/8 is 159, or 9F, and 255 * 3/8 is 95, or
    // 5F.
    EXPECT_THAT(firstRow(kRedToBlue), ElementsAre(0xFFFF0000, 0xFF9F005F, 0xFF5F009F, 0xFF0000FF));
    // With the mode bit set, code 1 is an even mix and code 2 a transparent pixel.
    EXPECT_THAT(firstRow(kRedToBlue | 1), ElementsAre(0xFFFF0000, 0xFF7F007F, 0U, 0xFF0000FF));
}

TEST(Pvrtc, BlocksAreInterleavedAndBlendAcrossTheEdges) {
    // Of 4 x 2 blocks, the seventh is the top right one.
    std::vector<std::pair<std::uint32_t, std::uint32_t>> blocks(8, {0, 0x8000});
    // The bits of column and row are interleaved, row lowest: 6 is 110, which gives row 0 and
    // column 3.
    blocks[6].second = 0xFC00;
    const auto bitmap = PvrtcDecompress::pvrtcDecompress(blocksOf(blocks), 16, 8);
    // A block's colour is pure at its pixel 2, 2, which is 14, 2 here. Pixel 0, 2 lies halfway
    // between the first column and the last, which meet around the edge, so it gets half the red.
    EXPECT_EQ(bitmap->getPixel32(14, 2), 0xFFFF0000);
    EXPECT_EQ(bitmap->getPixel32(0, 2), 0xFF7F0000);
    EXPECT_EQ(bitmap->getPixel32(14, 6), 0xFF000000);
    // A picture of 16 x 16 needs sixteen blocks, and eight are too few.
    EXPECT_THROW(PvrtcDecompress::pvrtcDecompress(blocksOf(blocks), 16, 16), DecodeError);
}

}  // namespace
}  // namespace driftkin
