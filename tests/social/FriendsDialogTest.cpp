// The friends dialog: its gifts tab with the rows of every kind of gift, its friends list and its news tab.

#include <array>

#include "engine/tags/MonsterTag.h"
#include "engine/tags/RewardTag.h"
#include "engine/util/Utils.h"
#include "game/hud/buttons/ButtonElement.h"
#include "game/hud/dialog/social/AdminGiftInboxElement.h"
#include "game/hud/dialog/social/FriendsDialog.h"
#include "game/hud/dialog/social/FriendsScrollCollection.h"
#include "game/hud/dialog/social/GiftSpecialInboxElement.h"
#include "game/tracked/CrystalDataVO.h"
#include "generated/io2/PlayerSaveData.h"
#include "managers/alliances/AllianceConstants.h"
#include "managers/beasts/MonsterManager.h"
#include "managers/data/LocalizationManager.h"
#include "managers/saves/SaveDataManager.h"
#include "managers/social/FacebookManager.h"
#include "managers/social/GiftInbox.h"
#include "managers/social/GiftManager.h"
#include "managers/social/GiftVO.h"
#include "managers/social/PlayerInfoVO.h"
#include "managers/tutorial/TutorialManager.h"
#include "platform/display/DisplayObjectContainer.h"
#include "platform/display/MovieClip.h"
#include "support/game/RewardTags.h"
#include "support/game/RulesTest.h"

namespace driftkin {
namespace {

using FS = FriendsScrollCollection;
using test::lunarReward;

// Builds gifts and friends by hand, puts them in the static stores of GiftInbox and
// FacebookManager, opens the friends dialog and checks its rows, buttons and payments. Rows are
// made from the stores when a tab is shown, so a test that fills the gifts calls showGiftsAgain
// and runs frames before it looks at a row. Rows are reached by index, which makes their order
// part of what is tested. The stores outlive the dialog, so tests set or empty what they depend
// on.
Ref<GiftVO> gift(int type, int value, int status, std::int64_t giverId) {
    auto made = make<GiftVO>();
    made->m_GiftType = type;
    made->m_GiftValue = value;
    made->m_GiftStatus = status;
    made->m_TheGiver = make<PlayerInfoVO>(giverId);
    made->m_TheGiver->m_Name = "<b>Mira</b>";
    made->m_TheGiver->m_Level = 12;
    return made;
}

// The medals decide the place in the friends list. Tests make new records for each round, since
// the building of the list may change the friend source of an entry.
Ref<PlayerInfoVO> friendOf(std::int64_t id, int medals) {
    auto made = make<PlayerInfoVO>(id);
    made->m_Medals = medals;
    made->m_FriendSource = PlayerInfoVO::kFriendSourceFlagFacebook;
    return made;
}

class FriendsDialogs : public test::RulesTest {
protected:
    void SetUp() override {
        RulesTest::SetUp();
        // Marked as seen so that this tutorial dialog has no cause to come up; open() takes
        // whichever dialog is active.
        TutorialManager::setTutorialDialogViewed(TutorialManager::kDialogDailyBonus);
    }

    Ref<FriendsDialog> open() {
        HudCreationManager::friendsDialog();
        frames();
        // The active dialog is cast to the expected type, which is why callers assert the result
        // before they use it.
        return refCast<FriendsDialog>(DialogManager::getActive());
    }

    /// The gifts tab is built from the store when it is shown again.
    static void showGiftsAgain(FriendsDialog& dialog) {
        // The detour through the friends state makes the return to the gifts a real change of
        // state.
        dialog.list().onSwitchFriendsDialogState(FS::kStateFriends);
        dialog.list().onSwitchFriendsDialogState(FS::kStateGifts);
    }

    static std::string symbolOf(const display::DisplayObject& row) { return row.linkageName(); }

    // A part that does not exist counts as not shown, so false does not tell a hidden part from an
    // absent one. Only the part's own flag is read, not that of its parents.
    static bool shown(const HudElement& owner, const std::string& name) {
        const auto part = owner.getDisplayAsContainer()->getChildByName(name);
        return part && part->visible();
    }

    template <class T>
    static Ref<T> rowWidget(FriendsDialog& dialog, std::size_t index) {
        // Finds the widget that belongs to the row's display object. An index past the last row
        // throws from at() and does not read beyond the list.
        return dialog.list().getChildElementByDisplay<T>(*dialog.list().rows().at(index));
    }
};

TEST_F(FriendsDialogs, TheGiftsTabListsTheDailyBonusThenRewardGiftsNewestFirstThenPlayerGifts) {
    GiftInbox::setDailyBonusGift(lunarReward(100));
    // Added at 1000 with sub-sort orders 0 and 1, and at 2000.
    GiftInbox::addRewardGift("first", kGiftSourceAdmin, *lunarReward(10), "", 0 - 100 * 1000);
    GiftInbox::addRewardGift("second", kGiftSourceAdmin, *lunarReward(20), "referral_gift_giver", 1 - 100 * 1000);
    GiftInbox::addRewardGift("third", kGiftSourceSpecialEvent, *lunarReward(30), "", 0 - 100 * 2000);
    // An id that is already in the inbox is not added again: the row count stays at six, and the
    // claim below pays the 30 of the earlier gift, not 99.
    GiftInbox::addRewardGift("third", kGiftSourceSpecialEvent, *lunarReward(99), "", 0);
    // Both gifts hold the same amount; the status alone gives the second one the administrator's
    // row.
    GiftInbox::s_GiftsToGive = {gift(GiftVO::kGiftTypeLunar, 1500, GiftVO::kGiftStatusGiven, 41),
                                gift(GiftVO::kGiftTypeLunar, 1500, GiftVO::kGiftStatusAdmin, 1)};
    const auto dialog = open();
    ASSERT_TRUE(dialog);
    showGiftsAgain(*dialog);
    frames();
    const auto& rows = dialog->list().rows();
    // One daily bonus, three reward gifts and two gifts from the list of player gifts.
    ASSERT_EQ(rows.size(), 6U);
    EXPECT_EQ(dialog->list().getTotalGiftCount(), 6);
    const std::vector<std::string> symbols = {"GiftSpecialInboxObjectMC",
                                              "GiftSpecialEventInboxObjectMC",
                                              "GiftSpecialEventInboxObjectMC",
                                              "GiftSpecialEventInboxObjectMC",
                                              "GiftInboxObjectMC",
                                              "AdminGiftInboxObjectMC"};
    for (std::size_t i = 0; i < rows.size(); ++i) EXPECT_EQ(symbolOf(*rows[i]), symbols[i]) << i;
    std::vector<std::string> order;
    // Rows 1 to 3 are the reward gifts, and each carries its gift's id in its instance name.
    for (std::size_t i = 1; i < 4; ++i) order.push_back(GiftSpecialInboxElement::rewardGiftIdOf(rows[i]->name()));
    EXPECT_THAT(order, testing::ElementsAre("third", "first", "second"));
    EXPECT_FALSE(shown(*dialog, FriendsDialog::kNoGiftsText));

    const auto daily = rowWidget<HudElement>(*dialog, 0);
    EXPECT_EQ(textOf(*daily, "playerName"), LocalizationManager::msg("driftkin_hq"));
    // Row 3 is "second", the one reward gift added with a giver's message key, which is shown
    // translated.
    EXPECT_EQ(textOf(*rowWidget<HudElement>(*dialog, 3), "playerName"),
              LocalizationManager::msg("referral_gift_giver"));
    EXPECT_EQ(textOf(*rowWidget<HudElement>(*dialog, 4), "playerName"), "<b>Mira</b>") << "another's text is plain";
    EXPECT_EQ(textOf(*rowWidget<HudElement>(*dialog, 4), "giftDescription"),
              GiftManager::describeGift(*GiftInbox::s_GiftsToGive[0]));
    // An administrator's row shows the bare amount, where a player's row shows the description
    // from GiftManager.
    EXPECT_EQ(textOf(*rowWidget<HudElement>(*dialog, 5), "giftDescription"), "1500");
    const auto icon =
        rowWidget<HudElement>(*dialog, 4)->getDisplayAsContainer()->getChildByName<display::MovieClip>("rewardIcon");
    ASSERT_TRUE(icon);
    EXPECT_EQ(icon->currentLabel(), "currency");
    const auto word = Utils::getChildByName(Utils::NativeObject(icon), "rewardWord");
    // Either is fine, a word that is absent or one that is hidden.
    EXPECT_FALSE(word && word->visible()) << "the description names the amount; no word stands beside the icon";
    savePicture("friends-gifts");

    // Claiming: the daily bonus, then the newest reward gift.
    const int before = player().getGameVar(Player::GAME_VAR_CURRENCY);
    tap(*daily, "unboxButton");
    EXPECT_FALSE(GiftInbox::getDailyBonus());
    // The row is still held here, so its button can be checked after the claim: it is greyed and
    // cannot claim twice.
    EXPECT_FALSE(daily->child<ButtonElement>("unboxButton").m_ButtonEnabled);
    // Index 1 still means "third", as the claim of the daily bonus has not moved the rows up.
    tap(*rowWidget<HudElement>(*dialog, 1), "unboxButton");
    EXPECT_EQ(GiftInbox::getRewardGiftCount(), 2);
    // The daily 100 and the 30 of "third" are paid, 130 together; the gifts of 10 and 20 still
    // wait.
    EXPECT_EQ(player().getGameVar(Player::GAME_VAR_CURRENCY), before + 100 + 30);
}

TEST_F(FriendsDialogs, OpeningAPlayerGiftOffersAGiftBackOnlyWhenThePlayerMayStillGiveOne) {
    // The round without a given gift has to come first, because the record made in the second
    // round is not taken back.
    for (const bool alreadyGiven : {false, true}) {
        SCOPED_TRACE(alreadyGiven);
        constexpr std::int64_t giver = 41;
        if (alreadyGiven) player().addGivenGiftToPlayer(giver);
        // The list is replaced in each round, so the gift at index 0 is unopened again.
        GiftInbox::s_GiftsToGive = {gift(GiftVO::kGiftTypeStargem, 5, GiftVO::kGiftStatusGiven, giver)};
        const auto dialog = open();
        ASSERT_TRUE(dialog);
        showGiftsAgain(*dialog);
        frames();
        const auto row = rowWidget<HudElement>(*dialog, 0);
        tap(*row, "unboxButton");
        // The opened gift stays in the list and only its status changes.
        EXPECT_EQ(GiftInbox::s_GiftsToGive.at(0)->m_GiftStatus, GiftVO::kGiftStatusReceived);
        EXPECT_EQ(textOf(*row, "buttonText"), LocalizationManager::msg("Gift_Back")) << "before the server answers";
        // The caption offers a gift back in both rounds; what tells them apart is whether the
        // button can be pressed.
        EXPECT_EQ(row->child<ButtonElement>("unboxButton").m_ButtonEnabled, !alreadyGiven);
        // Closed so that the next round builds a new dialog from the new gift.
        dialog->close();
        frames();
    }
}

// A friend's gift button is lit only while a gift to that friend may be sent: a gift from the row greys it at once,
// a gift that uses up the day's last greys every row, and a gift sent to the friend from elsewhere (the gifts tab's
// gift back, a member's pop-up in the alliance) greys the friend's row in the list that stays open.
TEST_F(FriendsDialogs, EachFriendsGiftButtonGreysOnceNoGiftToThatFriendCanBeSent) {
    // Switched on before the dialog opens, so that the Facebook friends are taken into the list.
    FacebookManager::s_CanAccessFacebook = true;
    // Medals fall from 30 to 10, the order in which the list sorts, so row 0 is 5007, row 1 is
    // 5008 and row 2 is 5009.
    FacebookManager::s_PlayerFriends = {friendOf(5007, 30), friendOf(5008, 20), friendOf(5009, 10)};
    const std::array names = {"Ada", "Bo", "Cy"};
    for (std::size_t i = 0; i < names.size(); ++i) {
        FacebookManager::s_PlayerFriends[i]->m_Name = names[i];
        FacebookManager::s_PlayerFriends[i]->m_AllianceRank = AllianceConstants::kAllianceRankLeft;
    }
    const auto dialog = open();
    ASSERT_TRUE(dialog);
    tap(*dialog, FriendsDialog::kFriendsTab);
    frames();
    ASSERT_EQ(dialog->list().rows().size(), 3U);
    // Looks up the rows anew on each call, so it also holds if the list has been built again in
    // between.
    const auto lit = [&] {
        std::vector<bool> out;
        for (std::size_t i = 0; i < 3; ++i) {
            const auto row = rowWidget<HudElement>(*dialog, i);
            out.push_back(row->child<ButtonElement>("GiftButtonMC").m_ButtonEnabled);
        }
        return out;
    };
    ASSERT_EQ(lit(), (std::vector<bool>{true, true, true}));

    // A gift to the third friend sent from elsewhere.
    ASSERT_TRUE(GiftManager::queueGiveGiftToPlayer(12, 5009, PlayerInfoVO::kFriendSourceFlagFacebook));
    frames();
    EXPECT_EQ(lit(), (std::vector<bool>{true, true, false}));

    // Gifts to strangers until one is left, then that one from the first friend's row.
    for (std::int64_t stranger = 100; player().getTotalGiftsLeftToGive() > 1; ++stranger)
        player().addGivenGiftToPlayer(stranger);
    frames();
    // One gift is left, which is enough to keep both remaining buttons lit.
    EXPECT_EQ(lit(), (std::vector<bool>{true, true, false}));
    tap(*rowWidget<HudElement>(*dialog, 0), "GiftButtonMC");
    frames();
    EXPECT_EQ(player().getTotalGiftsLeftToGive(), 0);
    // The second friend got nothing, but with no gift left that button greys too.
    EXPECT_EQ(lit(), (std::vector<bool>{false, false, false}));
    savePicture("friends-no-gift-left");
    // Both are static and this fixture has no TearDown of its own, so they would carry over into
    // the next test.
    FacebookManager::s_CanAccessFacebook = false;
    FacebookManager::s_PlayerFriends.clear();
}

TEST_F(FriendsDialogs, AnAdministratorsGiftDescribesItsContentsBare) {
    struct Case {
        int type;
        int value;
        std::string text;
    };
    // Element index 1, attack 23, defence 45.
    const std::vector<Case> cases = {{GiftVO::kGiftTypeCrystal, 12345, "23/45"},
                                     {GiftVO::kGiftTypeLunar, 1500, "1500"},
                                     {GiftVO::kGiftTypeStargem, 7, "7"}};
    for (const auto& each : cases) {
        // The whole text is compared, so a word or unit added to the amount would fail here.
        EXPECT_EQ(AdminGiftInboxElement::describeGift(*gift(each.type, each.value, GiftVO::kGiftStatusAdmin, 1)),
                  each.text);
    }
    // The value packs its parts in decimal digits: 12345 is 1 times 10000, plus 23 times 100, plus
    // 45.
    const auto crystal = GiftManager::decodeCrystal(12345);
    ASSERT_TRUE(crystal);
    EXPECT_EQ(crystal->getAttack(), 23);
    EXPECT_EQ(crystal->getDefense(), 45);
}

TEST_F(FriendsDialogs, AClaimRowFindsItsRewardGiftByItsInstanceName) {
    // The name is split at the underscores into "instance12", "rg" and "ab12cd"; the third part is
    // the id when the second is "rg".
    EXPECT_EQ(GiftSpecialInboxElement::rewardGiftIdOf("instance12_rg_ab12cd"), "ab12cd");
    // A name without an id gives empty text and no error, so a row that holds no reward gift can
    // be asked as well.
    EXPECT_EQ(GiftSpecialInboxElement::rewardGiftIdOf("instance12"), "");
    EXPECT_EQ(GiftSpecialInboxElement::rewardGiftIdOf("rg_ab12cd"), "") << "two parts are not enough";
    // Three parts are not enough either when the middle one is not "rg".
    EXPECT_EQ(GiftSpecialInboxElement::rewardGiftIdOf("a_xx_b"), "");
}

TEST_F(FriendsDialogs, TheFriendsListDropsRepeatedPlayersAndPutsTheMostMedalsFirst) {
    FacebookManager::s_CanAccessFacebook = true;
    struct Case {
        // Pairs of a player's id and medals, in the order in which they are stored.
        std::vector<std::pair<std::int64_t, int>> friends;
        std::vector<std::int64_t> listed;
    };
    // In the last case the medals 50, 30 and 10 put the ids in the order 2, 3, 1, whatever their
    // order in the store.
    const std::vector<Case> cases = {
        {{{7, 5}, {7, 5}, {9, 1}}, {7, 9}},
        {{{7, 5}, {7, 5}}, {7, 7}},
        {{{7, 1}, {7, 1}, {7, 1}, {7, 1}}, {7}},
        {{{1, 10}, {2, 50}, {3, 30}}, {2, 3, 1}},
    };
    const auto dialog = open();
    ASSERT_TRUE(dialog);
    for (const auto& each : cases) {
        FacebookManager::s_PlayerFriends.clear();
        for (const auto& [id, medals] : each.friends) FacebookManager::s_PlayerFriends.push_back(friendOf(id, medals));
        // Called directly, without a change of tab. It starts afresh from the store, so the
        // friends of one round do not add to the next.
        dialog->list().createTotalFriendList();
        std::vector<std::int64_t> listed;
        for (const auto& entry : dialog->list().allFriends()) listed.push_back(entry->m_Id);
        EXPECT_EQ(listed, each.listed);
    }
    FacebookManager::s_PlayerFriends = {friendOf(7, 5), friendOf(7, 5), friendOf(9, 1)};
    dialog->list().createTotalFriendList();
    EXPECT_EQ(dialog->list().allFriends().front()->m_FriendSource, 3U);
    FacebookManager::s_CanAccessFacebook = false;
}

TEST_F(FriendsDialogs, EveryTabWorksWithNothingToShow) {
    // Null takes the daily bonus away, so no row is made for it.
    GiftInbox::setDailyBonusGift(nullptr);
    GiftInbox::s_GiftsToGive.clear();
    FacebookManager::s_PlayerFriends.clear();
    const auto dialog = open();
    ASSERT_TRUE(dialog);
    ASSERT_EQ(dialog->totalPanel(), 0) << "the content has no news";
    // The gifts tab comes last, so it is shown again after the others and built from the emptied
    // stores.
    for (const char* tab : {FriendsDialog::kFriendsTab, FriendsDialog::kNewsTab, FriendsDialog::kGiftsTab}) {
        tap(*dialog, tab);
        // The comparison goes through std::string so that it compares the text and not two
        // pointers.
        const bool gifts = tab == std::string(FriendsDialog::kGiftsTab);
        const bool friends = tab == std::string(FriendsDialog::kFriendsTab);
        const bool news = tab == std::string(FriendsDialog::kNewsTab);
        // The reward gifts are not emptied above, so the expectation asks for their count and does
        // not assume zero.
        EXPECT_EQ(shown(*dialog, FriendsDialog::kNoGiftsText), gifts && GiftInbox::getRewardGiftCount() == 0) << tab;
        EXPECT_EQ(shown(*dialog, FriendsDialog::kNoFriendsImage), friends) << tab;
        EXPECT_EQ(shown(*dialog, FriendsDialog::kNewsText), news) << tab;
        EXPECT_EQ(dialog->child<ButtonElement>(tab).clip().currentLabel(), "selected");
        if (news) {
            EXPECT_FALSE(shown(*dialog, FriendsDialog::kArrowLeft)) << "no page to turn to";
            EXPECT_FALSE(shown(*dialog, FriendsDialog::kPageSplit));
        }
        if (friends) savePicture("friends-empty");
        EXPECT_TRUE(dialog->list().rows().empty());
    }
    // The device's back button closes the dialog, and no other dialog is left behind it.
    DialogManager::onAndroidBackButton();
    frames();
    EXPECT_FALSE(DialogManager::hasDialog());
}

TEST_F(FriendsDialogs, WaitingGiftsBelongToTheAccountThatLoadedThem) {
    // Ties the inbox to this account before anything is put in, because a change of account
    // empties it.
    GiftInbox::openFor(kPlayerId);
    GiftInbox::setDailyBonusGift(lunarReward(100));
    GiftInbox::addRewardGift("held", kGiftSourceAdmin, *lunarReward(10), "", 0);
    GiftInbox::s_GiftsToGive = {gift(GiftVO::kGiftTypeLunar, 5, GiftVO::kGiftStatusGiven, 41)};
    // Looks for the id, since the save adds gifts of its own and a count would not show whether
    // "held" is still there.
    const auto holds = [](const std::string& uniqueId) {
        return std::ranges::any_of(GiftInbox::s_RewardGifts,
                                   [&](const auto& each) { return each->m_UniqueId == uniqueId; });
    };

    // The player's save is read again for the same account: what waits stays.
    player().addRewardGift(kGiftSourceAdmin, *lunarReward(20));
    EXPECT_TRUE(holds("held"));
    EXPECT_TRUE(GiftInbox::getDailyBonus());
    EXPECT_EQ(GiftInbox::s_GiftsToGive.size(), 1U);
    // Counts the records in the save. "held" was put straight into the inbox, so it is not among
    // them.
    const int saved = static_cast<int>(save().m_RewardGifts.values().size());

    // Another account's save: only its own reward gifts are left.
    player().playerID = kPlayerId + 1;
    // Adding a gift through the player reads the save into the inbox again, now under the other
    // id.
    player().addRewardGift(kGiftSourceSpecialEvent, *lunarReward(30));
    // Even under the first account's id again, what it had waiting does not come back.
    player().playerID = kPlayerId;
    EXPECT_FALSE(holds("held"));
    EXPECT_FALSE(GiftInbox::getDailyBonus());
    EXPECT_TRUE(GiftInbox::s_GiftsToGive.empty());
    // The records counted before and the one of 30 just added; "held" is not replaced.
    EXPECT_EQ(GiftInbox::getRewardGiftCount(), saved + 1);
}

}  // namespace
}  // namespace driftkin

namespace driftkin {
namespace {

// A change of the save put a referral's tier in the inbox (the level that a raid's results reached) and was taken back,
// the server having refused the results: the tier leaves the inbox with its record, and opening it pays nothing; the
// level brings it again when the player reaches it.
TEST_F(FriendsDialogs, ATierThatATakenBackChangeBroughtLeavesTheInbox) {
    const auto dialog = open();
    ASSERT_TRUE(dialog);
    const int before = player().currency();
    // Runs the change and keeps a note of what it altered in the save, which takeBack later
    // undoes.
    const SaveDataManager::NotedChanges noted =
        SaveDataManager::noteChanges([] { player().addRewardGift(kGiftSourceReferred, *lunarReward(500)); });
    const auto gifts = save().m_RewardGifts.values();
    // The save was expected to hold no other reward gift, so the front record is the one just
    // added.
    ASSERT_EQ(gifts.size(), 1U);
    // A copy, because the record that the id comes from is removed before the id is used.
    const std::string tier = gifts.front()->getUniqueId();
    ASSERT_EQ(GiftInbox::getRewardGiftCount(), 1);
    SaveDataManager::takeBack(noted);
    // takeBack restores the save and the figures are then announced; the inbox is checked only
    // after both.
    player().announceFigures();
    ASSERT_TRUE(save().m_RewardGifts.values().empty()) << "the record taken back";
    EXPECT_EQ(GiftInbox::getRewardGiftCount(), 0) << "nor in the inbox";
    // Claims by an id that no longer exists, as a row drawn before the change was taken back
    // could; it has to pay nothing and do no harm.
    dialog->list().claimRewardGift(tier);
    frames();
    EXPECT_EQ(player().currency(), before) << "nothing paid";
}

TEST_F(FriendsDialogs, ABeastRewardGiftStaysUntilItsBeastHasFoundAHome) {
    const auto dialog = open();
    ASSERT_TRUE(dialog);
    auto beast = make<RewardTag>();
    beast->m_Type = RewardTag::kRewardTypeBeast;
    // The first beast of the loaded content serves, so the test depends on no particular id, only
    // on the list not being empty.
    beast->m_Id = MonsterManager::tagsArray.front()->id;
    beast->m_MonsterLevel = 3;
    GiftInbox::addRewardGift("beast", kGiftSourceSpecialEvent, *beast, "", 0);
    // The claim closes the dialog, and the list is used again afterwards, so the test holds its
    // own reference to it.
    const Ref<FriendsScrollCollection> list = &dialog->list();
    list->claimRewardGift("beast");
    frames();
    EXPECT_FALSE(DialogManager::hasDialog()) << "the player goes to the homeworld to place it";
    // A currency gift leaves the inbox when it is claimed; a beast's stays until the beast is
    // placed, so a player who turns back does not lose it.
    EXPECT_EQ(GiftInbox::getRewardGiftCount(), 1) << "no placement has been made";
    // An unknown id is ignored, and the waiting gift is not touched.
    list->claimRewardGift("no such gift");
    EXPECT_EQ(GiftInbox::getRewardGiftCount(), 1);
}

}  // namespace
}  // namespace driftkin
