// What the player does reaches the server's storage within three seconds, wherever it falls between two uploads, so
// that a game killed outright loses at most its last three seconds.

#include "game/Globals.h"
#include "game/player/Player.h"
#include "managers/saves/SaveDataManager.h"
#include "platform/core/Clock.h"
#include "support/game/Journey.h"
#include "support/game/JourneyScreen.h"

namespace driftkin::test {
namespace {

constexpr std::int64_t kMostLostMillis = 3000;

class UploadTiming : public Journey {
protected:
    int storedLunar() {
        int lunar = 0;
        onServer(
            [&](server::Context& context) { lunar = context.saves.record(Globals::playerID)["currency"].asInt(); });
        return lunar;
    }
};

TEST_F(UploadTiming, AChangeIsStoredWithinThreeSeconds) {
    start(Save::afterTutorial());
    // After the last upload: at once, in the middle of the interval, and just before and after its end.
    for (const std::int64_t after :
         {0, 1200, SaveDataManager::kSaveInterval - 100, SaveDataManager::kSaveInterval + 100}) {
        SCOPED_TRACE(after);
        runFor(journey::kUploadMillis);
        settle();
        const std::int64_t lastUpload = SaveDataManager::getLastSaveTime();
        runUntil([&] { return Clock::millis() >= lastUpload + after; });
        const int lunar = Player::player->getGameVar(Player::GAME_VAR_CURRENCY) + 10;
        Player::player->adjustGameVar(Player::GAME_VAR_CURRENCY, 10, "found on the ground");

        const std::int64_t changed = Clock::millis();
        runUntil([&] { return storedLunar() == lunar || Clock::millis() - changed > kMostLostMillis; });
        EXPECT_EQ(storedLunar(), lunar);
        EXPECT_LE(Clock::millis() - changed, kMostLostMillis);
    }
}

}  // namespace
}  // namespace driftkin::test
