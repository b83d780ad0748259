/*
 * Loads the packed symbols, tables and texts, and drives a stage as a player would, without a
 * game. `SetUp` installs the content, builds the stage and then starts collecting problems;
 * `TearDown` clears cached pictures and fails on what is left in the list. Time moves only when a
 * helper advances `Clock`, so taps, redraws and picture loading are stepped by hand. The stage is
 * shared through `Globals::nativeStage`, and `stage` and `dialogLayer` are the fixture's handles
 * to it.
 */
#include "support/game/ScreenTest.h"

#include "engine/display/NativeDisplay.h"
#include "engine/util/Utils.h"
#include "game/Debug.h"
#include "game/Globals.h"
#include "game/hud/HudManager.h"
#include "game/hud/HudVariableManager.h"
#include "game/hud/buttons/ButtonElement.h"
#include "managers/assets/ClipAssetManager.h"
#include "managers/data/GlobalDataManager.h"
#include "managers/data/LocalizationManager.h"
#include "managers/data/RegisterClassAliases.h"
#include "platform/codec/Amf3.h"
#include "platform/codec/Deflate.h"
#include "platform/core/Clock.h"
#include "platform/core/RunLoop.h"
#include "platform/display/SymbolLibrary.h"
#include "platform/io/Files.h"
#include "support/game/ContentFolder.h"
#include "wire/AssetStash.h"
#include "wire/PackedData.h"

namespace driftkin::test {
namespace {

constexpr int kFrameMillis = 33;

std::string packedFile(const char* name) {
    return (packedContentFolder() / name).string();
}

}  // namespace

// The contents list maps each path to an offset and length in the stash, so just that range of the
// stash is read. A missing entry for the global data throws at `at`.
void loadPackedContent() {
    make<display::SymbolLibrary>(Files::read(packedFile(AssetStash::kUiSymbolsFile)))->install();

    const auto contents = AssetStash::decodeContents(Files::read(packedFile(AssetStash::kContentsFile)));
    const AssetStash::Entry entry = contents.at(kGlobalDataPath);
    const Bytes stored = Files::readRange(packedFile(AssetStash::kStashFile), entry.offset, entry.length);
    // AMF3 names the classes of typed objects by alias, so the aliases are registered before the
    // data is decoded.
    RegisterClassAliases::registerClassAliases();
    GlobalDataManager::setGlobalData(amf3::decode(unpackData(entry.deflated ? inflateRaw(stored) : stored)).map());
    LocalizationManager::init();
}

Ref<display::DisplayObjectContainer> useDialogStage(int width, int height) {
    Globals::nativeStage = make<display::Stage>(width, height);
    Globals::nativeOverlay = make<display::Sprite>();
    Globals::setGlobalStageScale();

    const auto layers = make<NativeDisplay>();
    const auto dialogLayer = make<display::Sprite>();
    layers->addLayer(dialogLayer, NativeDisplay::LAYER_DIALOGS);
    Globals::nativeStage->addChild(layers);
    // The overlay is added after the layers and so is drawn above them, dialogs included.
    Globals::nativeStage->addChild(Globals::nativeOverlay);
    return dialogLayer;
}

void collectProblems(const std::shared_ptr<std::vector<std::string>>& problems) {
    // Each callback holds its own share of the list, so the list outlives the fixture for as long
    // as a callback can still write to it.
    Debug::setErrorObserver([problems](const std::string& text) { problems->push_back(text); });
    LocalizationManager::missingKeys().add(
        [problems](const std::string& key) { problems->push_back("missing text " + key); });
    HudVariableManager::unresolvedBindings().add([problems](const std::string& path, const std::string& name) {
        problems->push_back("unresolved binding " + name + " at " + path);
    });
}

void ScreenTest::SetUp() {
    loadPackedContent();
    useStage(Globals::s_UIStageWidth, Globals::s_UIStageHeight);

    // Collecting starts last, so this test's list holds nothing from loading the content or
    // building the stage.
    collectProblems(m_Problems);
}

void ScreenTest::TearDown() {
    for (const std::string& path : std::exchange(m_CachedPictures, {})) ClipAssetManager::removeFromCache(path);
    EXPECT_THAT(takeProblems(), testing::IsEmpty());
}

void ScreenTest::cachePicture(const std::string& path, const Bytes& picture) {
    ClipAssetManager::insertIntoCache(path, picture);
    // A path cached twice replaces its picture but is noted once, so `TearDown` removes it once.
    if (std::ranges::count(m_CachedPictures, path) == 0) m_CachedPictures.push_back(path);
}

void ScreenTest::cachePackedPictures(const std::vector<std::string>& paths) {
    const auto contents = AssetStash::decodeContents(Files::read(packedFile(AssetStash::kContentsFile)));
    for (const std::string& path : paths) {
        const auto entry = contents.find(path);
        // A path already cached by this test is skipped, so a picture put there by hand is not
        // overwritten by the packed one.
        if (entry == contents.end() || std::ranges::count(m_CachedPictures, path) > 0) continue;
        const Bytes stored =
            Files::readRange(packedFile(AssetStash::kStashFile), entry->second.offset, entry->second.length);
        cachePicture(path, entry->second.deflated ? inflateRaw(stored) : stored);
    }
}

// Each of the ten rounds drains the run loop, lets the loader take what arrived, and runs a frame
// in which widgets may ask for more. The loop turns at least once a round, even when it is not
// busy.
void ScreenTest::loadPictures() {
    for (int i = 0; i < 10; ++i) {
        do {
            RunLoop::turn();
        } while (RunLoop::busy());
        ClipAssetManager::update(kFrameMillis);
        frames();
    }
}

void ScreenTest::useStage(int width, int height) {
    dialogLayer = useDialogStage(width, height);
    stage = Globals::nativeStage;
}

void ScreenTest::frames(int count) {
    for (int i = 0; i < count; ++i) {
        // The clock moves first, so the widgets and the stage see the new time; collecting comes
        // last, once the frame has let go of its objects.
        Clock::advance(kFrameMillis);
        HudManager::update();
        stage->advanceFrame();
        Object::collect();
    }
}

void ScreenTest::tap(Point point) {
    drag({point});
    release();
    frames();
}

void ScreenTest::tap(HudElement& screen, const std::string& nameOrSymbol) {
    // Bounds against a null space are in stage coordinates, which is what the pointer calls take.
    tap(screen.child(nameOrSymbol).getDisplay()->getBounds(nullptr).center());
}

void ScreenTest::drag(std::initializer_list<Point> path) {
    // Without this pause a button could take the press for a repeat of the last one and ignore it.
    // The path needs at least one point; with exactly one, there is a press and no move.
    Clock::advance(ButtonElement::kClickSpamTime);
    stage->pointerDown(*path.begin());
    for (const Point point : std::span(path).subspan(1)) stage->pointerMove(point);
}

void ScreenTest::release() {
    stage->pointerUp(stage->pointerPosition());
}

std::string ScreenTest::textOf(HudElement& screen, const std::string& name) {
    HudManager::update();
    return screen.child<HudText>(name).textField().text();
}

bool ScreenTest::shown(HudElement& screen, const std::string& name) {
    if (const auto widget = screen.findChild(name)) return widget->getDisplay()->visible();
    const auto part = Utils::getChildByName(screen.getDisplay(), name);
    return part && part->visible();
}

bool ScreenTest::enabled(HudElement& screen, const std::string& name) {
    const auto button = screen.findChild<ButtonElement>(name);
    // A button that is not found counts as disabled.
    return button && button->m_ButtonEnabled;
}

std::vector<std::string> ScreenTest::takeProblems() {
    // Empties the list behind the pointer and keeps the pointer, so the callbacks go on writing to
    // the list that the test reads.
    return std::exchange(*m_Problems, {});
}

void ScreenTest::savePicture(const std::string& name) {
    const char* folder = std::getenv("DRIFTKIN_PICTURES");
    if (!folder) return;
    HudManager::update();
    stage->render();
    Files::write(fmt::format("{}/{}.png", folder, name), encodePng(stage->image()));
}

}  // namespace driftkin::test
