// Nothing that a player earns is lost, or given twice, when the game is killed, a reply is lost or refused, or the
// program fails at the worst moment. Each row plays on the real server up to its fault, and most then end that start
// of the game outright, as a kill does; the next start loads from the server. Each row ends with what the server
// stores and what the game then shows, which must both be what was earned, once.

#include "game/Globals.h"
#include "game/player/Player.h"
#include "managers/saves/SaveDataManager.h"
#include "platform/core/Clock.h"
#include "platform/core/RunLoop.h"
#include "platform/desktop/Application.h"
#include "platform/io/HttpTransport.h"
#include "support/game/FaultyTransport.h"
#include "support/game/Journey.h"
#include "support/game/JourneyScreen.h"

namespace driftkin::test {
namespace {

/// What a row ends with, in the units of what it counts.
struct Earned {
    double stored = 0;
    double shown = 0;
    double earned = 0;
};

class EarnedOnce;

struct Row {
    const char* name;
    Earned (*play)(EarnedOnce& test);
};

class EarnedOnce : public Journey, public testing::WithParamInterface<Row> {
public:
    void TearDown() override {
        HttpTransport::replace(nullptr);
        Journey::TearDown();
    }

    static int lunar() { return Player::player->getGameVar(Player::GAME_VAR_CURRENCY); }
    static void addLunar(int amount) {
        Player::player->adjustGameVar(Player::GAME_VAR_CURRENCY, amount, "found on the ground");
    }
    int storedLunar() {
        int stored = 0;
        onServer([&](server::Context& context) {
            stored = context.saves.record(Globals::playerID)["currency"].asInt();
        });
        return stored;
    }

    /// Plays a start of the game that ends outright, without a word to the server, once `untilTheFault` has
    /// returned; its answer is what it gives back. The test's own start comes next.
    int killedStart(const std::function<int()>& untilTheFault) {
        const std::string answer = playEarlierStart([&] {
            runUntil(&Journey::playing);
            runFor(2000);
            dismissDialogs();
            return std::to_string(untilTheFault());
        });
        return std::stoi(answer);
    }

    /// The next start, up to play.
    void startAgain() {
        runUntil(&Journey::playing);
        runFor(2000);
        dismissDialogs();
    }

    /// Hands the next batches to a transport that spoils them so.
    static void spoil(std::deque<FaultyTransport::Fault> faults) {
        auto transport = std::make_unique<FaultyTransport>(current().gameServer().port());
        transport->faults = std::move(faults);
        HttpTransport::replace(std::move(transport));
    }
};

// ---- The rows ----

// The program fails on an error that nothing catches, just after the player found lunar: the upload goes with the
// report of the failure, before the program ends.
Earned uncaughtError(EarnedOnce& test) {
    const int earned = test.killedStart([&test] {
        EarnedOnce::settle();
        EarnedOnce::addLunar(10);
        RunLoop::post([] { throw std::invalid_argument("a party without a slot for each of its beasts"); });
        Application& application = Application::current();
        EarnedOnce::runUntil([&application] { return application.exitCode().has_value(); });
        EXPECT_EQ(application.exitCode(), 1);
        EXPECT_THAT(test.takeProblems(), testing::Contains(testing::HasSubstr("a party without a slot")));
        return EarnedOnce::lunar();
    });
    test.startAgain();
    return {.stored = double(test.storedLunar()), .shown = double(EarnedOnce::lunar()), .earned = double(earned)};
}

// The server refuses the upload that holds the lunar: it goes up again with the next one, and the kill comes after
// that.
Earned refusedUpload(EarnedOnce& test) {
    const int earned = test.killedStart([&test] {
        EarnedOnce::settle();
        EarnedOnce::spoil({FaultyTransport::kRefuseSave});
        EarnedOnce::addLunar(10);
        EarnedOnce::runFor(2 * SaveDataManager::kSaveInterval + 500);
        EarnedOnce::settle();
        EXPECT_THAT(test.takeProblems(), testing::Contains(testing::HasSubstr("was refused")));
        return EarnedOnce::lunar();
    });
    test.startAgain();
    return {.stored = double(test.storedLunar()), .shown = double(EarnedOnce::lunar()), .earned = double(earned)};
}

TEST_P(EarnedOnce, TheServerAndTheGameHoldWhatWasEarnedOnce) {
    Save::afterTutorial().prepare(*this);
    const Earned earned = GetParam().play(*this);
    EXPECT_EQ(earned.stored, earned.earned) << "on the server";
    EXPECT_EQ(earned.shown, earned.earned) << "in the game after the next start";
}

INSTANTIATE_TEST_SUITE_P(Faults, EarnedOnce,
                         testing::Values(Row{"AnUncaughtError", &uncaughtError},
                                         Row{"ARefusedUpload", &refusedUpload}),
                         [](const testing::TestParamInfo<Row>& info) { return std::string(info.param.name); });

}  // namespace
}  // namespace driftkin::test
