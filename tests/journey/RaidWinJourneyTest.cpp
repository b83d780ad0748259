// What follows a won raid: the level that its experience brings and the egg that it brings into the cargo; and what the
// raid screen says a search and the battle cost before the player pays it.

#include "engine/objects/Pet.h"
#include "engine/tags/RewardTag.h"
#include "game/Globals.h"
#include "game/battle/Battle.h"
#include "game/hud/HudCreationManager.h"
#include "game/hud/buttons/ButtonElement.h"
#include "game/hud/common/BattleAttackRecord.h"
#include "game/hud/common/HudText.h"
#include "game/hud/dialog/battle/EndBattleDialog.h"
#include "game/hud/dialog/beasts/breeding/DealWithBattleEggDialog.h"
#include "game/hud/dialog/missions/LevelUpDialog.h"
#include "game/hud/dialog/raids/InboxDialog.h"
#include "game/hud/dialog/raids/PvpPreBattleDialog.h"
#include "game/hud/dialog/social/InboxScrollCollection.h"
#include "game/hud/dialog/store/PurchaseFuelDialog.h"
#include "game/player/Player.h"
#include "game/screen/Game.h"
#include "managers/DialogManager.h"
#include "managers/data/LocalizationManager.h"
#include "managers/data/Macro.h"
#include "platform/display/DisplayObjectContainer.h"
#include "platform/display/MovieClip.h"
#include "platform/display/TextField.h"
#include "support/game/RaidSteps.h"
#include "support/game/TextChecks.h"

namespace driftkin::test {
namespace {

/// A new player's tank, full.
constexpr int kFullTank = 30;

/// The lunar that the level-up splash shows, while it is on screen; empty otherwise.
std::string splashPayout() {
    const auto& overlay = *Globals::nativeOverlay;
    for (int child = 0; child < overlay.numChildren(); ++child) {
        const auto splash = refCast<display::MovieClip>(overlay.getChildAt(child));
        if (!splash) continue;
        if (const auto gain = splash->getChildByName<display::TextField>("lunarGain")) return gain->text();
    }
    return "";
}

class RaidWinJourney : public RaidJourneyBase {
protected:
    /// From the homeworld to a raid screen that holds an opponent.
    void findAnOpponent() {
        tap("AttackButtonMC").readNotices().tap("PvPAttackButtonMC").readNotices();
        ASSERT_TRUE(raidScreen()) << "the raid screen opens from the map";
        tap("searchButton");
        runUntil([] { return raidScreen() && raidScreen()->enemy(); });
    }

    /// Starts the battle against the opponent held and fights it to its end in the given style.
    void fightTheRaid(int style) {
        tap("battleButton");
        runUntil([] { return Game::getInstance()->m_Battle != nullptr; });
        Game::getInstance()->setBattleStyle(style);
        runFrames([] { return Game::gameMode() != GAME_MODE_BATTLE; });
        runUntil([] { return DialogManager::getDialogByType<EndBattleDialog>() != nullptr; });
    }

    /// Brings the end-of-battle dialog in front, as a player who reads the notices before it does.
    static Ref<EndBattleDialog> endDialogInFront() {
        const auto end = DialogManager::getDialogByType<EndBattleDialog>();
        for (int notice = 0; notice < 5 && end && !DialogManager::isActive(*end); ++notice) {
            DialogManager::onAndroidBackButton();
            runFor(500);
        }
        return end;
    }
};

/// Lunar as a figure on screen shows it, with its thousands separators.
int figure(const std::string& shown) {
    std::string digits;
    for (const char c : shown) {
        if (c >= '0' && c <= '9') digits += c;
    }
    return std::stoi(digits);
}

TEST_F(RaidWinJourney, ALevelReachedByARaidWinShowsItsSplashOnceTheVictoryClosesAndPaysOnce) {
    start(Save::afterTutorial());
    growUp();
    takeAStrongParty();
    Player& player = *Player::player;
    // A few points short of the level, whatever the experience multiplier makes of each point.
    while (player.getXPToGoBeforeLevelingUp() > 3) player.setXpTowardNextLevel(player.getXpTowardNextLevel() + 1);
    ASSERT_EQ(player.level(), kRaidLevel);
    findAnOpponent();
    // The win brings no loot, so that nothing else asks for the player after Done.
    Game::getInstance()->m_RandomRewardForBattle = nullptr;
    const int lunarBefore = player.currency();
    fightTheRaid(Player::kBattleStyleAuto);
    ASSERT_TRUE(Game::getInstance()->m_Battle->isVictory());
    ASSERT_EQ(player.level(), kRaidLevel + 1);
    EXPECT_EQ(splashPayout(), "") << "the splash comes and goes behind the results";

    const auto end = endDialogInFront();
    ASSERT_TRUE(end);
    runFor(4000);  // the stars light and the figures count up to their end
    const int raided = figure(end->child<HudText>("lunarThatGotJacked").textField().text());
    const int payout = Macro::currencyPayoutPerLevelUp();
    ASSERT_LT(player.currency(), player.getMaxCurrency()) << "the storage took all of it";
    EXPECT_EQ(player.currency(), lunarBefore + raided + payout) << "the raid and the level each paid once";
    const int lunarAtTheResults = player.currency();
    EXPECT_EQ(splashPayout(), "");

    tap(*end, "DoneButtonMC");
    runUntil([] { return Game::gameMode() != GAME_MODE_END_OF_BATTLE; });
    EXPECT_EQ(splashPayout(), "+" + std::to_string(payout)) << "the level shows as the victory closes";
    savePicture("raid-win-level-up");
    runFor(4000);
    EXPECT_EQ(splashPayout(), "") << "the splash stays";
    dismissDialogs();
    runFor(4000);
    EXPECT_EQ(splashPayout(), "") << "the level shows twice";
    EXPECT_EQ(player.currency(), lunarAtTheResults) << "the level paid again";
}

// The raid's lunar, the win bonus with it, is one figure on the victory panel, in the balance and in the battle log.
TEST_F(RaidWinJourney, TheBattleLogListsARaidWonWithTheLunarThatItsVictoryShowed) {
    start(Save::afterTutorial());
    growUp();
    takeAStrongParty();
    Player& player = *Player::player;
    findAnOpponent();
    Game::getInstance()->m_RandomRewardForBattle = nullptr;
    const int lunarBefore = player.currency();
    fightTheRaid(Player::kBattleStyleAuto);
    ASSERT_TRUE(Game::getInstance()->m_Battle->isVictory());
    const auto end = endDialogInFront();
    ASSERT_TRUE(end);
    runFor(4000);  // the figures count up to their end
    const int raided = figure(end->child<HudText>("lunarThatGotJacked").textField().text());
    ASSERT_GT(raided, Game::getInstance()->m_Battle->getLunarJacked(Battle::kSideEnemy)) << "a win bonus";
    ASSERT_LT(player.currency(), player.getMaxCurrency()) << "the storage took all of it";
    EXPECT_EQ(player.currency(), lunarBefore + raided);
    tap(*end, "DoneButtonMC");
    runUntil([] { return Game::gameMode() != GAME_MODE_END_OF_BATTLE; });
    dismissDialogs();

    tap("AttackButtonMC").readNotices().tap("BattleLogButtonMC").readNotices().tap("offenseButton");
    wait(std::chrono::seconds(2));
    const auto inbox = refCast<InboxDialog>(DialogManager::getActive());
    ASSERT_TRUE(inbox);
    std::vector<std::string> listed;
    inbox->child<InboxScrollCollection>(InboxScrollCollection::kSymbol)
        .forEachChildElementByType<BattleAttackRecord>(
            [&](BattleAttackRecord& row) { listed.push_back(row.child<HudText>("lunarStolen").textField().text()); });
    savePicture("raid-win-battle-log");
    ASSERT_EQ(listed.size(), 1U) << "the one raid";
    EXPECT_EQ(figure(listed.front()), raided);
}

TEST_F(RaidWinJourney, ClosingTheEggThatARaidWonLeavesItInTheCargoAndTheVictoryGoesOn) {
    start(Save::afterTutorial());
    growUp();
    takeAStrongParty();
    Player& player = *Player::player;
    findAnOpponent();
    // Opponents are searched until a win against one brings an egg: one whose party is the weaker, since a raid on a
    // stronger one may be lost. Few raids bring an egg.
    const auto bringsAnEgg = [&player] {
        const Ref<RewardTag> loot = Game::getInstance()->m_RandomRewardForBattle;
        const Ref<Player> enemy = raidScreen() ? raidScreen()->enemy() : nullptr;
        return loot && loot->m_Type == RewardTag::kRewardTypeEgg && enemy &&
               enemy->getPartyPower() < player.getPartyPower();
    };
    for (int search = 0; search < 120 && !bringsAnEgg(); ++search) {
        player.adjustGameVar(Player::GAME_VAR_FUEL, 10, "test");
        const std::int64_t last = raidScreen()->enemy()->playerID;
        tap("searchButton");
        runUntil([last] { return raidScreen() && raidScreen()->enemy() && raidScreen()->enemy()->playerID != last; });
    }
    ASSERT_TRUE(bringsAnEgg());
    fightTheRaid(Player::kBattleStyleAuto);
    ASSERT_TRUE(Game::getInstance()->m_Battle->isVictory());
    ASSERT_TRUE(player.checkBattleEggQueueWithoutWindow()) << "the egg waits in the cargo";
    const auto end = endDialogInFront();
    ASSERT_TRUE(end);

    tap(*end, "DoneButtonMC");
    const auto egg = refCast<DealWithBattleEggDialog>(DialogManager::getActive());
    ASSERT_TRUE(egg) << "Done asks what becomes of the egg";
    tap(*egg, DealWithBattleEggDialog::kCloseButton);
    runFor(1000);
    EXPECT_TRUE(end->isClosed()) << "closing the egg leads back to the victory, whose Done asks again";
    EXPECT_NE(Game::gameMode(), GAME_MODE_END_OF_BATTLE);
    EXPECT_FALSE(DialogManager::getDialogByType<DealWithBattleEggDialog>());
    EXPECT_TRUE(player.checkBattleEggQueueWithoutWindow()) << "the egg stays in the cargo for later";
}

/// The raid screen in another language, where its labels are longest.
class RaidScreenInLanguages : public RaidWinJourney, public testing::WithParamInterface<std::string> {
protected:
    RaidScreenInLanguages() { m_Language = GetParam(); }
};

TEST_P(RaidScreenInLanguages, TheRaidScreenSaysWhatASearchAndTheBattleCostAndASearchTakesThat) {
    // A full tank, which no refill tops up while the search is measured.
    start(Save::afterTutorial().withFuel(kFullTank));
    growUp();
    Player& player = *Player::player;
    tap("AttackButtonMC").readNotices().tap("PvPAttackButtonMC").readNotices();
    ASSERT_TRUE(raidScreen());
    const auto shown = [](const char* name) { return raidScreen()->child<HudText>(name).textField().text(); };
    ASSERT_GT(player.getPvpSearchCost(), 0);
    EXPECT_EQ(shown("player$getPvpSearchCost"), std::to_string(player.getPvpSearchCost()));
    EXPECT_EQ(shown("player$getPvpBattleCost"), std::to_string(player.getPvpBattleCost()));
    savePicture("raid-costs-" + GetParam());

    const double fuel = player.getFuel();
    tap("searchButton");
    runUntil([] { return raidScreen() && raidScreen()->enemy(); });
    EXPECT_NEAR(fuel - player.getFuel(), player.getPvpSearchCost(), 0.05) << "the search took what the screen says";
    runFor(1500);
    savePicture("raid-costs-found-" + GetParam());
}

TEST_P(RaidScreenInLanguages, ASearchShortOfFuelAsksForTheFuelOfASearchAndItsBattle) {
    start(Save::afterTutorial());
    growUp();
    Player& player = *Player::player;
    tap("AttackButtonMC").readNotices().tap("PvPAttackButtonMC").readNotices();
    ASSERT_TRUE(raidScreen());
    player.setFuel(0);
    tap("searchButton");
    const auto question = refCast<PurchaseFuelDialog>(DialogManager::getActive());
    ASSERT_TRUE(question) << "the search asks for fuel";
    EXPECT_EQ(question->infoText(), LocalizationManager::msg(PurchaseFuelDialog::kSearchInfo));
    EXPECT_EQ(question->child<HudText>("info$infoText").textField().text(), question->infoText())
        << "the words shown are the search's";
    EXPECT_EQ(question->battleAmount(), player.getPvpSearchCost() + player.getPvpBattleCost());
    EXPECT_THAT(textFaults(*question->getDisplay()), testing::IsEmpty());
    savePicture("raid-search-short-of-fuel-" + GetParam());
}

INSTANTIATE_TEST_SUITE_P(RaidWin, RaidScreenInLanguages, testing::Values("en", "de"));

}  // namespace
}  // namespace driftkin::test
