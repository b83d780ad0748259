#include "game/hud/buttons/ButtonElement.h"
#include "game/hud/common/HudText.h"
#include "game/hud/dialog/missions/NewsInfoDialog.h"
#include "game/hud/dialog/social/FriendsDialog.h"
#include "managers/DialogManager.h"
#include "managers/data/LocalizationManager.h"
#include "platform/display/TextField.h"
#include "support/game/Journey.h"
#include "support/game/JourneyScreen.h"

// The news that the game ships is shown to a player who has finished the tutorial, once per edition, and stays
// readable in the friends window.

namespace driftkin::test {
namespace {

constexpr int kMostPages = 20;

std::string shownText(const HudElement& screen, const std::string& name) {
    const auto text = screen.findChild<HudText>(name);
    return text && journey::shown(*text->getDisplay()) ? text->textField().text() : "";
}

/// The news dialog's pages, read by turning them with its arrow as a player does.
std::vector<std::string> readEveryPage(Journey& game, const NewsInfoDialog& news) {
    std::vector<std::string> pages = {shownText(news, "newsText")};
    for (auto next = news.findChild<ButtonElement>("arrowRight");
         next && journey::shown(*next->getDisplay()) && next->m_ButtonEnabled && std::ssize(pages) < kMostPages;) {
        game.tap("arrowRight");
        pages.push_back(shownText(news, "newsText"));
    }
    return pages;
}

TEST_F(Journey, APlayerPastTheTutorialReadsTheNewsOnceAndFindsItAgainInTheFriendsWindow) {
    Save::afterTutorial().prepare(*this);
    runUntil(&Journey::playing);
    runUntil([] { return DialogManager::getDialogByType<NewsInfoDialog>() != nullptr; });
    // Whatever came before it (a mission completed on the way) is read and sent away first.
    for (int notice = 0; notice < 8 && !refCast<NewsInfoDialog>(DialogManager::getActive()); ++notice) {
        DialogManager::onAndroidBackButton();
        runFor(500);
    }
    const Ref<NewsInfoDialog> news = refCast<NewsInfoDialog>(DialogManager::getActive());
    ASSERT_TRUE(news);
    const std::vector<std::string> pages = readEveryPage(*this, *news);
    savePicture("journey-daily-news");
    ASSERT_FALSE(pages.empty());
    for (const std::string& page : pages) EXPECT_FALSE(page.empty());
    EXPECT_EQ(shownText(*news, "info$totalPanel"), pages.size() > 1 ? std::to_string(pages.size()) : "");
    tap("DoneButtonMC");
    EXPECT_TRUE(news->isClosed());

    // The same edition is not shown again at the next start.
    reloadFromTheServer();
    runFor(3000);
    EXPECT_FALSE(DialogManager::getDialogByType<NewsInfoDialog>());
    dismissDialogs();

    tap("FriendsButtonMC");
    readNotices();
    ASSERT_TRUE(DialogManager::getDialogByType<FriendsDialog>());
    tap("newsButton");
    EXPECT_EQ(shownText(*DialogManager::getDialogByType<FriendsDialog>(), "dailyNewsText"), pages.front());
}

/// The same news in another language.
class NewsInLanguage : public Journey, public testing::WithParamInterface<std::string> {
protected:
    void SetUp() override {
        m_Language = GetParam();
        Journey::SetUp();
    }
};

// The first start past the tutorial, whose end freed the first planet, shows the news in the player's language; its
// first item sends the player on with the attack button as the button reads there.
TEST_P(NewsInLanguage, TheFirstStartPastTheTutorialShowsTheNewsInThePlayersLanguage) {
    Save::afterTutorial().prepare(*this);
    runUntil(&Journey::playing);
    runUntil([] { return DialogManager::getDialogByType<NewsInfoDialog>() != nullptr; });
    for (int notice = 0; notice < 8 && !refCast<NewsInfoDialog>(DialogManager::getActive()); ++notice) {
        DialogManager::onAndroidBackButton();
        runFor(500);
    }
    const Ref<NewsInfoDialog> news = refCast<NewsInfoDialog>(DialogManager::getActive());
    ASSERT_TRUE(news);
    runFor(1500);
    savePicture("journey-daily-news-" + GetParam());
    const std::vector<std::string> pages = readEveryPage(*this, *news);
    std::string all;
    for (const std::string& page : pages) all += page + " ";
    EXPECT_THAT(all, testing::HasSubstr(LocalizationManager::msg("hud_attack")));
}

INSTANTIATE_TEST_SUITE_P(Languages, NewsInLanguage, testing::Values("de", "ru"));

}  // namespace
}  // namespace driftkin::test
