/*
 * Renders small trees on the stage and checks single pixels, redrawn areas and bitmap contents.
 * Most tests set up a few boxes, change one property and read the pixels again, so they cover both
 * the drawing and the noticing of changes. One test makes a long run of random changes instead and
 * compares the stage with a drawing made from nothing. Expected pixels are ARGB with the colour
 * already multiplied by alpha.
 */
#include <random>

#include "display/DisplayFixture.h"

namespace driftkin::display {
namespace {

using Render = DisplayTest;

// Gives the largest gap in one channel, so 0xFFFF0000 against 0xFFFF0021 gives 33. Both images
// must have the same size, as the first one's length drives the loop.
int largestDifference(const Image& a, const Image& b) {
    int largest = 0;
    for (std::size_t i = 0; i < a.pixels.size(); ++i) {
        if (a.pixels[i] == b.pixels[i]) continue;
        for (int shift = 0; shift < 32; shift += 8) {
            largest = std::max(largest, std::abs(int(a.pixels[i] >> shift & 0xFF) - int(b.pixels[i] >> shift & 0xFF)));
        }
    }
    return largest;
}

TEST_F(Render, RedrawsOnlyWhatChanged) {
    addBox(*stage, "still", {0, 0, 50, 50});
    const auto box = addBox(*stage, "box", {100, 100, 10, 10}, kBlue);
    EXPECT_EQ(pixel(5, 5), kRed);
    // Setting the value it already has must not mark anything for redrawing. The pixel read above
    // has rendered the stage, so no earlier change is pending.
    box->setX(100);
    EXPECT_TRUE(stage->render().empty());

    box->setX(105);
    const std::vector<Rect> areas = stage->render();
    ASSERT_EQ(areas.size(), 1u);
    // The box covered x 100 to 110 and now covers 105 to 115. The area must take in the old and
    // the new place, with at most five pixels to spare on each side.
    EXPECT_TRUE((Rect{95, 95, 25, 20}).containsRect(areas[0]));
    EXPECT_EQ(pixel(102, 102), 0u);
    EXPECT_EQ(pixel(112, 102), kBlue);

    stage->setPixelScale(2);
    // At scale 2 image pixel (224, 204) shows stage point (112, 102), inside the moved box.
    EXPECT_EQ(pixel(224, 204), kBlue);
}

TEST_F(Render, AnyRunOfChangesLeavesWhatAFullRedrawWould) {
    // The fixed seed repeats the run, so a failing step can be reached again.
    std::mt19937 random(7);
    const auto below = [&](std::size_t limit) { return static_cast<double>(random() % limit); };
    std::vector<Ref<Sprite>> boxes;
    for (std::size_t i = 0; i < 12; ++i) {
        // The first three boxes go on the stage and each later one into a box made before it,
        // which gives a nested tree without loops.
        DisplayObjectContainer& parent = i < 3 ? static_cast<DisplayObjectContainer&>(*stage) : *boxes[random() % i];
        boxes.push_back(addBox(parent, "", {below(50), below(50), 30, 20}, 0xFF000000 | random()));
    }
    boxes[0]->setMask(addBox(*stage, "mask", {10, 10, 80, 80}));
    // The mask joins the pool too, so the steps also move, hide and reparent it.
    boxes.push_back(refCast<Sprite>(boxes[0]->mask()));

    for (int step = 0; step < 300; ++step) {
        Sprite& box = *boxes[random() % boxes.size()];
        Sprite& other = *boxes[random() % boxes.size()];
        switch (random() % 9) {
            case 0: box.setPosition(below(600) / 10, below(600) / 10); break;
            case 1: box.setVisible(random() % 4 != 0); break;
            case 2: box.setAlpha(below(4) / 3); break;
            case 3: box.setRotation(below(40)); break;
            case 4: box.setFilters(random() % 3 ? FilterList{} : FilterList{DropShadowFilter{}}); break;
            case 5: box.graphics().drawCircle(below(40), below(40), 6); break;
            case 6: box.setCacheAsBitmap(random() % 2); break;
            case 7: stage->addChild(box); break;
            default:
                // Putting a box into one of its own descendants would close the tree into a loop.
                if (!box.contains(other)) other.addChild(box);
        }
        // About a third of the steps go unrendered, so that one render often has to account for
        // several changes.
        if (random() % 3 == 0) continue;
        stage->render();
        // A new transparent bitmap has no earlier picture to build on, so it shows what a full
        // redraw gives.
        const auto whole = make<BitmapData>(200, 200, true, 0);
        whole->draw(*stage);
        // Smoothed edges come out slightly differently under another clip.
        ASSERT_LE(largestDifference(stage->image(), whole->image()), 32) << "after step " << step;
    }
}

TEST_F(Render, MasksClipAndDoNotShow) {
    const auto box = addBox(*stage, "box", {0, 0, 100, 100});
    const auto mask = addBox(*stage, "mask", {50, 50, 100, 100}, kBlue);
    box->setMask(mask);
    EXPECT_EQ(pixel(10, 10), 0u);
    EXPECT_EQ(pixel(60, 60), kRed);
    // This point lies in the mask alone, outside the box, and stays empty.
    EXPECT_EQ(pixel(120, 120), 0u);
    mask->setPosition(0, 0);
    EXPECT_EQ(pixel(10, 10), kRed);
}

TEST_F(Render, ColoursAndFilters) {
    const auto box = addBox(*stage, "box", {50, 50, 20, 20});
    box->setColorTransform(ColorTransform::flat(0x00FF00));
    EXPECT_EQ(pixel(60, 60), 0xFF00FF00);
    box->setAlpha(0.2);
    // Alpha 0.2 is 51 of 255, or 0x33, and the green is multiplied by it as well.
    EXPECT_EQ(pixel(60, 60), 0x33003300u);

    // Clearing the transform takes back the alpha of 0.2 too, as the next pixel is expected
    // opaque.
    box->setColorTransform({});
    box->setFilters({ColorMatrixFilter{{.2, .2, .2, 0, 0, .2, .2, .2, 0, 0, .2, .2, .2, 0, 0, 0, 0, 0, 1, 0}}});
    EXPECT_EQ(pixel(60, 60), 0xFF333333);
    box->setFilters({GlowFilter{0xFFFFFF, 1, 10, 10, 4}});
    EXPECT_EQ(pixel(60, 60), kRed);
    EXPECT_EQ(pixel(49, 60), 0xFFFFFFFF);
    EXPECT_EQ(pixel(40, 60), 0u);
    box->setFilters({DropShadowFilter{10, 90, 0x0000FF, 1, 0, 0, 1}});
    // The shadow falls 10 pixels straight down without blur, covering y 60 to 80, so y 75 lies
    // below the box and in its shadow.
    EXPECT_EQ(pixel(60, 75), kBlue);
    EXPECT_EQ(pixel(49, 60), 0u);
    // Filters paint outside the box but don't count in its size.
    EXPECT_EQ(box->height(), 20);
}

TEST_F(Render, GradientsRunBetweenTheirEnds) {
    const auto shape = make<Shape>();
    shape->graphics().beginFill(Paint::radial({50, 50}, 40, {{0.5, 0, 0}, {1, 0x0000FF, 1}}));
    shape->graphics().drawRect(0, 0, 100, 100);
    stage->addChild(shape);
    EXPECT_EQ(pixel(55, 55), 0u);
    // The centre of pixel (80, 50) lies about 30.5 from the gradient's centre, at offset 0.763 of
    // the radius 40. That is 0.525 of the way between the stops, and 0.525 * 255 is about 134.
    EXPECT_NEAR(pixel(80, 50) >> 24, 134, 4);
    // Past the radius the last stop's colour goes on.
    EXPECT_EQ(pixel(1, 1), kBlue);
}

TEST_F(Render, AFixedBorderKeepsCornersWhenStretched) {
    Drawing pill{{{.fill = Paint::solid(0xFF0000)}}, 10};
    pill.figures[0].path.addRoundRect({0, 0, 30, 20}, 10, 10);
    const auto shape = make<Shape>();
    shape->graphics().setDrawing(pill);
    stage->addChild(shape);
    shape->setWidth(180);
    EXPECT_EQ(pixel(1, 1), 0u);
    // The border of 10 keeps its size at both ends and the middle 10 units grow to 160, so the
    // corner is over by x 10. Stretching everything six times would leave this pixel empty.
    EXPECT_EQ(pixel(10, 1), kRed);
    EXPECT_EQ(pixel(178, 10), kRed);
    shape->setWidth(0);
    EXPECT_EQ(pixel(0, 10), 0u);
}

TEST_F(Render, BitmapsTakeDrawingsAndCopies) {
    const auto box = addBox(*stage, "box", {100, 100, 4, 4});
    const auto data = make<BitmapData>(20, 20, true, 0x00FF00FF);
    stage->addChild(make<Bitmap>(data));
    EXPECT_EQ(pixel(3, 3), 0u);

    data->draw(*box, {.matrix = {2, 0, 0, 2, 2, 3}, .clipRect = Rect{0, 0, 8, 20}});
    // The box's own position is ignored. Doubled and moved it covers x 2 to 10 and y 3 to 11, and
    // the clip cuts it at x 8.
    EXPECT_EQ(data->visibleBounds(), (Rect{2, 3, 6, 8}));
    EXPECT_EQ(pixel(3, 3), kRed);

    const auto opaque = make<BitmapData>(4, 4, false, 0x0000FF);
    // The oversized rectangle is cut to the source, and source pixel (x, y) lands on (x + 1, y -
    // 1). Column 0 thus stays blue, a transparent source pixel turns black in the opaque bitmap,
    // and (3, 2) takes the red from (2, 3).
    opaque->copyPixels(*data, {0, 0, 99, 99}, {1, -1});
    EXPECT_EQ(opaque->getPixel32(0, 0), kBlue);
    EXPECT_EQ(opaque->getPixel32(1, 0), 0xFF000000);
    EXPECT_EQ(opaque->getPixel32(3, 2), kRed);
    EXPECT_THROW(make<BitmapData>(0, 5), std::invalid_argument);
}

TEST_F(Render, PixelsOfAPictureAreSharedUntilChangedAndDecodedAgainOnceLetGo) {
    const auto file = std::make_shared<const Bytes>(encodePng(Image::filled(3, 2, kBlue)));
    const auto first = make<BitmapData>(nullptr, file);
    const auto second = make<BitmapData>(first->sharedImage(), file);
    EXPECT_EQ(first->sharedImage(), second->sharedImage());
    stage->addChild(make<Bitmap>(first));

    second->setPixel32(0, 0, kRed);
    EXPECT_EQ(second->getPixel32(0, 0), kRed);
    EXPECT_EQ(pixel(0, 0), kBlue) << "the change went to a copy";
    EXPECT_FALSE(second->sourceFile());
    EXPECT_FALSE(second->releasePixels()) << "changed pixels are not the file's any more";

    EXPECT_TRUE(first->releasePixels());
    EXPECT_FALSE(first->holdsPixels());
    EXPECT_EQ(first->rect(), (Rect{0, 0, 3, 2}));
    // A new bitmap on the stage needs the released pixels, which makes them be decoded from the
    // file again.
    const auto again = make<Bitmap>(first);
    again->setX(10);
    stage->addChild(again);
    EXPECT_EQ(pixel(12, 1), kBlue);
    EXPECT_TRUE(first->holdsPixels());
    // Without a file to decode from, the pixels can't be let go.
    EXPECT_FALSE(make<BitmapData>(2, 2)->releasePixels());
    EXPECT_THROW(make<BitmapData>(first->sharedImage(), nullptr), std::invalid_argument);
}

}  // namespace
}  // namespace driftkin::display
