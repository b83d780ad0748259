/*
 * Opens the news dialog on pages made by hand and follows what turning them does to the arrows,
 * the counter, the text and the banner. The dialog hangs a page's own banner object into its
 * display, so the tests tell whether a banner is shown by looking at its parent. The child
 * `info$infoImage` marks the banner's place and size, and the text is laid out around it.
 */
#include "engine/util/Utils.h"
#include "game/hud/buttons/ButtonElement.h"
#include "game/hud/dialog/missions/NewsInfoDialog.h"
#include "managers/data/NewsPanelInfoVO.h"
#include "platform/display/Bitmap.h"
#include "platform/display/BitmapData.h"
#include "platform/display/TextField.h"
#include "support/game/ScreenTest.h"

namespace driftkin::test {
namespace {

using News = ScreenTest;

// Makes a page without a banner; a test that wants one sets m_Banner before it opens the dialog.
Ref<NewsPanelInfoVO> page(const std::string& content, const std::string& link = "") {
    auto panel = make<NewsPanelInfoVO>();
    panel->m_Content = content;
    panel->m_Link = link;
    return panel;
}

TEST_F(News, ThePagesTurnWithinTheirBounds) {
    const auto dialog = HudCreationManager::newsInfoDialog("News", {page("One"), page("Two"), page("Three")});
    const auto& left = dialog->child<ButtonElement>("arrowLeft");
    const auto& right = dialog->child<ButtonElement>("arrowRight");
    // Takes the text, the page number counted from 1, and whether each arrow is enabled, which is
    // not the same as visible. The total is fixed at 3, so it fits this dialog alone.
    const auto shows = [&](const char* text, const char* current, bool leftOn, bool rightOn) {
        EXPECT_EQ(textOf(*dialog, "newsText"), text);
        EXPECT_EQ(textOf(*dialog, "info$currentPanel"), current);
        EXPECT_EQ(textOf(*dialog, "info$totalPanel"), "3");
        EXPECT_EQ(left.m_ButtonEnabled, leftOn) << current;
        EXPECT_EQ(right.m_ButtonEnabled, rightOn) << current;
    };
    frames();
    shows("One", "1", false, true);
    savePicture("news");
    tap(*dialog, "arrowRight");
    shows("Two", "2", true, true);
    tap(*dialog, "arrowRight");
    shows("Three", "3", true, false);
    tap(*dialog, "arrowLeft");
    shows("Two", "2", true, true);
    tap(*dialog, "DoneButtonMC");
    EXPECT_TRUE(dialog->isClosed());
}

TEST_F(News, APagesBannerFillsThePicturesPlaceAndGivesWayToTheNextItemsBanner) {
    // The banners are 350 and 700 pixels wide, yet both must end up as wide as the place, so the
    // dialog has to scale them.
    const auto banner = [](int width) {
        const auto picture = make<display::Bitmap>(make<display::BitmapData>(width, 100, false, 0xFF336699U));
        return Ref<display::DisplayObject>(picture);
    };
    auto first = page("First item");
    first->m_Banner = banner(350);
    auto second = page("Second item");
    second->m_Banner = banner(700);
    second->m_BannerIndex = 1;
    const auto dialog = HudCreationManager::newsInfoDialog("News", {first, second});
    frames();
    const auto place = Utils::getChildByName(dialog->getDisplay(), "info$infoImage");
    ASSERT_TRUE(place);
    // The banner becomes a sibling of the place, not its child, so the sizes of the two can be
    // compared directly.
    EXPECT_EQ(first->m_Banner->parent(), place->parent());
    EXPECT_DOUBLE_EQ(first->m_Banner->width(), place->width());
    EXPECT_DOUBLE_EQ(first->m_Banner->height(), place->height());
    savePicture("news-banner");
    tap(*dialog, "arrowRight");
    // The banner of the page turned away from leaves the display altogether, rather than lying
    // hidden under the next one.
    EXPECT_FALSE(first->m_Banner->parent());
    EXPECT_EQ(second->m_Banner->parent(), place->parent());
    EXPECT_DOUBLE_EQ(second->m_Banner->width(), place->width());
    dialog->close();
}

TEST_F(News, APageWithoutABannerGivesItsPlaceToTheTextAndThePlaceComesBackWithTheNextBanner) {
    auto plain = page("Nothing to show");
    auto pictured = page("A banner above");
    pictured->m_Banner = make<display::Bitmap>(make<display::BitmapData>(350, 100, false, 0xFF336699U));
    const auto dialog = HudCreationManager::newsInfoDialog("News", {plain, pictured});
    frames();
    const auto place = Utils::getChildByName(dialog->getDisplay(), "info$infoImage");
    const auto text = dialog->child("newsText").getDisplay();
    ASSERT_TRUE(place);
    EXPECT_FALSE(place->visible()) << "an empty banner frame";
    EXPECT_DOUBLE_EQ(text->y(), place->y());
    // The text's height while it also covers the empty banner place, kept to work out below where
    // its bottom edge was.
    const double tallText = text->height();

    tap(*dialog, "arrowRight");
    EXPECT_TRUE(place->visible());
    EXPECT_GE(text->y(), place->y() + place->height());
    // With a place at y 100 that is 80 high and a tall text of 300, the bottom is at 400: beside a
    // banner the text starts at 180 or lower and shrinks to at most 220.
    EXPECT_DOUBLE_EQ(text->y() + text->height(), place->y() + tallText) << "the text keeps its bottom";
    // Turning back must undo the move, so the layout follows the current page and not the first
    // banner seen.
    tap(*dialog, "arrowLeft");
    EXPECT_DOUBLE_EQ(text->y(), place->y());
    dialog->close();
}

TEST_F(News, OnePageShowsNeitherArrowsNorCounter) {
    const auto dialog = HudCreationManager::newsInfoDialog("News", {page("Only")});
    frames();
    for (const char* name : {"arrowLeft", "arrowRight", "info$currentPanel", "info$totalPanel", "pageSplit"}) {
        // The parts can still be looked up on a single page; they are hidden, not removed.
        EXPECT_FALSE(dialog->child(name).getDisplay()->visible()) << name;
    }
    dialog->close();
}

TEST_F(News, OnlyTheLinkIsGreenAndUnderlined) {
    const auto dialog = HudCreationManager::newsInfoDialog(
        "News", {page(R"(See <a href="https://driftkin.example/x">driftkin.example</a> now)", "driftkin.example")});
    frames();
    const display::TextField& field = dialog->child<HudText>("newsText").textField();
    EXPECT_EQ(field.text(), "See driftkin.example now");
    // `See ` takes the characters 0 to 3 and the link's 16 letters follow, so the link is the
    // range from 4 up to but not including 20.
    EXPECT_EQ(field.getTextFormat(4, 20).color, NewsInfoDialog::kLinkColor);
    EXPECT_EQ(field.getTextFormat(4, 20).underline, true);
    EXPECT_NE(field.getTextFormat(0, 3).color, NewsInfoDialog::kLinkColor);
    // Comparing with true by inequality accepts an underline that is off as well as one that is
    // not set.
    EXPECT_NE(field.getTextFormat(0, 3).underline, true);
    dialog->close();
}

}  // namespace
}  // namespace driftkin::test
