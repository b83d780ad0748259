#include <set>

#include "dialogs/DialogCase.h"
#include "engine/models/ModelManager.h"
#include "engine/objects/Tile.h"
#include "fileIoAne/FileIoAne.h"
#include "game/ClientSettings.h"
#include "game/Globals.h"
#include "game/battle/Battle.h"
#include "game/hud/HudManager.h"
#include "game/hud/beasts/PetListVerticalCenterSelect.h"
#include "game/hud/buttons/ButtonElement.h"
#include "game/hud/common/ScrollCollection.h"
#include "game/hud/dialog/battle/PartySetupCollection.h"
#include "game/screen/Game.h"
#include "managers/DialogManager.h"
#include "managers/alliances/AllianceManager.h"
#include "managers/assets/AssetManager.h"
#include "managers/assets/ClipAssetManager.h"
#include "managers/buildings/BuildingManager.h"
#include "managers/buildings/HomeworldManager.h"
#include "managers/data/LocalizationManager.h"
#include "managers/sound/SoundManager.h"
#include "managers/store/StoreManager.h"
#include "platform/audio/SoundChannel.h"
#include "platform/core/RunLoop.h"
#include "platform/core/Unicode.h"
#include "platform/display/DisplayObjectContainer.h"
#include "platform/display/Font.h"
#include "platform/display/Stage.h"
#include "platform/display/TextField.h"
#include "platform/io/Files.h"
#include "platform/scene/Stage.h"
#include "support/game/BeastListLayout.h"
#include "support/game/ContentFolder.h"
#include "support/game/TextChecks.h"

namespace driftkin::test {

std::vector<DialogCase>& dialogCases() {
    static std::vector<DialogCase> cases;
    return cases;
}

bool registerDialogCase(const std::string& name, std::function<Ref<Dialog>()> open, bool backKeyCloses) {
    for (const DialogCase& known : dialogCases()) {
        if (known.name == name) {
            std::fprintf(stderr, "two dialog cases are called %s\n", name.c_str());
            std::abort();
        }
    }
    dialogCases().push_back({name, std::move(open), backKeyCloses});
    return true;
}

namespace {

/// Frames enough for any picture of the stash to arrive, or for its load to be given up.
constexpr int kMaxLoadFrames = 300;
/// Frames enough for the longest sound of a dialog to end.
constexpr int kMaxSoundFrames = 300;
constexpr int kFrameMillis = 33;
/// Frames enough for both parties of a pre-battle dialog to slide in, portrait after portrait.
constexpr int kMaxSlideFrames = PartySetupCollection::kSlotCount * PartySetupCollection::kAnimationFrameCount * 2;

void finishIo() {
    do {
        RunLoop::turn();
    } while (RunLoop::busy());
}

bool picturesPlaced() {
    return ClipAssetManager::getNumPendingLoads() == 0 && ModelManager::allLoaded();
}

}  // namespace

Ref<Tile> DialogTable::addBuilding(const std::string& buildingType, int upgrade) {
    const Ref<Tile> tile = RulesTest::addBuilding(buildingType, upgrade);
    HomeworldManager::addTile(*tile);
    HomeworldManager::updateAddedTiles();
    return tile;
}

void DialogTable::SetUp() {
    LocalizationManager::setLanguage(std::get<2>(GetParam()));
    // The packed stash stands where the installed game keeps it, and opens before the managers, which ask for art as
    // they start; no server answers for what it lacks.
    Globals::applySettings({.prodServer = "http://127.0.0.1:1"});
    Globals::s_FileIoAne = make<FileIoAne>();
    Files::setApplicationDirectory(packedContentFolder().string());
    AssetManager::init();
    finishIo();
    ASSERT_TRUE(AssetManager::inited()) << "the asset stash did not open";
    ModelManager::init();
    RulesTest::SetUp();
    HudManager::init();
    // The game screen in play, on the homeworld's playfield; battles draw on the scene's stage.
    Globals::stage = make<scene::Stage>(Globals::s_UIStageWidth, Globals::s_UIStageHeight);
    m_Game = make<Game>();
    m_Game->playfield = make<Playfield>();
    // As the game's load does once the player is there.
    StoreManager::updateStoreItems(player());
}

void DialogTable::TearDown() {
    if (m_Game) m_Game->playfield->unloadAll();
    Globals::stage = nullptr;
    RulesTest::TearDown();
    LocalizationManager::setLanguage(LocalizationManager::kLanguageEnglish);
}

void DialogTable::loaderFrame() {
    finishIo();
    AssetManager::update(kFrameMillis);
    SoundManager::update();
    ModelManager::update(kFrameMillis);
    frames();
}

void DialogTable::loadPictures() {
    for (int frame = 0; frame < kMaxLoadFrames && !picturesPlaced(); ++frame) loaderFrame();
    EXPECT_TRUE(picturesPlaced()) << ClipAssetManager::getNumPendingLoads() << " pictures did not come in "
                                  << kMaxLoadFrames << " frames";
    // What arrived in the last frame is drawn in the next.
    loaderFrame();
}

void DialogTable::startAfresh() {
    DialogManager::closeAll();
    if (const Ref<Battle> battle = std::exchange(m_Game->m_Battle, nullptr)) battle->destroy();
    // As a reload of the player's data does: the player is replaced, then the level that showed the old one goes.
    loadPlayer();
    // A fresh player belongs to no alliance, whatever the case before made of the last one.
    AllianceManager::applyPlayerAllianceReply(ValueMap{});
    StoreManager::updateStoreItems(player());
    BuildingManager::clearUpdateTiles();
    HomeworldManager::clearAddedTiles();
    m_Game->playfield->unloadAll();
    // The next level would put its own music in place of a screen's; with no level to load, the music fades out.
    // Other sounds play to their end, starting with any whose bytes have only now arrived.
    if (SoundManager::isSoundPlayingByType(SoundManager::kAudioTypeLevelMusic)) {
        SoundManager::stopSoundsByType(SoundManager::kAudioTypeLevelMusic);
        for (int frame = 0; frame <= SoundManager::kFadeOutMilliseconds / kFrameMillis; ++frame) loaderFrame();
    }
    // A sound that a screen stopped as it closed fades out for a second, and is let go only then.
    const auto sounding = [] { return SoundManager::getNumActiveChannels() > 0 || SoundChannel::playingCount() > 0; };
    loaderFrame();
    for (int frame = 0; frame < kMaxSoundFrames && sounding(); ++frame) loaderFrame();
    EXPECT_EQ(SoundManager::getNumActiveChannels(), 0) << "a sound played on for " << kMaxSoundFrames << " frames";
    EXPECT_EQ(SoundChannel::playingCount(), 0) << "a sound faded out for over " << kMaxSoundFrames << " frames";
    loaderFrame();
}

namespace {

/// Nothing for English, so that its cases and pictures keep their names; "_fr" and so on for the others.
std::string languageSuffix(int language) {
    static constexpr std::array<const char*, LocalizationManager::kLanguageMax> kCodes{"",    "_fr", "_it", "_de",
                                                                                       "_es", "_ru", "_pt"};
    return kCodes.at(language);
}

/// The outline of the kit's surfaces, and the deepest lip below them.
constexpr double kSurfaceOutline = 3.5;
constexpr double kSurfaceLip = 5;

/// The paragraphs that run past the card that they are written on, where the card is a button, such as a choice: a box
/// that reaches the outline or the lip of what the button draws besides its texts. A label of one line may fill its
/// button, whose surface leaves it room.
void textsPastTheirButtons(const HudElement& element, std::vector<std::string>& faults) {
    for (const Ref<HudElement>& child : element.childElements()) {
        textsPastTheirButtons(*child, faults);
        const auto display = refCast<display::DisplayObjectContainer>(child->getDisplay());
        if (!refCast<ButtonElement>(child) || !display || !display->stage() || !shown(*display)) continue;
        Rect surface;
        std::vector<Ref<display::TextField>> texts;
        for (int i = 0; i < display->numChildren(); ++i) {
            const Ref<display::DisplayObject> part = display->getChildAt(i);
            if (!shown(*part)) continue;
            if (const auto text = refCast<display::TextField>(part)) {
                if (!text->text().empty() && text->wordWrap()) texts.push_back(text);
            } else {
                const Rect box = part->getBounds(nullptr);
                if (!box.isEmpty()) surface = surface.isEmpty() ? box : surface.united(box);
            }
        }
        if (surface.isEmpty()) continue;
        const Rect face =
            Rect::fromEdges(surface.x + kSurfaceOutline, surface.y + kSurfaceOutline, surface.right() - kSurfaceOutline,
                            surface.bottom() - kSurfaceLip - kSurfaceOutline);
        for (const auto& text : texts) {
            const Rect box = text->getBounds(nullptr);
            if (face.inflated(0.5, 0.5).containsRect(box)) continue;
            faults.push_back(
                fmt::format("{} \"{}\" ({:.0f}, {:.0f} to {:.0f}, {:.0f}) runs past {} ({:.0f}, {:.0f} to "
                            "{:.0f}, {:.0f})",
                            text->name(), text->text(), box.x, box.y, box.right(), box.bottom(), display->name(),
                            face.x, face.y, face.right(), face.bottom()));
        }
    }
}

/// The buttons of a dialog that reach past the stage's edges, where a player sees only a part of them or none.
void buttonsOffTheStage(const HudElement& element, const display::Stage& stage, std::vector<std::string>& faults) {
    for (const Ref<HudElement>& child : element.childElements()) {
        const Ref<display::DisplayObject> display = child->getDisplay();
        // A part taken off the stage, such as a chat window slid away, is not on the screen at all.
        if (!display || !display->stage() || !shown(*display)) continue;
        if (refCast<ButtonElement>(child)) {
            Rect box = display->getBounds(Ref<display::DisplayObject>(const_cast<display::Stage*>(&stage)));
            // A card that a list shows cut at its window's edge, to tell that the list goes on, shows only within it.
            if (const Ref<ScrollCollection> list = child->getParentByType<ScrollCollection>()) {
                box = box.intersection(list->getMaskRectangle());
                if (box.isEmpty()) continue;
            }
            constexpr double kSlack = 1;
            if (box.x < -kSlack || box.y < -kSlack || box.x + box.width > stage.stageWidth() + kSlack ||
                box.y + box.height > stage.stageHeight() + kSlack) {
                faults.push_back(fmt::format("{} at ({:.0f}, {:.0f}) sized {:.0f} x {:.0f}", display->name(), box.x,
                                             box.y, box.width, box.height));
            }
        }
        buttonsOffTheStage(*child, stage, faults);
    }
}

/// Whether a party strip of the dialog is still sliding its portraits into place.
bool partiesSliding(const HudElement& element) {
    for (const Ref<HudElement>& child : element.childElements()) {
        const auto party = refCast<PartySetupCollection>(child);
        if ((party && party->isExecutingAnimation()) || partiesSliding(*child)) return true;
    }
    return false;
}

/// The classes of which more objects live in the second count than in the first. Fewer is no fault: a first round may
/// leave a figure or a tween that the next reload lets go.
std::vector<std::string> censusGrowth(const std::map<std::string, int>& before,
                                      const std::map<std::string, int>& after) {
    std::vector<std::string> changes;
    std::map<std::string, std::pair<int, int>> both;
    for (const auto& [name, count] : before) both[name].first = count;
    for (const auto& [name, count] : after) both[name].second = count;
    for (const auto& [name, counts] : both) {
        if (counts.second > counts.first) {
            changes.push_back(fmt::format("{}: {} -> {}", name, counts.first, counts.second));
        }
    }
    return changes;
}

TEST_P(DialogTable, OpensOnRealDataAndClosesWithTheBackKeyLeavingNothingBehind) {
    const auto& [dialogCase, size, language] = GetParam();
    useStage(size.width, size.height);
    Game::forceSetGameMode(GAME_MODE_PLAY);

    // The first round looks at the dialog, with its pictures in place, and fills the caches that stay, such as the
    // sounds. Each round starts afresh, so the third must end with no more objects than the second: more would be
    // objects that opening and closing the dialog leaves behind. What a dialog leaves behind does not hang on its
    // language, so the other languages look at the first round only.
    const bool isEnglish = language == LocalizationManager::kLanguageEnglish;
    const int rounds = isEnglish ? 3 : 1;
    // A pre-battle dialog's parties slide in one portrait after the other; the player reads them once in place.
    const auto partiesInPlace = [this](const Dialog& dialog) {
        for (int frame = 0; frame < kMaxSlideFrames && partiesSliding(dialog); ++frame) loaderFrame();
        EXPECT_FALSE(partiesSliding(dialog))
            << "the parties were still sliding in after " << kMaxSlideFrames << " frames";
    };
    // Another language is measured against English, which opens the same dialog first.
    std::optional<TextSizes> english;
    if (!isEnglish) {
        LocalizationManager::setLanguage(LocalizationManager::kLanguageEnglish);
        const Ref<Dialog> dialog = dialogCase.open();
        ASSERT_TRUE(dialog) << "nothing opened";
        frames(3);
        loadPictures();
        partiesInPlace(*dialog);
        english = textSizes(*stage);
        startAfresh();
        LocalizationManager::setLanguage(language);
    }
    std::map<std::string, int> afterSecond;
    for (int round = 0; round < rounds; ++round) {
        Ref<Dialog> dialog = dialogCase.open();
        ASSERT_TRUE(dialog) << "nothing opened";
        frames(3);
        ASSERT_TRUE(DialogManager::hasDialog()) << "no dialog is open";
        loadPictures();
        partiesInPlace(*dialog);
        if (round == 0) {
            EXPECT_THAT(textFaults(*stage, english ? &*english : nullptr), testing::IsEmpty());
            EXPECT_THAT(smallTexts(*stage), testing::IsEmpty()) << "texts too small to read";
            EXPECT_THAT(shrunkTextsSmallOnScreen(*stage), testing::IsEmpty()) << "words shrunk too small to read";
            std::vector<std::string> pastTheirButtons;
            textsPastTheirButtons(*dialog, pastTheirButtons);
            EXPECT_THAT(pastTheirButtons, testing::IsEmpty());
            std::vector<std::string> offTheStage;
            buttonsOffTheStage(*dialog, *stage, offTheStage);
            EXPECT_THAT(offTheStage, testing::IsEmpty()) << "buttons off the screen";
            for (const auto& list : beastListsIn(*dialog)) {
                EXPECT_THAT(beastListLayoutFaults(*list, *dialog), testing::IsEmpty()) << list->getDisplay()->name();
                EXPECT_THAT(beastListRestFaults(*list, *dialog), testing::IsEmpty()) << list->getDisplay()->name();
            }
            savePicture(fmt::format("{}-{}x{}{}", dialogCase.name, size.width, size.height, languageSuffix(language)));
        }

        DialogManager::onAndroidBackButton();
        frames(3);
        if (dialogCase.backKeyCloses) {
            EXPECT_FALSE(DialogManager::hasDialog()) << "the back key left a dialog open";
        } else {
            EXPECT_TRUE(DialogManager::hasDialog()) << "the back key closed a dialog that must stay";
        }
        dialog = nullptr;
        startAfresh();
        if (round == 1) {
            afterSecond = Object::census();
        } else if (round == 2) {
            EXPECT_THAT(censusGrowth(afterSecond, Object::census()), testing::IsEmpty());
        }
    }
    Game::forceSetGameMode(GAME_MODE_INIT);
}

std::string caseName(const testing::TestParamInfo<DialogTable::ParamType>& info) {
    const auto& [dialogCase, size, language] = info.param;
    return fmt::format("{}_{}x{}{}", dialogCase.name, size.width, size.height, languageSuffix(language));
}

// Each language is a case of its own, so that the test runner spreads them over the cores.
INSTANTIATE_TEST_SUITE_P(
    Every, DialogTable,
    testing::Combine(testing::ValuesIn(dialogCases()), testing::Values(StageSize{1024, 768}, StageSize{1280, 720}),
                     testing::Range(LocalizationManager::kLanguageFirst, LocalizationManager::kLanguageMax)),
    caseName);

}  // namespace
}  // namespace driftkin::test
