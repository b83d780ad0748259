/*
 * Builds small symbol files in memory and checks what a SymbolLibrary makes of them: which
 * children a clip holds at a frame, how it plays, which files are refused, when bytes are read and
 * when pixels are dropped. Many tests begin with switchFile(), encode it and hand the bytes to a
 * library or to the Loader, while the drawing tests wrap a single SVG instead. What the code puts
 * off until between frames, such as the report of a load or the release of pixels, shows only
 * after RunLoop::turn(), so the place of that call among the checks matters.
 */
#include "display/DisplayFixture.h"
#include "platform/core/RunLoop.h"
#include "platform/display/SymbolFile.h"
#include "platform/display/SymbolLibrary.h"
#include "platform/display/detail/Artwork.h"

namespace driftkin::display {
namespace {

using testing::ElementsAre;
using testing::HasSubstr;
using testing::ThrowsMessage;
using Symbols = DisplayTest;

// The red fills the whole 20 by 10 view box, so a test may probe the very last pixel of the scaled
// picture: at scale 2 it covers 40 by 20, and (39, 19) is still red.
constexpr char kSvg[] =
    R"(<svg xmlns="http://www.w3.org/2000/svg" viewBox="0 0 20 10"><path d="M0 0h20v10H0z" fill="red"/></svg>)";

/// "Switch" has three frames: a text in all of them, art in the first only, and it stops itself at the last.
SymbolFile switchFile() {
    Figure figure{.fill = Paint::solid(0x0000FF)};
    figure.path.addEllipse({0, 0, 10, 10});
    // A clip is placed by its index among the symbols, and a symbol may place only those before
    // it. "Dot" therefore has to be symbol 0 and "Switch" symbol 1.
    SymbolDefinition inner{"Dot", true};
    inner.children = {{.content = Drawing{{figure}}}};
    SymbolDefinition outer{"Switch", true, 3, {{"on", 1}, {"off", 2}}, {3}};
    // The order here is the order of the children. Going from frame 1 to 2 takes the art out and
    // puts the dot in, while the label, which names no frames, stays throughout.
    outer.children = {{.content = ArtContent{0}, .name = "art", .frames = {1}},
                      {.content = TextContent{.text = "hello"}, .name = "label"},
                      {.content = ClipContent{0}, .name = "dot", .frames = {2, 3}, .filters = {GlowFilter{}}}};
    // The last value is the index of the root, so createRoot() makes "Switch".
    return {{measureSvg(kSvg)}, {inner, outer}, 1};
}

// Keeps the order of the children, so that ElementsAre checks their depth as well as their
// presence.
std::vector<std::string> childNames(const MovieClip& clip) {
    std::vector<std::string> names;
    for (const auto& child : clip.children()) names.push_back(child->name());
    return names;
}

TEST_F(Symbols, FramesDecideTheChildren) {
    // createSymbol() names no library, so the library has to be installed before it is called.
    make<SymbolLibrary>(switchFile().encode())->install();
    const auto clip = createSymbol("Switch");
    const auto label = clip->getChildByName<TextField>("label");
    const auto art = clip->getChildByName("art");
    // A child added by code belongs to no frame of the file, so changes of frame leave it in
    // place, behind the file's children in the list.
    addBox(*clip, "added", {});
    EXPECT_EQ(label->text(), "hello");

    clip->gotoAndStop("off");
    EXPECT_THAT(childNames(*clip), ElementsAre("label", "dot", "added"));
    EXPECT_EQ(clip->getChildByName("dot")->linkageName(), "Dot");
    // A frame number below 1 leads to the first frame, as the return of the art shows.
    clip->gotoAndStop(-4);
    EXPECT_THAT(childNames(*clip), ElementsAre("art", "label", "added"));
    // The label is in both frames and stays the same object. The art was taken out at frame 2 and
    // is made anew on the way back; the reference held in `art` keeps the old one alive, so the
    // two can't share an address.
    EXPECT_EQ(clip->getChildByName("label"), label);
    EXPECT_NE(clip->getChildByName("art"), art);

    EXPECT_THROW(clip->gotoAndStop("half"), std::invalid_argument);
    // Linkage names are matched with their case.
    EXPECT_THROW(createSymbol("switch"), std::invalid_argument);
}

TEST_F(Symbols, AClipPlaysUntilItStopsItself) {
    // The clip is never added to the stage, yet the stage's frames move it on.
    const auto clip = make<SymbolLibrary>(switchFile().encode())->createRoot();
    for (int i = 0; i < 5; ++i) stage->advanceFrame();
    EXPECT_EQ(clip->currentFrame(), 3);
    // Frame 3 has no label of its own, so the label in force is the last one before it, "off" from
    // frame 2.
    EXPECT_EQ(clip->currentLabel(), "off");
    clip->play();
    // The frame after the last is the first.
    stage->advanceFrame();
    EXPECT_EQ(clip->currentFrame(), 1);
}

TEST_F(Symbols, InconsistentFilesAreRefused) {
    // Each case spoils one thing in a sound file and names a part of the message it must be
    // refused with. Several numbers lie just past their end: root 2 of two symbols, a label at
    // frame 4 of three, mask 3 of three children. ClipContent{1} makes "Switch" place itself.
    const std::pair<void (*)(SymbolFile&), const char*> cases[] = {
        {[](SymbolFile& f) { f.root = 2; }, "root"},
        {[](SymbolFile& f) { f.symbols[1].children[2].content = ClipContent{1}; }, "does not come before"},
        {[](SymbolFile& f) { f.symbols[1].labels[0].frame = 4; }, "frame"},
        {[](SymbolFile& f) { f.symbols[1].children[0].poses.resize(2); }, "pose"},
        {[](SymbolFile& f) { f.symbols[1].children[0].mask = 3; }, "mask"},
        {[](SymbolFile& f) { f.symbols[0].linkageName = "Switch"; }, "twice"},
        {[](SymbolFile& f) { f.symbols[1].children[0].poses[0].matrix.a = kNaN; }, "out of range"},
        {[](SymbolFile& f) {
             // Each new symbol places the one before it twice, so the objects double each time:
             // symbol 2 holds two of symbol 1, symbol 3 four, and symbol 40 holds 2^39. Every
             // reference points to an earlier symbol, so only a limit on the total can stop this,
             // and it must hold although the root, still 1, reaches none of the new symbols.
             for (int i = 1; i < 40; ++i) f.symbols.push_back({.children = {{ClipContent{i}}, {ClipContent{i}}}});
         },
         "too many objects"},
    };
    for (const auto& [spoil, reason] : cases) {
        SymbolFile file = switchFile();
        spoil(file);
        EXPECT_THAT([&] { file.encode(); }, ThrowsMessage<SymbolFileError>(HasSubstr(reason)));
    }
}

TEST_F(Symbols, ALibraryReadsEachSymbolsPartOfItsFileWhenTheSymbolIsFirstMade) {
    Bytes file = switchFile().encode();
    std::vector<std::size_t> reads;
    // Captures `file` by reference, so that later changes to it look to the library like a file
    // changed underneath it. A read is recorded even when it then fails.
    const auto readPart = [&](std::size_t position, std::size_t length) -> std::optional<Bytes> {
        reads.push_back(position);
        if (file.size() < position + length) return std::nullopt;
        const auto part = std::span(file).subspan(position, length);
        return Bytes(part.begin(), part.end());
    };
    const auto library = make<SymbolLibrary>(file, readPart);
    // Opening a library makes do with the bytes it is given; the reader waits for the first
    // symbol.
    EXPECT_TRUE(reads.empty());

    // "Switch" places "Dot", which is read with it, so that changing frames reads nothing.
    const auto clip = library->create("Switch");
    // One read is for "Switch" and one for "Dot".
    EXPECT_EQ(reads.size(), 2u);
    clip->gotoAndStop("off");
    EXPECT_EQ(clip->getChildByName("dot")->linkageName(), "Dot");
    EXPECT_EQ(clip->getChildByName<TextField>("label")->text(), "hello");
    library->create("Switch");
    library->create("Dot");
    EXPECT_EQ(reads.size(), 2u);
    // Comes after the last count of reads, so that reads made to gather the whole file would not
    // disturb it.
    EXPECT_EQ(library->bytes(), file);

    // A file that can no longer be read, or that now holds something else where the symbol lay, makes no symbol.
    const auto later = make<SymbolLibrary>(file, readPart);
    SymbolFile changed = switchFile();
    // The changed file is sound in itself. It is refused because it differs from the one the
    // library was opened with.
    std::get<TextContent>(changed.symbols[1].children[1].content).text = "a longer text";
    file = changed.encode();
    EXPECT_THROW(later->create("Switch"), SymbolFileError);
    file.clear();
    EXPECT_THROW(later->create("Dot"), SymbolFileError);
    // Asking for the bytes of a lost file gives an empty optional, where making a symbol throws.
    EXPECT_FALSE(later->bytes());
}

TEST_F(Symbols, DamagedBytesAreRefusedOrHarmless) {
    const Bytes sound = switchFile().encode();
    const auto canvas = make<BitmapData>(8, 8);
    for (std::size_t i = 0; i < sound.size(); ++i) {
        // The first i bytes, from none up to all but one, never make a whole file.
        EXPECT_THROW(SymbolFile::decode({sound.begin(), sound.begin() + i}), SymbolFileError);
        EXPECT_THROW(make<SymbolLibrary>(Bytes(sound.begin(), sound.begin() + i)), SymbolFileError);
        Bytes damaged = sound;
        // Flips the highest and the lowest bit, so the byte always changes.
        damaged[i] ^= 0x81;
        // A damaged byte may go unnoticed, for instance in a text. The clip must then still draw,
        // at its first frame and at the next, where the dot and its filter come in; any exception
        // but a DecodeError fails the test.
        try {
            const auto clip = refCast<MovieClip>(Loader::decode(std::make_shared<const Bytes>(damaged)));
            canvas->draw(*clip);
            clip->nextFrame();
            canvas->draw(*clip);
        } catch (const DecodeError&) {
        }
    }
}

TEST_F(Symbols, ArtIsDrawnAgainAfterItsPixelsWentWithItsLastView) {
    const auto library = make<SymbolLibrary>(SymbolFile::fromSvg({kSvg}, {10, 5}).encode());
    const auto clip = library->createRoot();
    clip->setScale(2);
    // The origin lies at (10, 5) of the picture, so at scale 2 its left edge is at 20 - 10 * 2 = 0
    // and its top at 10 - 5 * 2 = 0.
    clip->setPosition(20, 10);
    stage->addChild(clip);
    EXPECT_EQ(pixel(1, 1), kRed);
    stage->removeChild(clip);
    EXPECT_EQ(pixel(1, 1), 0u);

    const auto offStage = make<BitmapData>(40, 20, true, 0);
    // The matrix does what the clip's scale and position did, so this second view of the same art
    // fills the 40 by 20 bitmap.
    offStage->draw(*library->createRoot(), {.matrix = Matrix().scale(2, 2).translate(20, 10)});
    EXPECT_EQ(offStage->getPixel32(39, 19), kRed);
    stage->addChild(clip);
    EXPECT_EQ(pixel(39, 19), kRed);
}

TEST_F(Symbols, ArtThatLeavesTheStageAndComesBackInOneFrameKeepsItsPixels) {
    const SymbolFile file = SymbolFile::fromSvg({kSvg}, {10, 5});
    const auto library = make<SymbolLibrary>(file.encode());
    const auto clip = library->createRoot();
    clip->setPosition(10, 5);
    stage->addChild(clip);
    EXPECT_EQ(pixel(1, 1), kRed);
    // Gives the artwork that the library's clips draw from, found by its description; that is why
    // the test keeps `file`.
    const auto artwork = Artwork::shared(file.artworks.front());
    ASSERT_EQ(artwork->keptRasters(), 1u);

    // Whether the pixels go is settled in the turn, not at the removal, and by then the art has a
    // view again.
    stage->removeChild(clip);
    stage->addChild(clip);
    RunLoop::turn();
    EXPECT_EQ(artwork->keptRasters(), 1u);
    stage->removeChild(clip);
    EXPECT_EQ(artwork->keptRasters(), 1u) << "the pixels go between frames";
    RunLoop::turn();
    EXPECT_EQ(artwork->keptRasters(), 0u);
}

TEST_F(Symbols, TheLoaderReportsBetweenFrames) {
    const auto load = [&](Bytes bytes) {
        const auto loader = make<Loader>();
        for (const char* type : {Loader::kEventInit, Loader::kEventComplete, Loader::kEventError}) {
            loader->addEventListener(type, [log = log](Event& event) { log->push_back(event.type()); });
        }
        loader->loadBytes(std::move(bytes));
        EXPECT_FALSE(loader->content());
        RunLoop::turn();
        return loader->content();
    };

    const auto clip = load(SymbolFile::fromSvg({kSvg}, {10, 5}).encode());
    EXPECT_THAT(takeLog(), ElementsAre("init", "complete"));
    EXPECT_EQ(clip->getBounds(clip), (Rect{-10, -5, 20, 10}));
    // The origin is the picture's centre, so at scale 4 and position 0 only its lower right
    // quarter, 40 by 20, is on the stage.
    clip->setScale(4);
    stage->addChild(clip);
    EXPECT_EQ(pixel(39, 19), kRed);
    EXPECT_EQ(pixel(40, 19), 0u);

    EXPECT_EQ(refCast<Bitmap>(load(encodePng(Image::filled(3, 2, kBlue))))->bitmapData()->getPixel32(2, 1), kBlue);
    // Drops the events of the PNG's load, so that the next check sees only those of the failed
    // one.
    takeLog();
    EXPECT_FALSE(load({1, 2, 3}));
    EXPECT_THAT(takeLog(), ElementsAre("ioError"));

    // Pictures are decoded away from the main thread, and still reported in the turn after their loads, in their
    // order; a damaged one as an error, and one whose load was dropped not at all.
    std::vector<int> reported;
    std::vector<Ref<Loader>> loaders;
    for (int i = 0; i < 6; ++i) {
        const auto loader = loaders.emplace_back(make<Loader>());
        loader->addEventListener(Loader::kEventComplete, [&, i] { reported.push_back(i); });
        loader->addEventListener(Loader::kEventError, [&, i] { reported.push_back(-i); });
        // The widths fall from 400 to 150, so a later picture has less to decode and may be done
        // before an earlier one. The order of the reports can't rest on the order in which
        // decoding ends.
        Bytes picture = encodePng(Image::filled(400 - i * 50, 300, kBlue + i));
        if (i == 4) picture.resize(picture.size() / 2);
        loader->loadBytes(std::move(picture));
    }
    // Dropped after its load began and before the turn that would report it, so 2 is missing
    // below.
    loaders[2]->unload();
    RunLoop::turn();
    EXPECT_THAT(reported, ElementsAre(0, 1, 3, -4, 5));
    EXPECT_EQ(refCast<Bitmap>(loaders[5]->content())->bitmapData()->getPixel32(149, 299), kBlue + 5);
}

}  // namespace
}  // namespace driftkin::display
