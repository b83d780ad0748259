// In the whole game, by taps: a gift from another player waits in the friends dialog, opens once into the player's
// lunar, and the player's gift back reaches the giver, who opens it in turn.

#include "engine/objects/Tile.h"
#include "game/Globals.h"
#include "game/hud/buttons/ButtonElement.h"
#include "game/hud/common/FriendPanel.h"
#include "game/hud/dialog/alliances/AllianceDialog.h"
#include "game/hud/dialog/alliances/AllianceMemberOptions.h"
#include "game/hud/dialog/alliances/AllianceMemberScrollCollection.h"
#include "game/hud/dialog/alliances/AllianceScrollCollection.h"
#include "game/hud/dialog/alliances/MyAlliancePanel.h"
#include "game/hud/dialog/missions/SetPlayerNameDialog.h"
#include "game/hud/dialog/social/FriendsDialog.h"
#include "game/hud/dialog/social/GiftInboxElement.h"
#include "game/player/Player.h"
#include "managers/alliances/AllianceManager.h"
#include "managers/buildings/BuildingDataVO.h"
#include "managers/buildings/BuildingManager.h"
#include "managers/social/FriendsInfoVO.h"
#include "managers/social/GiftVO.h"
#include "platform/services/NativeAlert.h"
#include "platform/services/SocialShare.h"
#include "support/game/AllianceSteps.h"
#include "support/game/Alliances.h"
#include "support/game/Journey.h"
#include "support/game/JourneyScreen.h"

namespace driftkin::test {
namespace {

/// What the roll may give a player of any level.
constexpr int kGiftOfLunar = 300;
/// The comm tower's repair, and some.
constexpr int kEnoughForTheTower = 60000;
/// How long the game of a player who asked to join may go without asking how the request stands, and a little more.
constexpr std::chrono::seconds kJoinRequestPoll{70};

/// Asks from the comm tower to join the first alliance listed, which its leader then takes the player into.
void joinTheListedAlliance(Journey& game, std::int64_t leader) {
    journey::askToJoinTheListedAlliance(game, "Ann");
    ASSERT_TRUE(game.callAs(leader, "changeAllianceMemberRank", {Globals::playerID, 4})[1]["success"].asBool());
    game.wait(kJoinRequestPoll).readNotices();
    ASSERT_TRUE(AllianceManager::playerAlliance);
}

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

namespace driftkin::test {
namespace {

TEST_F(Journey, GiftsFromTheAllianceMemberListAndItsOptionsReachTheMembersOncePerPeriod) {
    const std::int64_t ada = addPlayer("Ada", {{"level", 12}});
    const auto allianceId = alliances::foundId(*this, ada, "Nightwings", {.isPrivate = 1});
    const std::int64_t bo = addPlayer("Bo", {{"level", 6}});
    callAs(bo, "joinAllianceRequest", {allianceId, ""});
    ASSERT_TRUE(callAs(ada, "changeAllianceMemberRank", {bo, 4})[1]["success"].asBool());
    start(Save::afterTutorial().withLunar(kEnoughForTheTower));
    joinTheListedAlliance(*this, ada);
    if (HasFatalFailure()) return;

    tapBuilding(BuildingManager::kBuildingTypeCommTower).tap("AllianceButtonMC").wait(std::chrono::seconds(2));
    const Ref<AllianceDialog> dialog = journey::frontDialog<AllianceDialog>("the alliance dialog");
    AllianceMemberScrollCollection& list = dialog->alliancePage().memberList();
    const auto rowOf = [&list](std::int64_t member) {
        Ref<HudElement> row;
        for (std::size_t i = 0; i < list.memberList().size() && i < list.rows().size(); ++i) {
            if (list.memberList()[i]->friendID == member)
                row = list.getChildElementByDisplay<HudElement>(*list.rows()[i]);
        }
        return row;
    };
    const Ref<HudElement> adasRow = rowOf(ada);
    ASSERT_TRUE(adasRow) << "Ada is listed";
    tap(*adasRow, AllianceMemberScrollCollectionItem::kGiftButton).wait(std::chrono::seconds(2));
    savePicture("journey-gift-alliance-member");

    const ValueList adasGifts = callAs(ada, "getGiftsForPlayerId", {ada})[1].list();
    ASSERT_EQ(adasGifts.size(), 1U) << "the gift reached Ada";
    EXPECT_EQ(adasGifts[0]["givingPlayerInfo"][0]["player_id"].asInt64(), Globals::playerID);
    const Ref<ButtonElement> gift = adasRow->findChild<ButtonElement>(AllianceMemberScrollCollectionItem::kGiftButton);
    ASSERT_TRUE(gift);
    EXPECT_FALSE(gift->m_ButtonEnabled) << "one gift to Ada in this period";

    // The options beside Bo's row give him one as well.
    const Ref<HudElement> bosRow = rowOf(bo);
    ASSERT_TRUE(bosRow) << "Bo is listed";
    tap(*bosRow, AllianceMemberScrollCollectionItem::kOptionsButton);
    const Ref<AllianceMemberOptions> options = list.memberOptions();
    ASSERT_TRUE(options);
    tap(*options, AllianceMemberOptions::kGiftButton).wait(std::chrono::seconds(2));
    savePicture("journey-gift-alliance-options");
    const ValueList bosGifts = callAs(bo, "getGiftsForPlayerId", {bo})[1].list();
    ASSERT_EQ(bosGifts.size(), 1U) << "the gift reached Bo";
    EXPECT_EQ(bosGifts[0]["givingPlayerInfo"][0]["player_id"].asInt64(), Globals::playerID);
    EXPECT_EQ(Player::player->getTotalGiftsLeftToGive(), 1);
}

TEST_F(Journey, AGiftFromAFriendsRowReachesTheFriend) {
    const std::int64_t ona = addPlayer("Ona", {{"level", 4}});
    callAs(ona, "addFacebookIdToPlayerId", {"222"});
    SocialShare::setAccount("111", {"222"});
    start(Save::afterTutorial());

    tap("FriendsButtonMC").wait(std::chrono::seconds(2)).readNotices();
    ASSERT_TRUE(DialogManager::getDialogByType<FriendsDialog>());
    // The player signs in to the social network, which finds Ona among the friends and shows the friends tab.
    tap("facebookButton");
    const Ref<NativeAlert> question = NativeAlert::current();
    ASSERT_TRUE(question);
    question->press(0);
    wait(std::chrono::seconds(2));
    const Ref<FriendsDialog> dialog = DialogManager::getDialogByType<FriendsDialog>();
    ASSERT_TRUE(dialog);
    const Ref<FriendPanel> row = dialog->findChild<FriendPanel>(FriendPanel::kSymbol);
    ASSERT_TRUE(row) << "Ona is listed";

    tap(*row, "GiftButtonMC").wait(std::chrono::seconds(2));
    savePicture("journey-gift-friend");
    const ValueList onasGifts = callAs(ona, "getGiftsForPlayerId", {ona})[1].list();
    ASSERT_EQ(onasGifts.size(), 1U) << "the gift reached Ona";
    EXPECT_EQ(onasGifts[0]["givingPlayerInfo"][0]["player_id"].asInt64(), Globals::playerID);
    const Ref<ButtonElement> gift = row->findChild<ButtonElement>("GiftButtonMC");
    ASSERT_TRUE(gift);
    EXPECT_FALSE(gift->m_ButtonEnabled);
}

}  // namespace
}  // namespace driftkin::test
