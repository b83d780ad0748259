// Renaming a beast, and the dialog that offers the pages of a shared beast.

#include "crystals/CrystalTest.h"
#include "engine/vo/MonsterSkillVO.h"
#include "game/Globals.h"
#include "game/hud/common/HudText.h"
#include "game/hud/common/NameRules.h"
#include "game/hud/dialog/beasts/crystals/PetCardSharing.h"
#include "game/hud/dialog/beasts/crystals/PetShareCompleteDialog.h"
#include "game/hud/dialog/beasts/crystals/SetPetNameDialog.h"
#include "game/hud/dialog/missions/SetPlayerNameDialog.h"
#include "generated/io2/PetSaveData.h"
#include "managers/data/LocalizationManager.h"
#include "managers/social/FacebookManager.h"
#include "platform/desktop/Application.h"
#include "platform/desktop/ExternalAddress.h"
#include "platform/display/TextField.h"
#include "platform/scene/Events.h"
#include "support/game/TextChecks.h"

namespace driftkin {
namespace {

/// The languages besides English, each with the code that names its pictures.
const std::vector<std::pair<int, const char*>> kOtherLanguages = {
    {LocalizationManager::kLanguageGerman, "de"},  {LocalizationManager::kLanguageRussian, "ru"},
    {LocalizationManager::kLanguageFrench, "fr"},  {LocalizationManager::kLanguageItalian, "it"},
    {LocalizationManager::kLanguageSpanish, "es"}, {LocalizationManager::kLanguagePortugese, "pt"}};

// One call of the rename callback. Cancelling passes a name as well, so the name means nothing
// without the result beside it.
struct Answer {
    DialogResult result;
    std::string name;
};

// Covers the rename dialogs, the values sent for a shared beast and the dialog that follows a
// share. Answers from the beast's rename dialog collect in a list, so a test can also prove that
// no answer came.
class RenameAndShare : public test::CrystalTest {
protected:
    // These settings are static and would carry over into the next test. The opener matters most:
    // a test's opener writes to a local vector by reference, which is gone once the test body has
    // ended.
    void TearDown() override {
        ExternalAddress::setOpener({});
        FacebookManager::s_LoggedIn = false;
        Globals::s_DeviceType = Globals::kDeviceTypePc;
        CrystalTest::TearDown();
    }

    // The callback adds to the list and never clears it, so a test that opens the dialog
    // repeatedly and counts answers has to empty the list itself.
    Ref<SetPetNameDialog> openRename(Pet& pet) {
        HudCreationManager::confirmationDialogSetPetNameDialog(
            [this](DialogResult result, const std::string& name) { answers.push_back({result, name}); }, {.pet = &pet});
        frames();
        return queued<SetPetNameDialog>();
    }

    /// Empties the input, then types as the player does.
    void retype(SetPetNameDialog& dialog, const std::string& text) {
        // Typed text goes to whatever holds the focus, so the field needs it first. Sending the
        // text through the stage, not through setText, puts it under the same character filter and
        // length limit as a player's typing.
        if (stage->focus() != &dialog.input().textField()) tap(dialog, SetPetNameDialog::kInput);
        dialog.input().setText("");
        stage->textInput(text);
        frames();
    }

    std::vector<Answer> answers;
};

TEST_F(RenameAndShare, TheInputStartsWithTheBeastsNameAndTakesSixteenAllowedCharacters) {
    const auto pet = addPet();
    const auto dialog = openRename(*pet);
    ASSERT_TRUE(dialog);
    EXPECT_EQ(dialog->input().getText(), pet->petName());
    EXPECT_TRUE(dialog->fauxInput().getDisplay()->visible()) << "the name shows until the field is tapped";
    retype(*dialog, "Ab_c%d");
    // The underscore and the percent sign are dropped and the letters around them close up.
    EXPECT_EQ(dialog->input().getText(), "Abcd");
    retype(*dialog, "Щука-ÅÆß?x0123456789");
    // The five characters up to the hyphen and the four from Æ to x make nine, which leaves room
    // for seven digits, 0 to 6. The refused Å takes up no place. The limit counts characters and
    // not bytes, as this name is 22 bytes long in UTF-8.
    EXPECT_EQ(dialog->input().getText(), "Щука-Æß?x0123456") << "no Å, and nothing past sixteen";
    savePicture("rename-pet");
}

TEST_F(RenameAndShare, TheLineUnderTheFieldSaysSoOnceTheNameIsAsLongAsItCanBe) {
    const auto pet = addPet();
    const auto dialog = openRename(*pet);
    ASSERT_TRUE(dialog);
    const HudText& rules = dialog->rules();
    // Taken while the beast still has its short default name, so this is the colour of the
    // ordinary line.
    const std::uint32_t dim = rules.textField().textColor();
    const std::string rulesText = LocalizationManager::msg(SetPetNameDialog::kRulesText);
    const std::string fullText = LocalizationManager::msg(SetPetNameDialog::kFullText);
    EXPECT_EQ(rules.textField().text(), rulesText);
    struct Case {
        std::string typed;
        // Whether the text left in the field, after any cut, has reached sixteen characters.
        bool full;
    };
    // Sixteen letters, fifteen, more than fit (only sixteen are taken), then a shorter name again.
    const std::vector<Case> cases = {
        {"Glutfuchs Übermü", true}, {"Glutfuchs Überm", false}, {"Glutfuchs Übermütig", true}, {"Glut", false}};
    // The second name is the telling one: it has fifteen characters but sixteen bytes, because Ü
    // takes two, so a limit counted in bytes would wrongly call it full. The cases share one
    // dialog, and their order makes the line switch to the full text and back twice.
    for (const auto& c : cases) {
        SCOPED_TRACE(c.typed);
        retype(*dialog, c.typed);
        EXPECT_EQ(rules.textField().text(), c.full ? fullText : rulesText);
        // Checks both directions at once: the colour must equal the ordinary one when there is
        // room and differ from it when there is none.
        EXPECT_EQ(rules.textField().textColor() == dim, !c.full) << "the full name's line stands out";
        if (c.typed == "Glutfuchs Übermütig") savePicture("rename-pet-full");
    }
    dialog->close();
    frames();

    // A beast whose name is already full says so as the dialog opens; the field is emptied when tapped.
    pet->getSaveData()->setName("Sixteen  letters");
    // The two spaces in the middle count as well: seven letters, two spaces and seven letters make
    // sixteen. The name is written straight to the save data, so the dialog has to measure it on
    // opening, before anything is typed.
    const auto again = openRename(*pet);
    ASSERT_TRUE(again);
    EXPECT_EQ(again->rules().textField().text(), fullText);
    tap(*again, SetPetNameDialog::kInput);
    frames();
    EXPECT_EQ(again->rules().textField().text(), rulesText);
    again->close();
    frames();

    // The line reads in full in every language.
    for (const auto& [language, code] : kOtherLanguages) {
        SCOPED_TRACE(code);
        // Set before the dialog opens, so that its texts are made in this language. The beast
        // still has its sixteen-character name, so the full line shows without any typing.
        LocalizationManager::setLanguage(language);
        const auto shown = openRename(*pet);
        ASSERT_TRUE(shown);
        EXPECT_EQ(shown->rules().textField().text(), LocalizationManager::msg(SetPetNameDialog::kFullText));
        EXPECT_THAT(test::textFaults(*shown->getDisplay()), testing::IsEmpty());
        savePicture(std::string("rename-pet-full-") + code);
        shown->close();
        frames();
    }
    // The language is shared by the whole program, so the tests that follow need English back.
    LocalizationManager::setLanguage(LocalizationManager::kLanguageEnglish);
}

// The player's own name is cut at sixteen letters as silently: its line says so too, in every language.
TEST_F(RenameAndShare, TheLineUnderThePlayersNameFieldSaysSoOnceTheNameIsAsLongAsItCanBe) {
    // The callback is left empty, as this test looks only at the line under the field and never at
    // an answer.
    const auto open = [this] {
        HudCreationManager::setPlayerNameDialog({});
        frames();
        return queued<SetPlayerNameDialog>();
    };
    // Does for this dialog what retype() does for the beast's: focus, empty, then type through the
    // stage.
    const auto typeInto = [this](SetPlayerNameDialog& dialog, const std::string& text) {
        if (stage->focus() != &dialog.input().textField()) tap(dialog, SetPlayerNameDialog::kInput);
        dialog.input().setText("");
        stage->textInput(text);
        frames();
    };
    const std::string rulesText = LocalizationManager::msg(SetPlayerNameDialog::kRulesText);
    const std::string fullText = LocalizationManager::msg(nameRules::kFullText);
    const auto dialog = open();
    ASSERT_TRUE(dialog);
    const HudText& rules = dialog->rules();
    const std::uint32_t dim = rules.textField().textColor();
    EXPECT_EQ(rules.textField().text(), rulesText);
    // The lengths are 16, 15, 17 and 3. The third is cut to sixteen and so counts as full. Only
    // the first entry spells out std::pair; the list takes its element type from it and converts
    // the others.
    for (const auto& [typed, full] : {std::pair{"Gardienne Elodie", true},
                                      {"Gardienne Elodi", false},
                                      {"Gardienne Elodiex", true},
                                      {"Ann", false}}) {
        SCOPED_TRACE(typed);
        typeInto(*dialog, typed);
        EXPECT_EQ(rules.textField().text(), full ? fullText : rulesText);
        EXPECT_EQ(rules.textField().textColor() == dim, !full) << "the full name's line stands out";
    }
    dialog->close();
    frames();

    for (const auto& [language, code] : kOtherLanguages) {
        SCOPED_TRACE(code);
        LocalizationManager::setLanguage(language);
        const auto shown = open();
        ASSERT_TRUE(shown);
        // The player's name is not full when this dialog opens, unlike the beast's in the loop of
        // the test before, so the field has to be filled in each language. The seventeenth letter
        // is refused.
        typeInto(*shown, "Gardienne Elodiex");
        EXPECT_EQ(shown->rules().textField().text(), LocalizationManager::msg(nameRules::kFullText));
        EXPECT_THAT(test::textFaults(*shown->getDisplay()), testing::IsEmpty());
        savePicture(std::string("player-name-full-") + code);
        shown->close();
        frames();
    }
    LocalizationManager::setLanguage(LocalizationManager::kLanguageEnglish);
}

TEST_F(RenameAndShare, AcceptingSendsTheTrimmedNameAndNothingIsSentForBlanks) {
    const auto pet = addPet();
    struct Case {
        std::string typed;
        bool accept;
        // Empty when the callback must not run at all, which is not the same as an answer with an
        // empty name.
        std::optional<Answer> expected;
    };
    const std::vector<Case> cases = {
        {"  Pip  ", true, Answer{kReturnTypeTrue, "Pip"}},
        {"   ", true, std::nullopt},
        {"Pip", false, Answer{kReturnTypeFalse, "Pip"}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.typed);
        // Answers add up across the cases, and the count below is meant for this one alone.
        answers.clear();
        const auto dialog = openRename(*pet);
        ASSERT_TRUE(dialog);
        retype(*dialog, c.typed);
        // The label that stands in for the field follows the typing without the outer spaces: "
        // Pip  " shows as "Pip", and three spaces show as nothing.
        EXPECT_EQ(dialog->fauxInput().getText(), dialog->input().getTrimmedText());
        // Cancel passes the typed name along with False, so whoever receives the answer must look
        // at the result before using the name.
        tap(*dialog, c.accept ? SetPetNameDialog::kConfirmButton : "CancelButtonMC");
        // The dialog closes for blanks too. The missing answer is the only sign that the name was
        // not accepted.
        EXPECT_FALSE(queued<SetPetNameDialog>());
        ASSERT_EQ(answers.size(), c.expected ? 1U : 0U);
        // With no answer there is no first entry to read.
        if (!c.expected) continue;
        EXPECT_EQ(answers[0].result, c.expected->result);
        EXPECT_EQ(answers[0].name, c.expected->name);
    }
}

TEST_F(RenameAndShare, TheUntouchedInputSendsTheCurrentNameAgain) {
    const auto pet = addPet();
    // At seventeen characters this name is one longer than the field lets a player type. Getting
    // it back whole shows that an untouched name is neither cut nor filtered.
    pet->getSaveData()->setName("Old <b>friend</b>");
    const auto dialog = openRename(*pet);
    ASSERT_TRUE(dialog);
    frames();
    EXPECT_EQ(dialog->fauxInput().textField().text(), "Old <b>friend</b>") << "shown as typed, never as markup";
    // The field is never tapped, so the answer has to come from the name the dialog started with.
    tap(*dialog, SetPetNameDialog::kConfirmButton);
    ASSERT_EQ(answers.size(), 1U);
    EXPECT_EQ(answers[0].name, "Old <b>friend</b>");
}

TEST_F(RenameAndShare, OnAndroidEnterAcceptsOnlyWhileTheDialogIsOpen) {
    // Set before the dialog opens, so that the dialog is on Android from its start. TearDown()
    // puts the PC back.
    Globals::s_DeviceType = Globals::kDeviceTypeAndroid;
    const auto pet = addPet();
    const auto dialog = openRename(*pet);
    ASSERT_TRUE(dialog);
    scene::KeyboardEvent enter(scene::KeyboardEvent::kKeyDown, {.keyCode = SetPetNameDialog::kEnterKeyCode});
    // The key goes to the application and not to the text field, so the dialog has to be listening
    // there.
    Application::current().dispatchEvent(enter);
    frames();
    ASSERT_EQ(answers.size(), 1U);
    EXPECT_EQ(answers[0].result, kReturnTypeTrue);
    EXPECT_FALSE(queued<SetPetNameDialog>());

    scene::KeyboardEvent again(scene::KeyboardEvent::kKeyDown, {.keyCode = SetPetNameDialog::kEnterKeyCode});
    Application::current().dispatchEvent(again);
    frames();
    // Still one answer: the closed dialog no longer reacts to the key.
    EXPECT_EQ(answers.size(), 1U);
}

TEST_F(RenameAndShare, AShareSendsTheCardValuesInTheServersOrder) {
    const auto pet = addPet(3);
    const ValueList values = PetCardSharing::shareValues(*pet);
    // The receiver tells the values apart by position alone, so adding or dropping one would shift
    // all that follow it.
    ASSERT_EQ(values.size(), 18U);
    EXPECT_EQ(values[1].asText(), pet->petName());
    EXPECT_EQ(values[2].asInt(), pet->getIndex());
    EXPECT_NE(values[3].asText().find(".png"), std::string::npos) << values[3].asText();
    // The 3 given to addPet() above comes back in this place.
    EXPECT_EQ(values[7].asInt(), 3);
    EXPECT_EQ(values[8].asInt(), pet->power());
    EXPECT_EQ(values[9].asInt(), pet->attacki());
    EXPECT_EQ(values[12].asInt(), pet->maxHealthi());
    const auto& skills = pet->getSkills();
    // Each skill takes two places, name and then description: 13 and 14 for the first, 15 and 16
    // for the second. A beast with fewer skills sends empty texts there, which keeps the rarity at
    // 17.
    for (std::size_t i = 0; i < 2; ++i) {
        const bool has = i < skills.size();
        EXPECT_EQ(values[13 + 2 * i].asText(), has ? skills[i]->name() : "") << i;
        EXPECT_EQ(values[14 + 2 * i].asText(), has ? skills[i]->description() : "") << i;
    }
    EXPECT_EQ(values[17].asText(), pet->getRarityName());
}

TEST_F(RenameAndShare, OnlyAWebAddressFromTheReplyIsOpened) {
    std::vector<std::string> opened;
    // Replaces the real opening of a browser. Returning true reports the address as opened.
    ExternalAddress::setOpener([&](const std::string& url) {
        opened.push_back(url);
        return true;
    });
    for (const std::string url : {"https://pages.test/c/7", "http://pages.test/c/7", "mailto:a@b.test",
                                  "javascript:alert(1)", "file:///etc/passwd"}) {
        SCOPED_TRACE(url);
        opened.clear();
        const auto dialog =
            refCast<PetShareCompleteDialog>(HudCreationManager::petShareCompleteDialog(url, "https://pages.test/b/1"));
        ASSERT_TRUE(dialog);
        frames();
        tap(*dialog, PetShareCompleteDialog::kOpenButton);
        // Enough to sort this list: the prefix matches both http and https, while the mailto,
        // javascript and file addresses lack it.
        const bool web = url.starts_with("http");
        // A web address must arrive exactly once and unchanged. For the others the button is
        // tapped just the same, but nothing may reach the opener.
        EXPECT_EQ(opened, web ? std::vector{url} : std::vector<std::string>{});
        dialog->close();
        frames();
    }
}

TEST_F(RenameAndShare, ThePostButtonNeedsTheSocialNetworkAndStaysOffAfterAPost) {
    // Nobody is signed in at this point, so the dialog still opens but its post button is off.
    const auto signedOut = refCast<PetShareCompleteDialog>(
        HudCreationManager::petShareCompleteDialog("https://pages.test/c/7", "https://pages.test/b/1"));
    ASSERT_TRUE(signedOut);
    frames();
    EXPECT_EQ(textOf(*signedOut, PetShareCompleteDialog::kTitle), LocalizationManager::msg("share_pet_ready_title"));
    EXPECT_FALSE(signedOut->child<ButtonElement>(PetShareCompleteDialog::kPostButton).m_ButtonEnabled);
    savePicture("share-pet");
    signedOut->close();
    frames();

    // Changed only after the first dialog has closed, and before the second is made, so that the
    // second starts out signed in.
    FacebookManager::s_LoggedIn = true;
    const auto signedIn = refCast<PetShareCompleteDialog>(
        HudCreationManager::petShareCompleteDialog("https://pages.test/c/7", "https://pages.test/b/1"));
    frames();
    // Held as a reference, so the later check reads the same button after its state has changed.
    auto& post = signedIn->child<ButtonElement>(PetShareCompleteDialog::kPostButton);
    EXPECT_TRUE(post.m_ButtonEnabled);
    // Called directly, so no real post is needed to reach the state that follows one.
    signedIn->noMoreFacebook();
    frames();
    EXPECT_FALSE(post.m_ButtonEnabled);
    const auto notice = queued<Dialog>();
    // Looking up plain Dialog matches any dialog, the share dialog included, so the notice has to
    // be shown to be a different one.
    ASSERT_TRUE(notice && notice != signedIn);
    EXPECT_EQ(textOf(*notice, "info$infoTitle"), LocalizationManager::msg("share_wall_post_complete_title"));
}

}  // namespace
}  // namespace driftkin
