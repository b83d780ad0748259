// In the whole game, by taps: a gift from another player waits in the friends dialog, opens once into the player's
// lunar, and the player's gift back reaches the giver, who opens it in turn; a gift of any kind that the full storage
// would cut asks first and waits.

#include "engine/objects/Tile.h"
#include "engine/tags/RewardTag.h"
#include "game/Globals.h"
#include "game/hud/buttons/ButtonElement.h"
#include "game/hud/common/FriendPanel.h"
#include "game/hud/dialog/ConfirmationDialogSimple.h"
#include "game/hud/dialog/InfoDialog.h"
#include "game/hud/dialog/alliances/AllianceDialog.h"
#include "game/hud/dialog/alliances/AllianceMemberOptions.h"
#include "game/hud/dialog/alliances/AllianceMemberScrollCollection.h"
#include "game/hud/dialog/alliances/AllianceScrollCollection.h"
#include "game/hud/dialog/alliances/MyAlliancePanel.h"
#include "game/hud/dialog/missions/SetPlayerNameDialog.h"
#include "game/hud/dialog/social/AdminGiftInboxElement.h"
#include "game/hud/dialog/social/FriendsDialog.h"
#include "game/hud/dialog/social/FriendsScrollCollection.h"
#include "game/hud/dialog/social/GiftInboxElement.h"
#include "game/hud/dialog/social/GiftSpecialInboxElement.h"
#include "game/player/Player.h"
#include "managers/alliances/AllianceManager.h"
#include "managers/buildings/BuildingDataVO.h"
#include "managers/buildings/BuildingManager.h"
#include "managers/data/LocalizationManager.h"
#include "managers/social/FriendsInfoVO.h"
#include "managers/social/GiftInbox.h"
#include "managers/social/GiftVO.h"
#include "platform/services/NativeAlert.h"
#include "platform/services/SocialShare.h"
#include "server/admin/Admin.h"
#include "support/game/AllianceSteps.h"
#include "support/game/Alliances.h"
#include "support/game/Journey.h"
#include "support/game/JourneyScreen.h"
#include "support/game/RewardTags.h"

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

namespace driftkin::test {
namespace {

bool aPlayerGiftWaits(int type, int value) {
    return std::ranges::any_of(GiftInbox::s_GiftsToGive, [&](const Ref<GiftVO>& gift) {
        return gift->m_GiftType == type && gift->m_GiftValue == value &&
               (gift->m_GiftStatus == GiftVO::kGiftStatusGiven || gift->m_GiftStatus == GiftVO::kGiftStatusAdmin);
    });
}

/// The question in front, or null.
Ref<ConfirmationDialogSimple> questionInFront() {
    const auto question = DialogManager::getDialogByType<ConfirmationDialogSimple>();
    return question && DialogManager::isActive(*question) ? question : nullptr;
}

TEST_F(Journey, AGiftThatTheStorageWouldCutAsksFirstAndWaitsUntilThePlayerSaysYes) {
    // A gift of each kind brings lunar to a player whose storage is full.
    const std::int64_t ida = addPlayer("Ida", {{"level", 3}});
    const std::int64_t staff = addPlayer("Staff");
    onServer([staff](server::Context& context) { server::setPlayerType(context, staff, server::kPlayerTypeAdmin); });
    start(Save::afterTutorial());
    ASSERT_EQ(callAs(ida, "queueThisGift", {Globals::playerID, GiftVO::kGiftTypeLunar, kGiftOfLunar})[1].asText(),
              "okay");
    ASSERT_TRUE(callAs(staff, "adminGift",
                       {Globals::playerID, GiftVO::kGiftStatusAdmin, GiftVO::kGiftTypeLunar, 500, "sorry"})[1]
                    .asBool());
    Player::player->addRewardGift(kGiftSourceSpecialEvent, *lunarReward(250));
    GiftInbox::setDailyBonusGift(lunarReward(400));
    const int cap = Player::player->getMaxCurrency();
    Player::player->setCurrency(cap);

    struct Row {
        const char* symbol;
        int lunar;
        std::function<bool()> waits;
    };
    const std::vector<Row> rows = {
        {GiftSpecialInboxElement::kSymbol, 400, [] { return GiftInbox::getDailyBonus() != nullptr; }},
        {GiftSpecialInboxElement::kRewardGiftSymbol, 250, [] { return GiftInbox::getRewardGiftCount() == 1; }},
        {GiftInboxElement::kSymbol, kGiftOfLunar,
         [] { return aPlayerGiftWaits(GiftVO::kGiftTypeLunar, kGiftOfLunar); }},
        {AdminGiftInboxElement::kSymbol, 500, [] { return aPlayerGiftWaits(GiftVO::kGiftTypeLunar, 500); }},
    };
    const auto openTheGifts = [this] {
        dismissDialogs();
        tap("FriendsButtonMC").wait(std::chrono::seconds(2)).readNotices();
        return DialogManager::getDialogByType<FriendsDialog>();
    };
    // A row below the list's window is first scrolled to, as a player would, with the wheel over the list.
    const auto tapTheRow = [](const FriendsDialog& dialog, const Row& row) {
        const Ref<HudElement> widget = dialog.findChild<HudElement>(row.symbol);
        if (!widget) return widget;
        const display::DisplayObject& button = *widget->child("unboxButton").getDisplay();
        const auto list = dialog.findChild<FriendsScrollCollection>(FriendsScrollCollection::kSymbol);
        const auto window = list ? list->getChildElementByDisplayType(ScrollCollection::kWindowSymbol) : nullptr;
        if (window) {
            const Rect area = window->getDisplay()->getBounds(nullptr);
            for (int notch = 0; notch < 10 && !area.contains(journey::centreOf(button)); ++notch)
                wheel(area.center(), journey::centreOf(button).y > area.center().y ? -1 : 1);
        }
        tap(button).wait(std::chrono::seconds(1));
        return widget;
    };

    // Each asks first, telling what would be lost; closing the question keeps the lunar as it was and the gift.
    Ref<FriendsDialog> dialog = openTheGifts();
    ASSERT_TRUE(dialog);
    for (const Row& row : rows) {
        SCOPED_TRACE(row.symbol);
        const Ref<HudElement> widget = tapTheRow(*dialog, row);
        ASSERT_TRUE(widget) << "the gift waits in the gifts tab";
        const auto question = questionInFront();
        ASSERT_TRUE(question) << "the gift was opened without a word";
        EXPECT_EQ(question->infoTitle(), LocalizationManager::msg("storage_overflow_title"));
        EXPECT_NE(question->infoText().find(std::to_string(row.lunar)), std::string::npos) << question->infoText();
        EXPECT_TRUE(question->infoText().ends_with(LocalizationManager::msg("storage_overflow_open_gift")))
            << "it asks about opening a gift, not collecting a reward: " << question->infoText();
        if (&row == &rows.front()) savePicture("journey-gift-at-the-cap");
        tap(*question, "CancelButtonMC").wait(std::chrono::seconds(1));
        EXPECT_EQ(Player::player->currency(), cap);
        EXPECT_TRUE(row.waits()) << "the gift waits";
        EXPECT_TRUE(widget->child<ButtonElement>("unboxButton").m_ButtonEnabled) << "it can be opened later";
    }

    // They still wait when the gifts are looked at again; yes opens each, and the loss is told as the lunar comes.
    dialog = openTheGifts();
    ASSERT_TRUE(dialog);
    for (const Row& row : rows) {
        SCOPED_TRACE(row.symbol);
        ASSERT_TRUE(row.waits());
        ASSERT_TRUE(tapTheRow(*dialog, row));
        const auto question = questionInFront();
        ASSERT_TRUE(question);
        tap(*question, "OkButtonMC").wait(std::chrono::seconds(2));
        const auto notice = refCast<InfoDialog>(DialogManager::getActive());
        ASSERT_TRUE(notice) << "the loss is told";
        EXPECT_EQ(notice->infoTitle(), LocalizationManager::msg("collect_max_lunar_title"));
        readNotices();
        EXPECT_FALSE(row.waits()) << "the gift was opened";
        EXPECT_EQ(Player::player->currency(), cap);
    }
    dialog = openTheGifts();
    ASSERT_TRUE(dialog);
    EXPECT_EQ(dialog->list().getTotalGiftCount(), 0) << "the server holds none of them waiting";
}

}  // namespace
}  // namespace driftkin::test
