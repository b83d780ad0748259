/*
 * Drives the running game through its HUD: buttons are tapped or triggered by name, game time is
 * run on, and the outcome is read from DialogManager, Player::player, the HUD's texts or the
 * server's database. Apart from the tests that follow a new player, each starts from a save after
 * the tutorial and usually clears the notices that a start brings before opening the dialog it is
 * about. The platform's own alerts are not dialogs of DialogManager, so they are awaited and
 * pressed through NativeAlert::current(). Player, dialogs, login state and the opener of external
 * addresses are shared by the whole process, so an opener that a test installs is taken away again
 * within it.
 */
#include <gmock/gmock.h>
#include <httplib.h>

#include "engine/tags/SkillPointTag.h"
#include "game/Globals.h"
#include "game/hud/HudCreationManager.h"
#include "game/hud/common/HudText.h"
#include "game/hud/dialog/ConfirmationDialogSimple.h"
#include "game/hud/dialog/missions/AchievementsDialog.h"
#include "game/hud/dialog/missions/CompleteMissionDialog.h"
#include "game/hud/dialog/options/GameOptionsDialog.h"
#include "game/hud/dialog/options/RateThisAppDialog.h"
#include "game/hud/dialog/social/FriendsDialog.h"
#include "game/hud/dialog/tutorial/TutorialDialog.h"
#include "game/hud/main/MainHud.h"
#include "game/player/Player.h"
#include "game/screen/Game.h"
#include "managers/DialogManager.h"
#include "managers/buildings/BuildingManager.h"
#include "managers/data/LocalizationManager.h"
#include "managers/data/Macro.h"
#include "managers/missions/SkillPointManager.h"
#include "managers/social/FacebookManager.h"
#include "managers/telemetry/StatEventVO.h"
#include "managers/telemetry/StatsManager.h"
#include "platform/codec/Json.h"
#include "platform/desktop/Application.h"
#include "platform/desktop/ExternalAddress.h"
#include "platform/display/DisplayObjectContainer.h"
#include "platform/display/Stage.h"
#include "platform/display/TextField.h"
#include "platform/services/NativeAlert.h"
#include "platform/services/SocialShare.h"
#include "server/GameServer.h"
#include "server/core/Database.h"
#include "server/core/Players.h"
#include "support/game/Journey.h"
#include "support/game/TopBars.h"
#include "support/game/WindowSizes.h"

namespace driftkin::test {
namespace {

/// What the missions badge on the HUD shows; nothing while it is hidden.
std::string missionsBadge() {
    // A badge that is not found gives the same empty text as a hidden one, so a comparison with ""
    // holds for both.
    const auto badge = Game::getInstance()->m_MainHud->findChild<HudElement>("player$getCompleteAchievementsCount");
    if (!badge || !badge->getDisplay()->visible()) return "";
    return badge->child<HudText>("notificationAmount").textField().text();
}

// Leaves dialogs one by one with the back button, giving each half a second to close and the next
// to come forward. The bound of eight keeps a dialog that ignores the button from holding the loop
// for ever; after at most four seconds of game time it returns, even with a dialog still up.
void closeEveryDialog() {
    for (int notice = 0; notice < 8 && DialogManager::hasDialog(); ++notice) {
        DialogManager::onAndroidBackButton();
        Journey::runFor(500);
    }
}

TEST_F(Journey, TheMissionsOptionsAndFriendsButtonsOfTheHudOpenTheirDialogs) {
    // No save is started here, so this is a new player's session. The two seconds let the opening
    // notices appear, so that they are closed before the first button is tried.
    runUntil(&Journey::playing);
    runFor(2000);
    closeEveryDialog();
    ASSERT_FALSE(DialogManager::hasDialog());
    const Ref<MainHud> hud = Game::getInstance()->m_MainHud;
    struct Case {
        const char* button;
        std::function<bool()> opened;
    };
    // The dialog type is a template argument and cannot be kept in a table as data, so each row
    // carries its own check.
    const std::vector<Case> cases = {
        {"AchievementsButtonMC", [] { return DialogManager::getDialogByType<AchievementsDialog>() != nullptr; }},
        {"OptionsButtonMC", [] { return DialogManager::getDialogByType<GameOptionsDialog>() != nullptr; }},
        {"FriendsButtonMC", [] { return DialogManager::getDialogByType<FriendsDialog>() != nullptr; }},
    };
    for (const auto& each : cases) {
        SCOPED_TRACE(each.button);
        const auto button = hud->findChild<ButtonElement>(each.button);
        ASSERT_TRUE(button);
        // A new player's tutorial keeps some of them hidden; their tap does the same.
        if (button->getDisplay()->visible()) {
            // The tap goes to the middle of the hit area: one that begins at x 100 and is 40 wide
            // is tapped at x 120.
            const Rect area = button->getButtonHitArea();
            Journey::tap(Point{area.x + area.width / 2, area.y + area.height / 2});
        } else {
            // A hidden button cannot be reached by a tap on the stage, so its action is called
            // directly.
            button->trigger();
        }
        runFor(1000);
        EXPECT_TRUE(each.opened());
        savePicture(std::string("journey-") + each.button);
        // The screen has to be clear before the next round, or this dialog would stand between the
        // tap and the next button.
        closeEveryDialog();
        EXPECT_FALSE(DialogManager::hasDialog());
    }
}

// The fixture adds nothing of its own; a separate name gives this suite its own instantiation with
// the window sizes.
class FriendsSizes : public SizedJourney {};

// The friends' window stands below the bars along the top, which stay in view around it, dimmed.
TEST_P(FriendsSizes, TheFriendsWindowLeavesTheBarsAlongTheTopInView) {
    start(Save::afterTutorial());
    const Ref<MainHud> hud = Game::getInstance()->m_MainHud;
    const auto button = hud->findChild<ButtonElement>("FriendsButtonMC");
    ASSERT_TRUE(button);
    // Triggering the button does not depend on where it stands at this window size, nor on a
    // notice lying over it.
    button->trigger();
    runFor(1000);
    const auto friends = DialogManager::getDialogByType<FriendsDialog>();
    ASSERT_TRUE(friends);
    // The size is part of the name, so that the runs do not overwrite each other's picture.
    savePicture(fmt::format("journey-friends-{}x{}", m_StageWidth, m_StageHeight));
    expectTheBarsAlongTheTopInView(*friends);
}

INSTANTIATE_TEST_SUITE_P(Windows, FriendsSizes, kWindowSizes, windowSizeName);

TEST_F(Journey, TheMissionsButtonSaysWhatItOpens) {
    start(Save::afterTutorial());
    const auto button = Game::getInstance()->m_MainHud->findChild<ButtonElement>("AchievementsButtonMC");
    ASSERT_TRUE(button && button->getDisplay()->visible());
    std::vector<std::string> shown;
    // The lambda calls itself for each child, so it needs a std::function with a name it can
    // capture. Returning at a hidden object skips everything below it as well: a visible text
    // inside a hidden container is not on the screen and must not count.
    const std::function<void(const display::DisplayObject&)> collect = [&](const display::DisplayObject& object) {
        if (!object.visible()) return;
        if (const auto text = dynamic_cast<const display::TextField*>(&object); text && !text->text().empty())
            shown.push_back(text->text());
        if (const auto container = dynamic_cast<const display::DisplayObjectContainer*>(&object))
            for (const auto& child : container->children()) collect(*child);
    };
    collect(*button->getDisplay());
    // One text field has to hold exactly the localized label; a longer text that merely contains
    // it does not match.
    EXPECT_THAT(shown, testing::Contains(LocalizationManager::msg("hud_achievements")));
    savePicture("journey-hud-missions-button");
}

TEST_F(Journey, TheMissionForAPartyOfThreeCompletesAsTheThirdBeastJoinsTheParty) {
    // After the tutorial the party holds two beasts and an egg waits in the incubator; a second habitat, raised one
    // level to take uncommon beasts as well, gives the hatched beast a home, and with it a place in the party.
    constexpr int kPartyOfThreeMission = 14;
    constexpr int kHabitatStoreItem = 24;
    constexpr int kEnoughForAHabitat = 5000;
    // The lunar has to cover both the purchase and the upgrade that follow.
    start(Save::afterTutorial().withLunar(kEnoughForAHabitat));
    // The object expression of a call is evaluated before its arguments, so the habitat is already
    // bought when newestBuilding looks for it, and the upgrade goes to the new habitat rather than
    // the tutorial's.
    buyBuilding(kHabitatStoreItem).upgradeBuilding(*newestBuilding(BuildingManager::kBuildingTypeHabitat));
    ASSERT_EQ(Player::player->getNumPetsInParty(), 2);
    // Relies on the statuses being ordered, with those before completion being smaller. Had the
    // mission been complete already, the check after the hatching would prove nothing.
    ASSERT_LT(SkillPointManager::getStatus(kPartyOfThreeMission), SkillPointManager::kStatusComplete);

    waitUntilDone(BuildingManager::kBuildingTypeIncubation).hatchAndPlace();
    ASSERT_EQ(Player::player->getNumPetsInParty(), 3);
    EXPECT_EQ(SkillPointManager::getStatus(kPartyOfThreeMission), SkillPointManager::kStatusComplete)
        << "complete at once, not only after the next start";
    // The missions badge counts the completion in the frame after it, and the collection too.
    runFor(100);
    // Other missions may be complete too, so the count is taken from the player and not assumed to
    // be one.
    const int complete = Player::player->getCompleteAchievementsCount();
    ASSERT_GT(complete, 0);
    EXPECT_EQ(missionsBadge(), std::to_string(complete));
    SkillPointManager::collect(kPartyOfThreeMission);
    runFor(100);
    // Collecting takes one off the count: 3 becomes "2", while 1 leaves nothing to count and the
    // badge hides, which missionsBadge reports as "".
    EXPECT_EQ(missionsBadge(), complete > 1 ? std::to_string(complete - 1) : "");
}

/// The completion dialog of the mission, once it is the one in front.
Ref<CompleteMissionDialog> completionInFront(int mission) {
    // Completion dialogs of other missions may come first, so the type alone is not enough: the
    // dialog must belong to this mission and also be the active one, or a tap on it would meet
    // whatever lies in front. The lookup is repeated on each pass because the dialog found can
    // change meanwhile.
    Journey::runUntil([mission] {
        const auto dialog = DialogManager::getDialogByType<CompleteMissionDialog>();
        return dialog && dialog->mission().id == mission && DialogManager::isActive(*dialog);
    });
    return DialogManager::getDialogByType<CompleteMissionDialog>();
}

TEST_F(Journey, AMissionWhoseExperienceMakesALevelCountsTheLevelsLunarBeforeItIsCollected) {
    // The second habitat's mission pays 500 lunar and 50 XP; the storage has room for the 500 only, and the XP makes
    // a level, whose lunar would then be lost.
    constexpr int kSecondHabitatMission = 329;
    constexpr int kReward = 500;
    start(Save::afterTutorial());
    closeEveryDialog();
    Player& player = *Player::player;
    // Leaves the player one XP short of the next level: with 30 gained and 70 to go it sets 99, so
    // the mission's 50 XP are sure to cross the line.
    player.setXpTowardNextLevel(player.getXpTowardNextLevel() + player.getXPToGoBeforeLevelingUp() - 1);
    // Room for exactly the mission's own lunar: with a cap of 2000 the player holds 1500. The
    // reward alone would fit, so only the level's lunar can bring up the question.
    player.setCurrency(player.getMaxCurrency() - kReward);
    // XP and lunar are set before this, because completing the mission brings its dialog.
    SkillPointManager::forceSetSkillPointStatus(kSecondHabitatMission, SkillPointManager::kStatusComplete);
    tap(*completionInFront(kSecondHabitatMission), CompleteMissionDialog::kDoneButton);
    runFor(500);
    const auto question = DialogManager::getDialogByType<ConfirmationDialogSimple>();
    ASSERT_TRUE(question && DialogManager::isActive(*question)) << "the level's lunar would go without a word";
    EXPECT_EQ(question->infoTitle(), LocalizationManager::msg("storage_overflow_title"));
    // The question has to name both amounts, the mission's 500 and the level's payout. The payout
    // is read from Macro, so a change in the balance of the game does not break the test.
    EXPECT_THAT(
        question->infoText(),
        testing::HasSubstr(LocalizationManager::msg(
            "storage_overflow_lunar", {std::to_string(kReward), std::to_string(Macro::currencyPayoutPerLevelUp())})));
}

TEST_F(Journey, AMissionRewardThatTheStorageCannotTakeWaitsUntilThereIsRoom) {
    // The dust collector's mission pays 200 dust; the player's dust storage is full.
    constexpr int kDustMission = 28;
    constexpr int kReward = 200;
    start(Save::afterTutorial());
    closeEveryDialog();
    const int cap = Player::player->getMaxDust();
    Player::player->setDust(cap);
    // The mission completes, and its dialog comes at once.
    SkillPointManager::forceSetSkillPointStatus(kDustMission, SkillPointManager::kStatusComplete);
    // With no room at all, the Done button must lead to the question instead of collecting.
    tap(*completionInFront(kDustMission), CompleteMissionDialog::kDoneButton);
    runFor(500);
    const auto question = DialogManager::getDialogByType<ConfirmationDialogSimple>();
    ASSERT_TRUE(question && DialogManager::isActive(*question)) << "the reward was collected without a word";
    EXPECT_EQ(question->infoTitle(), LocalizationManager::msg("storage_overflow_title"));
    EXPECT_THAT(question->infoText(),
                testing::HasSubstr(LocalizationManager::msg("storage_overflow_dust_full", {std::to_string(kReward)})))
        << "a full storage is said to be full";
    savePicture("storage-overflow-collect");
    // Declining must leave both sides untouched: the dust at its cap and the mission complete but
    // not collected.
    tap(*question, "CancelButtonMC");
    runFor(500);
    EXPECT_EQ(Player::player->getDust(), cap);
    EXPECT_EQ(SkillPointManager::getStatus(kDustMission), SkillPointManager::kStatusComplete) << "it waits";
    closeEveryDialog();

    // The reward waits across a restart too, even one that the server asks for, having changed the save meanwhile (as
    // a raid does). The player chose to keep it waiting, so no start asks again while it still does not fit.
    const std::int64_t me = Player::player->playerID;
    // The demand has to be on the server before the reload, so that this start is the one it asks
    // for.
    onServer([me](server::Context& context) { context.players.requireReload(me); });
    reloadFromTheServer();
    EXPECT_EQ(Player::player->getDust(), cap);
    EXPECT_EQ(SkillPointManager::getStatus(kDustMission), SkillPointManager::kStatusComplete) << "it still waits";
    EXPECT_FALSE(DialogManager::getDialogByType<CompleteMissionDialog>()) << "the start asked again";
    // With no dialog at the start, the badge is what still tells the player that a reward is
    // waiting.
    EXPECT_EQ(missionsBadge(), std::to_string(Player::player->getCompleteAchievementsCount()))
        << "the missions button counts it";
    dismissDialogs();
    // This reload follows no demand from the server, and shows that the choice to wait outlasts
    // more than one start.
    reloadFromTheServer();
    EXPECT_FALSE(DialogManager::getDialogByType<CompleteMissionDialog>()) << "the next start asked again";
    dismissDialogs();

    // The missions screen brings it whenever the player looks for it, and the question with it.
    tap("AchievementsButtonMC");
    // The screen's first opening puts its tutorial text in front.
    if (const auto text = DialogManager::getDialogByType<TutorialDialog>(); text && DialogManager::isActive(*text)) {
        DialogManager::onAndroidBackButton();
        runFor(500);
    }
    // The missions screen has to bring the completion dialog by itself; completionInFront only
    // waits for it and closes nothing that lies in front.
    tap(*completionInFront(kDustMission), CompleteMissionDialog::kDoneButton);
    runFor(500);
    const auto again = DialogManager::getDialogByType<ConfirmationDialogSimple>();
    ASSERT_TRUE(again && DialogManager::isActive(*again));
    // Declined once more, so that the reward is still waiting when room is made for it below.
    tap(*again, "CancelButtonMC");
    runFor(500);
    EXPECT_EQ(SkillPointManager::getStatus(kDustMission), SkillPointManager::kStatusComplete);
    closeEveryDialog();

    // Once there is room, the next start brings the reward, and it is paid whole without a question.
    Player::player->setDust(cap - kReward);
    // The room is now exactly the reward: with a cap of 1000 the player holds 800, and being paid
    // whole brings the dust back to 1000. One dust less of room would not take it all.
    reloadFromTheServer();
    // Looked up directly and not through completionInFront, which would wait without closing the
    // notices in front. The dialog may be open here without being active.
    const auto completion = DialogManager::getDialogByType<CompleteMissionDialog>();
    ASSERT_TRUE(completion) << "the start did not bring it";
    // The start's other notices may stand in front of it.
    for (int notice = 0; notice < 8 && !DialogManager::isActive(*completion); ++notice) {
        // The loop looks at isActive before each press, so it stops as soon as the completion is
        // in front and the back button does not close that one too.
        DialogManager::onAndroidBackButton();
        runFor(500);
    }
    tap(*completion, CompleteMissionDialog::kDoneButton);
    runFor(500);
    // The reward fits, so Done collects it without asking.
    EXPECT_FALSE(DialogManager::getDialogByType<ConfirmationDialogSimple>());
    EXPECT_EQ(Player::player->getDust(), cap);
    EXPECT_EQ(SkillPointManager::getStatus(kDustMission), SkillPointManager::kStatusCollected);
    closeEveryDialog();

    // Once: the next start neither pays it again nor brings its dialog back.
    Player::player->setDust(0);
    // With the dust at 0 a second payment would show as 200, and a missing dialog cannot be put
    // down to a lack of room.
    reloadFromTheServer();
    EXPECT_EQ(Player::player->getDust(), 0);
    EXPECT_EQ(SkillPointManager::getStatus(kDustMission), SkillPointManager::kStatusCollected);
    EXPECT_FALSE(DialogManager::getDialogByType<CompleteMissionDialog>());
}

TEST_F(Journey, AnAchievementUnlocksWhenThePlayerDoesWhatItsLineInTheOptionsSays) {
    // The first of the account's achievements is won with the mission for level 5.
    start(Save::afterTutorial());
    closeEveryDialog();
    // Both figures are totals, so the difference is what is still missing: if level 5 begins at
    // 1000 and the player has 300, it is 700. The check below makes sure that the save is not at
    // level 5 already, since then no level would be gained here.
    const int toLevelFive = Player::calcXpForLevel(5) - Player::player->getXp();
    ASSERT_GT(toLevelFive, 0);
    Player::player->incXP(toLevelFive, "battle");
    runFor(2000);
    ASSERT_GE(Player::player->getLevel(), 5);
    // The new levels and the mission bring dialogs of their own, which would cover the options
    // button.
    closeEveryDialog();

    tap("OptionsButtonMC");
    runFor(1000);
    tap(GameOptionsDialog::kAchievementsButton);
    runUntil([] { return NativeAlert::current() != nullptr; });
    // The message is copied before the press, which dismisses the alert it belongs to.
    const std::string text = NativeAlert::current()->options().message;
    NativeAlert::current()->press(0);
    // The count shows that nothing else was unlocked along the way. The line breaks in the
    // expected texts tie each state to the end of its own line.
    EXPECT_THAT(text, testing::StartsWith("1 of 11 unlocked\n"));
    EXPECT_THAT(text, testing::HasSubstr("Reach level 5: unlocked\n"));
    EXPECT_THAT(text, testing::HasSubstr("Hatch 10 eggs: not yet\n"));
}

/// The texts of the friends tab's empty picture, as shown.
std::string emptyFriendsText(const FriendsDialog& friends) {
    std::string shown;
    // The cast gives null when the picture is absent, and the result is then empty, as for a
    // hidden picture.
    const auto picture = refCast<display::DisplayObjectContainer>(
        friends.getDisplayAsContainer()->getChildByName(FriendsDialog::kNoFriendsImage));
    if (!picture || !picture->visible()) return shown;
    // The text elements are children of the dialog and not of the picture, so each one's display
    // is tested for lying inside it. The texts are joined without a separator, and only the
    // picture's visibility is asked, not that of each text.
    friends.forEachChildElementByType<HudText>([&](HudText& text) {
        if (picture->contains(*text.getDisplay())) shown += text.textField().text();
    });
    return shown;
}

TEST_F(Journey, AfterLoggingInToTheSocialNetworkTheFriendsTabNoLongerAsksToLogIn) {
    start(Save::afterTutorial());
    closeEveryDialog();
    tap("OptionsButtonMC");
    runFor(1000);
    tap(GameOptionsDialog::kSocialButton);
    runUntil([] { return NativeAlert::current() != nullptr; });
    // Button 0 is the one that logs in. The login state is checked only after settle(), once the
    // answer has been dealt with.
    NativeAlert::current()->press(0);
    settle();
    ASSERT_TRUE(FacebookManager::s_LoggedIn);
    closeEveryDialog();

    tap("FriendsButtonMC");
    runFor(1000);
    readNotices();
    const auto friends = DialogManager::getDialogByType<FriendsDialog>();
    ASSERT_TRUE(friends);
    tap(FriendsDialog::kFriendsTab);
    runFor(500);
    savePicture("journey-friends-logged-in");
    const std::string shown = emptyFriendsText(*friends);
    // Needed for the check after it: an empty text does not contain "Log in" either, and would
    // pass.
    EXPECT_FALSE(shown.empty()) << "nobody the player knows plays yet";
    EXPECT_THAT(shown, testing::Not(testing::HasSubstr("Log in")));
}

TEST_F(Journey, LoggingInFromTheOpenFriendsTabChangesItsEmptyLineWithoutLeavingTheTab) {
    start(Save::afterTutorial());
    closeEveryDialog();
    tap("FriendsButtonMC");
    runFor(1000);
    readNotices();
    const auto friends = DialogManager::getDialogByType<FriendsDialog>();
    ASSERT_TRUE(friends);
    tap(FriendsDialog::kFriendsTab);
    runFor(500);
    // The starting point of the test: the line must ask for the login now, or its absence at the
    // end would show no change.
    ASSERT_THAT(emptyFriendsText(*friends), testing::HasSubstr("Log in"));
    savePicture("journey-friends-before-logging-in-from-the-tab");

    tap(FriendsDialog::kSocialButton);
    runUntil([] { return NativeAlert::current() != nullptr; });
    NativeAlert::current()->press(0);
    settle();
    ASSERT_TRUE(FacebookManager::s_LoggedIn);
    // The tab is not tapped again; the open dialog has to renew its line by itself within this
    // time.
    runFor(1500);
    savePicture("journey-friends-logged-in-from-the-tab");
    const std::string shown = emptyFriendsText(*friends);
    EXPECT_FALSE(shown.empty()) << "nobody the player knows plays yet";
    EXPECT_THAT(shown, testing::Not(testing::HasSubstr("Log in")));
}

TEST_F(Journey, AfterTheTutorialTheOptionsShowThePlayersOwnReferralCode) {
    start(Save::afterTutorial());
    closeEveryDialog();
    tap("OptionsButtonMC");
    runFor(1000);
    const auto options = DialogManager::getDialogByType<GameOptionsDialog>();
    ASSERT_TRUE(options);
    std::string code;
    const std::int64_t id = Player::player->playerID;
    // The lambda writes to a local by reference and the code is read right after, so this relies
    // on onServer having run it before returning.
    onServer([&](server::Context& context) {
        code = context.db.value("SELECT code FROM referral_codes WHERE player_id = ?", id).asText();
    });
    // The test stops here on any other length, because the substr calls below need nine
    // characters; an offset past the end would throw.
    ASSERT_EQ(code.size(), 9u) << "the server gave the player a code";
    // The dialog shows the code in groups of three: 123456789 appears as "123 456 789".
    EXPECT_EQ(options->child<HudText>("info$referralCode").textField().text(),
              code.substr(0, 3) + " " + code.substr(3, 3) + " " + code.substr(6, 3));
    savePicture("journey-options-referral-code");
}

}  // namespace
}  // namespace driftkin::test

namespace driftkin::test {
namespace {

/// For as long as it lives, the installation names a support address (DRIFTKIN_SUPPORT_EMAIL).
struct SupportAddress {
    // The last argument replaces a value that is already set. The destructor also runs when a
    // failed assertion leaves the test early, so the variable does not reach the next test.
    SupportAddress() { setenv("DRIFTKIN_SUPPORT_EMAIL", "help@reef.example", 1); }
    ~SupportAddress() { unsetenv("DRIFTKIN_SUPPORT_EMAIL"); }
    // The destructor of a copy would remove the variable while the first object still counts on
    // it.
    SupportAddress(const SupportAddress&) = delete;
    SupportAddress& operator=(const SupportAddress&) = delete;
};

TEST_F(Journey, TheRateQuestionReportsEachClickAndItsFeedbackMailNamesThePlayerNotTheDevice) {
    // An installation that names a support address; without one the feedback goes to the server's help page.
    const SupportAddress address;
    runUntil(&Journey::playing);
    runFor(2000);
    closeEveryDialog();
    std::vector<std::string> opened;
    // Takes the place of the browser or mail program: the address is noted down, and true reports
    // it as opened.
    ExternalAddress::setOpener([&opened](const std::string& url) {
        opened.push_back(url);
        return true;
    });
    Player::player->setNewRateAppLastVersion("an older build");
    const auto dialog = HudCreationManager::rateThisAppDialog();
    ASSERT_TRUE(dialog);
    runFor(500);
    ASSERT_TRUE(dialog->isActive());
    dialog->child<ButtonElement>(RateThisAppDialog::kFeedbackButton).trigger();
    runFor(500);
    EXPECT_TRUE(dialog->isActive()) << "feedback keeps the question open";
    // Leaving by the back button counts as an answer too and is reported as "close".
    DialogManager::onAndroidBackButton();
    // The reports are read from the server's database below, so the events need time to get there
    // first.
    settle();
    // The opener refers to the local list, so it must not outlive the test.
    ExternalAddress::setOpener({});

    // Exactly one address, which also makes the index 0 below valid.
    ASSERT_EQ(opened.size(), 1U);
    EXPECT_THAT(opened[0], testing::StartsWith("mailto:"));
    EXPECT_THAT(opened[0], testing::HasSubstr(std::to_string(Player::player->playerID)));
    // The installation's identifier must not travel in a mail that the player sends.
    EXPECT_THAT(opened[0], testing::Not(testing::HasSubstr(Globals::getUuid())));

    std::vector<int> clicks;
    // Ordering by number gives the clicks in the order in which the server recorded them. The
    // table holds events of every sort, so those with another id are passed over; of a matching
    // one, the value of its first stat is the option chosen.
    onServer([&clicks](server::Context& context) {
        for (const Value& row : context.db.rows("SELECT content FROM reports WHERE kind = 'event' ORDER BY number")) {
            const Value record = json::parse(row["content"].asText())[0];
            if (record["eventID"].asInt() != StatsManager::getEvent(RateThisAppDialog::kStatEvent)->id) continue;
            clicks.push_back(record["stats"][0]["val"].asInt());
        }
    });
    const auto option = [](const char* click) { return StatsManager::getOptionId(2, click); };
    // The whole sequence has to match, so a click reported twice or in the wrong order fails as
    // well. Option ids are compared because the records hold numbers and not the names.
    EXPECT_THAT(clicks, testing::ElementsAre(option("feedback"), option("close")));
}

}  // namespace
}  // namespace driftkin::test

namespace driftkin::test {
namespace {

/// A player whose device speaks German.
class GermanJourney : public Journey {
public:
    // Set in the constructor, which googletest runs before SetUp, so the language is in place
    // before the game starts.
    GermanJourney() { m_Language = "de"; }
};

/// Every text of the alert in front, and that it differs from its English form.
void expectNoEnglish(const AlertOptions& shown, const std::vector<std::string>& english) {
    std::vector<std::string> texts = {shown.title, shown.message};
    texts.insert(texts.end(), shown.buttons.begin(), shown.buttons.end());
    // Whole texts are compared: one that only contains an English phrase would pass here.
    for (const std::string& text : texts) {
        EXPECT_FALSE(text.empty());
        EXPECT_THAT(english, testing::Not(testing::Contains(text))) << "in English: " << text;
    }
}

// The practice network's own question, from the options and from the friends before a log-in, and the notice of a
// letter that no mail program took, come in the player's language.
TEST_F(GermanJourney, TheSocialNetworksLogInAndTheMailNoticeSpeakThePlayersLanguage) {
    // A default-constructed set of texts holds the English forms, against which the alerts are
    // compared.
    const SocialShareTexts english;
    const std::vector<std::string> loginTexts = {english.networkName, english.loginInfo, english.logIn, english.cancel};
    start(Save::afterTutorial());
    closeEveryDialog();
    tap("OptionsButtonMC");
    runFor(1000);
    tap(GameOptionsDialog::kSocialButton);
    runUntil([] { return NativeAlert::current() != nullptr; });
    expectNoEnglish(NativeAlert::current()->options(), loginTexts);
    EXPECT_EQ(NativeAlert::current()->options().buttons.at(0), "Anmelden");
    savePicture("journey-social-log-in-de");
    // Cancelling keeps the player logged out, so that the friends tab can put the same question
    // later on.
    NativeAlert::current()->press(SocialShare::kButtonCancel);
    settle();
    EXPECT_FALSE(FacebookManager::s_LoggedIn);

    // An opener that returns false plays the part of a device on which no program takes the
    // letter.
    ExternalAddress::setOpener([](const std::string&) { return false; });
    const SupportAddress address;
    tap(GameOptionsDialog::kSupportButton);
    runUntil([] { return NativeAlert::current() != nullptr; });
    // By the time the alert is up the opener has been asked, so it can be taken away.
    ExternalAddress::setOpener({});
    const AlertOptions notice = NativeAlert::current()->options();
    EXPECT_THAT(notice.message, testing::HasSubstr("@")) << "the player is told where to write";
    // Searched for as a part of the message: the notice also carries the address, so it would
    // never equal a fixed English text.
    EXPECT_THAT(notice.message, testing::Not(testing::HasSubstr("mail program")));
    EXPECT_EQ(notice.buttons, std::vector<std::string>{LocalizationManager::msg("button_ok")});
    NativeAlert::current()->press(0);
    settle();
    closeEveryDialog();
    // The options ask again as they close, since their switch was turned on.
    for (int question = 0; question < 2 && NativeAlert::current(); ++question) {
        // Each repeated question is checked for its language as well, then cancelled, so that
        // nothing covers the friends button.
        expectNoEnglish(NativeAlert::current()->options(), loginTexts);
        NativeAlert::current()->press(SocialShare::kButtonCancel);
        settle();
    }

    tap("FriendsButtonMC");
    runFor(1000);
    readNotices();
    tap(FriendsDialog::kFriendsTab);
    runFor(500);
    tap(FriendsDialog::kSocialButton);
    runUntil([] { return NativeAlert::current() != nullptr; });
    expectNoEnglish(NativeAlert::current()->options(), loginTexts);
    NativeAlert::current()->press(SocialShare::kButtonCancel);
    settle();
}

}  // namespace
}  // namespace driftkin::test

namespace driftkin::test {
namespace {

// Journey is already a googletest fixture, so only the parameter interface is added; TestWithParam
// would bring in a second Test base.
class HelpInEachLanguage : public Journey, public testing::WithParamInterface<std::string> {
public:
    // The parameter can be read here because googletest sets it before it constructs the fixture.
    HelpInEachLanguage() { m_Language = GetParam(); }
};

// The options' Help opens in the browser the game server's help page of the player's language, which the server has.
TEST_P(HelpInEachLanguage, OpensTheServersHelpPageOfThePlayersLanguage) {
    start(Save::afterTutorial());
    closeEveryDialog();
    std::vector<std::string> opened;
    ExternalAddress::setOpener([&opened](const std::string& url) {
        opened.push_back(url);
        return true;
    });
    tap("OptionsButtonMC");
    runFor(1000);
    tap(GameOptionsDialog::kHelpButton);
    ExternalAddress::setOpener({});
    // Nothing runs between the tap and this check, so the page has to be opened by the tap itself.
    ASSERT_EQ(opened.size(), 1U);
    const std::string root = gameServer().url();
    // Must hold before the root is cut off by its length below; with another beginning the rest
    // would be no path of this server.
    ASSERT_TRUE(opened[0].starts_with(root)) << opened[0];
    EXPECT_TRUE(opened[0].ends_with("/help/" + GetParam())) << opened[0];

    // The client is already bound to the server and takes only a path, so the root is cut off and
    // a remainder such as help/de gets a slash in front.
    const auto page = clientOfTheServer(gameServer().port())->Get("/" + opened[0].substr(root.size()));
    // The result is empty when no answer came at all, and has no status to read then.
    ASSERT_TRUE(page);
    EXPECT_EQ(page->status, 200);
    // A search backwards from position 0 can match only at the beginning, so this tests for a
    // prefix and allows a charset after the type.
    EXPECT_EQ(page->get_header_value("Content-Type").rfind("text/html", 0), 0U);
    EXPECT_THAT(page->body, testing::HasSubstr(fmt::format("<html lang=\"{}\">", GetParam())));
    EXPECT_THAT(page->body, testing::HasSubstr("<h2>")) << "the page has its sections";
}

// The language code becomes part of the test's name, where googletest takes only letters, digits
// and underscores; a code with a hyphen would need converting.
INSTANTIATE_TEST_SUITE_P(Languages, HelpInEachLanguage, testing::Values("en", "fr", "it", "de", "es", "ru", "pt"),
                         [](const testing::TestParamInfo<std::string>& info) { return info.param; });

}  // namespace
}  // namespace driftkin::test
