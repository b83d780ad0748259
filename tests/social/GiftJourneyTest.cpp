// In the whole game, by taps: a gift from another player waits in the friends dialog, opens once into the player's
// lunar, and the player's gift back reaches the giver, who opens it in turn.

#include "game/Globals.h"
#include "game/hud/buttons/ButtonElement.h"
#include "game/hud/dialog/social/FriendsDialog.h"
#include "game/hud/dialog/social/GiftInboxElement.h"
#include "game/player/Player.h"
#include "managers/social/GiftVO.h"
#include "support/game/Journey.h"
#include "support/game/JourneyScreen.h"

namespace driftkin::test {
namespace {

/// What the roll may give a player of any level.
constexpr int kGiftOfLunar = 300;

TEST_F(Journey, AGiftFromAnotherPlayerOpensOnceAndTheGiftBackReachesThem) {
    const std::int64_t ida = addPlayer("Ida", {{"level", 3}});
    start(Save::afterTutorial());
    ASSERT_EQ(callAs(ida, "queueThisGift", {Globals::playerID, GiftVO::kGiftTypeLunar, kGiftOfLunar})[1].asText(),
              "okay");
    const int lunar = Player::player->getGameVar(Player::GAME_VAR_CURRENCY);

    // The first look at the gifts also tells of the day's bonus, which waits above Ida's gift.
    tap("FriendsButtonMC").wait(std::chrono::seconds(2)).readNotices();
    const Ref<FriendsDialog> dialog = DialogManager::getDialogByType<FriendsDialog>();
    ASSERT_TRUE(dialog);
    const Ref<GiftInboxElement> row = dialog->findChild<GiftInboxElement>(GiftInboxElement::kSymbol);
    ASSERT_TRUE(row) << "Ida's gift waits in the gifts tab";
    savePicture("journey-gift-waiting");

    tap(*row, "unboxButton").wait(std::chrono::seconds(2));
    EXPECT_EQ(Player::player->getGameVar(Player::GAME_VAR_CURRENCY), lunar + kGiftOfLunar);
    savePicture("journey-gift-opened");

    // The same button now gives a gift back, once.
    tap(*row, "unboxButton").wait(std::chrono::seconds(2));
    const Ref<ButtonElement> button = row->findChild<ButtonElement>("unboxButton");
    ASSERT_TRUE(button);
    EXPECT_FALSE(button->m_ButtonEnabled) << "one gift back to Ida in this period";
    const ValueList idasGifts = callAs(ida, "getGiftsForPlayerId", {ida})[1].list();
    ASSERT_EQ(idasGifts.size(), 1U) << "the gift back reached Ida";
    const Value& back = idasGifts[0];
    EXPECT_EQ(back["givingPlayerInfo"][0]["player_id"].asInt64(), Globals::playerID);
    const ValueList open{Globals::playerID, ida, back["timeGiven"], back["giftType"], back["giftValue"]};
    EXPECT_EQ(callAs(ida, "verifyGiftReceived", open)[1].asText(), "okay");
    EXPECT_NE(callAs(ida, "verifyGiftReceived", open)[1].asText(), "okay");

    // Ida's gift was opened: a new look at the gifts lists it no more, and the lunar stays as it was.
    dismissDialogs();
    tap("FriendsButtonMC").wait(std::chrono::seconds(2)).readNotices();
    const Ref<FriendsDialog> again = DialogManager::getDialogByType<FriendsDialog>();
    ASSERT_TRUE(again);
    EXPECT_FALSE(again->findChild<GiftInboxElement>(GiftInboxElement::kSymbol));
    EXPECT_EQ(Player::player->getGameVar(Player::GAME_VAR_CURRENCY), lunar + kGiftOfLunar);
}

}  // namespace
}  // namespace driftkin::test
