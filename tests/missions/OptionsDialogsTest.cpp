// The options dialog, the question whether to rate the game, the choice between two saves and the exit question.

#include "game/Globals.h"
#include "game/hud/buttons/ToggleOnOffButton.h"
#include "game/hud/dialog/options/ConfirmationDialogExitAndroid.h"
#include "game/hud/dialog/options/ConfirmationDialogSelectWhichGameCenterSave.h"
#include "game/hud/dialog/options/GameOptionsDialog.h"
#include "game/hud/dialog/options/RateThisAppDialog.h"
#include "game/hud/dialog/options/SupportMail.h"
#include "game/screen/Game.h"
#include "managers/data/LocalizationManager.h"
#include "managers/social/FacebookManager.h"
#include "platform/desktop/ExternalAddress.h"
#include "support/game/RulesTest.h"

namespace driftkin {
namespace {

// Opens each dialog through HudCreationManager, taps its buttons or presses the back key, and
// checks what the player's settings, the callbacks and the opened addresses show afterwards. An
// opener set in SetUp records addresses in m_Opened instead of starting a browser. Tests run
// frames() after opening a dialog or pressing back, before they look at the dialog that is active.
// The build identifier, device id and opener are global, so SetUp gives each test the same
// starting values.
class OptionsDialogs : public test::RulesTest {
protected:
    void SetUp() override {
        RulesTest::SetUp();
        // Returning true tells the caller that the address was opened; the help test sets an
        // opener that returns false to get the other path.
        ExternalAddress::setOpener([this](const std::string& url) {
            m_Opened.push_back(url);
            return true;
        });
        // A recognisable, non-empty id: the mail test searches for it, and a search for empty text
        // would match any body.
        Globals::setUuid("device-secret-uuid");
        Globals::s_BuildIdentifier = "build-42";
    }
    void TearDown() override {
        // The opener holds a pointer to this fixture, so it must be removed before the fixture and
        // its m_Opened are destroyed.
        ExternalAddress::setOpener({});
        RulesTest::TearDown();
    }

    // Gives the active dialog as the type that the test expects. Callers assert the result before
    // using it, as another dialog, or none, may be active.
    template <class T>
    static Ref<T> active() {
        return refCast<T>(DialogManager::getActive());
    }

    std::vector<std::string> m_Opened;
};

TEST_F(OptionsDialogs, TheMusicToggleShowsAndSavesTheChoice) {
    // The two settings start out different, so a toggle wired to the wrong one would show. The
    // save holds "muted" while the button shows "on", hence the opposite values below.
    player().setMutedMusic(true);
    player().setMutedSound(false);
    HudCreationManager::gameOptionsDialog();
    frames();
    const auto dialog = active<GameOptionsDialog>();
    ASSERT_TRUE(dialog);
    auto& music = dialog->child<ToggleOnOffButton>(GameOptionsDialog::kMusicButton);
    auto& sound = dialog->child<ToggleOnOffButton>(GameOptionsDialog::kSoundButton);
    EXPECT_FALSE(music.m_ToggledTo) << "muted music shows off";
    EXPECT_TRUE(sound.m_ToggledTo);
    savePicture("options");

    // Each tap must turn both the button and the saved setting. The second tap goes back to muted,
    // which proves a real toggle rather than a one-way switch.
    tap(*dialog, GameOptionsDialog::kMusicButton);
    EXPECT_TRUE(music.m_ToggledTo);
    EXPECT_FALSE(player().getMutedMusic());
    tap(*dialog, GameOptionsDialog::kMusicButton);
    EXPECT_FALSE(music.m_ToggledTo);
    EXPECT_TRUE(player().getMutedMusic());
    tap(*dialog, GameOptionsDialog::kSoundButton);
    EXPECT_TRUE(player().getMutedSound());
    // The social button is shown only where Facebook can be reached, so the expectation follows
    // the flag instead of a fixed value.
    EXPECT_EQ(dialog->child<ButtonElement>(GameOptionsDialog::kSocialButton).getDisplay()->visible(),
              FacebookManager::s_CanAccessFacebook);

    tap(*dialog, GameOptionsDialog::kHelpButton);
    // The help is a page of the game server, in the player's language.
    EXPECT_THAT(m_Opened,
                testing::ElementsAre(Globals::SERVER_ROOT_PATH + LocalizationManager::msg("faq_url_linkage")));
    DialogManager::onAndroidBackButton();
    frames();
    EXPECT_FALSE(DialogManager::hasDialog());
}

TEST_F(OptionsDialogs, HelpGivesItsAddressWhenNoBrowserOpensIt) {
    // Replaces the recording opener of SetUp with one that fails, as on a device without a
    // browser.
    ExternalAddress::setOpener([](const std::string&) { return false; });
    HudCreationManager::gameOptionsDialog();
    frames();
    const auto dialog = active<GameOptionsDialog>();
    ASSERT_TRUE(dialog);
    tap(*dialog, GameOptionsDialog::kHelpButton);
    frames();
    const auto notice = DialogManager::getActive();
    // The options dialog was active before the tap, so an active dialog alone proves nothing; it
    // must be a different one.
    ASSERT_TRUE(notice && notice != dialog);
    EXPECT_THAT(textOf(*notice, "info$infoText"), testing::HasSubstr(LocalizationManager::msg("faq_url_linkage")));
}

// An installation that names no support address sends the player to the server's help page, which says whom to ask,
// instead of to an address that nobody reads; one that names it writes there.
TEST_F(OptionsDialogs, WithoutASupportAddressThePlayerIsSentToTheHelpPage) {
    const std::string help = Globals::SERVER_ROOT_PATH + LocalizationManager::msg("faq_url_linkage");
    // Each case gives the environment's value, the contact that the suspension text must name and
    // the addresses that the support button must open. An empty value counts as no address, so the
    // help page stands in both other places.
    const struct {
        const char* mail;
        std::string contact;
        std::vector<std::string> opened;
    } cases[] = {
        {"", help, {help}},
        // The mail goes to the mail program, which these tests do not have.
        {"help@reef.example", "help@reef.example", {}},
    };
    for (const auto& [mail, contact, opened] : cases) {
        SCOPED_TRACE(mail);
        // The last argument replaces the value left by the case before. The address is looked up
        // when it is needed, so the change takes effect without a restart.
        setenv("DRIFTKIN_SUPPORT_EMAIL", mail, 1);
        // The list outlives a pass of the loop; without this the help page opened in the first
        // case would still be there in the second.
        m_Opened.clear();
        EXPECT_THAT(LocalizationManager::msg("player_suspended_desc"),
                    testing::HasSubstr("Please contact " + contact + " with any questions."));
        HudCreationManager::gameOptionsDialog();
        frames();
        const auto dialog = active<GameOptionsDialog>();
        ASSERT_TRUE(dialog);
        tap(*dialog, GameOptionsDialog::kSupportButton);
        EXPECT_EQ(m_Opened, opened);
        DialogManager::onAndroidBackButton();
        frames();
    }
    // The environment belongs to the whole process, so a value left here would reach later tests.
    unsetenv("DRIFTKIN_SUPPORT_EMAIL");
}

TEST_F(OptionsDialogs, SupportMailsNameThePlayerAndNeverTheDevice) {
    // Both bodies carry the same block of build and player id, so one loop checks the two.
    for (const std::string& body : {GameOptionsDialog::supportBody(), RateThisAppDialog::feedbackBody()}) {
        EXPECT_THAT(body, testing::HasSubstr("Build: build-42\nId: " + std::to_string(kPlayerId) + "\n"));
        EXPECT_THAT(body, testing::Not(testing::HasSubstr(Globals::getUuid())));
    }
    // The player's own text goes above the dashes: the prompt comes first, then empty lines to
    // write in, then the details.
    EXPECT_THAT(GameOptionsDialog::supportBody(),
                testing::StartsWith(LocalizationManager::msg("support body") + "\n\n\n----------"));
    EXPECT_THAT(RateThisAppDialog::feedbackBody(),
                testing::StartsWith(LocalizationManager::msg("do_not_share_email") + "\n\n\n-----"));
}

TEST_F(OptionsDialogs, TheRateQuestionComesOncePerBuildForAPlayerWhoAnswers) {
    // The game mode is global, so it is kept here and put back at the end.
    const GameMode before = Game::gameMode();
    Game::forceSetGameMode(GAME_MODE_PLAY);
    // Closing it without an answer keeps the question for later.
    ASSERT_TRUE(HudCreationManager::rateThisAppDialog());
    frames();
    ASSERT_TRUE(active<RateThisAppDialog>());
    DialogManager::onAndroidBackButton();
    frames();
    // Opening the dialog does not use up the question; only an answer does.
    EXPECT_TRUE(player().canViewRateAppDialog());

    ASSERT_TRUE(HudCreationManager::rateThisAppDialog());
    frames();
    auto dialog = active<RateThisAppDialog>();
    ASSERT_TRUE(dialog);
    savePicture("rate");
    tap(*dialog, RateThisAppDialog::kRateButton);
    EXPECT_FALSE(DialogManager::hasDialog()) << "rating closes the dialog";
    // Exactly one address in the list also shows that the dismissed dialog before it opened
    // nothing.
    EXPECT_THAT(m_Opened, testing::ElementsAre(Globals::getStorePageUrl()));
    EXPECT_FALSE(player().canViewRateAppDialog());
    // The answer holds for build-42, so the request is now refused and returns false instead of
    // opening a dialog.
    EXPECT_FALSE(HudCreationManager::rateThisAppDialog());

    // The answer is remembered for a build, not for good: changing the identifier alone makes the
    // question due again.
    Globals::s_BuildIdentifier = "build-43";
    ASSERT_TRUE(HudCreationManager::rateThisAppDialog()) << "a new build asks again";
    frames();
    dialog = active<RateThisAppDialog>();
    ASSERT_TRUE(dialog);
    tap(*dialog, RateThisAppDialog::kFeedbackButton);
    EXPECT_TRUE(dialog->isActive()) << "feedback keeps the dialog";
    // Feedback counts as an answer just as rating does, even though the dialog stays open.
    EXPECT_FALSE(player().canViewRateAppDialog());
    // Feedback left the dialog open, so the test closes it itself before it restores the game
    // mode.
    dialog->close();
    frames();
    Game::forceSetGameMode(before);
}

TEST_F(OptionsDialogs, TheBackKeyDeclinesTheSaveChoiceAndTheExitQuestion) {
    // Lets one loop put both dialogs through the same steps: open shows the dialog with the given
    // callback, and acceptButton names the child whose tap means yes.
    struct Case {
        const char* name;
        std::function<Ref<Dialog>(ConfirmationCallback)> open;
        std::string acceptButton;
    };
    const std::vector<Case> cases = {
        {"save choice",
         [](ConfirmationCallback callback) {
             return HudCreationManager::confirmationDialogSelectWhichGameCenterSave(
                 std::move(callback), {.title = LocalizationManager::msg("game_center_conflict"),
                                       .info = LocalizationManager::msg("game_center_conflict_info")});
         },
         ConfirmationDialogSelectWhichGameCenterSave::kAccountButton},
        {"exit question",
         [](ConfirmationCallback callback) {
             return HudCreationManager::confirmationDialogExitAndroid(
                 std::move(callback), {.title = LocalizationManager::msg("android_quit_game_title"),
                                       .info = LocalizationManager::msg("android_quit_game_info")});
         },
         "OkButtonMC"},
    };
    for (const auto& each : cases) {
        SCOPED_TRACE(each.name);
        std::vector<int> answers;
        // Holds a reference to this pass's answers, so both dialogs opened with it must be closed
        // before the pass ends; the last check of the loop confirms that.
        const auto record = [&answers](DialogResult result) { answers.push_back(result); };
        auto dialog = each.open(record);
        frames();
        ASSERT_TRUE(dialog->isActive());
        EXPECT_EQ(textOf(*dialog, "info$infoTitle").empty(), false);
        savePicture(std::string("confirm-") + (each.acceptButton == "OkButtonMC" ? "exit" : "save"));
        // Back must close the dialog and report a refusal, not close it silently, or the caller
        // would wait for an answer that never comes.
        DialogManager::onAndroidBackButton();
        frames();
        // The first dialog is gone after its answer, so a new one is opened for the accepting tap,
        // with the same callback to collect both answers in order.
        dialog = each.open(record);
        frames();
        tap(*dialog, each.acceptButton);
        // One answer for each dialog: false from the back key, then true from the button. A
        // callback that ran twice would make the list longer and fail here.
        EXPECT_THAT(answers, testing::ElementsAre(kReturnTypeFalse, kReturnTypeTrue));
        EXPECT_FALSE(DialogManager::hasDialog());
    }
}

}  // namespace
}  // namespace driftkin
