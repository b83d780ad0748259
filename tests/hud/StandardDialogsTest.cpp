#include "engine/util/Utils.h"
#include "game/Globals.h"
#include "game/hud/HudCreationManager.h"
#include "game/hud/creators/Creators.h"
#include "game/hud/social/ChatWindow.h"
#include "game/player/Player.h"
#include "game/screen/Game.h"
#include "managers/data/Macro.h"
#include "managers/network/TimeManager.h"
#include "platform/display/MovieClip.h"
#include "platform/display/TextField.h"
#include "support/game/RulesTest.h"
#include "support/game/ScreenTest.h"

namespace driftkin::test {
namespace {

using testing::ElementsAre;
using StandardDialogs = ScreenTest;

TEST_F(StandardDialogs, ANoticeShowsItsTextsAndLeavesNothingBehind) {
    auto dialog = HudCreationManager::errorDialog("The habitat is full.", true);
    EXPECT_EQ(textOf(*dialog, "info$infoTitle"), "Something went wrong");
    EXPECT_EQ(textOf(*dialog, "info$infoText"), "The habitat is full.");
    savePicture("notice");

    tap(*dialog, "DoneButtonMC");
    EXPECT_FALSE(DialogManager::hasDialog());
    EXPECT_TRUE(ChatWindow::s_KeepExtended);
    dialog = nullptr;
    frames();
    EXPECT_EQ(Object::census()["InfoDialog"], 0);
}

// The support team's notice has no title, and shows no empty plate where one would stand.
TEST_F(StandardDialogs, ANoticeShowsItsTitlePlateOnlyWithATitle) {
    for (const std::string title : {"Habitat full", ""}) {
        const auto dialog = HudCreationManager::infoDialog(title, "Our support team has updated your game.");
        frames();
        const auto plate = Utils::getChildByName(dialog->getDisplay(), "titlePlate");
        ASSERT_TRUE(plate) << "the notice's layout names its plate";
        EXPECT_EQ(plate->visible(), !title.empty()) << "title '" << title << "'";
        if (title.empty()) savePicture("notice-untitled");
        DialogManager::closeAll();
        frames();
    }
}

TEST_F(StandardDialogs, AQuestionAnswersOnceHoweverItCloses) {
    useStage(1280, 720);
    std::vector<DialogResult> answers;
    const auto ask = [&] {
        const auto answer = [&](DialogResult result) {
            answers.push_back(result);
            DialogManager::closeActive();
        };
        return HudCreationManager::confirmationDialogSimple(answer,
                                                            {.title = "Sell it?", .info = "This cannot be undone."});
    };
    const auto accepted = ask();
    savePicture("question");
    tap(*accepted, "OkButtonMC");
    accepted->close();
    tap(*ask(), "CancelButtonMC");
    ask();
    DialogManager::onAndroidBackButton();
    ask();
    DialogManager::closeAll();
    EXPECT_THAT(answers, ElementsAre(kReturnTypeTrue, kReturnTypeFalse, kReturnTypeFalse, kReturnTypeFalse));
}

TEST_F(StandardDialogs, TheFixedNoticesHaveTheirTexts) {
    HudCreationManager::init();
    HudCreationManager::showNoFuelDialog();
    EXPECT_EQ(textOf(*DialogManager::getActive(), "info$infoTitle"), "Out of fuel");
}

TEST_F(StandardDialogs, TheLevelUpSplashIgnoresAnEarlyTapAndTimesOut) {
    TimeManager::setServerTime(1000);
    HudCreationManager::showPlayerLevelUpSplash();
    savePicture("level-up");
    // The lunar that the level pays is shown with it.
    const auto splash = refCast<display::MovieClip>(Globals::nativeOverlay->getChildAt(0));
    ASSERT_TRUE(splash);
    const auto payout = splash->getChildByName<display::TextField>("lunarGain");
    ASSERT_TRUE(payout) << "the splash does not show the lunar that the level pays";
    EXPECT_EQ(payout->text(), "+" + std::to_string(Macro::currencyPayoutPerLevelUp()));
    tap({5, 5});
    EXPECT_EQ(Globals::nativeOverlay->numChildren(), 1);
    frames(30);
    tap({5, 5});
    EXPECT_EQ(Globals::nativeOverlay->numChildren(), 0);

    HudCreationManager::showPlayerLevelUpSplash();
    frames(95);
    TimeManager::secondTimer().dispatchEventWith(TimeManager::kEventTimer);
    EXPECT_EQ(Globals::nativeOverlay->numChildren(), 0);
}

// A level gained while a battle's results stand waits for them to close. The game can leave the results without
// closing them, as when it loads afresh after standing idle on them: the next level then shows, with the one that
// waited, instead of waiting too.
TEST_F(StandardDialogs, ALevelHeldForResultsThatTheGameLeftUnclosedShowsWithTheNextLevel) {
    const GameMode before = Game::gameMode();
    Game::setGameMode(GAME_MODE_END_OF_BATTLE);
    HudCreationManager::showPlayerLevelUpSplash();
    EXPECT_EQ(Globals::nativeOverlay->numChildren(), 0) << "the splash came over the results";
    Game::setGameMode(GAME_MODE_PLAY);

    HudCreationManager::showPlayerLevelUpSplash();
    ASSERT_EQ(Globals::nativeOverlay->numChildren(), 1) << "the level waits for results that are gone";
    const auto splash = refCast<display::MovieClip>(Globals::nativeOverlay->getChildAt(0));
    ASSERT_TRUE(splash);
    EXPECT_EQ(splash->getChildByName<display::TextField>("lunarGain")->text(),
              "+" + Utils::numberWithCommas(2 * Macro::currencyPayoutPerLevelUp()));
    removeLevelUpSplash();
    // Nothing waits any more for the next results to close.
    HudCreationManager::showLevelUpSplashHeldForBattleResults();
    EXPECT_EQ(Globals::nativeOverlay->numChildren(), 0);
    Game::setGameMode(before);
}

// A take-back that returns the newest of the levels that a splash stands for (a raid's results refused) leaves the
// splash to the levels kept: it shows their payout alone, and once it goes, no lunar of the level taken back is told
// as lost.
using LevelUpSplashes = RulesTest;

TEST_F(LevelUpSplashes, ASplashWhoseNewestLevelIsTakenBackShowsTheLevelsKeptAlone) {
    Player& p = player();
    const int payout = Macro::currencyPayoutPerLevelUp();
    ASSERT_GT(payout, 1);
    // As a level gained on the homeworld brings it (no game screen here does).
    const auto gainALevel = [&p] {
        p.incLevel();
        HudCreationManager::showPlayerLevelUpSplash();
    };
    p.setCurrency(0);
    gainALevel();
    const int kept = p.level();
    // The storage takes only half of the next level's payout.
    p.setCurrency(p.getMaxCurrency() - payout / 2);
    gainALevel();
    ASSERT_GT(p.lastLevelPayoutLost(), 0);
    ASSERT_EQ(Globals::nativeOverlay->numChildren(), 1);
    const auto splash = refCast<display::MovieClip>(Globals::nativeOverlay->getChildAt(0));
    ASSERT_TRUE(splash);
    const auto gain = splash->getChildByName<display::TextField>("lunarGain");
    EXPECT_EQ(gain->text(), "+" + Utils::numberWithCommas(2 * payout - p.lastLevelPayoutLost()));

    p.setLevel(kept);
    HudCreationManager::forgetLevelUpsAbove(kept);
    ASSERT_EQ(Globals::nativeOverlay->numChildren(), 1) << "the splash stands for the level kept";
    EXPECT_EQ(gain->text(), "+" + Utils::numberWithCommas(payout)) << "that level's payout, all stored";
    savePicture("level-up-splash-after-a-level-taken-back");
    const std::size_t dialogs = DialogManager::queuedDialogs().size();
    removeLevelUpSplash();
    frames();
    EXPECT_EQ(DialogManager::queuedDialogs().size(), dialogs) << "no notice of lunar lost";
}

}  // namespace
}  // namespace driftkin::test
