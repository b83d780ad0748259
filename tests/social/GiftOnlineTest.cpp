// Gifts waiting for the player, as a scripted server lists them: what the receive limits keep, and opening one.

#include <gmock/gmock.h>

#include "game/Globals.h"
#include "game/player/Player.h"
#include "generated/io2/PlayerSaveData.h"
#include "managers/data/Macro.h"
#include "managers/social/GiftManager.h"
#include "managers/social/GiftVO.h"
#include "managers/social/PlayerInfoVO.h"
#include "server/Features.h"
#include "support/game/OnlineTest.h"
#include "support/game/RulesTest.h"
#include "support/game/ScreenTest.h"

namespace driftkin {
namespace {

using testing::ElementsAre;
using testing::IsEmpty;

// Runs the game's gift code against handlers that answer whatever the test has put into the
// fixture's shared values. A test fills the gift list or the verdict, lets the game ask, and
// compares what was kept, sent back or gained. The rows built here have the shape of the server's
// listing, and their time doubles as the name by which the expectations tell gifts apart.
Value gift(const std::string& time, int type, int status, int value = 100) {
    return ValueMap{{"givingPlayerInfo", ValueList{ValueMap{{"player_id", 9}, {"username", "Ann"}}}},
                    {"giftStatus", status},
                    {"giftType", type},
                    {"giftValue", value},
                    {"timeGiven", time}};
}

class GiftOnline : public test::OnlineTest {
protected:
    // OnlineTest::SetUp() is not called: this builds its own registry instead. The handlers go in
    // before the registry is moved into the server, and the server runs before the game is pointed
    // at it and logs in.
    void SetUp() override {
        server::Registry registry = accountsAndSaves();
        server::registerReports(registry);
        registry.addHandler("getGiftsForPlayerId", [gifts = m_Gifts](server::Call&) { return *gifts; });
        // Gifts come back under the game's own field name, m_TimeGiven, while the listing calls it
        // timeGiven.
        registry.addHandler("nullifyGiftsReceived", [nullified = m_Nullified](server::Call& call) {
            for (const Value& each : call.params()[0].list()) nullified->push_back(each["m_TimeGiven"].asText());
            return ValueList();
        });
        registry.addHandler("verifyGiftReceived", [verdict = m_Verdict](server::Call&) { return listOf(*verdict); });
        registry.addHandler("confirmGiftReceived", [](server::Call&) { return ValueList(); });
        startServer(std::move(registry));
        useServer(gameServer().url());
        logIn();
        test::loadPackedContent();
        test::useDialogStage(Globals::s_UIStageWidth, Globals::s_UIStageHeight);
        Macro::init();
        test::setTuning("GiftUpgradeValues", {{3, 2}});
        test::makeMainPlayer();
    }

    void TearDown() override { Player::player = nullptr; }

    // The "no answer" entry stays unless the callback runs, so an expected empty list cannot pass
    // merely because nothing was answered. The vector is shared so that a callback arriving after
    // the return still writes to living memory.
    static std::vector<std::string> claim() {
        auto kept = std::make_shared<std::vector<std::string>>();
        kept->push_back("no answer");
        GiftManager::getGiftsToClaim([kept](const std::vector<Ref<GiftVO>>& gifts) {
            kept->clear();
            for (const auto& each : gifts) kept->push_back(each->m_TimeGiven);
        });
        settle();
        return *kept;
    }

    // The handlers hold copies of these pointers. Assign to the value behind one, as in *m_Gifts =
    // ..., because a new pointer would leave the handlers reading the old value.
    std::shared_ptr<ValueList> m_Gifts = std::make_shared<ValueList>();
    std::shared_ptr<std::vector<std::string>> m_Nullified = std::make_shared<std::vector<std::string>>();
    std::shared_ptr<std::string> m_Verdict = std::make_shared<std::string>("okay");
};

TEST_F(GiftOnline, TheLastGiftsUpToTheLimitAreKeptAndTheRestAreGivenBack) {
    using T = GiftVO::Type;
    using S = GiftVO::Status;
    *m_Gifts = listOf(ValueList{
        gift("a", T::kGiftTypeLunar, S::kGiftStatusGiven), gift("b", T::kGiftTypeLunar, S::kGiftStatusExpired),
        gift("c", T::kGiftTypeStargem, S::kGiftStatusGiven), gift("d", T::kGiftTypeRune, S::kGiftStatusAdmin),
        gift("e", T::kGiftTypeLunar, S::kGiftStatusGiven)});
    // Of the four gifts that have not expired, the last two stay, in the order of the listing; "a"
    // and "c" go back.
    EXPECT_THAT(claim(), ElementsAre("d", "e"));
    EXPECT_THAT(*m_Nullified, ElementsAre("a", "c")) << "an expired gift is dropped without a word";

    // Over the day's stargems, a stargem gift goes back and leaves its place to another.
    m_Nullified->clear();
    Player::player->addReceivedStargemsFromGiftsCount(1'000'000);
    *m_Gifts = listOf(ValueList{gift("f", T::kGiftTypeLunar, S::kGiftStatusGiven),
                                gift("g", T::kGiftTypeStargem, S::kGiftStatusGiven)});
    EXPECT_THAT(claim(), ElementsAre("f"));
    EXPECT_THAT(*m_Nullified, ElementsAre("g"));

    m_Nullified->clear();
    // The replies are one with no element at all, one holding an empty list, and one with text
    // where the list belongs. For each the callback must still run, with no gifts.
    for (const ValueList& nothing : {ValueList(), listOf(ValueList()), listOf("broken")}) {
        *m_Gifts = nothing;
        EXPECT_THAT(claim(), IsEmpty());
    }
    EXPECT_THAT(*m_Nullified, IsEmpty());
}

TEST_F(GiftOnline, AGiftOpensOnlyOnceTheServerHasConfirmedIt) {
    const int lunar = Player::player->getGameVar(Player::GAME_VAR_CURRENCY);
    const Ref<GiftVO> present = GiftManager::giftInfoFromObject(gift("h", GiftVO::kGiftTypeLunar, 1, 300));
    ASSERT_TRUE(present->m_TheGiver);
    EXPECT_EQ(present->m_TheGiver->m_Name, "Ann");
    std::vector<std::string> verdicts;
    *m_Verdict = "taken";
    // The same gift object is used for both attempts, so a refusal must leave it fit to be opened
    // later. "taken" adds nothing, then "okay" adds the 300 once, and the callback hears both
    // verdicts.
    GiftManager::giveThisGift(*present, [&](const std::string& verdict) { verdicts.push_back(verdict); });
    settle();
    EXPECT_EQ(Player::player->getGameVar(Player::GAME_VAR_CURRENCY), lunar);
    *m_Verdict = "okay";
    GiftManager::giveThisGift(*present, [&](const std::string& verdict) { verdicts.push_back(verdict); });
    settle();
    EXPECT_EQ(Player::player->getGameVar(Player::GAME_VAR_CURRENCY), lunar + 300);
    EXPECT_THAT(verdicts, ElementsAre("taken", "okay"));
}

}  // namespace
}  // namespace driftkin
