/*
 * Tests the path from YAML sources to display objects: sources are compiled into a symbol file,
 * which is encoded and loaded as a library, whose symbols are then created and measured, played or
 * drawn. The `Compiler` tests write small sources into a temporary folder and check layout,
 * templates, frames, masks and error messages. The `Kit` and `Content` tests compile the game's
 * own content folder instead, and check rules that its symbols must keep. Those first need a
 * compile without problems, or check that there is something to look at.
 */
#include "pack/ui/SymbolCompiler.h"

#include <gmock/gmock.h>

#include "pack/ui/ContactSheet.h"
#include "platform/display/Display.h"
#include "platform/io/Files.h"
#include "support/TempFolder.h"

namespace driftkin::pack {
namespace {

using namespace display;
using testing::AllOf;
using testing::ElementsAre;
using testing::HasSubstr;
using testing::IsEmpty;

// The sources in the tests below lean on these values: `<unit>` is 5 and `<sides>` gives "left"
// and "right".
constexpr char kTheme[] = R"(
colors: {red: "#ff0000", blue: "#0000ff"}
text: {body: {font: 10, color: red}}
values: {sides: [left, right], unit: 5}
)";

// Compiles one source at a time against the theme above. Each call overwrites the same two files
// and replaces `compiled` and `library`, so a test can compile many sources in turn. The library
// is built even when there are problems, which lets a test look at what survived a faulty source.
struct Compiler : testing::Test {
    std::vector<std::string> compile(const std::string& source) {
        Files::writeText(folder.path() / "ui/theme.yaml", kTheme);
        Files::writeText(folder.path() / "ui/feature/a.yaml", source);
        Problems problems;
        compiled = compileSymbols(folder.path(), problems);
        library = make<SymbolLibrary>(compiled.file.encode());
        return problems.messages();
    }

    // For sources that should compile cleanly; they must define a symbol named "A". The check is
    // an EXPECT because an ASSERT cannot be used in a function that returns a value.
    Ref<MovieClip> create(const std::string& source) {
        EXPECT_THAT(compile(source), IsEmpty());
        return library->create("A");
    }

    test::TempFolder folder;
    CompiledSymbols compiled;
    Ref<SymbolLibrary> library;
};

// Measures the child in the coordinates of the clip itself, so an origin other than the top left
// shows up as negative positions.
Rect boxOf(MovieClip& clip, const std::string& child) {
    return clip.getChildByName(child)->getBounds(clip);
}

TEST_F(Compiler, LaysOut) {
    // The boxes follow from the sources. In the first, 25% of 200 is 50, and 200 - 30 - 50 less
    // two gaps of 10 leaves 100, starting at 30 + 10. The padding [1, 2, 3, 4] runs left, top,
    // right, bottom: 104 - 1 - 3 is 100. In the grid the fifth cell falls in the second column of
    // the second row, at 20 + 2 both ways. In the last, x is 10 - 50 for the centred origin and
    // the height is (100 - 20) / 2; the blue line adds nothing to the box.
    const std::pair<const char*, Rect> cases[] = {
        {"{row: [{space: 30}, {rect: red, name: it}, {rect: red, w: 25%}], size: [200, 40]}", {40, 0, 100, 40}},
        {"{row: [{rect: red, size: 10}, {rect: red, size: 20, name: it}], justify: spread, pad: 5, w: 100}",
         {75, 5, 20, 20}},
        {"{column: [{rect: red, size: 50}, {rect: red, size: 2 * <unit>, name: it}], align: right, gap: 4}",
         {40, 54, 10, 10}},
        {"{column: [{rect: red, size: 50}, {rect: red, size: 10, name: it, at: top-right, x: -3}]}", {37, 0, 10, 10}},
        {"{column: [{row: [{field: it}]}], pad: [1, 2, 3, 4], w: 104}", {1, 2, 100, 18}},
        {"{grid: [{each: 1..4, do: {rect: red, size: 20}}, {rect: red, name: it}], columns: 3, gap: 2}",
         {22, 22, 20, 20}},
        {"{group: {rect: red, line: blue, name: it, x: 10, h: (100% - 20) / 2}, size: 100, origin: center}",
         {-40, -50, 90, 40}},
    };
    for (const auto& [source, expected] : cases)
        EXPECT_EQ(boxOf(*create(std::string("A: ") + source), "it"), expected) << source;
}

// The value given to `tag` fills its first parameter, the label, while the value given to the
// symbol `Tag` names the instance.
TEST_F(Compiler, FillsInTemplatesAndLaysInstancesOutAfresh) {
    const auto clip = create(R"(
template tag:
  params: {label: ~, extra: ~}
  group: [{text: <label>, name: text, if: <label>}, <extra>]
  size: [50, 20]
Tag: {tag: first}
Bare: {tag: ~, extra: {each: <sides>, as: side, do: {field: pet$<side>}}}
preview Sample: Tag
A: {column: [{Tag: one}, {Tag: two, label: second, w: 80}]}
)");
    const auto two = clip->getChildByName<MovieClip>("two");
    EXPECT_EQ(two->linkageName(), "Tag");
    EXPECT_EQ(two->getChildByName<TextField>("text")->text(), "second");
    // A width of 80 with a scale of 1 shows that the instance was laid out again at its new size,
    // not stretched from 50.
    EXPECT_EQ(two->width(), 80);
    EXPECT_EQ(two->scaleX(), 1);
    EXPECT_EQ(library->create("Tag")->getChildByName<TextField>("text")->text(), "first");
    // With a null label the `if` drops the text, so just the two fields made from `<sides>` are
    // left.
    EXPECT_EQ(library->create("Bare")->numChildren(), 2);
    EXPECT_TRUE(library->create("Bare")->getChildByName("pet$right"));
    // The preview is not among the exported names.
    EXPECT_THAT(library->linkageNames(), ElementsAre("A", "Bare", "Tag"));
    EXPECT_EQ(compiled.textKeys.at("second").line, 9);
}

TEST_F(Compiler, BuildsFramesAndAnimations) {
    const auto clip = create(R"(
A:
  - {field: shared}
  - frames: {on: {field: lit}, off | broken: {field: dark}}
  - {frames: <sides>, do: {field: <it>}, name: inner, frame: right}
  - {rect: red, size: 10, name: mover, animate: {frames: 3, x: [0, 20], stop: 3}}
)");
    const auto mover = clip->getChildByName<MovieClip>("mover");
    // Four steps go past the three frames of the animation, so `stop: 3` is what holds the mover
    // at x = 20 instead of letting it start over. The clip is added to none of these stages.
    for (int i = 0; i < 4; ++i) make<Stage>(1, 1)->advanceFrame();
    EXPECT_EQ(clip->currentLabel(), "on");
    EXPECT_EQ(mover->getBounds(clip).x, 20);
    EXPECT_TRUE(clip->getChildByName<MovieClip>("inner")->getChildByName("right"));

    clip->gotoAndStop("broken");
    // "off" and "broken" share their content but are frames of their own, which makes "broken" the
    // third after "on" and "off".
    EXPECT_EQ(clip->currentFrame(), 3);
    // A child outside `frames` stays through the change of frame, while those of the frame left
    // behind are gone.
    EXPECT_TRUE(clip->getChildByName("shared") && clip->getChildByName("dark") && !clip->getChildByName("lit"));
}

TEST_F(Compiler, DrawsMasksAndIcons) {
    Files::writeText(
        folder.path() / "art/icons/dot.svg",
        R"(<svg xmlns="http://www.w3.org/2000/svg" viewBox="0 0 2 2"><path d="M0 0h2v2H0z" fill="lime"/></svg>)");
    const auto clip = create(
        "A: {group: [{rect: red}, {rect: red, w: 10, mask: true}, {rect: blue}, {icon: dot, x: 20, size: [20, 10]}], "
        "size: 40}");
    const auto picture = make<BitmapData>(40, 40);
    picture->draw(*clip);
    // The mask covers x 0 to 10, so blue shows at 5 and the red below it at 22. The square icon
    // keeps its shape in its 20 x 10 box: it is drawn 10 x 10 in the middle, from x 25 to 35,
    // which leaves 22 red and makes 30 green. That is also why the contact sheet holds 100 green
    // pixels.
    EXPECT_EQ(picture->getPixel32(5, 5), 0xFF0000FF);
    EXPECT_EQ(picture->getPixel32(22, 5), 0xFFFF0000);
    EXPECT_EQ(picture->getPixel32(30, 5), 0xFF00FF00);
    EXPECT_THAT(drawContactSheet(*library, {"A"}).pixels, testing::Contains(0xFF00FF00).Times(100));
}

TEST_F(Compiler, SaysWhereAndWhyASourceIsWrong) {
    const std::pair<const char*, const char*> cases[] = {
        {"A: {rect: mauve}", "unknown colour 'mauve'"},
        {"A: {rect: red, raduis: 3}", "unknown setting or parameter 'raduis'"},
        {"A: {rect: red, w: 3 +}", "expected a number"},
        {"A: {buton: x}", "'buton' is not an element, a template or a symbol"},
        {"A: {text: <label>}", "<label> is neither a parameter"},
        {"A: {text: x, style: huge}", "no text style 'huge'"},
        {"A: {icon: ../../ui/theme}", "there is no icon"},
        {"A: [A]", "does it contain itself"},
        {"A: [{field: x}, {row: {field: x}}]", "two children of one clip are named 'x'"},
        {"A: [{frames: [a], frame: b}]", "no frame 'b'"},
        {"A: [{rect: red, mask: true}]", "right before what it masks"},
        {"template Sound: {rect: red}", "already defined at"},
    };
    for (const auto& [source, reason] : cases) {
        EXPECT_THAT(compile(std::string("Sound: {rect: red}\n") + source),
                    ElementsAre(AllOf(HasSubstr("feature/a.yaml:2: "), HasSubstr(reason))));
        EXPECT_TRUE(library->has("Sound"));
    }
    EXPECT_THAT(compile("template t: {rect: nope}\n\nA: t"),
                ElementsAre(AllOf(HasSubstr("a.yaml:1: "), HasSubstr("(in A, "), HasSubstr("a.yaml:3)"))));
}

TEST(Kit, HasThePartsThatTheWidgetsLookFor) {
    Problems problems;
    // Limits the compile to these symbols. The last two are not created below, but a problem in
    // them still fails the test.
    const CompileOptions options{
        .only = {"ConfirmationDialogMC", "BasicFillBarMC", "ToggleButtonMC", "KitWindow", "KitControls"}};
    const auto library =
        make<SymbolLibrary>(compileSymbols(DRIFTKIN_SOURCE_DIR "/content", problems, options).file.encode());
    ASSERT_THAT(problems.messages(), IsEmpty());

    const auto dialog = library->create("ConfirmationDialogMC");
    std::map<std::string, Rect> parts;
    // Keyed by linkage name, so of several children with the same one the last is kept.
    for (const auto& child : dialog->children()) parts[child->linkageName()] = child->getBounds(dialog);
    // The size part must span the whole dialog, so no other part may reach beyond it.
    EXPECT_EQ(parts.at("ModalSizeMC"), dialog->getBounds(dialog));
    EXPECT_TRUE(parts.contains("OkButtonMC") && parts.contains("CancelButtonMC"));

    const auto bar = library->create("BasicFillBarMC");
    for (const char* part : {"bg", "fill", "outline"}) EXPECT_EQ(boxOf(*bar, part), bar->getBounds(bar)) << part;

    const auto toggle = library->create("ToggleButtonMC");
    toggle->gotoAndStop("off");
    EXPECT_EQ(toggle->getChildByName<TextField>("toggleText")->text(), "button_off");
}

/// The artworks that a symbol's part named `part` draws (the whole symbol's for an empty name), looked for in the
/// symbols it places as well.
void artworksOfPart(const SymbolFile& file, const SymbolDefinition& symbol, const std::string& part, bool inPart,
                    std::vector<std::string>& found) {
    for (const Placement& child : symbol.children) {
        // Once inside the named part, everything below it counts, whatever its name. Clips outside
        // the part are still searched, as the part may lie deeper.
        const bool in = inPart || child.name == part;
        if (const auto* art = std::get_if<ArtContent>(&child.content); art && in) {
            found.push_back(file.artworks.at(art->artwork).svg);
        } else if (const auto* clip = std::get_if<ClipContent>(&child.content)) {
            artworksOfPart(file, file.symbols.at(clip->symbol), part, in, found);
        }
    }
}

TEST(Content, PartsShowTheIconsOfWhatTheyCount) {
    struct Case {
        const char* symbol;
        const char* part;
        const char* icon;
    };
    const Case cases[] = {
        {"LeaderboardPlayerObjectMC", "medal", "medal"},
        {"LeaderboardAllianceObjectMC", "medal", "medal"},
        {"AllianceMemberInfoMC", "medal", "medal"},
        {"ReplayShareMC", "medalLogo", "medal"},
        {"PlayerMedalsMC", "medal", "medal"},
        // The homeworld's options button opens the options, which an "i" would not suggest.
        {"OptionsButtonMC", "", "gear"},
        // A talisman is crafted for dust, not experience.
        {"ConfirmationDialogUseTalismanMC", "dustIcon", "cosmic_dust"},
    };
    Problems problems;
    const CompiledSymbols compiled = compileSymbols(DRIFTKIN_SOURCE_DIR "/content", problems);
    ASSERT_THAT(problems.messages(), IsEmpty());
    for (const Case& c : cases) {
        // The file also holds symbols that are not exported, so the name alone is not enough to
        // pick one.
        const auto symbol = std::ranges::find_if(compiled.file.symbols, [&](const SymbolDefinition& definition) {
            return definition.exported && definition.linkageName == c.symbol;
        });
        ASSERT_NE(symbol, compiled.file.symbols.end()) << c.symbol;
        std::vector<std::string> drawn;
        artworksOfPart(compiled.file, *symbol, c.part, std::string(c.part).empty(), drawn);
        // The icon goes through `measureSvg` so that it can be compared as text with the artwork
        // in the compiled file. `ElementsAre` asks for exactly one artwork, so a second drawing in
        // the part fails as well.
        const std::string icon =
            measureSvg(Files::readText(std::string(DRIFTKIN_SOURCE_DIR "/content/art/icons/") + c.icon + ".svg")).svg;
        EXPECT_THAT(drawn, ElementsAre(icon)) << c.symbol << " " << c.part << " draws something else than " << c.icon;
    }
}

/// Every list holder found below `object`, with the path of names that leads to it.
void findListHolders(const DisplayObject& object, const std::string& path,
                     std::vector<std::pair<std::string, Ref<DisplayObject>>>& found) {
    const auto container = dynamic_cast<const DisplayObjectContainer*>(&object);
    if (!container) return;
    for (const auto& child : container->children()) {
        // Children without a linkage name go into the path by their instance name.
        const std::string at = path + "/" + (child->linkageName().empty() ? child->name() : child->linkageName());
        if (child->linkageName() == "MaskParentObjectMC") found.emplace_back(at, child);
        // Goes on below a holder too, so that a list inside a list is found.
        findListHolders(*child, at, found);
    }
}

TEST(Kit, EveryListClipsItsItemsToItsWindow) {
    Problems problems;
    const auto library = make<SymbolLibrary>(compileSymbols(DRIFTKIN_SOURCE_DIR "/content", problems).file.encode());
    std::vector<std::pair<std::string, Ref<DisplayObject>>> holders;
    for (const std::string& name : library->linkageNames()) findListHolders(*library->create(name), name, holders);

    // Without this, a renamed holder symbol would leave the loop empty and the test passing.
    ASSERT_FALSE(holders.empty());
    for (const auto& [path, holder] : holders) {
        // The mask must be the holder's sibling, not merely some mask elsewhere in the tree.
        const auto mask = holder->mask();
        EXPECT_TRUE(mask && mask->linkageName() == "MaskObjectMC" && mask->parent() == holder->parent()) << path;
    }
}

}  // namespace
}  // namespace driftkin::pack
