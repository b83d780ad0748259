// The raid screen before anybody is found: the search waits with its spinner, and the start waits for an opponent.

#include "engine/tags/RewardTag.h"
#include "game/hud/HudCreationManager.h"
#include "game/hud/HudValueNames.h"
#include "game/hud/buttons/ButtonElement.h"
#include "game/hud/common/HudText.h"
#include "game/hud/dialog/raids/PvpPreBattleDialog.h"
#include "game/tracked/CrystalDataVO.h"
#include "managers/DialogManager.h"
#include "managers/battle/ElementManager.h"
#include "managers/data/LocalizationManager.h"
#include "managers/tutorial/TutorialManager.h"
#include "platform/display/DisplayObjectContainer.h"
#include "platform/display/TextField.h"
#include "support/game/RulesTest.h"
#include "support/game/TextChecks.h"

namespace driftkin {
namespace {

class RaidScreen : public test::RulesTest {
protected:
    Ref<PvpPreBattleDialog> open() {
        TutorialManager::setTutorialDialogViewed(TutorialManager::kDialogEnteredPvp);
        HudCreationManager::pvpPreBattleDialog();
        frames(3);
        return refCast<PvpPreBattleDialog>(DialogManager::getActive());
    }
};

TEST_F(RaidScreen, ASearchShowsTheSpinnerAndKeepsTheStartAndTheSearchDisabledUntilSomebodyArrives) {
    const auto screen = open();
    ASSERT_TRUE(screen);
    EXPECT_FALSE(screen->child<ButtonElement>("battleButton").m_ButtonEnabled) << "nobody to fight yet";
    EXPECT_EQ(textOf(*screen, "enemyName"), "");
    EXPECT_EQ(textOf(*screen, "enemyMedals"), "0");
    EXPECT_EQ(textOf(*screen, "validTimeCountdown"), "");
    EXPECT_FALSE(screen->findChild<HudText>("medalsNote")) << "a search shows nobody's medals of another time";
    ASSERT_TRUE(player().canPvpBattle());
    tap(*screen, "searchButton");
    frames(2);
    EXPECT_TRUE(screen->isSearching()) << "no server answers here";
    EXPECT_FALSE(screen->child<ButtonElement>("searchButton").m_ButtonEnabled);
    bool spinnerShown = false;
    const auto container = screen->getDisplayAsContainer();
    for (int i = 0; i < container->numChildren(); ++i)
        spinnerShown = spinnerShown || container->getChildAt(i)->linkageName() == "SpinnerMC";
    EXPECT_TRUE(spinnerShown);
    savePicture("raid-searching");
    DialogManager::onAndroidBackButton();
    frames();
    EXPECT_FALSE(DialogManager::hasDialog());
}

// Both screens of a raid say how much fuel the raid takes.
TEST_F(RaidScreen, TheRaidAndTheRevengeScreenShowTheFuelThatTheRaidCosts) {
    const std::function<Ref<Dialog>()> screens[] = {[this] { return Ref<Dialog>(open()); },
                                                    [this] {
                                                        HudCreationManager::pvpPreRevengeDialog(7, 41);
                                                        frames(3);
                                                        return DialogManager::getActive();
                                                    }};
    for (const auto& openScreen : screens) {
        const auto screen = openScreen();
        ASSERT_TRUE(screen);
        SCOPED_TRACE(screen->getDisplay()->linkageName());
        ASSERT_GT(player().getPvpBattleCost(), 0);
        EXPECT_EQ(textOf(*screen, "player$getPvpBattleCost"), std::to_string(player().getPvpBattleCost()));
        DialogManager::onAndroidBackButton();
        frames();
    }
}

// A figure shrinks to fit its box, and a text field keeps the smaller size for the texts after it. The raid screen
// fits each of its figures afresh, so that a victory bonus shown after a longer one (another opponent's) is drawn as
// large as the lunar to take beside it.
TEST_F(RaidScreen, AFigureIsDrawnAtTheSizeItFitsNotAtTheSizeOfALongerOneBeforeIt) {
    const auto screen = open();
    ASSERT_TRUE(screen);
    const auto& atStake = screen->child<HudText>("gainLunar");
    auto& bonus = screen->child<HudText>("bonusLunar");
    bonus.setText("123,456");
    ASSERT_LT(test::drawnTextSize(bonus.textField()), test::drawnTextSize(atStake.textField()));
    screen->updateDisplay();
    frames(2);
    EXPECT_EQ(bonus.getText(), atStake.getText());
    EXPECT_DOUBLE_EQ(test::drawnTextSize(bonus.textField()), test::drawnTextSize(atStake.textField()));
    savePicture("raid-screen-figures");
    DialogManager::onAndroidBackButton();
    frames();
}

// A crystal that a win would bring takes three lines in the loot box: its element, its attack and its defense. They
// stand inside the box, clear of its edge, as the loot box is drawn on the raid screen.
TEST_F(RaidScreen, ACrystalsThreeLinesStandInsideTheLootBoxClearOfItsEdge) {
    const auto screen = open();
    ASSERT_TRUE(screen);
    const auto crystal = make<CrystalDataVO>();
    crystal->setElementId(ElementManager::nameToId("lightning"));
    crystal->setAttack(3);
    crystal->setDefense(3);
    const auto loot = make<RewardTag>();
    loot->m_Type = RewardTag::kRewardTypeCrystal;
    loot->m_CrystalData = crystal;
    auto& box = screen->child<HudElement>("reward");
    box.addVariable(loot, HudValueNames::kValueReward);
    auto& words = box.child<HudText>("reward$describeWithFigures");
    words.setVisible(true);
    box.updateDisplay();
    frames();
    ASSERT_EQ(words.textField().numLines(), 3) << words.getText();
    // The box's edge is an ink line 3 pixels thick; the words keep 2 pixels from it.
    constexpr double kEdge = 3 + 2;
    const Rect frame = box.getDisplay()->getBounds(stage);
    const Rect drawn = test::drawnWordsOf(words.textField());
    EXPECT_GE(drawn.y, frame.y + kEdge) << "the first line on the box's top edge";
    EXPECT_LE(drawn.bottom(), frame.bottom() - kEdge) << "the last line on the box's bottom edge";
    EXPECT_THAT(test::textFaults(*box.getDisplay()), testing::IsEmpty());
    savePicture("raid-screen-crystal-loot");
    DialogManager::onAndroidBackButton();
    frames();
}

// The revenge screen has no search: it says what it is, and its two buttons stand in the middle of the window.
TEST_F(RaidScreen, TheRevengeScreenIsTitledRevengeAndCentresItsButtons) {
    HudCreationManager::pvpPreRevengeDialog(7, 41);
    frames(3);
    const auto screen = refCast<PvpPreRevengeDialog>(DialogManager::getActive());
    ASSERT_TRUE(screen);
    // The title stands in the middle of the window.
    const auto space = screen->getDisplay();
    const auto container = screen->getDisplayAsContainer();
    Ref<display::DisplayObject> title;
    for (int i = 0; i < container->numChildren(); ++i) {
        const auto text = refCast<display::TextField>(container->getChildAt(i));
        if (text && text->text() == "Revenge") title = text;
    }
    ASSERT_TRUE(title) << "the window is titled Revenge";
    EXPECT_FALSE(screen->child<ButtonElement>("searchButton").getDisplay()->visible());
    Rect buttons = screen->child<ButtonElement>("autoButton").getDisplay()->getBounds(space);
    buttons = buttons.united(screen->child<ButtonElement>("battleButton").getDisplay()->getBounds(space));
    const Rect middle = title->getBounds(space);
    EXPECT_NEAR(buttons.x + buttons.width / 2, middle.x + middle.width / 2, 1.0);
    // The opponent's medals are those of now; the battle log's row shows those of the raid.
    EXPECT_TRUE(shown(*screen, "medalsNote"));
    EXPECT_EQ(textOf(*screen, "medalsNote"), LocalizationManager::msg("pvp_medals_now"));
    savePicture("revenge-waiting");
    DialogManager::onAndroidBackButton();
    frames();
    EXPECT_FALSE(DialogManager::hasDialog());
}

// The notice that a raid's results were taken back, for any of its reasons, reads whole in every language: no key shown
// as it stands, no letter missing, nothing cut off.
TEST_F(RaidScreen, TheNoticeOfARaidsResultsTakenBackReadsWholeInEachLanguage) {
    using LM = LocalizationManager;
    for (const std::string code : {"en", "fr", "it", "de", "es", "ru", "pt"}) {
        const int language = LM::languageForCode(code);
        LM::setLanguage(language);
        for (const char* why : {"raid_results_unregistered_info", "raid_results_counted_lost_info",
                                "raid_results_settled_as_defence_info", "raid_results_not_taken_info",
                                "raid_results_refused_as_lost_info", "raid_results_other_raid_uncounted_info"}) {
            SCOPED_TRACE(fmt::format("{} {}", code, why));
            HudCreationManager::infoDialog(LM::msg("raid_results_taken_back_title"), LM::msg(why));
            frames(3);
            const auto notice = DialogManager::getActive();
            ASSERT_TRUE(notice);
            EXPECT_THAT(test::textFaults(*notice->getDisplay()), testing::IsEmpty());
            if (code == "en" || code == "de" || code == "ru") savePicture(fmt::format("{}-{}", why, code));
            DialogManager::onAndroidBackButton();
            frames();
        }
    }
    LM::setLanguage(LM::kLanguageEnglish);
}

}  // namespace
}  // namespace driftkin
