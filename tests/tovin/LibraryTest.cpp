/*
 * Builds art archives, loads them back and checks the result by bounds, pixels, hit tests and
 * error texts. The builder tests send images and movies through LibraryBuilder and mostly read
 * them again through the loader, so both sides must agree on the format. The loader tests write
 * small archives by hand, which lets them leave out or spoil one entry at a time. Several of them
 * end by counting live objects, to show that a load keeps nothing once its results are dropped.
 */
#include "pack/art/LibraryBuilder.h"
#include "platform/codec/Zip.h"
#include "platform/desktop/Application.h"
#include "platform/scene/CompressedTexture.h"
#include "platform/scene/Image.h"
#include "platform/scene/Scene.h"
#include "support/Pixels.h"
#include "tovin/Loading.h"
#include "tovin/display/Movie.h"
#include "tovin/mold/AMF.h"
#include "tovin/mold/Archive.h"

namespace driftkin::tovin {
namespace {

using testing::ElementsAre;
using testing::HasSubstr;
using testing::UnorderedElementsAre;

// Colours are written as alpha, red, green, blue, so both of these are opaque.
constexpr std::uint32_t kRed = 0xFFFF0000;
constexpr std::uint32_t kBlue = 0xFF0000FF;

ZipEntry textEntry(const std::string& name, const std::string& text) {
    return {name, Bytes(text.begin(), text.end())};
}

// The smallest useful library: one movie, "idle", whose only keyframe shows `shown`. An empty
// `atlas` gives a library without textures, and passing "idle" as `shown` makes the movie contain
// itself.
ZipEntry description(const std::string& atlas, const std::string& shown = "dot") {
    const std::string atlases =
        atlas.empty() ? ""
                      : R"({"file":")" + atlas + R"(","textures":[{"symbol":"dot","rect":[8,4,8,4],"origin":[4,2]}]})";
    return textEntry("library.json", R"({"frameRate":30,"md5":"","movies":[{"id":"idle","layers":[{"name":"l",)"
                                     R"("keyframes":[{"index":0,"duration":1,"ref":")" +
                                         shown + R"("}]}]}],"textureGroups":[{"scaleFactor":1,"atlases":[)" + atlases +
                                         "]}]}");
}

const ZipEntry kVersion = textEntry("version", "2");

TEST(LibraryBuilder, WritesWhatTheClientPlays) {
    for (const int scale : {1, 2}) {
        // The atlases are too small for both images, and the red one has a margin to trim.
        pack::LibraryBuilder builder({.frameRate = 10, .scaleFactor = scale, .maxAtlasSide = 26 * scale});
        // All pixel sizes grow with the scale while the positions in the movie do not, so the same
        // expectations must hold for both scales.
        Image red = Image::filled(40 * scale, 40 * scale);
        for (int y = 10 * scale; y < 30 * scale; ++y) std::fill_n(&red.at(10 * scale, y), 20 * scale, kRed);
        // The origin is the middle of the untrimmed image. After trimming, the 20 by 20 red square
        // must still reach 10 to each side of it.
        builder.addImage("red", red, Point{20, 20} * scale);
        builder.addImage("blue", Image::filled(10 * scale, 10 * scale, kBlue), {0, 0});
        builder.addStill("still", "blue");
        builder.addMovie({.id = "slide",
                          .layers = {{.name = "back", .keyframes = {{.duration = 5, .ref = "still"}}},
                                     {.name = "front",
                                      .keyframes = {{.duration = 4, .ref = "red", .x = 20, .y = 20},
                                                    {.duration = 1, .ref = "red", .x = 60, .y = 20}}}}});
        const pack::Asset asset = builder.build("art/test.zip");
        // Stills and movies are listed as contents, in the order they were added; plain images are
        // not.
        EXPECT_THAT(asset.contents, ElementsAre("still", "slide"));
        // A second build of the same builder gives the same bytes, so building neither uses up the
        // input nor depends on chance.
        EXPECT_EQ(asset.bytes, builder.build("art/test.zip").bytes);

        const auto library = libraryOf(loadArchive(asset.bytes));
        EXPECT_THAT(library->imageSymbols(), ElementsAre("blue", "red"));
        const auto movie = library->createMovie("slide");
        movie->advanceTime(0.25);
        // At 10 frames a second, 0.25 seconds reaches frame 2, without a fraction. The red image
        // is then halfway from x 20 to x 60, at 40, and covers 30 to 50 across and 10 to 30 down.
        // Together with the blue square at 0 this gives the bounds.
        EXPECT_EQ(movie->bounds(), (Rect{0, 0, 50, 30}));
        const Image picture = scene::Scene::readPixels(*movie, {}, 64, 32);
        EXPECT_THAT(picture.at(5, 5), IsColor(kBlue));
        EXPECT_THAT(picture.at(31, 11), IsColor(kRed));
        // Just left of the red square's edge at 30, where its trimmed margin was, nothing is
        // drawn.
        EXPECT_THAT(picture.at(28, 20), IsColor(0U));
    }
}

TEST(LibraryBuilder, GivesImagesTheirHitAreas) {
    Image corners = Image::filled(40, 40);
    // Pixels in two opposite corners keep the full 40 by 40 extent from being trimmed, while the
    // middle stays clear.
    corners.at(0, 0) = corners.at(39, 39) = kRed;
    pack::LibraryBuilder builder;
    builder.addImage("pixels", corners, {});
    builder.addImage("box", corners, {}, {.hitArea = pack::HitArea::kRectangle});
    builder.addImage("ghost", corners, {}, {.hitArea = pack::HitArea::kNone});
    const auto library = libraryOf(loadArchive(builder.build("a.zip").bytes));

    // By default only drawn pixels are hit, so the clear middle misses. The rectangle hits there
    // too, and the last image is not hit even on its red corner.
    EXPECT_TRUE(library->createImage("pixels")->hitTest({39, 39}));
    EXPECT_FALSE(library->createImage("pixels")->hitTest({20, 20}));
    EXPECT_TRUE(library->createImage("box")->hitTest({20, 20}));
    EXPECT_FALSE(library->createImage("ghost")->hitTest({0, 0}));
}

/// The symbols of each atlas of a built library, in the atlases' order.
std::vector<std::vector<std::string>> symbolsByAtlas(const pack::Asset& asset) {
    std::vector<std::vector<std::string>> atlases;
    for (const ZipEntry& entry : readZip(asset.bytes)) {
        if (entry.name != Archive::LIBRARY_LOCATION_AMF) continue;
        const LibraryMold library = AMF::read(entry.bytes);
        // at(0) throws if the library has no texture group, so a broken build fails the test with
        // an error.
        for (const AtlasMold& atlas : library.textureGroups.at(0).atlases) {
            auto& symbols = atlases.emplace_back();
            for (const AtlasTextureMold& texture : atlas.textures) symbols.push_back(texture.symbol);
            // Sorted, so that the expectations do not depend on how the pictures were placed on
            // the atlas.
            std::ranges::sort(symbols);
        }
    }
    return atlases;
}

TEST(LibraryBuilder, PutsPicturesThatNoMovieShowsTogetherOnAtlasesApart) {
    pack::LibraryBuilder builder;
    for (const char* name : {"rock", "lip", "spare"}) builder.addImage(name, Image::filled(30, 20, kRed), {});
    for (const char* name : {"greyRock", "greyLip"}) builder.addImage(name, Image::filled(30, 20, kBlue), {});
    // The lip appears only in the second frame, yet belongs with the rock because one movie uses
    // both.
    builder.addMovie({.id = "open",
                      .layers = {{.name = "a", .keyframes = {{.duration = 2, .ref = "rock"}}},
                                 {.name = "b", .keyframes = {{.duration = 1}, {.duration = 1, .ref = "lip"}}}}});
    // The grey look reaches its lip only through a movie that it shows.
    builder.addStill("greyLipStill", "greyLip");
    builder.addMovie({.id = "locked",
                      .layers = {{.name = "a", .keyframes = {{.duration = 1, .ref = "greyRock"}}},
                                 {.name = "b", .keyframes = {{.duration = 1, .ref = "greyLipStill"}}}}});
    const pack::Asset apart = builder.build("art/island.zip");
    // The picture that no movie uses gets an atlas of its own.
    EXPECT_THAT(symbolsByAtlas(apart), UnorderedElementsAre(ElementsAre("lip", "rock"),
                                                            ElementsAre("greyLip", "greyRock"), ElementsAre("spare")));
    const auto library = libraryOf(loadArchive(apart.bytes));
    EXPECT_THAT(scene::Scene::readPixels(*library->createMovie("locked"), {}, 40, 30).at(5, 5), IsColor(kBlue));
    EXPECT_THAT(scene::Scene::readPixels(*library->createMovie("open"), {}, 40, 30).at(5, 5), IsColor(kRed));

    // A movie that shows a picture of each look joins them.
    builder.addMovie({.id = "both",
                      .layers = {{.name = "a", .keyframes = {{.duration = 1, .ref = "lip"}}},
                                 {.name = "b", .keyframes = {{.duration = 1, .ref = "greyRock"}}}}});
    // The link carries over: "both" names only lip and greyRock, but each brings the partner it
    // already had, so all four share an atlas.
    EXPECT_THAT(symbolsByAtlas(builder.build("art/island.zip")),
                UnorderedElementsAre(ElementsAre("greyLip", "greyRock", "lip", "rock"), ElementsAre("spare")));
}

TEST(LibraryBuilder, RefusesWhatCouldNotBePlayed) {
    pack::LibraryBuilder builder;
    // A reference to an unknown symbol is accepted here and refused only by build, so symbols may
    // be added in any order. A name used twice is refused at once.
    builder.addStill("a", "b");
    EXPECT_THAT([&] { builder.build("x.zip"); }, ThrowsText("unknown 'b'"));
    EXPECT_THAT([&] { builder.addStill("a", "b"); }, ThrowsText("two symbols"));
    // Now "b" is known, but a shows b and b shows a, so the build fails for the circle instead.
    builder.addStill("b", "a");
    EXPECT_THAT([&] { builder.build("x.zip"); }, ThrowsText("holds itself"));
}

TEST(LibraryLoader, SaysWhatIsWrongWithAnArchiveAndLeavesNothingBehind) {
    const std::pair<std::vector<ZipEntry>, const char*> cases[] = {
        {{textEntry("version", "2\n"), description("")}, "Zip is version 2\n but the code needs 2"},
        {{description("")}, "version missing from zip"},
        {{kVersion, description(""), textEntry("library.amf", "?")}, "library.json and library.amf absent from zip"},
        {{kVersion, description("a.png")}, "Expected an atlas 'a', but it wasn't in the zip"},
        {{kVersion, description("a.png"), textEntry("a.png", "junk")}, "not a picture"},
        {{kVersion, description("a.png"), textEntry("a.png", "\x89PNG\r\n\x1A\njunk")}, ""},
        {{kVersion, description("a.atf"), textEntry("a.atf", "junk")}, ""},
        {{kVersion, description("", "idle")}, "holds itself"},
    };
    for (const auto& [entries, error] : cases) {
        const auto future = loadArchive(writeZip(entries));
        EXPECT_TRUE(future->isFailure()) << error;
        // The expected text is a part of the message. Where it is empty, every message matches,
        // and the case only requires that the load fails.
        EXPECT_THAT(future->error(), HasSubstr(error));
    }
    EXPECT_TRUE(loadArchive({1, 2, 3})->isFailure());
    // Remaining work gets its ticks before the count. The futures are gone by then, as each lived
    // only for its pass or its statement.
    runTicks();
    for (const char* name : {"Loader", "Executor", "FutureTask", "ZipLoader"})
        EXPECT_EQ(Object::census()[name], 0) << name;
}

TEST(LibraryLoader, CompletesWithoutAtlases) {
    // The keyframe refers to nothing and there is no atlas to wait for, so the load must complete
    // on the description alone.
    const auto library = libraryOf(loadArchive(writeZip(std::vector{description("", ""), kVersion})));
    EXPECT_THAT(library->movieSymbols(), ElementsAre("idle"));
    // A known symbol of the wrong kind and an unknown name give different errors.
    EXPECT_THAT([&] { library->createImage("idle"); }, ThrowsText("idle is not an Image"));
    EXPECT_THAT([&] { library->createMovie("x"); }, ThrowsText("No such id 'x'"));
    library->dispose();
    EXPECT_THAT([&] { library->dispose(); }, ThrowsText("This Library has been disposed"));
}

TEST(LibraryLoader, UploadsNothingWhileTheApplicationIsInactive) {
    const Image sheet = Image::filled(16, 8, kRed);
    // The same sheet is tried as a PNG and as a compressed texture, since both have to wait for
    // the application.
    for (const ZipEntry& atlas :
         {ZipEntry{"a@2x.png", encodePng(sheet)}, ZipEntry{"a@2x.atf", scene::CompressedTexture{sheet}.encode()}}) {
        Application::current().deactivate();
        const auto future = loadArchive(writeZip(std::vector{kVersion, description(atlas.name), atlas}));
        EXPECT_FALSE(future->isComplete());
        Application::current().activate();
        // The "@2x" in the file name halves the sizes, although the description gives a scale
        // factor of 1: the 8 by 4 rectangle becomes 4 by 2, and the origin 4, 2 puts the corner at
        // -2, -1.
        EXPECT_EQ(libraryOf(future)->createImage("dot")->bounds(), (Rect{-2, -1, 4, 2}));
    }
    runTicks();
    // The library was a temporary of the loop, so its textures and decoded pictures must be gone
    // as well.
    for (const char* name : {"Loader", "BitmapData", "Texture"}) EXPECT_EQ(Object::census()[name], 0) << name;
}

}  // namespace
}  // namespace driftkin::tovin
