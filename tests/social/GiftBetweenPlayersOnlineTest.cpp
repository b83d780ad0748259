// Gifts from one player to another on the real server: giving, opening once, the giving limits and forged gifts.

#include <gmock/gmock.h>

#include "engine/tags/LootTag.h"
#include "game/Globals.h"
#include "game/player/Player.h"
#include "generated/io2/PlayerSaveData.h"
#include "managers/DialogManager.h"
#include "managers/data/LocalizationManager.h"
#include "managers/data/Macro.h"
#include "managers/loot/LootManager.h"
#include "managers/social/GiftManager.h"
#include "managers/social/GiftVO.h"
#include "managers/social/PlayerInfoVO.h"
#include "platform/core/Clock.h"
#include "support/game/OnlineTest.h"
#include "support/game/RulesTest.h"
#include "support/game/ScreenTest.h"

namespace driftkin {
namespace {

constexpr int kLunar = GiftVO::kGiftTypeLunar;
constexpr int kReceiverLevel = 10;
constexpr int kAllowance = 3;

class GiftsBetweenPlayers : public test::OnlineTest {
protected:
    void SetUp() override {
        OnlineTest::SetUp();
        test::loadPackedContent();
        test::useDialogStage(Globals::s_UIStageWidth, Globals::s_UIStageHeight);
        Macro::init();
        // Every roll gives lunar, so that the amounts can be checked against the receiver's level.
        test::setTuning("GiftRandomChancesPerType", {{kLunar, 100}});
        test::makeMainPlayer();
        me = Player::player->playerID;
    }

    void TearDown() override { Player::player = nullptr; }

    std::int64_t receiver(const std::string& name) { return addPlayer(name, {{"level", kReceiverLevel}}); }

    /// The gifts that wait for this player, as the server lists them.
    ValueList waitingFor(std::int64_t playerId) {
        return callAs(playerId, "getGiftsForPlayerId", listOf(playerId))[1].list();
    }

    static std::string verdictOf(const Value& reply) { return reply[1].asText(); }

    /// The text of the notice in front, which closes; empty when there is none.
    static std::string takeNotice() {
        const auto notice = DialogManager::getActive();
        if (!notice) return "";
        const std::string text = notice->getValue("info$infoText").asText();
        notice->close();
        frame();
        return text;
    }

    std::int64_t me = 0;
};

TEST_F(GiftsBetweenPlayers, AGiftReachesItsReceiverWhoOpensItOnce) {
    const std::int64_t bea = receiver("Bea");
    ASSERT_TRUE(GiftManager::queueGiveGiftToPlayer(kReceiverLevel, bea, PlayerInfoVO::kFriendSourceFlagAlliance));
    settle();
    EXPECT_EQ(takeNotice(), "") << "a gift that the server took says nothing";

    const ValueList gifts = waitingFor(bea);
    ASSERT_EQ(gifts.size(), 1u);
    const Value& gift = gifts[0];
    EXPECT_EQ(gift["givingPlayerInfo"][0]["player_id"].asInt64(), me);
    EXPECT_EQ(gift["giftStatus"].asInt(), GiftVO::kGiftStatusGiven);
    EXPECT_EQ(gift["giftType"].asInt(), kLunar);
    const int value = gift["giftValue"].asInt();
    EXPECT_TRUE(value >= 500 && value <= 1500 && value % 100 == 0) << value;

    const auto open = [&](std::int64_t giver) {
        return verdictOf(callAs(bea, "verifyGiftReceived", listOf(giver, bea, gift["timeGiven"], kLunar, value)));
    };
    EXPECT_NE(open(bea), "okay") << "a gift opens only from the one who gave it";
    EXPECT_EQ(open(me), "okay");
    EXPECT_NE(open(me), "okay") << "a gift opens once";
    EXPECT_THAT(waitingFor(bea), testing::IsEmpty());
}

TEST_F(GiftsBetweenPlayers, TheReceiversGameListsAGiftAndGainsItOnce) {
    const std::int64_t ann = receiver("Ann");
    EXPECT_EQ(verdictOf(callAs(ann, "queueThisGift", listOf(me, kLunar, 300))), "okay");

    auto kept = std::make_shared<std::vector<Ref<GiftVO>>>();
    GiftManager::getGiftsToClaim([kept](const std::vector<Ref<GiftVO>>& gifts) { *kept = gifts; });
    settle();
    ASSERT_EQ(kept->size(), 1u);
    ASSERT_TRUE(kept->front()->m_TheGiver);
    EXPECT_EQ(kept->front()->m_TheGiver->m_Id, ann);

    const int lunar = Player::player->getGameVar(Player::GAME_VAR_CURRENCY);
    std::vector<std::string> verdicts;
    for (int twice = 0; twice < 2; ++twice) {
        GiftManager::giveThisGift(*kept->front(), [&](const std::string& verdict) { verdicts.push_back(verdict); });
        settle();
    }
    EXPECT_EQ(verdicts.front(), "okay");
    EXPECT_NE(verdicts.back(), "okay");
    EXPECT_EQ(Player::player->getGameVar(Player::GAME_VAR_CURRENCY), lunar + 300);
}

TEST_F(GiftsBetweenPlayers, TheServerHoldsTheGiverToItsLimitsAndTheGameSaysSo) {
    std::vector<std::int64_t> friends;
    for (const char* name : {"Cal", "Dee", "Eli", "Fay"}) friends.push_back(receiver(name));
    EXPECT_EQ(verdictOf(callAs(me, "queueThisGift", listOf(friends[0], kLunar, 500))), "okay");
    EXPECT_EQ(verdictOf(callAs(me, "queueThisGift", listOf(friends[0], kLunar, 600))), "same_receiver");
    EXPECT_EQ(verdictOf(callAs(me, "queueThisGift", listOf(friends[1], kLunar, 500))), "okay");
    EXPECT_EQ(verdictOf(callAs(me, "queueThisGift", listOf(friends[2], kLunar, 500))), "okay");

    // This game's own slots are empty, as when the gifts were given from another device: the game sends the gift,
    // the server refuses it, and the game frees the slot and says that the gift was not sent.
    ASSERT_EQ(Player::player->getTotalGiftsLeftToGive(), kAllowance);
    ASSERT_TRUE(GiftManager::queueGiveGiftToPlayer(kReceiverLevel, friends[3], 0));
    settle();
    EXPECT_EQ(takeNotice(), LocalizationManager::msg("give_gift_general_error_info"));
    EXPECT_EQ(Player::player->getTotalGiftsLeftToGive(), kAllowance);
    EXPECT_THAT(waitingFor(friends[3]), testing::IsEmpty());

    // The period began with the first gift; once it is over, each receiver may be given one again.
    Clock::advance(std::chrono::milliseconds(std::chrono::hours(19)).count());
    EXPECT_EQ(verdictOf(callAs(me, "queueThisGift", listOf(friends[3], kLunar, 500))), "limit_reached");
    Clock::advance(std::chrono::milliseconds(std::chrono::hours(1) + std::chrono::seconds(1)).count());
    EXPECT_EQ(verdictOf(callAs(me, "queueThisGift", listOf(friends[0], kLunar, 500))), "okay");
    EXPECT_EQ(verdictOf(callAs(me, "queueThisGift", listOf(friends[3], kLunar, 500))), "okay");
}

TEST_F(GiftsBetweenPlayers, AForgedGiftIsRefused) {
    const std::int64_t gus = receiver("Gus");
    struct Forgery {
        const char* what;
        std::int64_t receiver;
        int type;
        int value;
        const char* verdict;
    };
    const Forgery forgeries[] = {
        {"to oneself", me, kLunar, 500, "no_receiver"},
        {"to nobody", gus + 1000, kLunar, 500, "no_receiver"},
        {"more lunar than the receiver's level gives", gus, kLunar, 100'000, "not_allowed"},
        {"lunar off the roll's steps", gus, kLunar, 550, "not_allowed"},
        {"more stargems than the level gives", gus, GiftVO::kGiftTypeStargem, 50, "not_allowed"},
        {"a rune that is no rune", gus, GiftVO::kGiftTypeRune, 999'999, "not_allowed"},
        {"a chosen crystal", gus, GiftVO::kGiftTypeCrystal, 12345, "not_allowed"},
        {"a type that does not exist", gus, 9, 1, "not_allowed"},
    };
    for (const Forgery& forgery : forgeries) {
        EXPECT_EQ(verdictOf(callAs(me, "queueThisGift", listOf(forgery.receiver, forgery.type, forgery.value))),
                  forgery.verdict)
            << forgery.what;
    }
    EXPECT_THAT(waitingFor(gus), testing::IsEmpty());

    // What the roll does give is taken, of each type.
    LootManager::init();
    const std::vector<Ref<LootTag>> runes = LootManager::getAllEvoRunesItems();
    ASSERT_FALSE(runes.empty());
    for (const auto& [type, value] : std::vector<std::pair<int, int>>{{kLunar, 1500},
                                                                      {GiftVO::kGiftTypeStargem, 2},
                                                                      {GiftVO::kGiftTypeCrystal, 1},
                                                                      {GiftVO::kGiftTypeRune, runes.back()->id}}) {
        // Each in a giving period of its own, so that the limit does not stand in the way.
        Clock::advance(std::chrono::milliseconds(std::chrono::hours(21)).count());
        const std::int64_t other = receiver("Taker" + std::to_string(type));
        EXPECT_EQ(verdictOf(callAs(me, "queueThisGift", listOf(other, type, value))), "okay") << type;
    }
}

}  // namespace
}  // namespace driftkin
