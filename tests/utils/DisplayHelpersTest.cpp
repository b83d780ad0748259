/*
 * Checks the helpers for display trees, timelines, bitmaps and text fields. The trees are built
 * from plain quads of 200 by 100, the timelines from a symbol file encoded in memory, and the text
 * fields from one common recipe, so the expected sizes and frames can be worked out by hand. The
 * helpers work on two kinds of display object, scene containers and native clips, and the tests
 * cover both.
 */
#include "engine/util/BitmapOptions.h"
#include "engine/util/TextUtils.h"
#include "engine/util/Utils.h"
#include "platform/core/RunLoop.h"
#include "platform/display/Bitmap.h"
#include "platform/display/SymbolFile.h"
#include "platform/display/SymbolLibrary.h"
#include "platform/display/TextField.h"
#include "platform/scene/Container.h"
#include "platform/scene/Quad.h"

#include <gmock/gmock.h>

namespace driftkin {
namespace {

Ref<scene::Container> groupOf(const std::vector<Utils::GpuObject>& children) {
    const auto group = make<scene::Container>();
    for (const auto& child : children) group->addChild(child);
    return group;
}

Ref<scene::Quad> quad(const std::string& name = {}) {
    const auto result = make<scene::Quad>(200, 100);
    result->setName(name);
    return result;
}

/// A clip of five frames, holding one of three frames that is named "inner".
display::SymbolFile nestedClipsFile() {
    display::SymbolFile file;
    file.symbols.resize(2);
    file.symbols[0].linkageName = "InnerMC";
    file.symbols[0].frameCount = 3;
    file.symbols[1].frameCount = 5;
    // A default ClipContent refers to symbol 0, which makes this child the "InnerMC" clip.
    file.symbols[1].children.emplace_back().content = display::ClipContent{};
    file.symbols[1].children[0].name = "inner";
    file.root = 1;
    return file;
}

Ref<display::MovieClip> nestedClips() {
    return make<display::SymbolLibrary>(nestedClipsFile().encode())->createRoot();
}

Ref<display::TextField> fieldWith(const std::string& text, double width, double height) {
    const auto field = make<display::TextField>();
    // Size 30 is the starting point that the fitting tests compare with.
    field->setDefaultTextFormat({.font = TextUtils::kFontGameFont, .size = 30});
    field->setWordWrap(true);
    field->setWidth(width);
    field->setHeight(height);
    field->setText(text);
    return field;
}

TEST(DisplayTree, RemovalTouchesOnlyDirectChildrenAndHasALimit) {
    const auto grandchild = quad();
    const auto root = groupOf({groupOf({grandchild}), quad(), quad(), quad()});
    // The grandchild sits one level down, so it is not removed, although hasChildClip, which looks
    // through the whole tree, finds it.
    EXPECT_FALSE(Utils::removeChild(root, grandchild));
    EXPECT_TRUE(Utils::hasChildClip(root, grandchild));

    // The exception undoes nothing: three of the four children are gone by then. They are taken
    // from the end, so the group with the grandchild is the one left.
    EXPECT_THROW(Utils::removeChildren(root, 2), std::runtime_error);
    EXPECT_EQ(root->numChildren(), 1);
    EXPECT_EQ(grandchild->parent(), root->getChildAt(0));
    Utils::removeChildren(root, 0);
    EXPECT_EQ(root->numChildren(), 0);
}

TEST(DisplayTree, TheSearchGoesDepthFirst) {
    const auto deep = quad("x");
    const auto shallow = quad("x");
    const auto root = groupOf({groupOf({deep}), shallow});
    // The search finishes the first child's subtree before it looks at the next child, so the
    // nested quad wins over the direct one. Passing false below limits the search to direct
    // children.
    EXPECT_EQ(Utils::getChildByName(root, "x"), deep);
    EXPECT_EQ(Utils::getChildClipByName(root, "x", false), shallow);
    EXPECT_EQ(Utils::getParentByType<scene::Container>(deep), deep->parent());
    EXPECT_FALSE(Utils::getChildByName(root, "y"));
}

TEST(DisplayTree, AScaledClipIsCentredOnItsOrigin) {
    const auto content = quad();
    content->setPosition(30, 40);
    const auto clip = groupOf({content});

    // The smaller ratio decides, so the shape is kept: 100 / 200 = 0.5 gives 100 by 50, which
    // centred on the origin starts at -50, -25.
    Utils::uniformScale(100, 100, {.reset = true, .center = true}, clip);
    EXPECT_EQ(clip->bounds(), (Rect{-50, -25, 100, 50}));
    // Here 400 / 200 = 2 decides. Without centring the content starts at the origin, so its old
    // offset of 30, 40 is gone as well.
    Utils::uniformScale(400, 400, {.reset = true}, clip);
    EXPECT_EQ(clip->bounds(), (Rect{0, 0, 400, 200}));

    const auto image = quad();
    // An object without children can be centred too: half of 200 by 100 puts its corner at -100,
    // -50.
    Utils::resetRegPoint(image, true);
    EXPECT_EQ(image->bounds(), (Rect{-100, -50, 200, 100}));
}

TEST(Timelines, EachClipFollowsItsOwnFrameCount) {
    const auto outer = nestedClips();
    const auto inner = refCast<display::MovieClip>(Utils::getChildByType(outer, "InnerMC"));
    const auto frames = [&] { return std::pair(outer->currentFrame(), inner->currentFrame()); };

    // A frame past the end wraps round for each clip by itself: 7 becomes 7 - 5 = 2 in the outer
    // clip and 7 - 6 = 1 in the inner one. Frame 0 then moves neither.
    Utils::stopAtFrame(outer, 7);
    Utils::stopAtFrame(outer, 0);
    EXPECT_EQ(frames(), std::pair(2, 1));

    // Only the outer clip starts to play; the inner one stays stopped on frame 1.
    Utils::playFromFrame(outer, 4);
    EXPECT_EQ(frames(), std::pair(4, 1));
    EXPECT_TRUE(outer->isPlaying());
    EXPECT_FALSE(inner->isPlaying());

    Utils::playAll(outer);
    // stop does not reach the inner clip that playAll has started; stopNative does. No frame has
    // passed meanwhile, so the positions stay as they were.
    Utils::stop(outer);
    EXPECT_TRUE(inner->isPlaying());
    Utils::stopNative(outer);
    EXPECT_FALSE(inner->isPlaying());
    EXPECT_EQ(frames(), std::pair(4, 1));
}

TEST(Timelines, ADuplicateIsIndependent) {
    const auto original = nestedClips();
    Utils::NativeObject copy;
    Utils::duplicateClip(original, [&](const Utils::NativeObject& clip) { copy = clip; });
    // The callback may come on a later turn, so the copy is looked at only after this one.
    RunLoop::turn();
    original->gotoAndStop(4);
    EXPECT_EQ(Utils::totalFrames(copy), 5);
    EXPECT_EQ(Utils::currentFrame(copy), 1);

    // A library that keeps no copy of its file reads it again, and without it there is no duplicate.
    const Bytes bytes = nestedClipsFile().encode();
    std::optional<Bytes> file = bytes;
    // The reader refers to the local file, so resetting that below makes later reads fail as if
    // the file had been deleted.
    const auto readPart = [&](std::size_t position, std::size_t length) -> std::optional<Bytes> {
        if (!file) return std::nullopt;
        const auto part = std::span(*file).subspan(position, length);
        return Bytes(part.begin(), part.end());
    };
    const auto reread = make<display::SymbolLibrary>(bytes, readPart)->createRoot();
    // Clears the first copy, which would otherwise satisfy the check below even if no new one
    // arrived.
    copy = nullptr;
    Utils::duplicateClip(reread, [&](const Utils::NativeObject& clip) { copy = clip; });
    RunLoop::turn();
    EXPECT_EQ(Utils::totalFrames(copy), 5);
    file.reset();
    bool called = false;
    Utils::duplicateClip(reread, [&](const Utils::NativeObject& clip) {
        called = true;
        EXPECT_FALSE(clip);
    });
    // No turn is run here: when the file cannot be read, the callback is called at once with an
    // empty clip.
    EXPECT_TRUE(called);
}

TEST(Bitmaps, PixelsAreMeasuredAndCapturedInTheParentsSpace) {
    const auto pixels = make<display::BitmapData>(40, 20, true, 0);
    pixels->fillRect({10, 0, 30, 10}, 0xFFFF0000);
    const auto picture = make<display::Bitmap>(pixels);
    picture->setPosition(-100, 7);
    // The coloured part starts 10 pixels into the picture, so in the parent's space it begins at
    // -100 + 10 = -90. Transparent pixels do not count.
    EXPECT_EQ(Utils::getVisibleBounds(picture), (Rect{-90, 7, 30, 10}));
    EXPECT_EQ(Utils::getVisibleBounds(make<display::Sprite>()), Rect{});

    // Only the width is given; the height follows at the same scale of 20 / 40, and the coloured
    // part shrinks from 30 by 10 to 15 by 5.
    const auto half = Utils::displayObjectToBitmap(picture, {.destWidth = 20})->bitmapData();
    EXPECT_EQ(half->rect(), (Rect{0, 0, 20, 10}));
    EXPECT_EQ(half->visibleBounds(), (Rect{5, 0, 15, 5}));
    EXPECT_FALSE(Utils::displayObjectToBitmap(make<display::Sprite>(), {}));
}

TEST(TextUtils, TheFontFollowsTheScript) {
    // White space has no say in the choice of font.
    EXPECT_EQ(TextUtils::fontNameForString("Two \t\r\nlines"), TextUtils::kFontGameFont);
    EXPECT_EQ(TextUtils::fontNameForString("怪獣"), TextUtils::kFontNoKnownGlyphsFont);

    const auto field = fieldWith("Зверь", 300, 60);
    TextUtils::selectWhichTextFormatForTextField(field->text(), *field);
    EXPECT_EQ(field->getTextFormat().font, TextUtils::fontNameForString("Зверь"));
    EXPECT_NE(field->getTextFormat().font, TextUtils::kFontNoKnownGlyphsFont);
}

TEST(TextUtils, TextShrinksOnlyUntilItFitsUnsplit) {
    const auto fittedSize = [](const Ref<display::TextField>& field) {
        TextUtils::resizeTextToTextfield(*field);
        // The value -1 stands for a format without a size, which keeps it apart from a text shrunk
        // to 0.
        return field->getTextFormat().size.value_or(-1);
    };
    EXPECT_EQ(fittedSize(fieldWith("one two\nsix", 100, 300)), 30);
    EXPECT_EQ(fittedSize(fieldWith("no room", 3, 3)), 0);

    const auto word = fieldWith("Extraordinary", 100, 300);
    // Fitting must leave the field's rotation as it found it.
    word->setRotation(90);
    const double size = fittedSize(word);
    EXPECT_EQ(word->numLines(), 1);
    EXPECT_EQ(word->rotation(), 90);
    // One size larger has to break the word or overrun the width, which shows that the shrinking
    // stopped as early as it could.
    word->setTextFormat({.size = size + 1});
    EXPECT_TRUE(word->numLines() > 1 || word->textWidth() > 96);

    const auto mixed = fieldWith("Extraordinary", 20, 20);
    // The first character now has a size of its own. A text of mixed sizes is not shrunk, so the
    // second character keeps 30 although the field is far too small.
    mixed->setTextFormat({.size = 12}, 0, 1);
    TextUtils::resizeTextToTextfield(*mixed);
    EXPECT_EQ(mixed->getTextFormat(1, 2).size, 30);
}

}  // namespace
}  // namespace driftkin
