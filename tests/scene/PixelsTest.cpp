/*
 * Draws small scenes into memory and compares single pixels with colours worked out by hand. Each
 * test hangs its objects under the fixture's root, and draw renders that tree from the top left
 * corner. Several tests also read the shared renderer's counters, to prove that work was saved and
 * not just that the picture is right. Losing the context of a throwaway scene makes the renderer
 * build its textures again, which shows what each kind of texture keeps for that moment. Colours
 * are 0xAARRGGBB, with the colour channels already multiplied by alpha in what is read back.
 */
#include "support/Pixels.h"

#include "platform/codec/DecodeError.h"
#include "platform/scene/BitmapFont.h"
#include "platform/scene/CompressedTexture.h"
#include "platform/scene/Filter.h"
#include "platform/scene/Image.h"
#include "platform/scene/RenderTexture.h"
#include "platform/scene/Scene.h"
#include "platform/scene/TextField.h"
#include "platform/scene/gpu/Renderer.h"

namespace driftkin::scene {
namespace {

constexpr std::uint32_t kRed = 0xFFFF0000, kGreen = 0xFF00FF00, kBlue = 0xFF0000FF, kWhite = 0xFFFFFFFF;
// Red and green form the top row, blue and white the bottom one, so a flipped or shifted picture
// shows in a single pixel.
const driftkin::Image kFourColors{2, 2, {kRed, kGreen, kBlue, kWhite}};

// Has glyphs for a space, A and Ж only, so other characters are missing from it. The kerning pulls
// Ж 2 units towards an A before it.
constexpr char kFont[] = R"(<font><info size="10"/><common lineHeight="10"/><chars>
    <char id="32" x="0" y="0" width="0" height="0" xoffset="0" yoffset="0" xadvance="4"/>
    <char id="65" x="0" y="0" width="8" height="8" xoffset="0" yoffset="2" xadvance="10"/>
    <char id="1046" x="0" y="0" width="4" height="8" xoffset="1" yoffset="2" xadvance="6"/>
    </chars><kernings><kerning first="65" second="1046" amount="-2"/></kernings></font>)";

struct Pixels : testing::Test {
    template <class T, class... Args>
    Ref<T> add(Args&&... args) {
        auto object = make<T>(std::forward<Args>(args)...);
        root->addChild(object);
        return object;
    }

    Ref<Image> addSharp(const Ref<Texture>& texture) {
        auto image = add<Image>(texture);
        // Without smoothing a texel keeps its exact colour when it is enlarged, so tests can
        // compare for equality.
        image->setSmoothing(Smoothing::kNone);
        return image;
    }

    driftkin::Image draw(int size = 40) { return Scene::readPixels(*root, {}, size, size); }
    // The numbers add up over all drawings by the shared renderer, so a test that follows other
    // drawings must compare differences.
    static Renderer::Counters counters() { return Renderer::shared().counters(); }

    Ref<Container> root = make<Container>();
};

TEST_F(Pixels, QuadsBlendInOrderWithTheirCornerColors) {
    auto gradient = add<Quad>(20, 200, 0xFF0000);
    gradient->setVertexColor(kBottomLeft, 0x0000FF);
    gradient->setVertexColor(kBottomRight, 0x0000FF);
    auto veil = add<Quad>(20, 10, 0x00FF00);
    // Mirrored about its left edge, the veil covers x from 10 to 30, half of it over the gradient
    // and half over nothing.
    veil->setX(30);
    veil->setScaleX(-1);
    veil->setAlpha(0.5);
    add<Quad>(200, 200)->setVisible(false);

    const auto image = draw(200);
    EXPECT_THAT(image.at(5, 0), IsColor(kRed));
    // Halfway down, red and blue are mixed in equal parts.
    EXPECT_THAT(image.at(5, 100), IsColor(0xFF7F0080));
    EXPECT_THAT(image.at(15, 0), IsColor(0xFF7F8000));
    // Over nothing, half of green gives 0x80 in both alpha and green.
    EXPECT_THAT(image.at(25, 0), IsColor(0x80008000));
    EXPECT_EQ(image.at(30, 0), 0u);
}

TEST_F(Pixels, ImagesShowRegionsFramesTintsAndRepeats) {
    auto texture = Texture::fromPixels(kFourColors, {.repeat = true});
    auto tiled = addSharp(texture);
    tiled->resize(4, 2);
    // A right edge at 2 instead of 1 shows the repeating texture twice across the width of 4.
    tiled->setTexCoords(kTopRight, {2, 0});
    tiled->setTexCoords(kBottomRight, {2, 1});
    auto bottomRow = Texture::fromTexture(*texture, Rect{0, 1, 2, 1});
    // The region is counted within bottomRow, so it is the white texel at (1, 1) of the whole
    // texture. The frame makes the image 4 wide with that texel 2 from the left, and the tint
    // turns white into 0x804020.
    auto corner = addSharp(Texture::fromTexture(*bottomRow, Rect{1, 0, 1, 1}, {.frame = Rect{-2, 0, 4, 1}}));
    corner->setY(2);
    corner->setColor(0x804020);

    EXPECT_EQ(corner->width(), 4);
    EXPECT_THAT(draw(4).pixels, testing::ElementsAre(kRed, kGreen, kRed, kGreen, kBlue, kWhite, kBlue, kWhite,  //
                                                     0, 0, IsColor(0xFF804020), 0, 0, 0, 0, 0));
    // Disposing of a part that owns its parent takes the whole texture away, so the images that
    // share it show nothing either.
    Texture::fromTexture(*texture, {}, {.ownsParent = true})->dispose();
    EXPECT_THAT(draw(4).pixels, testing::Each(0u));
    EXPECT_EQ(Renderer::shared().textureCount(), 0u);
}

TEST_F(Pixels, EachFormatKeepsWhatItCanInMemoryAndInFiles) {
    const auto source = driftkin::Image::filled(4, 2, 0xC87F3A0C);
    // Four bits round to steps of 17: 0xC8 becomes 0xCC and 0x0C becomes 0x11. The 565 format
    // drops alpha and reads back as opaque; its five bits of red turn 0x7F into 0x7B.
    for (const auto& [format, expected] : {std::pair{TextureFormat::kBgra, 0xC87F3A0C},
                                           {TextureFormat::kBgra4444, 0xCC773311},
                                           {TextureFormat::kBgr565, 0xFF7B3908}}) {
        const Bytes file = CompressedTexture{source, format}.encode();
        // Byte 12 holds the format, and the next two hold the sides as powers of two: 4 is 2 to
        // the 2nd and 2 is 2 to the 1st.
        EXPECT_THAT(Bytes(file.begin() + 12, file.begin() + 15), testing::ElementsAre(static_cast<int>(format), 2, 1));
        for (const auto& texture : {Texture::fromPixels(source, {.format = format}), Texture::fromAtfData(file)}) {
            root->removeChildren();
            add<Image>(texture);
            EXPECT_THAT(draw().at(3, 1), IsColor(expected));
        }
    }
}

TEST_F(Pixels, MipMapsAverageWhatShrinks) {
    // A white column at each side: a quarter of every level below the first is white, whatever its size and format.
    // A side of 6 halves to 3 and then to 1, which leaves out the last row and column of the level of 3.
    for (const auto& [side, format, expected] : {std::tuple{8, TextureFormat::kBgra, 0xFF404040},
                                                 {8, TextureFormat::kBgra4444, 0xFF444444},
                                                 {6, TextureFormat::kBgr565, 0xFF424142}}) {
        auto stripes = driftkin::Image::filled(side, side, 0xFF000000);
        for (int y = 0; y < side; ++y) stripes.at(0, y) = stripes.at(side - 1, y) = kWhite;
        root->removeChildren();
        // A scale equal to the side makes the image one unit wide, so one pixel shows the smallest
        // level. A quarter of white is 0x40, which four bits round to 0x44.
        auto image = add<Image>(Texture::fromPixels(stripes, {.format = format, .mipMaps = true, .scale = 1.0 * side}));
        image->setSmoothing(Smoothing::kTrilinear);
        EXPECT_THAT(draw().at(0, 0), IsColor(expected)) << side;
    }
}

TEST_F(Pixels, BadInputIsRefused) {
    const Bytes good = CompressedTexture{kFourColors}.encode();
    // Cuts the file at every length short of the whole, down to no bytes at all.
    for (std::size_t size = 0; size < good.size(); ++size) {
        EXPECT_THROW(CompressedTexture::decode({good.begin(), good.begin() + size}), DecodeError) << size;
    }
    for (const auto& [offset, value] : {std::pair{0, 0}, {12, 3}, {13, 0}, {13, 13}, {14, 200}, {15, 0}, {16, 0}}) {
        Bytes bad = good;
        bad[offset] = static_cast<std::uint8_t>(value);
        EXPECT_THROW(CompressedTexture::decode(bad), DecodeError) << offset;
    }
    EXPECT_THROW(Texture::empty(1e9, 1), std::invalid_argument);
    EXPECT_THROW(Texture::fromPixels({}), std::invalid_argument);
    // The last entry is the font that the text test uses. It is refused here because its glyph of
    // 8 by 8 does not fit a texture of 4 by 4.
    for (const char* xml : {"", "<font>", "<font/>", "<font><info size='x'/></font>", kFont}) {
        EXPECT_THROW(make<BitmapFont>(Texture::empty(4, 4), xml), DecodeError) << xml;
    }
}

TEST_F(Pixels, TexturesUploadOnceWhenSeenAndImagesShareDrawCalls) {
    auto atlas = Texture::fromPixels(kFourColors);
    // The last image lies on top and alone shows the green texel, so the colour proves that the
    // order survived the sharing of draw calls.
    for (int i = 0; i < 20000; ++i) addSharp(Texture::fromTexture(*atlas, Rect{i < 19999 ? 0.0 : 1.0, 0, 1, 1}));
    // At x = 40 this image starts just outside the 40 pixels drawn, so its 100 pixels must not be
    // uploaded.
    add<Image>(Texture::empty(10, 10))->setX(40);
    EXPECT_EQ(counters().uploadedPixels, 0);
    draw();
    EXPECT_EQ(draw().at(0, 0), kGreen);
    // Two drawings upload the 2 by 2 atlas once, and each takes two calls for its 20000 quads.
    EXPECT_EQ(counters().uploadedPixels, 4);
    EXPECT_EQ(counters().drawCalls, 2 * 2);
}

TEST_F(Pixels, NothingIsDrawnOrClearedBehindAnOpaqueBackdrop) {
    add<Image>(Texture::fromPixels(kFourColors));
    auto backdrop = add<Quad>(200, 200, 0x0000FF);
    EXPECT_EQ(draw(200).at(0, 0), kBlue);
    // The one call is the backdrop's; the image below it is skipped, and so is the clearing.
    EXPECT_EQ(counters().drawCalls, 1);
    EXPECT_EQ(counters().clears, 0);
    // A single transparent corner ends the backdrop's right to hide what lies below.
    backdrop->setVertexAlpha(kTopLeft, 0);
    EXPECT_THAT(draw(200).at(0, 0), IsColor(kRed));
}

TEST_F(Pixels, AFlattenedContainerMovesButKeepsItsPicture) {
    auto group = add<Container>();
    auto quad = make<Quad>(10, 10, 0xFF0000);
    // Lies outside the 40 pixels drawn until the group moves by -100, so the kept picture must
    // also hold what was out of sight.
    quad->setX(100);
    group->addChild(quad);
    group->flatten();
    draw();
    // Flattened, the group goes on showing red; the new blue appears only after unflatten. The
    // group's own position and alpha still apply.
    quad->setColor(0x0000FF);
    group->setX(-100);
    group->setAlpha(0.5);
    EXPECT_THAT(draw().at(5, 5), IsColor(0x80800000));
    group->unflatten();
    EXPECT_THAT(draw().at(5, 5), IsColor(0x80000080));
}

TEST_F(Pixels, ARenderTextureOutlivesItsSourcesAndTheContext) {
    auto source = Texture::fromPixels(kFourColors);
    auto canvas = make<RenderTexture>(4, 4);
    auto stamp = make<Image>(source);
    // The matrix given to draw replaces the object's own position, so 99 has no effect.
    stamp->setX(99);
    canvas->draw(*stamp, Matrix{});
    source->dispose();
    auto shown = add<Image>(canvas);
    // Draws the canvas into itself, 2 to the right and 2 down, so its old picture must be read
    // while the new one is made.
    canvas->draw(*shown, Matrix{1, 0, 0, 1, 2, 2});

    const auto image = draw(4);
    EXPECT_THAT(image.pixels,
                testing::ElementsAre(kRed, kGreen, 0, 0, kBlue, kWhite, 0, 0, 0, 0, kRed, kGreen, 0, 0, kBlue, kWhite));
    // The canvas has to come back although its source is already disposed of.
    make<Scene>(4, 4)->loseContext();
    EXPECT_EQ(draw(4), image);
    canvas->clear();
    EXPECT_THAT(draw(4).pixels, testing::Each(0u));
}

TEST_F(Pixels, PixelsDecodedFromAFileAreLetGoOnceUploadedAndDecodedAgainForANewContext) {
    auto file = std::make_shared<const Bytes>(encodePng(kFourColors));
    auto texture = Texture::fromDecoded(decodeImage(*file), file);
    addSharp(texture);
    // The pixels stay until the first drawing uploads them. After that the file is enough, since
    // it can be decoded again.
    EXPECT_TRUE(texture->surface()->pixels);
    const auto image = draw(2);
    EXPECT_THAT(image.pixels, testing::ElementsAre(kRed, kGreen, kBlue, kWhite));
    EXPECT_FALSE(texture->surface()->pixels);
    make<Scene>(4, 4)->loseContext();
    EXPECT_EQ(draw(2), image);
    EXPECT_FALSE(texture->surface()->pixels);
    // Without a file to decode again, the pixels stay for a lost context.
    EXPECT_TRUE(Texture::fromDecoded(kFourColors, nullptr)->surface()->keepPixels);
}

TEST_F(Pixels, DecodedPixelsThatWaitUndrawnAreLetGoAndDecodedAgainWhenFirstDrawn) {
    auto file = std::make_shared<const Bytes>(encodePng(kFourColors));
    auto waiting = Texture::fromDecoded(decodeImage(*file), file);
    auto drawnAtOnce = Texture::fromDecoded(decodeImage(*file), file);
    addSharp(drawnAtOnce);
    const auto image = draw(2);
    // Those made less than the wait ago stay, as do pixels that cannot be decoded again.
    auto kept = Texture::fromDecoded(kFourColors, nullptr);
    // The wait of 60000 is longer than these textures have existed, so nothing is released.
    EXPECT_EQ(Texture::releaseUndrawnPixels(60'000), 0);
    EXPECT_TRUE(waiting->surface()->pixels);

    // Counts bytes: 2 * 2 pixels of 4 bytes each, from waiting alone. The drawn texture has let go
    // of its pixels already, and kept has no file to restore them from.
    EXPECT_EQ(Texture::releaseUndrawnPixels(0), 16);
    EXPECT_FALSE(waiting->surface()->pixels);
    EXPECT_TRUE(kept->surface()->pixels);
    root->removeChildren();
    addSharp(waiting);
    EXPECT_EQ(draw(2), image);
    EXPECT_FALSE(waiting->surface()->pixels);
    // Drawing the texture uploaded its newly decoded pixels and let them go, so none are left to
    // release.
    EXPECT_EQ(Texture::releaseUndrawnPixels(0), 0);
}

TEST_F(Pixels, LargePixelsAreKeptDeflatedForANewContextAndLetGoUndrawn) {
    constexpr int kSide = 160;
    auto pattern = driftkin::Image::filled(kSide, kSide);
    for (int y = 0; y < kSide; ++y) {
        for (int x = 0; x < kSide; ++x)
            pattern.at(x, y) = 0xFF000000 | (x * 7 % 256) << 16 | (y * 3 % 256) << 8 | x * y % 256;
    }
    auto shown = Texture::fromPixels(pattern);
    auto waiting = Texture::fromPixels(pattern);
    // There is no file here, yet the large texture need not hold plain pixels, because a packed
    // copy can restore them. Small ones are kept as they are.
    EXPECT_FALSE(shown->surface()->keepPixels);
    EXPECT_TRUE(Texture::fromPixels(kFourColors)->surface()->keepPixels) << "small pixels stay as they are";
    addSharp(shown);
    EXPECT_EQ(draw(kSide), pattern);
    EXPECT_FALSE(shown->surface()->pixels);
    make<Scene>(4, 4)->loseContext();
    EXPECT_EQ(draw(kSide), pattern);

    // The result is the plain size of 160 * 160 * 4 = 102400 bytes, for waiting only, as shown
    // gave up its pixels when it was drawn.
    EXPECT_EQ(Texture::releaseUndrawnPixels(0), kSide * kSide * 4);
    EXPECT_FALSE(waiting->surface()->pixels);
    root->removeChildren();
    addSharp(waiting);
    EXPECT_EQ(draw(kSide), pattern);
}

TEST_F(Pixels, ADrawnTextureHoldsPixelsOnlyWhileTheGpuTakesThem) {
    int drawings = 0;
    auto texture = Texture::fromDrawing(2, 2, [&] {
        ++drawings;
        return kFourColors;
    });
    // The function has not filled the surface yet; its pixels are made when a drawing needs them.
    EXPECT_FALSE(texture->surface()->pixels);
    addSharp(texture);
    const auto image = draw(2);
    EXPECT_THAT(image.pixels, testing::ElementsAre(kRed, kGreen, kBlue, kWhite));
    EXPECT_FALSE(texture->surface()->pixels);
    EXPECT_EQ(draw(2), image);
    // The second drawing uses the uploaded texture. Only the lost context calls the function
    // again.
    EXPECT_EQ(drawings, 1);
    make<Scene>(4, 4)->loseContext();
    EXPECT_EQ(draw(2), image);
    EXPECT_EQ(drawings, 2);

    root->removeChildren();
    // Promises a width of 3 but returns 2. The mismatch can be noticed only when the function
    // runs, so the error comes from draw.
    addSharp(Texture::fromDrawing(3, 2, [] { return kFourColors; }));
    EXPECT_THROW(draw(2), std::logic_error);
}

TEST_F(Pixels, ColorMatricesActOnImagesAndOnGroups) {
    const std::tuple<void (ColorMatrixFilter::*)(double), double, std::uint32_t> cases[] = {
        {&ColorMatrixFilter::adjustBrightness, -0.25, 0xFF804000},
        {&ColorMatrixFilter::adjustContrast, -0.5, 0xFFA08050},
        {&ColorMatrixFilter::adjustSaturation, -1, 0xFF888888},
        {&ColorMatrixFilter::adjustHue, 2.0 / 3, 0xFF20C080},
    };
    // The channels are 192, 128 and 32. A brightness of -0.25 takes 64 from each and stops at 0,
    // which gives 0x804000. A contrast of -0.5 halves their distance from the middle and gives
    // 0xA08050.
    auto image = add<Image>(Texture::fromColor(10, 10, 0xFFC08020));
    auto group = add<Container>();
    group->setX(20);
    // The white quad lies under the coloured one, so the group's pixel comes out right only if the
    // filter acts on the finished picture.
    group->addChild(make<Quad>(10, 10, 0xFFFFFF));
    group->addChild(make<Quad>(10, 5, 0xC08020));
    for (const auto& [adjust, amount, expected] : cases) {
        auto filter = make<ColorMatrixFilter>();
        (filter.get()->*adjust)(0);
        // An amount of 0 must leave the matrix exactly as it was, with no rounding.
        EXPECT_EQ(filter->matrix(), ColorMatrixFilter::kIdentity);
        (filter.get()->*adjust)(amount);
        image->setFilter(filter);
        group->setFilter(filter);
        const auto result = draw();
        EXPECT_THAT(result.at(2, 2), IsColor(expected));
        EXPECT_THAT(result.at(22, 2), IsColor(expected));
        // The gap between the two stays empty, even for matrices that add a constant to each
        // channel.
        EXPECT_EQ(result.at(15, 2), 0u);
    }
}

TEST_F(Pixels, HalosLieBehindAndAreDrawnOnlyWhenTheObjectChanges) {
    auto quad = add<Quad>(16, 16, 0xFF0000);
    quad->setPosition(10, 10);
    quad->setFilter(make<GlowFilter>(Halo{.color = 0x00FF00, .blur = 4, .strength = 4}));
    const auto glowing = draw();
    // The quad covers 10 to 26 both ways. Its edge stays pure red because the halo lies behind it,
    // while the pixel just outside is full green at strength 4.
    EXPECT_EQ(glowing.at(10, 18), kRed);
    EXPECT_THAT(glowing.at(9, 18), IsColor(kGreen));
    EXPECT_THAT(glowing.at(18, 26), IsColor(kGreen));
    // The halo fades with distance: partly transparent at 3 pixels from the edge and gone at 6.
    EXPECT_THAT(glowing.at(7, 18) >> 24, testing::AllOf(testing::Gt(20u), testing::Lt(200u)));
    EXPECT_EQ(glowing.at(4, 18), 0u);

    const auto before = counters().drawCalls;
    quad->setX(11);
    draw();
    // Moving the quad changes no pixel of the halo, so two calls are enough and the blur is not
    // made again.
    EXPECT_EQ(counters().drawCalls - before, 2);

    // The quad now ends at -4, out of sight. Its shadow, 30 to the right, covers 10 to 26, so (18,
    // 18) shows the shadow alone.
    quad->setX(-20);
    quad->setFilter(make<DropShadowFilter>(30, 0, Halo{.color = 0x0000FF, .alpha = 0.5, .blur = 1}));
    EXPECT_THAT(draw().at(18, 18), IsColor(0x80000080));
}

TEST_F(Pixels, TextIsKernedWrappedCentredAndScaled) {
    auto field = add<TextField>(40, 40, "AЖ? A", "test", 20, 0xFF0000u);
    // The font is not registered yet, so nothing is drawn; the field finds it once it is.
    EXPECT_THAT(draw().pixels, testing::Each(0u));
    BitmapFont::registerFont(make<BitmapFont>(Texture::fromColor(8, 8), kFont), "test");

    // Size 20 doubles the font. A and Ж take 20 - 4 + 12 = 28, and the missing ? takes nothing.
    // The space and the second A would make 56, so that A wraps to a second line. The first line
    // starts at (40 - 28) / 2 = 6.
    EXPECT_EQ(field->textBounds(), (Rect{6, 0, 28, 40}));
    const auto image = draw();
    for (const auto& [x, y] : {std::pair{6, 4}, {21, 19}, {24, 4}, {10, 24}, {25, 39}}) EXPECT_EQ(image.at(x, y), kRed);
    // These lie just outside the glyphs. Ж begins at 6 + 20 - 4 + 2 = 24, so 23 is empty, and it
    // ends before 32.
    for (const auto& [x, y] : {std::pair{5, 4}, {6, 3}, {23, 10}, {32, 10}, {9, 30}}) EXPECT_EQ(image.at(x, y), 0u);

    field->setHeight(30);
    // Two lines need 40 but only 30 are left, so the text stays on one line of 56. Centred, it
    // sticks out on both sides: (40 - 56) / 2 = -8.
    EXPECT_EQ(field->textBounds(), (Rect{-8, 5, 56, 20}));
    field->setAutoSize(true);
    field->setText("A\nAA");
    // The field takes the size of its text: the wider line has two advances of 20, and two lines
    // are 40 high.
    EXPECT_EQ(field->bounds(), (Rect{0, 0, 40, 40}));
}

}  // namespace
}  // namespace driftkin::scene
