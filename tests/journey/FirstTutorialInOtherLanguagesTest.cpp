// A new player whose device speaks another language plays the first tutorial to its end in that language: every text
// that the tutorial shows on the way is that language's own, and none is a raw key or missing.

#include "engine/display/NativeDisplay.h"
#include "engine/objects/Pet.h"
#include "engine/tags/MonsterTag.h"
#include "game/hud/common/HudText.h"
#include "game/hud/dialog/tutorial/TutorialDialog.h"
#include "game/player/Player.h"
#include "game/tutorials/TutorialArrowText.h"
#include "managers/DialogManager.h"
#include "managers/data/LocalizationManager.h"
#include "managers/tutorial/TutorialManager.h"
#include "managers/tutorial/TutorialTag.h"
#include "platform/display/TextField.h"
#include "support/game/FirstTutorial.h"
#include "support/game/Journey.h"

namespace driftkin::test {
namespace {

using LM = LocalizationManager;

/// The English text of a key, whatever the language of the run.
std::string englishOf(const std::string& key) {
    const int language = LM::getLanguage();
    LM::setLanguage(LM::kLanguageEnglish);
    std::string text = LM::msg(key);
    LM::setLanguage(language);
    return text;
}

/// Expects the text that the player reads for a key to be the current language's, and not the English one.
void expectInTheLanguage(const std::string& shown, const std::string& key) {
    EXPECT_EQ(shown, LM::msg(key)) << "the text of " << key;
    EXPECT_NE(shown, englishOf(key)) << "the text of " << key << " is still English";
}

/// What the tutorial saw in the language, across the journey.
struct Seen {
    std::string language;
    std::set<int> dialogs;
    std::set<std::string> arrowTexts;
};

/// The tutorial dialog in front, if any, reads in the language.
void lookAtTheDialog(Seen& seen) {
    const auto dialog = refCast<TutorialDialog>(DialogManager::getActive());
    if (!dialog || !dialog->tag() || !seen.dialogs.insert(dialog->tag()->m_Id).second) return;
    const auto title = dialog->findChild<HudText>(TutorialDialog::kTitle);
    const auto description = dialog->findChild<HudText>(TutorialDialog::kDescription);
    ASSERT_TRUE(title && description);
    expectInTheLanguage(title->textField().text(), dialog->tag()->m_TitleTag);
    expectInTheLanguage(description->textField().text(), dialog->tag()->m_MessageTag);
    Journey::savePicture(fmt::format("tutorial-{}-dialog-{}", seen.language, dialog->tag()->m_Id));
}

/// The text box beside the arrow, if one is up, reads one of the current step's texts in the language.
void lookAtTheArrowsText(Seen& seen) {
    const auto layer = NativeDisplay::getInstance()->resolveClip(NativeDisplay::LAYER_TUTORIAL);
    const Ref<TutorialTag> step = TutorialManager::getTutorial(TutorialManager::currentTutorialId());
    if (!layer || !step) return;
    for (int index = 0; index < layer->numChildren(); ++index) {
        const auto box = refCast<TutorialArrowText>(layer->getChildAt(index));
        if (!box || !box->visible() || !box->stage() || box->numChildren() == 0) continue;
        const auto symbol = refCast<display::DisplayObjectContainer>(box->getChildAt(0));
        const auto field = symbol ? symbol->getChildByName<display::TextField>("txt") : nullptr;
        ASSERT_TRUE(field) << "the arrow's text box has its text field";
        const std::string shown = field->text();
        std::string key;
        for (const auto& target : step->m_Targets) {
            if (!target->m_TextTag.empty() && LM::msg(target->m_TextTag) == shown) key = target->m_TextTag;
        }
        ASSERT_FALSE(key.empty()) << "\"" << shown << "\" is none of the texts of tutorial step " << step->name;
        if (!seen.arrowTexts.insert(key).second) continue;
        expectInTheLanguage(shown, key);
        if (seen.arrowTexts.size() <= 2) {
            Journey::savePicture(fmt::format("tutorial-{}-{}", seen.language, key));
        }
    }
}

class FirstTutorialInLanguage : public Journey, public testing::WithParamInterface<std::string> {
protected:
    void SetUp() override {
        m_Language = GetParam();
        Journey::SetUp();
    }
};

TEST_P(FirstTutorialInLanguage, ANewPlayerPlaysTheFirstTutorialToItsEndInTheDevicesLanguage) {
    const int starter = MonsterTag::STARTER_PET_IDS.front();
    Seen seen{.language = GetParam()};
    playTheFirstTutorial(starter, false, [&seen] {
        lookAtTheDialog(seen);
        lookAtTheArrowsText(seen);
    });
    EXPECT_EQ(LM::getLanguage(), LM::languageForCode(GetParam()));
    EXPECT_NE(LM::getLanguage(), LM::kLanguageEnglish);
    EXPECT_TRUE(TutorialManager::finishedTutorial());
    ASSERT_FALSE(Player::player->pets.empty());
    EXPECT_EQ(Player::player->pets.front()->tag->id, starter);
    // The steps' own texts, and the dialogs that open and close the tutorial, were all read on the way.
    EXPECT_THAT(seen.arrowTexts,
                testing::IsSupersetOf({"tutorial_open_habitat", "tutorial_train", "tutorial_first_battle",
                                       "tutorial_buy_breeder", "tutorial_auto_battle"}));
    EXPECT_FALSE(seen.dialogs.empty()) << "a tutorial dialog was read";
    Journey::savePicture(fmt::format("tutorial-{}-end", GetParam()));
}

INSTANTIATE_TEST_SUITE_P(RussianAndGerman, FirstTutorialInLanguage, testing::Values("ru", "de"),
                         [](const testing::TestParamInfo<std::string>& info) { return info.param; });

}  // namespace
}  // namespace driftkin::test
