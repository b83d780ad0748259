// The currency bars and the main buttons of the homeworld, on the packed content and a fresh main player.

#include "HudTest.h"
#include "game/hud/dialog/alliances/AllianceChallengeButton.h"
#include "game/hud/homeworld/MainHudButtons.h"
#include "game/hud/homeworld/StatusBars.h"
#include "game/player/Player.h"
#include "generated/io2/PlayerSaveData.h"
#include "managers/alliances/AllianceManager.h"
#include "managers/network/TimeManager.h"
#include "managers/raids/PvpManager.h"
#include "managers/tutorial/TutorialManager.h"
#include "platform/display/Sprite.h"
#include "platform/display/Stage.h"
#include "platform/display/SymbolLibrary.h"
#include "platform/display/TextField.h"
#include "support/game/RulesTest.h"

namespace driftkin {
namespace {

class HomeworldBars : public test::RulesTest {
protected:
    // Puts the symbol alone on the stage below a plain root and builds the HUD elements for it.
    // The returned reference lives as long as the fixture's screen, so a second call in one test
    // would end the first one's.
    HudElement& openSymbol(const std::string& symbol) {
        const auto root = make<display::Sprite>();
        root->addChild(display::createSymbol(symbol));
        stage->addChild(root);
        // The main HUD publishes the player for the gauges.
        screen = make<test::Screen>(*root, ValueMap{{"player", Value(Player::player)}});
        frames();
        return *screen;
    }

    bool fieldVisible(const std::string& name) const {
        const auto bar = refCast<display::DisplayObjectContainer>(
            refCast<display::DisplayObjectContainer>(screen->getDisplay())->getChildAt(0));
        const auto field = bar->getChildByName(name);
        // A field that is missing counts as hidden, the same as one that is switched off.
        return field && field->visible();
    }

    void TearDown() override {
        // The elements are released while the player and managers of the base fixture still exist.
        // The test for null covers a test that stopped before it opened a symbol.
        if (screen) screen->cleanup();
        RulesTest::TearDown();
    }

    Ref<HudElement> screen;
};

TEST_F(HomeworldBars, TheFuelBarShowsWholeFuelOverTheCapAndHidesTheRefillWhenFull) {
    const double cap = player().getMaxFuel();
    ASSERT_GT(cap, 1);
    // Half a unit short must be shown rounded down: with a cap of 10, 9.5 reads "9/10".
    player().setFuel(cap - 0.5);
    auto& bar = openSymbol("FuelBarMC");
    EXPECT_EQ(textOf(bar, "fuelAmount"), std::to_string(static_cast<int>(cap - 1)) + "/" + fmt::format("{}", cap));
    EXPECT_TRUE(fieldVisible("fuelRechargeText"));
    // Half a unit missing still takes a whole minute or more, and the text never shows seconds.
    const auto fuelBar = bar.findChild<FuelBar>("FuelBarMC");
    ASSERT_NE(fuelBar, nullptr);
    EXPECT_THAT(fuelBar->calcTimeTilMaxFuel(), testing::Not(testing::HasSubstr("s")));

    player().setFuel(cap);
    // The bar is told to refresh by hand after the fuel has been set directly.
    fuelBar->updateDisplay();
    frames();
    EXPECT_FALSE(fieldVisible("fuelRechargeText"));
}

TEST_F(HomeworldBars, TheRefillTimeCountsWholeMinutesAndNeverLessThanOne) {
    const double cap = player().getMaxFuel();
    const double rate = player().getFuelReplenishRatePerSecond();
    ASSERT_GT(rate, 0);
    auto& bar = openSymbol("FuelBarMC");
    const auto fuelBar = bar.findChild<FuelBar>("FuelBarMC");
    ASSERT_NE(fuelBar, nullptr);

    player().setFuel(cap - 3);
    // The time for three units, cut to whole minutes. At 0.01 a second that is 300 seconds, so 5
    // minutes; at 0.1 it is 30 seconds, which cuts to 0 and is raised to 1 below.
    const int minutes = static_cast<int>(3 / rate / 60);
    EXPECT_EQ(fuelBar->calcTimeTilMaxFuel(),
              TimeManager::secsToString(std::max(minutes, 1) * 60.0, 2, TimeManager::kTimeFlagSeconds));
}

TEST_F(HomeworldBars, TheShopButtonWaitsForItsTutorial) {
    auto& hud = openSymbol("ShopButtonMC");
    const auto shop = hud.findChild<ShopButton>("ShopButtonMC");
    ASSERT_NE(shop, nullptr);
    // Compares with the tutorial's own answer instead of a fixed value, so the test holds
    // whichever way the fresh player stands.
    EXPECT_EQ(shop->getDisplay()->visible(), TutorialManager::showShopButton());
}

TEST_F(HomeworldBars, ABarShowsTheReloadedPlayerWithoutBeingBuiltAgain) {
    player().setCurrency2(5);
    auto& bar = openSymbol("StarGemBarMC");
    EXPECT_EQ(textOf(bar, "player$getCurrency2"), "5");

    // Replaces the player's data while the bar stays open, so the bar must not hold on to the
    // values it was built with.
    loadPlayer([](PlayerSaveData& stored) {
        stored.setFirstTimePlayer(false);
        stored.setCurrency2(77);
    });
    // As the game does once it has loaded the level again.
    bar.updateDisplay();
    frames();
    EXPECT_EQ(textOf(bar, "player$getCurrency2"), "77");
    // No updateDisplay this time: the change has to reach the bar by itself, from the reloaded
    // player, and 77 + 3 makes 80.
    player().adjustGameVar("currency2", 3, "test");
    frames();
    EXPECT_EQ(textOf(bar, "player$getCurrency2"), "80");
}

TEST_F(HomeworldBars, TheChallengeCountdownCountsDownToTheNextChallengeInTwoUnits) {
    using namespace std::chrono_literals;
    // The 30 spare seconds keep the text at "02h 05m" even if a few seconds pass before it is
    // read.
    constexpr double kLead = 2 * 3600 + 5 * 60 + 30;
    // The event is in place before the button is built, so its first text already counts down to
    // the start.
    AllianceManager::parseChallengeResponse(
        ValueMap{{"status", 0},
                 {"challengeEvent", ValueMap{{"challengeEventId", 1},
                                             {"status", 0},
                                             {"startTimeSec", TimeManager::getServerTime() + kLead},
                                             {"endTimeSec", TimeManager::getServerTime() + 2 * kLead}}}});
    auto& badge = openSymbol("AllianceChallengeButtonMC");
    EXPECT_THAT(textOf(badge, AllianceChallengeButton::kTimeText), testing::StartsWith("02h 05m"));

    // The moment stays fixed: the text follows the clock on the one-second tick.
    wait(10min);
    frames();
    EXPECT_THAT(textOf(badge, AllianceChallengeButton::kTimeText), testing::StartsWith("01h 55m"));
    // 3 h 10 min after the beginning the start has passed, 2 h 5 min 30 s in, but the end at 4 h
    // 11 min has not. The text must stop at zero and not go negative.
    wait(3h);
    frames();
    EXPECT_EQ(textOf(badge, AllianceChallengeButton::kTimeText), TimeManager::secsToString(0, 2));
}

TEST_F(HomeworldBars, TheShieldCountdownShowsWithinASecondOfAShieldAndHidesWhenItIsCleared) {
    using namespace std::chrono_literals;
    // Removes any shield the player begins with, so that the timer has to start hidden.
    player().clearShieldTime();
    auto& hud = openSymbol("ShieldTimerMC");
    const auto shield = hud.findChild<HudShieldTimer>("ShieldTimerMC");
    ASSERT_NE(shield, nullptr);
    EXPECT_FALSE(shield->getDisplay()->visible());

    player().addShieldTime(2 * 3600 + 5 * 60 + 30);
    // The timer looks at the shield on its one-second tick, so a second must pass before the frame
    // that shows the change.
    wait(1s);
    frames();
    EXPECT_TRUE(shield->getDisplay()->visible());
    EXPECT_THAT(textOf(hud, "shieldTime"), testing::StartsWith("02h 05m"));

    player().clearShieldTime();
    wait(1s);
    frames();
    EXPECT_FALSE(shield->getDisplay()->visible());
}

TEST_F(HomeworldBars, TheMedalCounterWaitsForTheLevelThatOpensPvp) {
    // Searches for the lowest level that allows PvP, so the test does not depend on a number in
    // the content. The search stops at the highest level.
    int unlock = 1;
    while (unlock < Player::kMaxPlayerLevel && !PvpManager::canPvpAtLevel(unlock)) ++unlock;
    // The test needs a level below the unlock, and 0 would not be one.
    ASSERT_GT(unlock, 1);
    player().setLevel(unlock - 1);
    auto& hud = openSymbol("PlayerMedalsMC");
    const auto medals = hud.findChild<PlayersMedals>("PlayerMedalsMC");
    ASSERT_NE(medals, nullptr);
    EXPECT_FALSE(medals->getDisplay()->visible());

    player().setLevel(unlock);
    // Setting the level directly is followed by the event that the counter waits for. The level
    // comes first, so that a listener already reads the new one.
    player().dispatchEvent(CustomEvent(Player::EVENT_LEVELED_UP, {.id = unlock, .level = unlock}));
    frames();
    EXPECT_TRUE(medals->getDisplay()->visible());
    savePicture("homeworld-medal-counter");
}

}  // namespace
}  // namespace driftkin
