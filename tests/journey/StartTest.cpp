/*
 * Runs the game from launch to the homeworld frame by frame, and checks what the screen, the
 * player and the loading state hold on the way. Most tests wait for Journey::playing and then look
 * at the running game through its shared objects; the others watch the loading itself or start
 * with the server stopped. The later tests disturb a game in play, with a changed level tag, a
 * long silence or a level file that is not there, and follow it to an alert or back into play.
 * Level tags are shared with the game, so a change made to one here is what the next loadLevel
 * reads.
 */
#include "engine/display/Display.h"
#include "engine/display/NativeDisplay.h"
#include "engine/objects/GameObj.h"
#include "engine/objects/MobyClip.h"
#include "engine/tags/LevelTag.h"
#include "engine/vo/BackgroundTagVO.h"
#include "game/GameLoader.h"
#include "game/Globals.h"
#include "game/battle/Battle.h"
#include "game/hud/HudCreationManager.h"
#include "game/player/Player.h"
#include "game/screen/Game.h"
#include "managers/data/LocalizationManager.h"
#include "managers/network/PlatformManager.h"
#include "platform/desktop/Application.h"
#include "platform/scene/BitmapFont.h"
#include "platform/scene/Scene.h"
#include "platform/services/NativeAlert.h"
#include "support/game/Journey.h"

namespace driftkin::test {
namespace {

// False while the native display does not exist yet, so it can be asked at any time during the
// start. An attached layer counts as shown even when it is empty, which is why the loading
// screen's children are counted separately.
bool layerShown(const char* layer) {
    const auto stack = NativeDisplay::getInstance();
    const auto clip = stack ? stack->resolveClip(layer) : nullptr;
    return clip && clip->parent() != nullptr;
}

TEST_F(Journey, ANewPlayerSeesTheLoadingScreenLogsInAndReachesTheHomeworld) {
    // Waiting only for the display, not for play, catches the game while the loading screen still
    // has its content.
    runUntil([] { return NativeDisplay::getInstance() != nullptr; });
    EXPECT_TRUE(Globals::s_FirstTimePlayer);
    EXPECT_TRUE(layerShown(NativeDisplay::kLayerLoadingUi));
    EXPECT_GT(NativeDisplay::getInstance()->resolveClip(NativeDisplay::kLayerLoadingUi)->numChildren(), 0)
        << "the loading screen";

    savePicture("journey-loading");
    runUntil(&Journey::playing);
    runFor(1000);
    savePicture("journey-homeworld");
    EXPECT_GT(Globals::playerID, 0);
    EXPECT_TRUE(Player::player->m_PlayerDataLoaded);
    EXPECT_TRUE(Game::getInstance()->onHomeWorld());
    EXPECT_TRUE(layerShown(NativeDisplay::LAYER_HUD));
    EXPECT_TRUE(HudCreationManager::isLoadingScreenDone());
    // The layer itself may stay attached; the loading screen is gone when the layer has no
    // children left.
    EXPECT_EQ(NativeDisplay::getInstance()->resolveClip(NativeDisplay::kLayerLoadingUi)->numChildren(), 0)
        << "the loading screen has gone";
}

TEST_F(Journey, EachLoadingStepThatMovesOnHasTheNextFrameComeAtOnceAndPlayIsShown) {
    runUntil([] { return Game::getInstance() != nullptr; });
    // Drops a request left over from the frames before the loop, so that each reading below
    // belongs to the one frame just run.
    Application::current().takeHurry();
    std::vector<int> hurriedInto;
    GameMode before = Game::gameMode();
    // The frame limit ends the loop when loading stalls, and the check of playing() after it then
    // fails.
    for (int frames = 0; !playing() && frames < 3000; ++frames) {
        frame();
        const GameMode now = Game::gameMode();
        const bool hurried = Application::current().takeHurry();
        // Checked in both directions: a frame that goes from mode 3 to 4 must ask for haste, while
        // one that stays in 4, or moves into a mode that is not a loading mode, must not.
        EXPECT_EQ(hurried, now != before && Game::isLoadingMode(now)) << "into mode " << now;
        if (hurried) hurriedInto.push_back(now);
        before = now;
    }
    ASSERT_TRUE(playing());
    // The order counts as well: a step that is skipped, entered twice or passed within a single
    // frame changes this list. The mode in which the loop began is missing from it, because only
    // changes are recorded.
    EXPECT_THAT(hurriedInto, testing::ElementsAre(3, 4, 5, 6, 7, 8, 9, 10, 11, 12, 13, 14));
}

TEST_F(Journey, TheLettersOfTheBattlesAndTheBuildTimersAreReadyOnTheHomeworld) {
    runUntil(&Journey::playing);
    for (const char* name : {Battle::kCooldownFontName, Battle::kStatChangeFontName, Battle::kStatChangeCFontName}) {
        const Ref<scene::BitmapFont> font = scene::BitmapFont::find(name);
        ASSERT_TRUE(font) << name;
        EXPECT_TRUE(font->glyph(U'9')) << name;
    }
    // Of the three fonts, only this one is also asked for a Cyrillic letter.
    EXPECT_TRUE(scene::BitmapFont::find(Battle::kStatChangeCFontName)->glyph(U'Ж'));
}

TEST_F(Journey, TheHomeworldsSkyIsDrawnForItsOwnCameraBounds) {
    runUntil(&Journey::playing);
    const auto background = Display::getInstance()->resolveClip(Display::LAYER_BACKGROUND);
    ASSERT_TRUE(background);
    // Every layer of the home level's sky is there and spans the stage, a strip repeated sideways only across it. A
    // fill is complete before the level has loaded, so it waits for the level's bounds.
    const Ref<LevelTag> home = LevelTag::getTagByID(Player::player->homeLevelID);
    ASSERT_TRUE(home);
    // The loop pairs child and tag by index, so a differing count has to stop the test here,
    // before a tag is read past the end of the list.
    ASSERT_EQ(background->numChildren(), std::ssize(home->backgroundTags));
    for (int index = 0; index < background->numChildren(); ++index) {
        SCOPED_TRACE(index);
        const auto layer = background->getChildAt(index);
        EXPECT_GE(layer->width(), kStageWidth);
        if (home->backgroundTags[index]->tileMethod != BackgroundTagVO::TILE_METHOD_HORIZONTAL) {
            EXPECT_GE(layer->height(), kStageHeight);
        }
    }
}

TEST_F(Journey, TheSkyKeepsItsArtUntilTheLevelUnloads) {
    runUntil(&Journey::playing);
    const auto background = Display::getInstance()->resolveClip(Display::LAYER_BACKGROUND);
    ASSERT_TRUE(background);
    const int drawn = background->numChildren();
    const Ref<LevelTag> home = LevelTag::getTagByID(Player::player->homeLevelID);
    ASSERT_TRUE(std::ranges::any_of(home->backgroundTags, [](const Ref<BackgroundTagVO>& tag) {
        return tag->type != BackgroundTagVO::TYPE_FILL;
    })) << "the home sky needs a layer with art for this";

    // A change of region draws the sky again, and the layers with art must still have it: their pictures let go of
    // the pixels that drew the sky's textures, and decode them again to draw the same sky.
    const auto sky = [&] { return scene::Scene::readPixels(*background, {}, kStageWidth, kStageHeight); };
    // The count of layers shows whether one was dropped in the redraw; comparing the pixels also
    // finds a layer that is present but has lost its art.
    const Image before = sky();
    Game::getInstance()->forceSetCameraBoundsAndReboundCamera();
    EXPECT_EQ(background->numChildren(), drawn);
    EXPECT_EQ(sky(), before);

    Game::getInstance()->unloadBackground();
    EXPECT_FALSE(Display::getInstance()->resolveClip(Display::LAYER_BACKGROUND));
}

TEST_F(Journey, ASkyLayerWithoutAFileIsLeftOutAndTheRestIsDrawn) {
    runUntil(&Journey::playing);
    const Ref<LevelTag> home = LevelTag::getTagByID(Player::player->homeLevelID);
    // Counted before the extra tag goes in: with four tags, the fifth is added below and four
    // layers must still be drawn.
    const int layers = static_cast<int>(home->backgroundTags.size());
    const auto unnamed = make<BackgroundTagVO>();
    unnamed->type = BackgroundTagVO::TYPE_TILE;
    unnamed->regionList = {0};
    home->backgroundTags.push_back(unnamed);

    Game::getInstance()->loadLevel(home->id);
    runUntil([layers] {
        const auto background = Display::getInstance()->resolveClip(Display::LAYER_BACKGROUND);
        return playing() && background && background->numChildren() == layers;
    });
    // Takes the added tag, the last in the list, out of the level's shared tag again.
    home->backgroundTags.pop_back();
}

TEST_F(Journey, AServerThatCannotBeReachedShowsTheLostConnectionAlert) {
    // The server goes before the test runs its first frame, so the alert has to come during the
    // start and play is not reached.
    stopServer();
    runUntil([] { return NativeAlert::current() != nullptr; });
    EXPECT_EQ(NativeAlert::current()->options().message,
              LocalizationManager::msg(PlatformManager::kLostConnectionInfoTag));
    EXPECT_FALSE(playing());
}

TEST_F(Journey, TheHomeworldStaysInPlayForAMinute) {
    runUntil(&Journey::playing);
    runFor(60'000);
    EXPECT_TRUE(playing());
}

TEST_F(Journey, FiveMinutesWithoutInputReconnectAfterTheIdleMessage) {
    runUntil(&Journey::playing);
    // Stops a second short of the limit to show that no alert comes early; the wait that follows
    // crosses it.
    runFor(Game::kIdleTimeMilliseconds - 1000);
    EXPECT_EQ(NativeAlert::current(), nullptr) << "not yet idle";
    runUntil([] { return NativeAlert::current() != nullptr; });
    const Ref<NativeAlert> alert = NativeAlert::current();
    EXPECT_EQ(alert->options().message, LocalizationManager::msg(Game::kIdleTooLongTag));
    alert->press(0);
    runUntil([] { return GameLoader::errorFlags() == GameLoader::kFlagsNoError; });
    runFor(1000);
    EXPECT_TRUE(playing());
}

TEST_F(Journey, TheFramesOfPlayCommitACreatureClipOnceItsArtHasArrived) {
    runUntil(&Journey::playing);
    const Ref<GameObj> owner = make<GameObj>();
    const Ref<MobyClip> clip = make<MobyClip>(*owner);
    clip->load("art/decorations/pine.zip", "idle", MobyClip::kFront);
    // From here the test only runs frames: it is the game's own loop that must take the clip off
    // the deferred list and give it its single child.
    MobyClip::addDeferredClip(*clip);
    runUntil([&clip] { return !MobyClip::isDeferred(*clip); });
    EXPECT_EQ(clip->clipContainer->numChildren(), 1);
}

TEST_F(Journey, AHomeLevelThatCannotBeLoadedIsReportedAndLoadedAgain) {
    runUntil(&Journey::playing);
    const Ref<LevelTag> home = LevelTag::getTagByID(Player::player->homeLevelID);
    ASSERT_TRUE(home);
    // The level is looked up again by its id, so the swapped name reaches loadLevel through the
    // shared tag. The exchange hands back the real name for the recovery below.
    const std::string filename = std::exchange(home->filename, "no_such_level.xml");
    Game::getInstance()->loadLevel(home->id);
    runUntil([] { return NativeAlert::current() != nullptr; });
    EXPECT_EQ(NativeAlert::current()->options().message,
              LocalizationManager::msg(PlatformManager::kLostConnectionInfoTag));
    EXPECT_FALSE(playing());
    EXPECT_THAT(takeProblems(), testing::Contains(testing::HasSubstr("no_such_level")));

    // The file is back, and the reload after the alert finds it.
    home->filename = filename;
    NativeAlert::current()->press(0);
    runUntil(&Journey::playing);
    EXPECT_TRUE(Game::getInstance()->onHomeWorld());
}

}  // namespace
}  // namespace driftkin::test
