/*
 * Checks the stored description of an animation library: its JSON, AMF and XML forms, the refusal
 * of bad keyframes, the labels of each frame, the choice of scale factors and the hit masks. The
 * molds are built in memory, so nothing here waits for a load. The label lists come from
 * fillLabels, which the tests call again after each change to the layers.
 */
#include "platform/codec/Json.h"
#include "tovin/Loading.h"
#include "tovin/mold/AMF.h"
#include "tovin/mold/Files.h"

namespace driftkin::tovin {
namespace {

using testing::ElementsAre;
using testing::IsEmpty;
using Mask = AtlasTextureAlphaMaskMold;

// The output of toJSON must equal this text character for character, so the order of the fields
// counts, and defaults are left out, as in the second keyframe.
constexpr char kLibrary[] =
    R"({"frameRate":24,"md5":"m","movies":[{"id":"walk","layers":[{"name":"leg","keyframes":[)"
    R"({"index":0,"duration":1,"ref":"foot","loc":[1.5,2],"scale":[2,1],"skew":[0.1,0.2],"pivot":[3,4],"alpha":0.5,)"
    R"("visible":false,"tweened":false,"ease":-1},{"index":1,"duration":1,"label":"step"}],"flipbook":true}]}],)"
    R"("textureGroups":[{"scaleFactor":2,"atlases":[{"file":"a@2x.png","textures":[{"symbol":"foot",)"
    R"("rect":[1,2,3,4],"origin":[5,6],"alphaMask":{"width":3,"height":1,"bitsString":"QAAAA/"}}]}]}]})";

TEST(Molds, SurviveBothStoredForms) {
    const LibraryMold library = LibraryMold::fromJSON(json::parse(kLibrary));
    EXPECT_EQ(json::stringify(library.toJSON()), kLibrary);
    EXPECT_EQ(library.movies[0].layers[0].keyframes[0],
              (KeyframeMold{0, 1, "foot", "", 1.5, 2, 2, 1, 0.1, 0.2, 3, 4, 0.5, false, false, -1}));

    const LibraryMold binary = AMF::read(AMF::write(library));
    EXPECT_EQ(binary.movies, library.movies);
    const AtlasTextureMold& foot = binary.textureGroups.at(0).atlases.at(0).textures.at(0);
    EXPECT_EQ(foot.bounds, (Rect{1, 2, 3, 4}));
    EXPECT_THAT(foot.alphaMask->bits, ElementsAre(0x40000003));

    const XmlNode texture = foot.toXML();
    EXPECT_THAT(texture.attributes, testing::Contains(testing::Pair("rect", "1,2,3,4")));
    EXPECT_EQ(library.movies[0].toXML().children.at(0).childrenNamed("kf").size(), 2);
    EXPECT_EQ(library.movies[0].scale(2).layers[0].keyframes[0].pivotY, 8);
}

TEST(Molds, RefuseMissingFieldsAndBadIndexes) {
    const std::pair<const char*, const char*> cases[] = {
        {R"({"duration":1})", R"(Required field 'index' not present in {"duration":1})"},
        {"7", "Required field 'index' not present in 7"},
        {R"({"index":-1,"duration":2})", "invalid keyframe"},
        {R"({"index":0,"duration":2000000000})", "invalid keyframe"},
        {R"({"index":9,"duration":1,"label":"x"},{"index":0,"duration":1})", "invalid keyframe"},
        {R"({"index":3,"duration":0,"label":"x"})", "Label 'x' lies outside"},
    };
    for (const auto& [keyframes, error] : cases) {
        // The case is spliced into the keyframe array, so it may hold two keyframes, such as 9
        // before 0, or a value that is no object, such as 7.
        const Value movie =
            json::parse(R"({"id":"m","layers":[{"name":"l","keyframes":[)" + std::string(keyframes) + "]}]}");
        EXPECT_THAT([&] { MovieMold::fromJSON(movie).fillLabels(); }, ThrowsText(error));
    }
}

TEST(Molds, OrderTheLabelsOfAFrame) {
    MovieMold movie{.layers = {{.keyframes = {{.duration = 1, .label = "a"}}}}};
    movie.fillLabels();
    EXPECT_THAT(movie.labels, ElementsAre(ElementsAre(kFirstFrameLabel, kLastFrameLabel, "a")));
    // Two frames and then one make three, so the last label moves from frame 0 to frame 2. "a"
    // still appears once, because the lists are built anew.
    movie.layers.push_back({.keyframes = {{.duration = 2}, {.index = 2, .duration = 1, .label = "b"}}});
    movie.fillLabels();
    EXPECT_THAT(movie.labels,
                ElementsAre(ElementsAre(kFirstFrameLabel, "a"), IsEmpty(), ElementsAre(kLastFrameLabel, "b")));

    // A flipbook ends with its first layer, which it shows alone.
    movie.layers.front().flipbook = true;
    // The movie is now one frame long, so a label left on frame 2 would make fillLabels throw.
    movie.layers.back().keyframes.back().label.clear();
    movie.fillLabels();
    EXPECT_THAT(movie.labels, ElementsAre(ElementsAre(kFirstFrameLabel, kLastFrameLabel, "a")));
    movie.layers.back().keyframes.back().label = "beyond";
    EXPECT_THAT([&] { movie.fillLabels(); }, ThrowsText("Label 'beyond' lies outside"));
}

TEST(Molds, ChooseScaleFactors) {
    LibraryMold library{.textureGroups = {{4}, {1}, {2}}};
    // A request for 3 gets 2, the largest factor that does not exceed it; 0 lies below all three
    // and gets the smallest.
    for (const auto& [asked, chosen] : {std::pair{3, 2}, {4, 4}, {0, 1}}) {
        EXPECT_EQ(library.bestTextureGroupForScaleFactor(asked)->scaleFactor, chosen);
    }
    for (const auto& [file, factor] : {std::pair{"a/b@2x.png", 2}, {"b@10x", 10}, {"b@x.png", 1}, {"a@2x/b.png", 1}}) {
        EXPECT_EQ(AtlasMold::extractScaleFactor(file), factor) << file;
    }
    EXPECT_EQ(Files::getDotSuffix("a.b.PNG?v=1"), "png");
}

TEST(HitMask, MarksTheCellsThatShowAnything) {
    Image image = Image::filled(8, 2);
    image.at(5, 1) = 0xFF000000;
    // Quality 2 turns the 6 by 2 region into 3 by 1 cells. The pixel at x 5 is 3 from the region's
    // left edge, so it falls in cell 1, the second bit from the top.
    const Mask mask = Mask::fromBitmapData(image, {2, 0, 6, 2}, 2);
    EXPECT_EQ(mask, (Mask{3, 1, {0x40000000}, "QAAAAA"}));
    // The results fit a position multiplied by width - 1 and rounded: 0.25 * 2 = 0.5 gives cell 1,
    // 0.75 * 2 = 1.5 gives cell 2.
    for (const auto& [u, opaque] : {std::pair{0.2, false}, {0.25, true}, {0.5, true}, {0.75, false}, {-9.0, false}}) {
        EXPECT_EQ(mask.isOpaqueParametric(u, 0), opaque) << u;
    }
    EXPECT_EQ(Mask::fromBitmapData(image, {0, 0, 8, 2}, -4).height, 2);
    EXPECT_THAT([&] { Mask::fromBitmapData(image, {0, 0, 8, 2}, 0); }, ThrowsText("quality 0"));
}

}  // namespace
}  // namespace driftkin::tovin
