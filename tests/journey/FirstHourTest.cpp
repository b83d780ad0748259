// A new player who only ever taps where the game points must reach the end of the tutorial, the first planet won,
// without a dead end.

#include <map>
#include <optional>

#include "engine/objects/Pet.h"
#include "engine/tags/MonsterTag.h"
#include "engine/tags/RewardTag.h"
#include "engine/util/Utils.h"
#include "game/battle/Battle.h"
#include "game/battle/EndBattleItemsVO.h"
#include "game/hud/common/HudText.h"
#include "game/hud/dialog/battle/EndBattleDialog.h"
#include "game/hud/dialog/store/PurchaseFuelDialog.h"
#include "game/hud/dialog/store/SpendingConfirmations.h"
#include "game/player/Player.h"
#include "game/screen/Game.h"
#include "managers/DialogManager.h"
#include "managers/campaign/CampaignBattleTag.h"
#include "managers/campaign/CampaignManager.h"
#include "managers/campaign/CampaignPlanetTag.h"
#include "managers/tutorial/TutorialManager.h"
#include "platform/display/DisplayObject.h"
#include "platform/display/TextField.h"
#include "support/game/FirstTutorial.h"
#include "support/game/Journey.h"
#include "support/game/TextChecks.h"
#include "support/game/WindowSizes.h"

namespace driftkin::test {
namespace {

void expectTheTutorialDone(int starter) {
    EXPECT_TRUE(TutorialManager::finishedTutorial());
    EXPECT_TRUE(TutorialManager::canSeeAttackButton());
    EXPECT_GE(Player::player->pets.size(), 2U) << "the starter and the beast from the won egg";
    ASSERT_FALSE(Player::player->pets.empty());
    EXPECT_EQ(Player::player->pets.front()->tag->id, starter);
}

class FirstHour : public Journey, public testing::WithParamInterface<int> {};

TEST_P(FirstHour, ANewPlayerTappingOnlyWhereTheGamePointsFinishesTheTutorial) {
    playTheFirstTutorial(GetParam());
    expectTheTutorialDone(GetParam());
}

TEST_F(Journey, TheTutorialGoesOnWhereItWasAfterARestartAtEachStep) {
    const int starter = MonsterTag::STARTER_PET_IDS.front();
    playTheFirstTutorial(starter, true);
    expectTheTutorialDone(starter);
}

TEST_F(Journey, TheTutorialGoesOnWhereItWasAfterARestartOnTheFirstVictory) {
    // The game is closed while the victory is on the screen, with the won egg not yet dealt with.
    bool restarted = false;
    const int starter = MonsterTag::STARTER_PET_IDS.front();
    playTheFirstTutorial(starter, false, [&restarted] {
        if (restarted || Game::gameMode() != GAME_MODE_END_OF_BATTLE || !Player::player->hasBattleEgg()) return;
        Journey::reloadFromTheServer();
        restarted = true;
    });
    EXPECT_TRUE(restarted);
    expectTheTutorialDone(starter);
}

class TutorialVictories : public SizedJourney {};

TEST_P(TutorialVictories, EachShowsTheLunarThatTheBalanceGains) {
    // For each battle: the lunar held as it starts, and what its victory screen and the balance say once it is over.
    // The screen's lunar figure leaves out a star's lunar, which stands beside it as a reward of its own.
    struct Seen {
        int before = 0;
        std::string shown;
        std::vector<std::string> faults;
        int starLunar = 0;
        int after = 0;
        bool ended = false;
    };
    std::vector<Seen> victories;
    const Battle* current = nullptr;
    bool recorded = false;
    const int starter = MonsterTag::STARTER_PET_IDS.front();
    playTheFirstTutorial(starter, false, [&] {
        const auto game = Game::getInstance();
        if (game && game->m_Battle && game->m_Battle.get() != current) {
            current = game->m_Battle.get();
            recorded = false;
            victories.push_back({.before = Player::player->currency()});
        }
        const auto end = DialogManager::getDialogByType<EndBattleDialog>();
        if (recorded || !end || victories.empty()) return;
        recorded = true;
        Journey::runFor(4000);  // the stars light and the figures count up to their end
        Journey::savePicture(
            fmt::format("tutorial-victory-{}x{}-{}", GetParam().width, GetParam().height, victories.size()));
        const display::TextField& figure = end->child<HudText>("lunarThatGotJacked").textField();
        victories.back().shown = figure.text();
        // A figure cut at its field's edge reads as another number: "4" for 40.
        victories.back().faults = textFaults(figure);
        victories.back().after = Player::player->currency();
        victories.back().ended = true;
        const std::uint32_t stars = game->m_Battle ? game->m_Battle->getStarRating() : 0;
        for (const auto& reward : end->gainedItems().m_Rewards) {
            const int star = reward ? reward->getStarReward() : -1;
            if (star >= 0 && (stars & (1U << star)) && reward->m_Type == RewardTag::kRewardTypeGameVar &&
                reward->m_GameVar == "currency")
                victories.back().starLunar += reward->getValue();
        }
    });
    // A battle left before its end (the tutorial's own lesson may stop one) has no screen to compare.
    std::erase_if(victories, [](const Seen& seen) { return !seen.ended; });
    ASSERT_GE(victories.size(), 3U) << "the tutorial's victories were seen";
    for (std::size_t i = 0; i < victories.size(); ++i) {
        SCOPED_TRACE(fmt::format("victory {}", i + 1));
        const Seen& seen = victories[i];
        EXPECT_EQ(seen.shown, Utils::numberWithCommas(seen.after - seen.before - seen.starLunar))
            << "the victory's lunar and its star's lunar are what the balance gained";
        EXPECT_THAT(seen.faults, testing::IsEmpty()) << "the figure is drawn whole";
    }
}

INSTANTIATE_TEST_SUITE_P(Windows, TutorialVictories, kWindowSizes, windowSizeName);

// The planet's markers show the stars that its battles' victory screens lit, no more: each battle keeps the stars of
// all its victories together.
TEST_F(Journey, ThePlanetKeepsTheStarsThatTheTutorialsVictoriesLit) {
    std::map<int, std::uint32_t> lit;
    std::map<int, Ref<CampaignPlanetTag>> planets;
    std::map<int, Ref<CampaignBattleTag>> battles;
    const Battle* seen = nullptr;
    playTheFirstTutorial(MonsterTag::STARTER_PET_IDS.front(), false, [&] {
        const auto game = Game::getInstance();
        const auto end = DialogManager::getDialogByType<EndBattleDialog>();
        if (!game || !end || !game->m_Battle || game->m_Battle.get() == seen || !game->m_CurrentBattleTag) return;
        seen = game->m_Battle.get();
        const int id = game->m_CurrentBattleTag->id;
        lit[id] |= game->m_Battle->getStarRating();
        planets[id] = game->m_CurrentCampaignTag;
        battles[id] = game->m_CurrentBattleTag;
    });
    ASSERT_GE(lit.size(), 3U) << "the tutorial's battles were seen to end";
    for (const auto& [id, stars] : lit) {
        SCOPED_TRACE(battles[id]->getLocName());
        ASSERT_TRUE(planets[id]);
        EXPECT_EQ(Player::player->getCampaignProgressStarRating(*planets[id], *battles[id]), static_cast<int>(stars));
    }
}

TEST_F(Journey, TheTutorialsFirstFinishQuestionLeftStandingUntilTheEggHatchesGoesAndTakesNothing) {
    // The first finish the tutorial points at is its egg's, which hatches a few seconds later by itself: a player who
    // reads the question that long is not asked for stargems that nothing is left to buy.
    Ref<ConfirmationDialogUseStarGems> question;
    int stargems = -1;
    bool closed = false;
    const int starter = MonsterTag::STARTER_PET_IDS.front();
    playTheFirstTutorial(starter, false, [&] {
        const auto asking = refCast<ConfirmationDialogUseStarGems>(DialogManager::getActive());
        if (question || !asking) return;
        question = asking;
        stargems = Player::player->getCurrency2();
        ASSERT_EQ(question->starGemValue(), 1);
        Journey::runFor(30'000);
        closed = question->isClosed();
        Journey::savePicture("tutorial-first-finish-after-the-hatch");
        EXPECT_EQ(Player::player->getCurrency2(), stargems) << "the hatched egg cost stargems";
    });
    ASSERT_TRUE(question) << "the tutorial asked for no stargems";
    EXPECT_TRUE(closed) << "the question still asks for " << question->starGemValue() << " once the egg has hatched";
    expectTheTutorialDone(starter);
}

TEST_F(Journey, APlayerOutOfFuelInTheTutorialIsShownTheWayOn) {
    // The tank runs dry as the last lesson begins, as after a few lost battles.
    constexpr int kFirstPlanet = 386;
    bool drained = false;
    bool offered = false;
    const int starter = MonsterTag::STARTER_PET_IDS.front();
    playTheFirstTutorial(starter, false, [&] {
        if (!drained && TutorialManager::currentTutorialId() == TutorialManager::kTutorialLAST) {
            Player::player->setFuel(0);
            drained = true;
        }
        const auto dialog = refCast<PurchaseFuelFromBattleDialog>(DialogManager::getActive());
        if (!dialog || offered) return;
        offered = true;
        // The arrow leads out of the purchase, once the player has had a look at it, and the player waits for the
        // fuel to come back.
        Journey::runFor(1000);
        const Ref<display::DisplayObject> target = TutorialManager::arrowTargetDisplay();
        Journey::savePicture("out-of-fuel");
        ASSERT_TRUE(target) << "the arrow shows the way out of the fuel purchase";
        EXPECT_TRUE(dialog->getDisplayAsContainer()->contains(*target));
        const int cost = CampaignManager::getCampaignPlanetTagById(kFirstPlanet)->getBattleFuelCost();
        Journey::runUntil([cost] { return Player::player->getFuelInt() >= cost; });
    });
    EXPECT_TRUE(offered) << "the fuel purchase was offered";
    expectTheTutorialDone(starter);
}

INSTANTIATE_TEST_SUITE_P(EveryStarter, FirstHour, testing::ValuesIn(MonsterTag::STARTER_PET_IDS));

}  // namespace
}  // namespace driftkin::test
