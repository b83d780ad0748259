// A device that signs in to the game-services account of another save, in the whole game: the loading screen that
// the move puts up goes away when the server refuses the move.

#include "engine/display/NativeDisplay.h"
#include "game/Globals.h"
#include "platform/codec/Md5.h"
#include "platform/services/GameServices.h"
#include "support/game/Journey.h"
#include "wire/Crc.h"

namespace driftkin::test {
namespace {

constexpr char kAccount[] = "account of the other save";
constexpr char kProof[] = "the owner's proof";

class GameServicesJourney : public Journey {
protected:
    void TearDown() override {
        GameServices::setSupported(false);
        Journey::TearDown();
    }

    static bool loadingScreenShown() {
        const Ref<NativeDisplay> display = NativeDisplay::getInstance();
        const auto layer = display ? display->resolveClip(NativeDisplay::kLayerLoadingUi) : nullptr;
        return layer && layer->numChildren() > 0;
    }

    /// A device whose save is bound to an account of its own, which then signs in to another account that holds the
    /// save of another player: the game moves to that save without asking. `proof` is what the device offers the
    /// server of its sign-in.
    std::int64_t signInToTheAccountOfAnotherSave(const std::string& proof) {
        const std::int64_t owner = addPlayer("owner");
        callAs(owner, "updatePlatformId", {1, Crc::crc(kAccount), md5Hex(kAccount), kProof});
        // The earlier start binds the device's save to the account it signs in to.
        Save::afterTutorial().prepare(*this);
        GameServices::setSupported(true);
        GameServices::setAccount({.playerId = kAccount, .displayName = "Ann", .proof = proof});
        runUntil(&Journey::playing);
        wait(std::chrono::seconds(10));
        return owner;
    }
};

TEST_F(GameServicesJourney, TheLoadingScreenGoesAwayWhenTheServerRefusesTheMove) {
    const std::int64_t owner = signInToTheAccountOfAnotherSave("a guess");
    takeProblems();
    EXPECT_NE(Globals::playerID, owner) << "nothing moved";
    EXPECT_TRUE(playing());
    EXPECT_FALSE(loadingScreenShown());
}

}  // namespace
}  // namespace driftkin::test
