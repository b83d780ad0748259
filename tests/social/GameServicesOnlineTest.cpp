// The game-services sign-in of a device, against the real server.

#include <gmock/gmock.h>

#include "game/Debug.h"
#include "game/GameLoader.h"
#include "game/Globals.h"
#include "managers/social/GameCenterManager.h"
#include "platform/codec/Md5.h"
#include "platform/services/GameServices.h"
#include "platform/services/NativeAlert.h"
#include "support/game/OnlineTest.h"
#include "support/game/ScreenTest.h"
#include "wire/Crc.h"

namespace driftkin {
namespace {

// Signs a device in through GameCenterManager on the real server, once to an account that another
// player holds and once to a free one. Each test sets the account in GameServices before calling
// init() and onGameLoadComplete(), then runs the game until the sign-in shows its effect. Support
// and the error observer are static state, so the fixture resets both after each test.
constexpr char kAccount[] = "account of the other player";

class GameServicesOnline : public test::OnlineTest {
protected:
    void TearDown() override {
        // The observer of the refusal test refers to a local vector of that test, so it must not
        // stay set for the next one.
        Debug::setErrorObserver(nullptr);
        GameServices::setSupported(false);
    }
};

TEST_F(GameServicesOnline, ARefusedMoveToTheAccountsSaveIsReportedAndReloadsNothing) {
    // Another player holds the account, bound with its proof; this device's player is bound to some other account.
    const std::int64_t owner = addPlayer("owner");
    callAs(owner, "updatePlatformId", {1, Crc::crc(kAccount), md5Hex(kAccount), "the owner's proof"});
    Globals::s_GameCenterPlayerIdHashCrc = 999;
    Globals::s_GameCenterPlayerIdHashMd5 = "";
    // Taken before the sign-in, so that the client's player and the server's device record can
    // both be compared with it afterwards.
    const std::int64_t ownPlayer = Globals::playerID;

    std::vector<std::string> errors;
    Debug::setErrorObserver([&errors](const std::string& text) { errors.push_back(text); });
    GameServices::setSupported(true);
    // The proof differs from the one the owner was bound with, which is why the server refuses the
    // move.
    GameServices::setAccount({.playerId = kAccount, .displayName = "Ann", .proof = "a guess"});
    GameCenterManager::init();
    GameCenterManager::onGameLoadComplete();
    // A name shows only that the sign-in came through; settle() lets the remaining calls finish
    // before the errors are read.
    runUntil([] { return !GameCenterManager::getPlayerName().empty(); });
    settle();

    EXPECT_THAT(errors, testing::Contains("The game-services account could not be moved to another save."))
        << "the server's refusal is no move";
    EXPECT_EQ(GameLoader::errorFlags(), GameLoader::kFlagsNoError) << "nothing is reloaded";
    EXPECT_EQ(Globals::playerID, ownPlayer);
    onServer([&](server::Context& context) {
        EXPECT_EQ(context.players.findOrAddDevice(Globals::getUuid()).playerId, ownPlayer);
    });
}

TEST_F(GameServicesOnline, TheAchievementsListSaysWhichAreWon) {
    test::loadPackedContent();
    GameServices::setSupported(true);
    GameServices::setAccount({.playerId = "an account of this device", .displayName = "Ann"});
    GameCenterManager::init();
    GameCenterManager::onGameLoadComplete();
    runUntil([] { return GameCenterManager::isSignedIn(); });
    GameCenterManager::reportAchievementUnlocked(1);
    runUntil([] { return GameServices::unlockedAchievements().size() == 1; });

    GameCenterManager::showAchievements();
    const Ref<NativeAlert> alert = NativeAlert::current();
    ASSERT_TRUE(alert);
    const std::string& text = alert->options().message;
    // Achievement 1 is the only one reported, so the count is 1 and the level line still reads
    // "not yet".
    EXPECT_THAT(text, testing::StartsWith("1 of 11 unlocked\n"));
    EXPECT_THAT(text, testing::HasSubstr("Hatch 10 eggs: unlocked\n"));
    EXPECT_THAT(text, testing::HasSubstr("Reach level 5: not yet\n"));
    alert->press(0);
}

}  // namespace
}  // namespace driftkin
