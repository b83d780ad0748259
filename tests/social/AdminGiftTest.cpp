// The administrators' gift tool on the real dialog, the gifting button, and the gifts as the server keeps them.

#include <gmock/gmock.h>

#include "game/Globals.h"
#include "game/hud/HudCreationManager.h"
#include "game/hud/HudManager.h"
#include "game/hud/buttons/ButtonElement.h"
#include "game/hud/buttons/GiftingButton.h"
#include "game/hud/common/HudText.h"
#include "game/hud/dialog/AdminGiftDialog.h"
#include "game/hud/social/ChatWindow.h"
#include "game/player/Player.h"
#include "managers/DialogManager.h"
#include "managers/battle/ElementManager.h"
#include "managers/beasts/MonsterRarityManager.h"
#include "managers/beasts/MonsterRarityTagVO.h"
#include "managers/saves/SaveDataManager.h"
#include "platform/display/DisplayObjectContainer.h"
#include "platform/display/Events.h"
#include "platform/display/MovieClip.h"
#include "platform/display/Sprite.h"
#include "platform/display/SymbolLibrary.h"
#include "server/admin/Admin.h"
#include "support/game/OnlineTest.h"
#include "support/game/RulesTest.h"
#include "support/game/ScreenTest.h"

namespace driftkin {
namespace {

class AdminGifts : public test::RulesTest {
protected:
    // The tool is opened for the receiver with id 41. The callback counts closings, so a test can
    // tell one from several.
    Ref<AdminGiftDialog> open() {
        const auto dialog = refCast<AdminGiftDialog>(HudCreationManager::adminGiftDialog(41, [this] { ++m_Closed; }));
        frames();
        return dialog;
    }

    static void type(AdminGiftDialog& dialog, const std::string& name, const std::string& text) {
        dialog.child<HudText>(name).setText(text);
    }

    /// The last error notice's text, which closes.
    static std::string lastNotice() {
        // With the tool itself in front there is no notice, and the result is empty. Closing the
        // notice brings the tool back to the front, ready for the next tap.
        const auto notice = DialogManager::getActive();
        if (!notice || refCast<AdminGiftDialog>(notice)) return "";
        const std::string text = notice->getValue("info$infoText").asText();
        notice->close();
        return text;
    }

    int m_Closed = 0;
};

TEST_F(AdminGifts, OnlyAnAdministratorGetsTheToolAndItOpensOnLunarAquaticAndCommon) {
    // The player is not yet an administrator here, so no dialog is made at all.
    EXPECT_FALSE(HudCreationManager::adminGiftDialog(41, {}));
    player().m_PlayerType = Player::kPlayerTypeAdmin;
    const auto dialog = open();
    ASSERT_TRUE(dialog);
    EXPECT_EQ(dialog->chosenOption(), "lunar");
    EXPECT_EQ(dialog->element(), ElementManager::nameToId("aquatic"));
    EXPECT_EQ(dialog->rarity(), MonsterRarityManager::getRarityByOrder(0)->m_Id);
    // The choice decides which inputs are visible. Lunar has an amount but neither elements nor
    // rarities, a rune has both of those and no amount, and a crystal has elements without
    // rarities.
    EXPECT_TRUE(shown(*dialog, "amount"));
    EXPECT_FALSE(shown(*dialog, "flame")) << "elements are for runes and crystals";
    EXPECT_FALSE(shown(*dialog, "rare"));
    savePicture("admin-gift");

    tap(*dialog, "rune");
    EXPECT_FALSE(shown(*dialog, "amount"));
    EXPECT_TRUE(shown(*dialog, "flame"));
    EXPECT_TRUE(shown(*dialog, "rare"));
    tap(*dialog, "crystal");
    EXPECT_TRUE(shown(*dialog, "flame"));
    EXPECT_FALSE(shown(*dialog, "rare"));
    tap(*dialog, "flame");
    EXPECT_EQ(dialog->element(), ElementManager::nameToId("flame"));
    // The back button closes the dialog in front, which is the tool.
    DialogManager::onAndroidBackButton();
    frames();
    EXPECT_EQ(m_Closed, 1) << "the callback runs as it closes";
}

TEST_F(AdminGifts, EachMissingInputIsRefusedInTurnAndTheDialogStays) {
    player().m_PlayerType = Player::kPlayerTypeAdmin;
    const auto dialog = open();
    ASSERT_TRUE(dialog);
    // The inputs are checked in a fixed order and only the first one missing is reported, so each
    // step below fills one gap to reach the next message.
    tap(*dialog, "OkButtonMC");
    EXPECT_EQ(lastNotice(), "Please enter a valid amount to gift.");
    type(*dialog, "amount", "500");
    tap(*dialog, "OkButtonMC");
    EXPECT_EQ(lastNotice(), "Please enter a reason for this gift.");
    tap(*dialog, "crystal");
    type(*dialog, "reason", "sorry for the outage");
    // The field's start text is also "0", so typing it counts as having entered nothing.
    type(*dialog, "atk", "0");
    tap(*dialog, "OkButtonMC");
    EXPECT_EQ(lastNotice(), "Please enter a valid attack and defense for this crystal.")
        << "a typed 0 is the start text";
    type(*dialog, "atk", "7");
    // Three digits would run into the attack's place in the packed value: attack 7 with defence
    // 120 gives the same sum as attack 8 with defence 20.
    type(*dialog, "def", "120");
    tap(*dialog, "OkButtonMC");
    EXPECT_EQ(lastNotice(), "Please enter a valid attack and defense for this crystal.") << "two digits each";
    EXPECT_FALSE(dialog->isClosed());

    // A field emptied and left shows its start text again.
    auto& attack = dialog->child<HudText>("atk");
    attack.setText("");
    // The start text returns when the field loses focus, not when it is emptied, so the event is
    // sent by hand.
    attack.textField().dispatchEvent(Event(display::kEventFocusOut));
    EXPECT_EQ(attack.getText(), "0");
    EXPECT_TRUE(attack.textIsStartText());
}

TEST_F(AdminGifts, ACrystalsValueIsItsElementsPlaceThenAttackAndDefenceInTwoDigits) {
    // The value is element * 10000 + attack * 100 + defence: 30000 + 700 + 12 = 30712. Attack and
    // defence must stay below 100 for the parts to remain separable.
    EXPECT_EQ(AdminGiftDialog::crystalGiftValue(3, 7, 12), 30712);
    EXPECT_EQ(AdminGiftDialog::crystalGiftValue(1, 10, 5), 11005);
}

TEST_F(AdminGifts, TheGiftingButtonFollowsTheDaysAllowance) {
    // The button needs a parent element, so an empty sprite serves as one. checkDisplay() then
    // builds the element that belongs to the clip, and only after that can it be looked up by its
    // display.
    const auto holder = make<HudElement>(*make<display::Sprite>());
    holder->start();
    const Ref<display::MovieClip> clip = display::createSymbol(GiftingButton::kSymbol);
    holder->getDisplayAsContainer()->addChild(clip);
    HudManager::checkDisplay(clip, holder);
    const auto button = holder->getChildElementByDisplay<GiftingButton>(*clip);
    ASSERT_TRUE(button);
    EXPECT_TRUE(button->m_ButtonEnabled);
    while (player().canGiveGift()) player().addGivenGiftToPlayer(1000 + player().getTotalGiftsLeftToGive());
    // The button follows this event, which is sent here by hand once the allowance is used up.
    player().dispatchEvent(CustomEvent(Player::kEventGiveGift));
    EXPECT_FALSE(button->m_ButtonEnabled) << "the last gift of the day is given";
    wait(std::chrono::hours(21));
    // Time passing sends no event, so the button has to be updated to notice that gifts are
    // allowed again.
    button->update();
    EXPECT_TRUE(button->m_ButtonEnabled) << "more than 20 hours after the first";
    holder->cleanup();
}

// Calls the server's methods by name as a chosen player, without any dialog. The answer proper is
// the second item of each reply, hence the [1] throughout.
class AdminGiftsOnline : public test::OnlineTest {};

TEST_F(AdminGiftsOnline, AnAdministratorsGiftWaitsForItsReceiverWhoOpensItOnce) {
    const std::int64_t receiver = addPlayer("Ona");
    // The arguments after the receiver come back below as giftStatus 4, giftType 3 and giftValue
    // 500. The last one is the reason.
    EXPECT_THROW(callAs(receiver, "adminGift", listOf(receiver, 4, 3, 500, "why")), std::exception)
        << "only an administrator";
    const std::int64_t admin = addPlayer("Staff");
    // The rank is set in the server's own data, since the server decides by that and not by what a
    // client says of itself.
    onServer([&](server::Context& context) { server::setPlayerType(context, admin, server::kPlayerTypeAdmin); });
    EXPECT_TRUE(callAs(admin, "adminGift", listOf(receiver, 4, 3, 500, "sorry"))[1].asBool());

    const Value gifts = callAs(receiver, "getGiftsForPlayerId", listOf(receiver))[1];
    // An assertion that ends the test, because the lines below read the first gift.
    ASSERT_EQ(gifts.size(), 1U);
    EXPECT_EQ(gifts[0]["giftStatus"].asInt(), 4);
    EXPECT_EQ(gifts[0]["giftType"].asInt(), 3);
    EXPECT_EQ(gifts[0]["giftValue"].asInt(), 500);
    EXPECT_EQ(gifts[0]["givingPlayerInfo"][0]["username"].asText(), "Staff");
    // Being an administrator allows giving, but not reading another player's gifts.
    EXPECT_THROW(callAs(admin, "getGiftsForPlayerId", listOf(receiver)), std::exception) << "nobody else's";

    // A gift is named by giver, receiver, time given, type and value. The time is passed back as
    // the text that the server sent, so that it matches the stored gift.
    const ValueList open = listOf(admin, receiver, gifts[0]["timeGiven"].asText(), 3, 500);
    ValueList openToConfirm = open;
    // The trailing true announces that a confirmation will follow. Until then "okay" is only a
    // check, and the gift stays in the list, so a game that stops before saving does not lose it.
    openToConfirm.push_back(true);
    EXPECT_EQ(callAs(receiver, "verifyGiftReceived", openToConfirm)[1].asText(), "okay");
    EXPECT_EQ(callAs(receiver, "getGiftsForPlayerId", listOf(receiver))[1].size(), 1U)
        << "waiting until the game confirms it with its save";
    callAs(receiver, "confirmGiftReceived", open);
    // After the confirmation the two calls refuse differently: verifying answers with some other
    // text, while confirming again throws.
    EXPECT_NE(callAs(receiver, "verifyGiftReceived", openToConfirm)[1].asText(), "okay") << "once";
    EXPECT_THROW(callAs(receiver, "confirmGiftReceived", open), std::exception) << "once";
    EXPECT_EQ(callAs(receiver, "getGiftsForPlayerId", listOf(receiver))[1].size(), 0U);

    // A game of an earlier version opens a gift without confirming it: the server takes it as opened at once.
    EXPECT_TRUE(callAs(admin, "adminGift", listOf(receiver, 4, 3, 200, "again"))[1].asBool());
    const Value second = callAs(receiver, "getGiftsForPlayerId", listOf(receiver))[1];
    ASSERT_EQ(second.size(), 1U);
    // The same list without the trailing true, so this "okay" already uses up the gift and the
    // second try is refused.
    const ValueList openAsBefore = listOf(admin, receiver, second[0]["timeGiven"].asText(), 3, 200);
    EXPECT_EQ(callAs(receiver, "verifyGiftReceived", openAsBefore)[1].asText(), "okay");
    EXPECT_NE(callAs(receiver, "verifyGiftReceived", openAsBefore)[1].asText(), "okay") << "once";
    EXPECT_EQ(callAs(receiver, "getGiftsForPlayerId", listOf(receiver))[1].size(), 0U);
}

/// The tool of a logged-in administrator, against the real server.
class AdminGiftsSent : public test::OnlineTest {
protected:
    void SetUp() override {
        // The base class comes first, as the steps after it build on its server and player. The
        // content is loaded before the managers, and the main player is made before its rank is
        // set.
        test::OnlineTest::SetUp();
        test::loadPackedContent();
        SaveDataManager::init();
        test::initRuleManagers();
        test::useDialogStage(Globals::s_UIStageWidth, Globals::s_UIStageHeight);
        test::makeMainPlayer();
        // Both sides need the rank: this one lets the dialog open, and the one set on the server
        // lets the gift through.
        Player::player->m_PlayerType = Player::kPlayerTypeAdmin;
        onServer([](server::Context& context) {
            server::setPlayerType(context, Globals::playerID, server::kPlayerTypeAdmin);
        });
    }

    void TearDown() override {
        // Dialogs, the chat setting and the main player are static state that would otherwise
        // carry over into the next test. The dialogs close while the player still exists.
        DialogManager::closeAll();
        ChatWindow::keepExtended(false);
        Player::player = nullptr;
    }

    /// The text of the notice in front, which closes.
    static std::string notice() {
        // An empty result means that no notice is showing, even if the tool itself is open.
        const auto front = DialogManager::getActive();
        if (!front || refCast<AdminGiftDialog>(front)) return "";
        const std::string text = front->getValue("info$infoText").asText();
        front->close();
        return text;
    }
};

TEST_F(AdminGiftsSent, AGiftThatTheServerRefusesIsNotReportedAsSent) {
    const std::int64_t receiver = addPlayer("Ona");
    const auto dialog = refCast<AdminGiftDialog>(HudCreationManager::adminGiftDialog(receiver, {}));
    ASSERT_TRUE(dialog);
    // Lets outstanding work finish, here and after each sending, because the server's reply
    // arrives later than the click.
    settle();
    // An amount of 0 gets past the dialog's own check, so the refusal comes from the server.
    dialog->child<HudText>("amount").setText("0");
    dialog->child<HudText>("reason").setText("sorry for the outage");
    dialog->child<ButtonElement>("OkButtonMC").trigger();
    settle();
    EXPECT_EQ(notice(), "The gift was not sent.") << "the server takes no gift of nothing";
    // The dialog stays open with its inputs, which is why the second attempt sets only the amount
    // and keeps the reason.
    EXPECT_FALSE(dialog->isClosed());

    dialog->child<HudText>("amount").setText("500");
    dialog->child<ButtonElement>("OkButtonMC").trigger();
    settle();
    EXPECT_EQ(notice(), "Gift Sent");
    EXPECT_TRUE(dialog->isClosed());
    // Exactly one gift waits: the refused attempt left nothing behind.
    EXPECT_EQ(callAs(receiver, "getGiftsForPlayerId", listOf(receiver))[1].size(), 1U);
}

}  // namespace
}  // namespace driftkin
