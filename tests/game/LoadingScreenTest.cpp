/*
 * Checks how the loading screens and the main HUD arrange themselves on stages of several sizes,
 * and what the loading screens show with and without tips. A test sets its stage size, makes the
 * screen, runs frames where texts or visibility have to catch up, and then finds the parts by
 * name. Tips come from the static TipsManager: the tests that want one initialise it themselves,
 * and the one without tips relies on its having none.
 */
#include "game/Globals.h"
#include "game/hud/dialog/Dialog.h"
#include "game/hud/main/FirstTimePlayerInitialLoadingScreen.h"
#include "game/hud/main/MainHud.h"
#include "managers/DialogManager.h"
#include "managers/InitManager.h"
#include "managers/data/LocalizationManager.h"
#include "managers/tutorial/TipsManager.h"
#include "support/game/ScreenTest.h"
#include "support/game/TextChecks.h"

namespace driftkin::test {
namespace {

class LoadingScreens : public ScreenTest {
protected:
    // Several tests read the layout straight after this, with no frame run, so useStage has to
    // come before it.
    Ref<LoadingScreen> showPlain() {
        auto screen = make<LoadingScreen>();
        dialogLayer->addChild(screen->getDisplay());
        return screen;
    }

    Ref<display::DisplayObject> part(LoadingScreen& screen, const std::string& name) {
        return screen.getDisplayAsContainer()->getChildByName(name);
    }
};

TEST_F(LoadingScreens, TheDesignStageGetsItsOwnSplashAndTheGaugeSitsAtTheBottom) {
    const auto screen = showPlain();
    // The splash is the lowest child, at index 0, so that the gauge and the tip are drawn over it.
    const auto splash = screen->getDisplayAsContainer()->getChildAt(0);
    EXPECT_EQ(splash->linkageName(), "splash1024");
    const auto gauge = part(*screen, "gameLoad");
    ASSERT_TRUE(gauge);
    EXPECT_DOUBLE_EQ(gauge->y() + gauge->height(), 768 - LoadingScreen::kGaugeMargin);
    EXPECT_DOUBLE_EQ(gauge->x() + gauge->width() / 2, 512);
    const auto tip = part(*screen, "loadingTip");
    ASSERT_TRUE(tip);
    // The tip stands directly on the gauge: its bottom edge is the gauge's top edge.
    EXPECT_DOUBLE_EQ(tip->y() + tip->height(), gauge->y());
    EXPECT_NEAR(tip->getBounds(nullptr).center().x, 512, 1);
    savePicture("loading-screen");
}

TEST_F(LoadingScreens, ANarrowStageShowsTheWidePictureMovedLeft) {
    useStage(960, 640);
    const auto screen = showPlain();
    const auto splash = screen->getDisplayAsContainer()->getChildAt(0);
    EXPECT_EQ(splash->linkageName(), "splash1136");
    // The picture starts left of the stage, so a strip of its left side is cut off.
    EXPECT_EQ(splash->x(), -LoadingScreen::kNarrowSplashShift);
}

TEST_F(LoadingScreens, AnyOtherStageStretchesTheLargePictureOverIt) {
    useStage(1280, 720);
    const auto screen = showPlain();
    const auto splash = screen->getDisplayAsContainer()->getChildAt(0);
    EXPECT_EQ(splash->linkageName(), "splashHiRes");
    // Width and height are each held to the stage, so the picture's own proportions need not
    // survive.
    EXPECT_NEAR(splash->width(), 1280, 0.5);
    EXPECT_NEAR(splash->height(), 720, 0.5);
    const auto gauge = part(*screen, "gameLoad");
    EXPECT_NEAR(gauge->y() + gauge->height(), 720 - LoadingScreen::kGaugeMargin, 1e-9);
}

TEST_F(LoadingScreens, BeforeTheGameScreenTheGaugeShowsTheStartUpShare) {
    const auto screen = showPlain();
    // The second function keeps returning false, so this step never counts as done and the share
    // stays at 0 of 100.
    InitManager::registerFunction("one", [] {}, [] { return false; });
    EXPECT_EQ(screen->getProgress(), 0);
    EXPECT_EQ(screen->getProgressMax(), 100);
}

TEST_F(LoadingScreens, WithoutTipsThePlainScreenShowsNoneAndTheFirstRunScreenIsNotDoneBeforeTheyAreReady) {
    const auto plain = showPlain();
    EXPECT_EQ(plain->tip(), "");
    // Having no tips does not hold up the plain screen, which is done at once with an empty tip.
    EXPECT_TRUE(plain->isDone());
    frames(1);
    EXPECT_FALSE(part(*plain, "bg")->visible()) << "no empty plate over the gauge";
    const auto firstRun = make<FirstTimePlayerInitialLoadingScreen>();
    frames(3);
    // No value means that no tip has been settled yet, unlike the plain screen's empty string, and
    // this screen is not done while that lasts.
    EXPECT_EQ(firstRun->tip(), std::nullopt);
    EXPECT_FALSE(firstRun->isDone());
    firstRun->close();
    plain->close();
}

TEST_F(LoadingScreens, OnceTheTipsAreReadyThePlainScreenShowsATipOnItsPlate) {
    TipsManager::init();
    const auto screen = showPlain();
    frames(1);
    EXPECT_NE(screen->tip(), "");
    EXPECT_TRUE(part(*screen, "bg")->visible());
    screen->close();
}

class LoadingTipInLanguage : public LoadingScreens, public testing::WithParamInterface<int> {};

// The breeding tip, one of the longest loading tips, stands whole on its plate and no smaller than the theme allows.
TEST_P(LoadingTipInLanguage, TheBreedingTipStandsWholeOnItsPlate) {
    // The test cannot ask for a certain tip, so it opens screen after screen until the wanted one
    // comes up. The limit makes a tip that never appears fail the assertion below instead of
    // looping for ever.
    constexpr int kMostScreens = 400;
    LocalizationManager::setLanguage(GetParam());
    // The tips take their texts in the language of the moment.
    TipsManager::init();
    const std::string wanted = LocalizationManager::msg("tip_loading_breeding");
    Ref<LoadingScreen> screen;
    for (int attempt = 0; attempt < kMostScreens && !screen; ++attempt) {
        const auto shown = showPlain();
        frames(1);
        if (shown->tip() == wanted)
            screen = shown;
        else
            shown->close();
    }
    ASSERT_TRUE(screen) << "the breeding tip came up";
    frames(1);
    EXPECT_THAT(textFaults(*screen->getDisplay()), testing::IsEmpty());
    EXPECT_THAT(smallTexts(*screen->getDisplay()), testing::IsEmpty());
    savePicture(fmt::format("loading-tip-breeding-{}", GetParam()));
    screen->close();
    // The language is shared by the whole process, so English is put back for the tests that
    // follow.
    LocalizationManager::setLanguage(LocalizationManager::kLanguageEnglish);
}

// testing::Range leaves out its end, so kLanguageMax itself is not tested.
INSTANTIATE_TEST_SUITE_P(Languages, LoadingTipInLanguage,
                         testing::Range(LocalizationManager::kLanguageFirst, LocalizationManager::kLanguageMax));

TEST_F(LoadingScreens, TheMainHudKeepsItsBarsAtTheRightOnANarrowStage) {
    useStage(960, 640);
    const auto hud = make<MainHud>();
    const double s = 640.0 / 768;
    const auto coinBar = hud->getDisplayAsContainer()->getChildByName("coinbar");
    ASSERT_TRUE(coinBar);
    // The bar's design x of 804 is 220 from the right edge of 1024. Scaled by 0.8333 that is
    // 183.33, so the bar stands at 960 - 183.33 = 776.67.
    EXPECT_NEAR(coinBar->x(), 960 - (1024 - 804) * s, 1e-9);
    EXPECT_NEAR(coinBar->scaleX(), s, 1e-9);
    EXPECT_FALSE(hud->isChatWindowOpen());
    EXPECT_FALSE(hud->cancelPlacementButtonIsVisible());

    stage->addChild(hud->getDisplay());
    // A name of one letter, even one written in two bytes, is asked for anew before the chat opens.
    Globals::playerName = "\u00c9";
    tap(*hud, "ChatButton");
    frames(2);
    EXPECT_TRUE(DialogManager::getActive());
    EXPECT_FALSE(hud->isChatWindowOpen());
    // Closed here so that the later check for no active dialog speaks of the second tap alone.
    DialogManager::getActive()->close();
    frames(2);

    // A named player's chat button slides the chat window in.
    Globals::playerName = "Ann";
    tap(*hud, "ChatButton");
    frames(2);
    EXPECT_FALSE(DialogManager::getActive());
    EXPECT_TRUE(hud->isChatWindowOpen());
    hud->cleanup();
}

}  // namespace
}  // namespace driftkin::test
