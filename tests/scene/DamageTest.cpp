/*
 * Checks that drawing only what changed gives the same picture as drawing everything. The first
 * tests give pairs of draw lists to Damage and look at the areas it returns, without a window. The
 * later ones draw a series of frames through the shared renderer into an offscreen window, read
 * the window back and compare it with the same picture drawn whole. They run once for a window
 * that keeps its picture between frames and once for one that does not. Each frame builds on what
 * the renderer remembers of the frames before, so their order matters.
 */
#include "platform/scene/gpu/Damage.h"

#include <GLES2/gl2.h>

#include "platform/scene/gpu/GlContext.h"
#include "platform/scene/gpu/Renderer.h"
#include "support/Pixels.h"

namespace driftkin::scene {
namespace {

struct Box {
    Rect area;
    std::uint32_t color = 0xFF0000;
    double alpha = 1;
};

// Later boxes lie above earlier ones, so the order of the vector is part of the picture.
DrawList listOf(const std::vector<Box>& boxes) {
    DrawList list;
    for (const Box& box : boxes) {
        QuadVertices quad = makeQuad(box.area);
        for (Vertex& vertex : quad) vertex.setColor(box.color, box.alpha);
        list.append(quad, {});
    }
    return list;
}

/// The areas that the second picture damages after the first.
std::vector<Rect> damageBetween(const DrawList& before, const DrawList& after, const RefreshedAreas& refreshed = {}) {
    Damage damage;
    // The first picture has nothing to be compared with, so there is no list of areas, which means
    // that all of it must be drawn.
    EXPECT_FALSE(damage.update({&before}, 0xFF000000, {}));
    const auto areas = damage.update({&after}, 0xFF000000, refreshed);
    // A missing list becomes an area far away from the boxes, so that a check for a covered part
    // fails instead of reading an empty optional.
    return areas ? *areas : std::vector<Rect>{{-1000, -1000, 1, 1}};
}

bool covers(const std::vector<Rect>& areas, const Rect& part) {
    // Enough for boxes on whole numbers: every pixel centre of the part lies in some area.
    for (double y = part.y + 0.5; y < part.bottom(); ++y) {
        // Starting half a pixel in avoids the question of whether a border belongs to an area:
        // kLeft is probed from 0.5 to 19.5.
        for (double x = part.x + 0.5; x < part.right(); ++x) {
            if (std::ranges::none_of(areas, [&](const Rect& area) { return area.contains({x, y}); })) return false;
        }
    }
    return true;
}

bool touches(const std::vector<Rect>& areas, const Rect& part) {
    return std::ranges::any_of(areas, [&](const Rect& area) { return area.intersects(part); });
}

// The first three stand in a row with gaps of 10, so damage that spreads to a neighbour is
// noticed.
const Rect kLeft{0, 0, 20, 20}, kMiddle{30, 0, 20, 20}, kRight{60, 0, 20, 20}, kBelow{30, 40, 20, 20};
const Rect kOverlapping{10, 10, 20, 20};

// Compares the same three boxes with a changed list in each case. A box added or removed in the
// middle shifts the place of those after it in the list, and these must still be recognised as
// unchanged. When the first and the last both change, kMiddle must stay out, so one rectangle
// around both would be wrong.
TEST(Damage, FindsWhatMovedChangedCameOrWentAndNothingElse) {
    const std::vector<Box> three{{kLeft}, {kMiddle, 0x00FF00}, {kRight, 0x0000FF}};
    struct Case {
        const char* what;
        std::vector<Box> after;
        std::vector<Rect> damaged;
        std::vector<Rect> untouched;
    };
    const std::vector<Case> cases{
        {"nothing", three, {}, {kLeft, kMiddle, kRight, kBelow}},
        {"a move", {{kLeft}, {kBelow, 0x00FF00}, {kRight, 0x0000FF}}, {kMiddle, kBelow}, {kLeft, kRight}},
        {"a new colour", {{kLeft}, {kMiddle, 0x00FF00, 0.5}, {kRight, 0x0000FF}}, {kMiddle}, {kLeft, kRight}},
        {"one gone", {{kLeft}, {kRight, 0x0000FF}}, {kMiddle}, {kLeft, kRight}},
        {"one more", {{kLeft}, {kMiddle, 0x00FF00}, {kBelow, 0xFFFFFF}, {kRight, 0x0000FF}}, {kBelow}, {kLeft, kRight}},
        {"the first and last changed",
         {{kLeft, 0xFFFFFF}, {kMiddle, 0x00FF00}, {kRight, 0xFFFFFF}},
         {kLeft, kRight},
         {kMiddle}},
    };
    for (const Case& test : cases) {
        const auto areas = damageBetween(listOf(three), listOf(test.after));
        for (const Rect& part : test.damaged) EXPECT_TRUE(covers(areas, part)) << test.what;
        for (const Rect& part : test.untouched) EXPECT_FALSE(touches(areas, part)) << test.what;
    }
}

// Both pictures hold the same boxes and differ only in their order, so a comparison that ignores
// order would find nothing. The shared part is 10 by 10 from (10, 10).
TEST(Damage, TwoOverlappingQuadsThatSwapPlacesDamageWhereTheyOverlap) {
    const auto areas = damageBetween(listOf({{kLeft}, {kOverlapping, 0x00FF00}, {kRight}}),
                                     listOf({{kOverlapping, 0x00FF00}, {kLeft}, {kRight}}));
    EXPECT_TRUE(covers(areas, kLeft.intersection(kOverlapping)));
    EXPECT_FALSE(touches(areas, kRight));
}

TEST(Damage, NewPixelsOfATextureDamageOnlyWhereTheyAreShown) {
    auto surface = std::make_shared<Surface>();
    surface->width = 100;
    surface->height = 50;
    DrawList picture;
    // The texture at twice its size from (10, 10); the second quad shows only its right half.
    picture.append(makeQuad({10, 10, 200, 100}), {.surface = surface});
    picture.append(makeQuad({300, 0, 50, 50}, {}, {0.5, 0, 0.5, 1}), {.surface = surface});
    // The picture is compared with itself, so the refreshed texels are the only cause of damage.
    // In the first quad they appear doubled: x = 10 + 2 * 10 = 30, y = 10 + 2 * 20 = 50, and 5
    // texels become 10 pixels. The second quad begins at texel 50, beyond the change, and adds no
    // area.
    const auto areas = damageBetween(picture, picture, {{surface.get(), {{10, 20, 5, 5}}}});
    ASSERT_EQ(areas.size(), 1u);
    EXPECT_DOUBLE_EQ(areas[0].x, 30);
    EXPECT_DOUBLE_EQ(areas[0].y, 50);
    EXPECT_DOUBLE_EQ(areas[0].width, 10);
    EXPECT_DOUBLE_EQ(areas[0].height, 10);
}

TEST(Damage, TheFirstPictureAndANewBackgroundAreDrawnWhole) {
    const DrawList picture = listOf({{kLeft}});
    Damage damage;
    EXPECT_FALSE(damage.update({&picture}, 0xFF000000, {}));
    // This asks whether there is a list, not whether the list names any area.
    EXPECT_TRUE(damage.update({&picture}, 0xFF000000, {}));
    // A new background changes the pixels that no quad covers, so comparing the quads is not
    // enough.
    EXPECT_FALSE(damage.update({&picture}, 0xFF102030, {}));
    EXPECT_FALSE(damage.update({&picture}, std::nullopt, {}));
    damage.forget();
    // The picture and the background are those of the last call, so it is forget that makes the
    // picture whole again.
    EXPECT_FALSE(damage.update({&picture}, std::nullopt, {}));
}

TEST(Damage, AreasAreJoinedWhenCloseAndThenUntilFewEnoughAreLeft) {
    // The gap of 2 is within the distance of 4, so the first two become one area 22 wide; the gap
    // of 78 to the third is not. The area without width disappears.
    const auto near = joinAreas({{0, 0, 10, 10}, {12, 0, 10, 10}, {100, 0, 10, 10}, {0, 0, 0, 5}}, 4, 8);
    EXPECT_THAT(near, testing::ElementsAre(Rect{0, 0, 22, 10}, Rect{100, 0, 10, 10}));
    // None of these are close, so the limit of 2 forces the joins. The check asks for coverage and
    // leaves open which areas are paired.
    const auto few = joinAreas({{0, 0, 10, 10}, {100, 0, 10, 10}, {200, 0, 10, 10}, {0, 100, 10, 10}}, 0, 2);
    ASSERT_EQ(few.size(), 2u);
    EXPECT_TRUE(covers(few, {0, 0, 10, 10}) && covers(few, {200, 0, 10, 10}) && covers(few, {0, 100, 10, 10}));
}

constexpr int kWidth = 96, kHeight = 64;

/// What the window shows, as 0xFFRRGGBB from the top row down.
std::vector<std::uint32_t> windowPixels(int width = kWidth, int height = kHeight) {
    std::vector<std::uint32_t> rows(width * height);
    glBindFramebuffer(GL_FRAMEBUFFER, 0);
    // GL returns the bottom row first, so the loop below turns the rows over.
    glReadPixels(0, 0, width, height, GL_RGBA, GL_UNSIGNED_BYTE, rows.data());
    std::vector<std::uint32_t> pixels(rows.size());
    for (int y = 0; y < height; ++y) {
        for (int x = 0; x < width; ++x) {
            const std::uint32_t rgba = rows[(height - 1 - y) * width + x];
            // On a little-endian machine the bytes R, G, B, A read as 0xAABBGGRR. Red and blue
            // trade places and alpha becomes full: 0x00563412 turns into 0xFF123456.
            pixels[y * width + x] = 0xFF000000 | (rgba & 0xFF) << 16 | (rgba & 0xFF00) | (rgba >> 16 & 0xFF);
        }
    }
    return pixels;
}

/// A window that keeps its picture shows only the parts that the renderer names, so every pixel that changed must lie
/// in one of them.
void expectChangesWhereNamed(const Renderer& renderer, const std::vector<std::uint32_t>& before,
                             const std::vector<std::uint32_t>& after, int width, int height, const char* what) {
    const auto& named = renderer.changedInWindow();
    // The rule binds only a window that keeps its picture, and only when the renderer names parts.
    // The first frame has no earlier one to differ from.
    if (!renderer.windowKeepsPicture() || !named || before.empty()) return;
    for (int y = 0; y < height; ++y) {
        for (int x = 0; x < width; ++x) {
            if (before[y * width + x] == after[y * width + x]) continue;
            // The window's rows as GL counts them, upwards.
            const Point centre{x + 0.5, height - y - 0.5};
            // A failed ASSERT leaves this helper only; the calling test goes on to its own
            // comparison.
            ASSERT_TRUE(std::ranges::any_of(*named, [&](const Rect& area) { return area.contains(centre); }))
                << what << ": a change at " << x << ", " << y << " lies in no part that is shown";
        }
    }
}

// The parameter says whether the window keeps its picture from one frame to the next.
class WindowPicture : public testing::TestWithParam<bool> {};

INSTANTIATE_TEST_SUITE_P(KeptOrNot, WindowPicture, testing::Bool(),
                         [](const auto& kept) { return kept.param ? "InAWindowThatKeepsIt" : "CopiedFromATexture"; });

// Draws each frame with the help of what was kept from the one before, then again whole, and
// expects equal pixels. The shift repeats every 4 frames, the texture changes every 3 and the
// layers swap every 5, so the changes meet in different combinations. At frame 4, for example, the
// layers swap while the shift falls from 21 back to 0.
TEST_P(WindowPicture, DrawnInPartsEqualsThePictureDrawnWhole) {
    const GlContext window(GlContext::Mode::kOffscreen, "", kWidth, kHeight);
    // The shared renderer outlives a test, so it is made anew once this test's window exists.
    Renderer::release();
    Renderer& renderer = Renderer::shared();
    renderer.setWindowKeepsPicture(GetParam());
    std::vector<std::uint32_t> shownBefore;
    auto image = std::make_shared<driftkin::Image>(driftkin::Image::filled(8, 8, 0xFF808080));
    auto texture = std::make_shared<Surface>();
    texture->width = texture->height = 8;
    texture->pixels = image;

    for (int frame = 0; frame < 12; ++frame) {
        const double shift = frame % 4 * 7;
        DrawList scene = listOf({{{0, 0, 96, 64}, 0x203040}, {{5 + shift, 5, 30, 20}, 0xFF0000, 0.5}});
        scene.append(makeQuad({40, 20, 32, 32}), {.surface = texture, .smoothing = Smoothing::kNone});
        DrawList veil = listOf({{{20, 30 - shift, 50, 10}, 0x00FF00, 0.5}, {{80, 0, 10, 10}, 0xFFFFFF}});
        if (frame % 3 == 2) {
            // This writes into the image behind the surface's back, so the entry in changes has to
            // name the same pixel. Frame 11 writes index 27, which is column 3 of row 3.
            image->pixels[frame % 8 * 8 + 3] = 0xFF00FFFF;
            texture->changes.push_back({3, static_cast<double>(frame % 8), 1, 1});
        }
        const Composition picture{
            kWidth, kHeight, 0xFF000000,
            frame % 5 == 4 ? std::vector<const DrawList*>{&veil, &scene} : std::vector<const DrawList*>{&scene, &veil}};
        const auto before = renderer.counters().redrawnPixels;
        renderer.drawToWindow(picture, {0, 0, kWidth, kHeight}, kWidth, kHeight);
        const auto shown = windowPixels();
        expectChangesWhereNamed(renderer, shownBefore, shown, kWidth, kHeight, "a frame");
        shownBefore = shown;
        if (frame == 1) {
            // Frame 1 moves two boxes and leaves the others, so fewer than all 6144 pixels may be
            // drawn again.
            EXPECT_LT(renderer.counters().redrawnPixels - before, kWidth * kHeight) << "frame " << frame;
        }
        // This comes after the counter was compared, so the full drawing does not add to the
        // frame's figure.
        const driftkin::Image whole = renderer.drawToPixels(picture);
        for (int pixel = 0; pixel < kWidth * kHeight; ++pixel) {
            ASSERT_THAT(shown[pixel], IsColor(whole.pixels[pixel] | 0xFF000000))
                << "frame " << frame << " at " << pixel % kWidth << ", " << pixel / kWidth;
        }
    }
    // The window is destroyed at the end of the scope, so the renderer goes first, while its
    // context still exists.
    Renderer::release();
}

TEST_P(WindowPicture, AVeilOverTheWorldALayerThatHidesItAndAWorldChangingWholeShowAsIfDrawnWhole) {
    // The picture lies in the middle of a larger window, with black around it.
    constexpr int kWindowWidth = kWidth + 16, kWindowHeight = kHeight + 8;
    const Rect viewport{8, 4, kWidth, kHeight};
    const GlContext window(GlContext::Mode::kOffscreen, "", kWindowWidth, kWindowHeight);
    Renderer::release();
    Renderer& renderer = Renderer::shared();
    renderer.setWindowKeepsPicture(GetParam());
    std::vector<std::uint32_t> shownBefore;

    struct Frame {
        const char* what;
        std::uint32_t worldColor;
        double worldShift;
        std::uint32_t hudColor;
        bool veiled;
        bool hidden;
        /// Whether any of the world's quads are drawn again.
        bool worldRedrawn;
        /// The same in a window that keeps its picture, where the world's own picture is made only when a veil first
        /// needs it, and a part of the world that changes is drawn straight into the window.
        bool worldRedrawnInAKeptWindow;
    };
    // What a row expects depends on the rows before it, so none can be moved or dropped alone.
    // Taking the veil away draws the world again, yet the veil's return draws none of it, since
    // the world has not changed in between.
    const std::vector<Frame> frames{
        {"the first", 0x203040, 0, 0xFFFFFF, false, false, true, true},
        {"a small change above the world", 0x203040, 0, 0x00FF00, false, false, true, true},
        {"a veil over all of it", 0x203040, 0, 0x00FF00, true, false, false, true},
        {"a part of the world moved under the veil", 0x203040, 9, 0x00FF00, true, false, true, true},
        {"the veil gone", 0x203040, 9, 0x00FF00, false, false, true, true},
        {"the veil again", 0x203040, 9, 0x00FF00, true, false, false, false},
        {"a layer that hides the world", 0x203040, 9, 0x00FF00, false, true, false, false},
        {"the world moved under it", 0x203040, 3, 0x00FF00, false, true, false, false},
        {"the world shown again", 0x203040, 3, 0x00FF00, false, false, true, true},
        {"nothing", 0x203040, 3, 0x00FF00, false, false, false, false},
        {"all of the world changed", 0x304050, 3, 0x00FF00, false, false, true, true},
        {"all of it again", 0x405060, 6, 0x0000FF, false, false, true, true},
        {"and again", 0x506070, 9, 0x0000FF, false, false, true, true},
        {"then a part of it", 0x506070, 0, 0x0000FF, false, false, true, true},
        {"then the veil", 0x506070, 0, 0x0000FF, true, false, false, true},
    };
    for (const Frame& frame : frames) {
        const DrawList world =
            listOf({{{0, 0, 96, 64}, frame.worldColor}, {{5 + frame.worldShift, 5, 30, 20}, 0xFF0000, 0.5}});
        DrawList hud = listOf({{{20, 30, 50, 10}, frame.hudColor, 0.5}});
        // The veil lies below the bar and darkens all of the world by half.
        if (frame.veiled) hud = listOf({{{0, 0, 96, 64}, 0x000000, 0.5}, {{20, 30, 50, 10}, frame.hudColor, 0.5}});
        DrawList cover = listOf({{{0, 0, 96, 64}, 0x405060}, {{10, 10, 20, 20}, 0xFFFF00, 0.5}});
        // The flag tells the renderer that nothing below this layer shows. The opaque first quad
        // over the whole picture makes that true.
        cover.coversTarget = true;
        Composition picture{kWidth, kHeight, 0xFF000000, {&world, &hud}};
        if (frame.hidden) picture.layers.push_back(&cover);

        const auto before = renderer.counters().redrawnPixels;
        renderer.drawToWindow(picture, viewport, kWindowWidth, kWindowHeight);
        const auto shown = windowPixels(kWindowWidth, kWindowHeight);
        expectChangesWhereNamed(renderer, shownBefore, shown, kWindowWidth, kWindowHeight, frame.what);
        shownBefore = shown;
        const bool worldRedrawn = GetParam() ? frame.worldRedrawnInAKeptWindow : frame.worldRedrawn;
        // While the cover hides the world, only the pixels are checked and not the counter.
        if (!frame.hidden) EXPECT_EQ(renderer.counters().redrawnPixels > before, worldRedrawn) << frame.what;

        const driftkin::Image whole = renderer.drawToPixels(picture);
        for (int y = 0; y < kWindowHeight; ++y) {
            for (int x = 0; x < kWindowWidth; ++x) {
                const bool inside = viewport.contains({x + 0.5, y + 0.5});
                // Takes off the border of 8 and 4: window pixel (20, 10) is picture pixel (12, 6),
                // at index 6 * 96 + 12 = 588.
                const std::uint32_t expected =
                    inside ? whole.pixels[(y - 4) * kWidth + x - 8] | 0xFF000000 : 0xFF000000;
                ASSERT_THAT(shown[y * kWindowWidth + x], IsColor(expected)) << frame.what << " at " << x << ", " << y;
            }
        }
    }
    Renderer::release();
}

}  // namespace
}  // namespace driftkin::scene
