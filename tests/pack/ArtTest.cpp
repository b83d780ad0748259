/*
 * Packs small pieces of YAML and SVG from a temporary folder, then checks the pixels and movies
 * that come out. A test hands its pieces to pack(), which rebuilds the fixture's asset set and
 * returns the reported problems. After that, picture() and library() decode results out of the
 * same set, so they need a pack that made the file they name. Two tests also play a packed archive
 * through the client's own loader and compare it with a still that the packer drew. The closing
 * test checks visibleArea() alone, without the fixture.
 */
#include "pack/art/ArtSources.h"
#include "pack/art/Painter.h"
#include "platform/codec/Zip.h"
#include "platform/io/Files.h"
#include "platform/scene/Scene.h"
#include "platform/scene/TextureFormat.h"
#include "support/TempFolder.h"
#include "tovin/Loading.h"
#include "tovin/display/Movie.h"
#include "tovin/mold/AMF.h"

namespace driftkin::pack {
namespace {

using testing::ElementsAre;
using testing::HasSubstr;

// The tests rely on these sizes. `block` takes its colour from the palette, while `lit` is white
// whatever the palette. The marking inside `lit` starts at 10 and is 50 wide, so it would reach 60
// if the shape of 20 did not cut it. `copy` is `block` moved 5 to the right: placed at -15 it
// starts at -10.
constexpr char kParts[] = R"(<svg xmlns="http://www.w3.org/2000/svg" stroke="none">
  <rect id="block" width="20" height="10" fill="$body"/>
  <rect id="lit" width="20" height="20" fill="#fff" shade="5"><rect x="10" width="50" height="5" fill="#0f0"/></rect>
  <use id="copy" href="#block" x="5"/>
</svg>)";

// A red pixel (0xFFFF0000) therefore means `block` in the default palette, and a blue one
// (0xFF0000FF) means it was painted with `cool`.
constexpr char kShared[] = "palettes: {default: {body: red, shade: black}, cool: {body: blue}}\n";

// GoogleTest builds a new fixture for each test, so sources and cache start out empty. Within one
// test the cache folder outlives repeated calls of pack(), which the test of redrawing depends on.
struct Art : testing::Test {
    test::TempFolder folder;
    AssetSet assets;

    Art() {
        write("kit.svg", kParts);
        write("shared.yaml", kShared);
    }
    // A later call with the same name replaces the file; the name may lead into a subfolder, as
    // "icons/bar.svg" does.
    void write(const std::string& name, const std::string& text) {
        Files::writeText(folder.path() / "art" / name, text);
    }
    std::vector<std::string> pack(const std::string& pieces) {
        write("pieces.yaml", "art:\n" + pieces);
        Problems problems;
        assets = {};
        assets.build(ArtSources(folder.path() / "art", problems).jobs(), folder.path() / "cache", problems);
        return problems.messages();
    }
    // The still called `plain` bears the bare path of its piece, as in "a"; another adds its own
    // name, as in "a_1_corner".
    Image picture(const std::string& name) const { return decodeImage(assets.all().at("art/" + name + ".png").bytes); }
    // The archive must hold an entry library.amf, since the result of the search is dereferenced
    // directly.
    tovin::LibraryMold library(const std::string& name) const {
        const auto entries = readZip(assets.all().at("art/" + name + ".zip").bytes);
        return tovin::AMF::read(std::ranges::find(entries, "library.amf", &ZipEntry::name)->bytes);
    }
};

TEST_F(Art, StillsShowPartsPlacedPaintedAndOrdered) {
    ASSERT_THAT(pack(R"(
  - each: {size: [1, 2]}
    path: a_$size
    kit: kit
    scale: $size
    layers: [block, copy -15 0 palette=cool z=-1, block 0 10 when=$size-1]
    stills: {plain: , corner: {area: [-10, 0, 4, 4]}}
)"),
                ElementsAre());
    // `copy` covers -10 to 10 and `block` 0 to 20, so the picture is 30 wide and its column 0 is x
    // = -10. Column 5 shows the copy alone; column 15 is x = 5, where both lie. For size 1 the
    // condition `$size-1` is 0 and drops the third layer; for size 2 it holds, giving 20 units of
    // height, or 40 pixels at scale 2.
    const Image small = picture("a_1");
    EXPECT_EQ(std::pair(small.width, small.height), std::pair(30, 10));
    EXPECT_EQ(small.at(5, 5), 0xFF0000FF);
    EXPECT_EQ(small.at(15, 5), 0xFFFF0000) << "the lower z lies behind";
    EXPECT_EQ(picture("a_2").height, 40);
    EXPECT_EQ(picture("a_1_corner"), Image::filled(4, 4, 0xFF0000FF));
}

TEST_F(Art, ShadeDarkensTheLowerEdgeAndCutsMarkingsToTheShape) {
    ASSERT_THAT(pack("  - {path: a, part: kit/lit, stills: {plain: }}"), ElementsAre());
    const Image image = picture("a");
    EXPECT_EQ(image.width, 20);
    EXPECT_EQ(image.at(15, 2), 0xFF00FF00);
    // White at mid-height shows that the shade leaves the middle alone, while near the foot, in
    // row 18, the blue channel must have dropped below 0xE0.
    EXPECT_EQ(image.at(10, 10), 0xFFFFFFFF);
    EXPECT_LT(image.at(10, 18) & 0xFF, 0xE0u);
}

TEST_F(Art, ChildrenFollowTheirParentsThroughAMovie) {
    ASSERT_THAT(pack(R"(
  - path: a
    kit: kit
    layers:
      - {name: arm, at: [100, 0], layers: [block 10 0 name=hand]}
      - block name=hidden alpha=0
    movies:
      turn: {frames: 11, once: true, labels: {half: 5}, tracks: {arm: {rotate: [0, 270]}}}
      slide: {frames: 10, tracks: {root: {x: [0, 50], ease: linear}, hidden: {alpha: 1}}}
)"),
                ElementsAre());
    const tovin::LibraryMold mold = library("a");
    const tovin::MovieMold& turn = mold.movies.at(0);
    // `hidden` has an alpha of 0 for the whole of this movie and so gets no layer here. In `slide`
    // a track raises it to 1, and it becomes the second layer there.
    ASSERT_EQ(turn.layers.size(), 2u) << "the hand and the labels";
    EXPECT_EQ(turn.frames(), 11);
    EXPECT_EQ(turn.layers[1].keyframeForFrame(5).label, "half");
    // The hand lies 10 to the right of the arm's origin at (100, 0). With y pointing down, a turn
    // by 270 degrees carries (10, 0) to (0, -10), hence (100, -10), and 270 degrees are 4.712
    // radians. A movie that plays once reaches its last key on its last frame.
    const tovin::KeyframeMold& last = turn.layers[0].keyframes.back();
    EXPECT_NEAR(last.x, 100, 0.01);
    EXPECT_NEAR(last.y, -10, 0.01);
    EXPECT_NEAR(last.rotation(), 4.712, 0.01) << "tweening must not turn it back the short way";

    const tovin::MovieMold& slide = mold.movies.at(1);
    ASSERT_EQ(slide.layers.size(), 2u);
    ASSERT_EQ(slide.layers[1].keyframes.size(), 2u) << "a straight run needs only its ends";
    // Ten frames of a loop split the way from 0 to 50 into ten steps of 5, so frame 9 stands at
    // 45. The value 50 belongs to the moment of the return to frame 0, and showing it too would
    // make the loop stutter.
    EXPECT_EQ(slide.layers[1].keyframes[1].x, 45) << "a loop stops one step short of its last key";
}

TEST_F(Art, TheClientPlaysWhatAStillOfTheSameFrameShows) {
    ASSERT_THAT(pack(R"(
  - path: a
    kit: kit
    layers:
      - {name: arm, at: [50, 50], scale: [-1.5, 2], layers: [lit 4 -6 rotate=30, copy -20 0 palette=cool]}
    movies:
      wave: {frames: 20, tracks: {arm: {rotate: [0, 200], x: [0, 6], scaleY: [1, 0.7]}}}
    stills: {plain: {movie: wave, frame: 7, area: [0, 0, 100, 100]}}
)"),
                ElementsAre());
    // The arm mirrors, stretches unevenly and turns children that are themselves rotated or moved,
    // so the client's keyframes must reproduce a transform that is more than a plain rotation and
    // scale.
    const auto movie = tovin::libraryOf(tovin::loadArchive(assets.all().at("art/a.zip").bytes))->createMovie("wave");
    movie->goTo(7);
    const Image played = scene::Scene::readPixels(*movie, {}, 100, 100);
    const Image still = picture("a");

    int covered = 0;
    int different = 0;
    for (std::size_t i = 0; i < still.pixels.size(); ++i) {
        // The top bit of a pixel is set from an alpha of 128 upwards. Comparing that bit alone
        // ignores colour and slight differences in smoothing; up to a twentieth of the covered
        // pixels may still differ along the edges.
        const bool inStill = still.pixels[i] >> 31;
        covered += inStill;
        different += inStill != static_cast<bool>(played.pixels[i] >> 31);
    }
    // Two blank pictures would agree perfectly, so a minimum of covered pixels is required first.
    EXPECT_GT(covered, 1000);
    EXPECT_LT(different, covered / 20);
}

TEST_F(Art, AMovieThatNeverMovesIsOnePictureUnlessItSharesItsParts) {
    ASSERT_THAT(pack(R"(
  - path: apart
    kit: kit
    layers: [block, copy 10 5 z=-1, block 4 12 alpha=0.5]
    movies: {open: , locked: {palette: cool}}
    stills: {plain: {movie: locked, area: [-20, -20, 80, 80]}}
  - path: shared
    kit: kit
    layers: [block, copy 10 5 palette=cool]
    movies: {open: , locked: {palette: cool}}
)"),
                ElementsAre());
    const tovin::LibraryMold apart = library("apart");
    for (const tovin::MovieMold& movie : apart.movies) EXPECT_EQ(movie.layers.size(), 1u) << movie.id;
    ASSERT_EQ(apart.textureGroups.at(0).atlases.size(), 2u) << "each look on an atlas of its own";
    const auto locked =
        tovin::libraryOf(tovin::loadArchive(assets.all().at("art/apart.zip").bytes))->createMovie("locked");
    // The still's area begins at (-20, -20), so the movie is shifted by 20 both ways to bring its
    // origin onto the same pixel. Nothing moves or is rescaled here, which is why the pixels must
    // be equal and not merely close.
    const Image played = scene::Scene::readPixels(*locked, Matrix().translate(20, 20), 80, 80);
    const Image still = picture("apart");
    ASSERT_EQ(played.pixels.size(), still.pixels.size());
    int covered = 0;
    int different = 0;
    for (std::size_t i = 0; i < still.pixels.size(); ++i) {
        covered += still.pixels[i] >> 31;
        different += played.pixels[i] != still.pixels[i];
    }
    // The two opaque blocks cover 200 + 200 - 25 = 375 pixels, so passing 500 takes the
    // half-transparent one as well.
    EXPECT_GT(covered, 500);
    EXPECT_EQ(different, 0);

    // The blue copy is a part of both movies, so both keep their layers and share it.
    for (const tovin::MovieMold& movie : library("shared").movies) EXPECT_EQ(movie.layers.size(), 2u) << movie.id;
}

// All three packs share one cache. `copy` has no colour of its own and reaches the palette through
// `block`, so a cache that looked at the piece's text alone would return the red picture again.
TEST_F(Art, AChangedPartOrPaletteIsRedrawn) {
    const std::string piece = "  - {path: a, part: kit/copy, stills: {plain: }}";
    pack(piece);
    write("shared.yaml", "palettes: {default: {body: lime}}");
    pack(piece);
    EXPECT_EQ(picture("a"), Image::filled(20, 10, 0xFF00FF00));
    write("kit.svg", R"(<svg><rect id="copy" width="3" height="3" stroke="none"/></svg>)");
    pack(piece);
    EXPECT_EQ(picture("a").width, 3);
}

TEST_F(Art, ACloseUpOfOneLayerKeepsWhatRisesAboveItInThePicture) {
    // A red face of 20 x 10 under a blue crest of 20 x 20: the face alone in the middle would cut the crest.
    ASSERT_THAT(pack(R"(
  - path: head
    kit: kit
    layers:
      - {name: crest, layers: [block 0 -20 palette=cool, block 0 -10 palette=cool]}
      - {name: face, layers: [block]}
    stills: {close: {size: [40, 40], focus: face, fill: 0.5}}
)"),
                ElementsAre());
    // At one pixel a unit, a centred face would fill rows 15 to 24 and the crest would begin at
    // row -5. A clear top row proves that the view was moved to make room.
    const Image close = picture("head_close");
    ASSERT_EQ(std::pair(close.width, close.height), std::pair(40, 40));
    for (int x = 0; x < close.width; ++x) EXPECT_EQ(close.at(x, 0) >> 24, 0U) << "column " << x;
    int crest = 0;
    int face = 0;
    for (int y = 0; y < close.height; ++y) {
        // Column 20 runs through the middle of both parts. Blended edge rows do not match the
        // exact colours, so the counts below allow two rows of loss for each part.
        crest += close.at(20, y) == 0xFF0000FF ? 1 : 0;
        face += close.at(20, y) == 0xFFFF0000 ? 1 : 0;
    }
    EXPECT_GE(crest, 18) << "the whole crest shows";
    EXPECT_GE(face, 8) << "and the whole face";
}

// Under a crest three times its height, a face lowered all the way would end at the picture's foot, where a party
// slot lays its Power band: the close-up is drawn smaller instead, so that a seventh of the picture stays below it.
TEST_F(Art, ACloseUpUnderATallCrestKeepsRoomBelowTheFace) {
    ASSERT_THAT(pack(R"(
  - path: head
    kit: kit
    layers:
      - {name: crest, layers: [block 0 -30 palette=cool, block 0 -20 palette=cool, block 0 -10 palette=cool]}
      - {name: face, layers: [block]}
    stills: {close: {size: [40, 40], focus: face, fill: 0.5}}
)"),
                ElementsAre());
    const Image close = picture("head_close");
    // -1 stands for "not seen yet", so a missing colour fails the assertions instead of passing as
    // row 0.
    int crestTop = -1;
    int faceBottom = -1;
    for (int y = 0; y < close.height; ++y) {
        if (crestTop < 0 && close.at(20, y) == 0xFF0000FF) crestTop = y;
        if (close.at(20, y) == 0xFFFF0000) faceBottom = y;
    }
    ASSERT_GE(crestTop, 0) << "the crest shows";
    ASSERT_GE(faceBottom, 0) << "the face shows";
    EXPECT_GE(crestTop, 3) << "the crest keeps clear of the top";
    // For 40 rows the limit is 240 / 7, rounded down to 34. With the crest starting at row 3 or
    // lower, 40 units of crest and face must fit into 31 rows, which one pixel a unit could not
    // do.
    EXPECT_LE(faceBottom + 1, close.height * 6 / 7) << "the face ends above the picture's foot";
}

// A body far wider than the face runs past both sides of the close-up: cut off there it would end in a hard edge
// wherever a frame shows the picture narrower than itself, so it fades out towards the sides.
TEST_F(Art, WhatRunsPastTheSidesOfACloseUpFadesOutTowardsThem) {
    ASSERT_THAT(pack(R"(
  - path: beast
    kit: kit
    layers:
      - {name: body, layers: [block -40 0 palette=cool, block -20 0 palette=cool, block 0 0 palette=cool, block 20 0 palette=cool, block 40 0 palette=cool]}
      - {name: face, layers: [block 0 -10]}
    stills: {close: {size: [80, 40], focus: face, fill: 0.5}}
)"),
                ElementsAre());
    const Image close = picture("beast_close");
    // The face stands on top of the body, so going down the middle column the first blue row is
    // the body's upper edge.
    int bodyRow = -1;
    for (int y = 0; y < close.height && bodyRow < 0; ++y) {
        if (close.at(close.width / 2, y) == 0xFF0000FF) bodyRow = y;
    }
    ASSERT_GE(bodyRow, 0) << "the body shows in the middle";
    const auto alpha = [&](int x) { return close.at(x, bodyRow) >> 24; };
    for (const int side : {0, close.width - 1}) EXPECT_LE(alpha(side), 0x20U) << "column " << side;
    // Walks inwards from both sides at once: alpha may stay level or rise towards the middle, but
    // a dip would show as a stripe.
    for (int x = 1; x < close.width / 2; ++x) {
        EXPECT_GE(alpha(x), alpha(x - 1)) << "column " << x;
        EXPECT_GE(alpha(close.width - 1 - x), alpha(close.width - x)) << "column " << close.width - 1 - x;
    }
    EXPECT_EQ(alpha(close.width / 4), 0xFFU) << "inside the bands the body is whole";
    int face = 0;
    // Two rows above the body's first blue row lies the face, clear of the blended seam between
    // them.
    for (int x = 0; x < close.width; ++x) face += close.at(x, bodyRow - 2) == 0xFFFF0000 ? 1 : 0;
    EXPECT_GE(face, 18) << "the face keeps its colour";
}

TEST_F(Art, ADitheredStillSurvivesSixteenBitsAndKeepsItsColourOnAverage) {
    ASSERT_THAT(pack("  - {path: a, svg: '<rect width=\"8\" height=\"8\" fill=\"#808080\" stroke=\"none\"/>', "
                     "stills: {plain: {dither: true}}}"),
                ElementsAre());
    const Image image = picture("a");
    std::set<std::uint32_t> reds;
    double sum = 0;
    for (const std::uint32_t pixel : image.pixels) {
        // Packing to 16 bits and back must change nothing, which holds only if the still already
        // uses levels that the format can store.
        EXPECT_EQ(
            scene::unpackPixel(scene::packPixel(pixel, scene::TextureFormat::kBgr565), scene::TextureFormat::kBgr565),
            pixel);
        reds.insert(pixel >> 16 & 0xFF);
        sum += pixel >> 16 & 0xFF;
    }
    EXPECT_EQ(reds, (std::set<std::uint32_t>{123, 132})) << "grey lies between two levels of five bits";
    // A share of 36 pixels at 132 among the 64 would average 123 + 9 * 36 / 64, about 128, the
    // grey that was asked for.
    EXPECT_NEAR(sum / static_cast<double>(image.pixels.size()), 128, 1);
}

TEST_F(Art, IconsKeepTheirProportions) {
    // No piece mentions the icon: its place in the folder is enough. The view box of 4 by 2 grows
    // to 128 by 64, not to a square, and a path without a fill is black by the rules of SVG.
    write("icons/bar.svg", R"(<svg xmlns="http://www.w3.org/2000/svg" viewBox="0 0 4 2"><path d="M0 0H4V2H0"/></svg>)");
    ASSERT_THAT(pack(""), ElementsAre());
    EXPECT_EQ(picture("icons/bar"), Image::filled(128, 64, 0xFF000000));
}

TEST_F(Art, FaultsAreReportedWithTheirPlace) {
    // Frames count from 0, so a movie of 2 frames has no frame 2 for a label. ElementsAre with one
    // matcher also demands that a fault brings no further messages with it.
    const std::pair<std::string, std::string> cases[] = {
        {"layers: [nothing]", "there is no part 'nothing'"},
        {"layers: [kit/block 1]", "'at' takes two numbers"},
        {"layers: [kit/block size=2]", "size"},
        {"palette: warm", "there is no palette 'warm'"},
        {"svg: '<path fill=\"$fur\"/>'", "the palette has no colour 'fur'"},
        {"svg: '<g>'", "bad SVG"},
        {"movies: {idle: {frames: 2, labels: {end: 2}}}", "the label 'end' is outside the movie"},
        {"movies: {idle: {once: true}}", "a movie that plays once needs 2 frames or more"},
        {"movies: {idle: {tracks: {root: {ease: wild}}}}", "'ease' is one of"},
        {"layers: [kit/block scale=0], movies: {idle: }", "a layer rests at a scale of 0"},
        {"stills: {plain: {movie: walk}}", "there is no movie 'walk'"},
    };
    for (const auto& [source, reason] : cases) {
        EXPECT_THAT(pack("  - {path: a, " + source + "}"),
                    ElementsAre(testing::AllOf(HasSubstr("pieces.yaml:2: "), HasSubstr(reason))));
    }
}

// Both ends count: pixels at (6, 1) and (2, 3) give a width of 6 - 2 + 1 = 5 and a height of 3,
// although neither of them is the area's upper left corner.
TEST(VisibleArea, HoldsEveryPixelThatShowsAndNothingOfABlankImage) {
    struct Case {
        std::vector<Point> shown;
        std::optional<Rect> area;
    };
    const std::vector<Case> cases = {
        {{}, std::nullopt},
        {{{3, 2}}, Rect{3, 2, 1, 1}},
        {{{0, 0}, {7, 4}}, Rect{0, 0, 8, 5}},
        {{{6, 1}, {2, 3}}, Rect{2, 1, 5, 3}},
    };
    for (const Case& c : cases) {
        Image image = Image::filled(8, 5);
        // An alpha of 1 is the faintest that can still show, so it must count as visible.
        for (const Point& pixel : c.shown) image.at(toInt(pixel.x), toInt(pixel.y)) = 0x01000000;
        EXPECT_EQ(visibleArea(image), c.area) << c.shown.size() << " pixels";
    }
}

}  // namespace
}  // namespace driftkin::pack
