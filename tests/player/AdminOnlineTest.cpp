// What an administrator queues for the player, fetched, granted and confirmed through the real server.

#include "game/Globals.h"
#include "game/player/Player.h"
#include "managers/DialogManager.h"
#include "managers/saves/SaveDataManager.h"
#include "server/admin/Admin.h"
#include "support/game/OnlineTest.h"
#include "support/game/RulesTest.h"
#include "support/game/ScreenTest.h"

namespace driftkin {
namespace {

/// The packed content's administrator action that adds stargems.
constexpr int kAddStargemsAction = 7;

class AdminOnline : public test::OnlineTest {
protected:
    void SetUp() override {
        test::OnlineTest::SetUp();
        test::loadPackedContent();
        test::useDialogStage(Globals::s_UIStageWidth, Globals::s_UIStageHeight);
        SaveDataManager::init();
        test::initRuleManagers();
        test::makeMainPlayer();
        Player::player->setCurrency2(0);
    }

    void TearDown() override { Player::player = nullptr; }

    /// What a start of the game does, and then its first frame of play.
    static void startAndPlay() {
        Player::refreshAdminActions();
        settle();
        Player::applyAdminActions();
        settle();
    }

    int storedStargems() {
        int stargems = -1;
        onServer([&stargems](server::Context& context) {
            stargems = context.saves.record(Globals::playerID)["currency2"].asInt();
        });
        return stargems;
    }
};

TEST_F(AdminOnline, AGrantIsStoredWithTheActionConfirmedAndComesOnce) {
    onServer([](server::Context& context) {
        server::queueAdminAction(context, Globals::playerID, {.function = kAddStargemsAction, .amount = 40});
    });
    startAndPlay();
    EXPECT_EQ(Player::player->getCurrency2(), 40);
    EXPECT_EQ(storedStargems(), 40);
    EXPECT_EQ(callAs(Globals::playerID, "getAdminActions")[1].size(), 0U);
    EXPECT_TRUE(DialogManager::hasDialog()) << "the player is told";

    startAndPlay();
    EXPECT_EQ(Player::player->getCurrency2(), 40);
}

}  // namespace
}  // namespace driftkin
