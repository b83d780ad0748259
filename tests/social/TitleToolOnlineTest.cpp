// The administrators' title tool against the real server: who may open it, the title it highlights and previews, and
// what giving and taking away a title changes on the server and in the players' public records.

#include "game/Globals.h"
#include "game/hud/HudCreationManager.h"
#include "game/hud/HudManager.h"
#include "game/hud/buttons/ButtonElement.h"
#include "game/hud/common/HudText.h"
#include "game/hud/dialog/social/AdminPlayerTitleDialog.h"
#include "game/hud/social/ChatWindow.h"
#include "game/player/Player.h"
#include "managers/DialogManager.h"
#include "managers/data/LocalizationManager.h"
#include "managers/social/PlayerInfoManager.h"
#include "managers/social/PlayerInfoVO.h"
#include "managers/social/PlayerTitle.h"
#include "managers/social/PlayerTitleManager.h"
#include "platform/display/DisplayObjectContainer.h"
#include "server/admin/Admin.h"
#include "support/game/OnlineTest.h"
#include "support/game/RulesTest.h"
#include "support/game/ScreenTest.h"

namespace driftkin {
namespace {

// Opens the title dialog for a second player, works its list and buttons as a user would, and
// compares the dialog's choice, the client's cached record and the server's public record. The
// setup makes the main player an administrator on both sides, because the client and the server
// each keep the player's type. open() counts closings through the dialog's callback, and press()
// settles so that a change has reached the server before it is checked. In all three places -1
// means no title.
class TitleTool : public test::OnlineTest {
protected:
    void SetUp() override {
        test::OnlineTest::SetUp();
        // The titles come from the loaded content, so it has to be in place before
        // PlayerTitleManager::init() reads them.
        test::loadPackedContent();
        test::useDialogStage(Globals::s_UIStageWidth, Globals::s_UIStageHeight);
        PlayerTitleManager::init();
        test::makeMainPlayer();
        Player::player->m_PlayerType = server::kPlayerTypeAdmin;
        onServer([](server::Context& context) {
            server::setPlayerType(context, Globals::playerID, server::kPlayerTypeAdmin);
        });
        target = addPlayer("Zed");
    }

    void TearDown() override {
        DialogManager::closeAll();
        // The flag is static; a test that stops before its dialog closes would otherwise leave the
        // chat window held open.
        ChatWindow::keepExtended(false);
        Player::player = nullptr;
    }

    /// The title that the server's public record of the target carries.
    int storedTitle() {
        // The call takes one parameter that is itself a list of ids, hence the nested list, and
        // the records are its second result. Asking as the target goes past the client's cache.
        return callAs(target, "getPlayerInfos", ValueList{Value(ValueList{target})})[1][0]["playerTitle"].asInt();
    }

    Ref<PlayerInfoVO> cachedInfo() {
        // The first request starts the fetch, settling lets the answer in, and the second request
        // returns the filled record.
        PlayerInfoManager::getCachedPlayerInfo(target);
        settle();
        return PlayerInfoManager::getCachedPlayerInfo(target);
    }

    Ref<AdminPlayerTitleDialog> open() {
        // Starts from zero for each dialog, so a count of 1 belongs to the one opened last.
        closings = 0;
        const auto dialog =
            refCast<AdminPlayerTitleDialog>(HudCreationManager::adminTitleDialog(target, [this] { ++closings; }));
        // One update runs before the dialog is handed out, so that its elements are ready for the
        // tests to use.
        HudManager::update();
        return dialog;
    }

    static PlayerTitleScrollCollection& list(AdminPlayerTitleDialog& dialog) {
        return dialog.child<PlayerTitleScrollCollection>(PlayerTitleScrollCollection::kSymbol);
    }

    static void press(AdminPlayerTitleDialog& dialog, const std::string& button) {
        dialog.child<ButtonElement>(button).trigger();
        settle();
    }

    std::int64_t target = 0;
    int closings = 0;
};

TEST_F(TitleTool, AnAdministratorGivesTheChosenTitleAndTakesItAway) {
    // The tests press rows by position up to 3, so fewer titles would make those lookups run past
    // the end.
    ASSERT_EQ(PlayerTitleManager::getPlayerTitles().size(), 4U);
    const Ref<PlayerInfoVO> info = cachedInfo();
    ASSERT_TRUE(info);
    // Set beforehand so that the check after giving the title can show that closing the dialog
    // releases the chat window.
    ChatWindow::keepExtended(true);

    auto dialog = open();
    ASSERT_TRUE(dialog);
    EXPECT_EQ(dialog->child<HudText>("playerName").getText(), "Zed");
    EXPECT_FALSE(list(*dialog).selectedButton()) << "the player has no title";
    EXPECT_EQ(dialog->getTitleIndex(), -1);
    list(*dialog).buttons()[1]->trigger();
    EXPECT_EQ(dialog->getTitleIndex(), 1);
    EXPECT_EQ(dialog->child<HudText>("title").getText(), LocalizationManager::msg("player_title_moderator"));
    // The flag is set on the rows that were not chosen, the reverse of what its name suggests;
    // selectedButton() is the way to ask for the chosen one.
    EXPECT_FALSE(list(*dialog).buttons()[1]->m_ButtonSelected) << "the chosen row in full colour";
    EXPECT_TRUE(list(*dialog).buttons()[0]->m_ButtonSelected);

    press(*dialog, AdminPlayerTitleDialog::kGiveButton);
    EXPECT_TRUE(dialog->isClosed());
    EXPECT_EQ(closings, 1);
    EXPECT_FALSE(ChatWindow::s_KeepExtended) << "the chat window is let go";
    // The record was fetched before the dialog opened and is not fetched again, so the change was
    // made in the cached object itself.
    EXPECT_EQ(info->m_PlayerTitle, 1) << "every view of the cache shows it at once";
    EXPECT_EQ(storedTitle(), 1);

    dialog = open();
    // A dialog opened afresh starts on the title that the player now has.
    EXPECT_EQ(list(*dialog).selectedButton(), list(*dialog).buttons()[1]);
    press(*dialog, AdminPlayerTitleDialog::kStripButton);
    EXPECT_EQ(info->m_PlayerTitle, -1);
    EXPECT_EQ(storedTitle(), -1);
}

TEST_F(TitleTool, APreviewWithoutATintKeepsTheLastOne) {
    auto dialog = open();
    list(*dialog).buttons()[0]->trigger();
    // The tint is optional, so it is asserted before it is dereferenced in the comparisons below.
    const auto tinted = PlayerTitleManager::getPlayerTitle(0)->getBackgroundColor();
    ASSERT_TRUE(tinted);
    const auto preview = dialog->findChild("ModalBackgroundMC");
    ASSERT_TRUE(preview);
    EXPECT_EQ(preview->getDisplay()->colorTransform(), *tinted);
    // Row 2 has no tint of its own. The choice moves on to it, but the preview's colours stay as
    // row 0 left them.
    list(*dialog).buttons()[2]->trigger();
    EXPECT_EQ(dialog->getTitleIndex(), 2);
    EXPECT_EQ(preview->getDisplay()->colorTransform(), *tinted);
}

TEST_F(TitleTool, WithoutAdministratorRightsTheToolGivesNothing) {
    Player::player->m_PlayerType = server::kPlayerTypeMod;
    EXPECT_FALSE(HudCreationManager::adminTitleDialog(target, {})) << "only for administrators";

    Player::player->m_PlayerType = server::kPlayerTypeAdmin;
    auto dialog = open();
    list(*dialog).buttons()[3]->trigger();
    // The rights are lost while the dialog is open, so the button has to check them again when
    // pressed. The server still holds the player as an administrator, so the unchanged title shows
    // that the client held the request back.
    Player::player->m_PlayerType = 0;
    press(*dialog, AdminPlayerTitleDialog::kGiveButton);
    EXPECT_TRUE(dialog->isClosed());
    EXPECT_EQ(closings, 1);
    EXPECT_EQ(storedTitle(), -1) << "nothing was sent";
}

}  // namespace
}  // namespace driftkin
