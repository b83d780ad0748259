// Starting and ending battles on the game screen, on the packed content.

#include "engine/models/ModelManager.h"
#include "engine/objects/Monster.h"
#include "engine/objects/Pet.h"
#include "engine/tags/RewardTag.h"
#include "game/Globals.h"
#include "game/battle/Battle.h"
#include "game/battle/BattleRecordData.h"
#include "game/battle/PlayerBattle.h"
#include "game/battle/StartBattleOptionsVO.h"
#include "game/battle/simulation/BattleAI.h"
#include "game/battle/tutorial/BattleTutorialOne.h"
#include "game/screen/Game.h"
#include "managers/alliances/AllianceManager.h"
#include "managers/arena/ChallengeTag.h"
#include "managers/arena/TournamentPlayer.h"
#include "managers/arena/TournamentPool.h"
#include "managers/assets/AssetManager.h"
#include "managers/campaign/CampaignBattleTag.h"
#include "managers/campaign/CampaignManager.h"
#include "managers/campaign/CampaignPlanetTag.h"
#include "managers/raids/PvpManager.h"
#include "platform/core/Clock.h"
#include "platform/scene/Stage.h"
#include "support/game/BattleScreenTest.h"

namespace driftkin {
namespace {

using testing::HasSubstr;
using testing::IsEmpty;

constexpr int kPendingTokens = 7;
constexpr int kLunarAtStake = 100;

class BattleFlow : public test::BattleScreenTest {
protected:
    void SetUp() override {
        BattleScreenTest::SetUp();
        m_Fuel = fuel();
        ASSERT_GE(m_Fuel, 2 * planet().getBattleFuelCost());
    }

    /// As the pre-battle dialog and the campaign map do: the fuel is paid before the start.
    bool startCampaignBattle(CampaignBattleTag& tag) {
        game->createMonstersWithBattleTagBeforeBattle(tag);
        if (!player().payBattleCosts(planet().getBattleFuelCost())) return false;
        return game->startBattleWithBattleTag(planet(), tag);
    }

    /// Steps the battle until it may be left, as mode 22 does. The clock runs only while the art loads, so that no
    /// fuel comes back during the fight; a tap off the grid after each frame leaves the battle once it has ended.
    void runToEnd() {
        Battle& running = *game->m_Battle;
        // Nobody gives orders here, so the player's beasts fight on their own.
        game->setBattleStyle(Player::kBattleStyleAuto);
        const scene::Touch tap{.id = 1, .phase = scene::TouchPhase::kEnded, .position = {-500, -500}};
        for (int frame = 0; frame < kMaxFrames && !running.isFinished(); ++frame) {
            // The art that the battle waits for arrives through the loaders.
            AssetManager::update(kFrameMs);
            ModelManager::update(kFrameMs);
            running.update();
            scene::TouchEvent lifted({tap});
            Globals::stage->dispatchEvent(lifted);
            if (!running.isStarted()) Clock::advance(kFrameMs);
        }
        ASSERT_TRUE(running.isFinished());
    }

    /// What the fresh save holds.
    int m_Fuel = 0;
};

TEST_F(BattleFlow, APartyThatCannotFightStartsNothingAndGetsItsFuelBack) {
    ASSERT_TRUE(player().getPartyIds().empty() || !player().partyCanBattle());
    EXPECT_FALSE(startCampaignBattle(campaignBattle(0)));
    EXPECT_EQ(fuel(), m_Fuel);
    EXPECT_FALSE(game->m_Battle);
    EXPECT_FALSE(game->m_CurrentCampaignTag);
    EXPECT_EQ(Game::gameMode(), GAME_MODE_PLAY);
}

// Whatever a refused start recorded would make the next battle end as the wrong kind.
TEST_F(BattleFlow, ARefusedStartOfEveryKindLeavesNoOpponentTrialOrPoolBehind) {
    ASSERT_FALSE(player().partyCanBattle(Player::kPartyIdDefault));
    const Ref<Player> opponent = loadOtherPlayer(kPlayerId + 1);
    EXPECT_FALSE(game->startBattleWithPlayer(*opponent, PvpManager::kBattleTypeRevenge));
    EXPECT_FALSE(game->m_BattlePlayer);
    EXPECT_EQ(game->m_PvpBattleType, 0);

    const auto trial = make<ChallengeTag>();
    EXPECT_FALSE(game->startBattleWithSinglePlayerChallenge(*trial, 2, {}));
    EXPECT_FALSE(game->m_CurrentSinglePlayerChallenge);
    EXPECT_EQ(game->m_CurrentSinglePlayerChallengeDifficulty, 0);

    EXPECT_FALSE(game->startBattleWithMultiplayer({}, make<TournamentPlayer>(), make<TournamentPool>(), 1));
    EXPECT_FALSE(game->m_TournamentMultiplayerPlayer);
    EXPECT_FALSE(game->m_TournamentMultiplayerPool);
    EXPECT_FALSE(game->m_Battle);
    EXPECT_EQ(Game::gameMode(), GAME_MODE_PLAY);
}

// Against another player's party the player's beasts, fighting on their own, choose their blows as well as the defence
// does, so that the power that the two players compare says who is likely to win; against the game's own beasts they
// keep the automatic style's difficulty.
TEST_F(BattleFlow, OnlyAgainstAnotherPlayersPartyDoesThePlayersAutomaticStylePlayAtTheDefencesDifficulty) {
    partyOf(3, 10);
    for (const int type : {PvpManager::kBattleTypePvp, PvpManager::kBattleTypeRevenge}) {
        SCOPED_TRACE(type);
        // Leaving a raid lets its opponent go, so each has its own.
        const Ref<Player> opponent = loadOtherPlayer(kPlayerId + type);
        ASSERT_TRUE(game->startBattleWithPlayer(*opponent, type, kLunarAtStake));
        const auto raid = refCast<PlayerBattle>(game->m_Battle);
        ASSERT_TRUE(raid);
        EXPECT_EQ(raid->getDifficulty(), BattleAI::kDifficultyPvpDefense);
        EXPECT_EQ(raid->getPlayerDifficulty(), BattleAI::kDifficultyPvpDefense);
        raid->restart();
        EXPECT_EQ(raid->getPlayerDifficulty(), BattleAI::kDifficultyPvpDefense) << "a retry keeps it";
        game->endBattle(kReturnTypeExit);
        ASSERT_FALSE(game->m_Battle);
    }

    Player::player->setCampaignProgress(planet(), campaignBattle(0), Battle::kStarVictory);
    ASSERT_TRUE(startCampaignBattle(campaignBattle(2)));
    const auto campaign = refCast<PlayerBattle>(game->m_Battle);
    ASSERT_TRUE(campaign);
    EXPECT_EQ(campaign->getPlayerDifficulty(), BattleAI::kDifficultyAutoBattle);
    game->endBattle(kReturnTypeExit);
    ASSERT_FALSE(game->m_Battle);

    // A trial's enemy plays at the defence's difficulty too, but it is the game's own party.
    const auto trial = make<ChallengeTag>();
    player().setPartySlot(0, addPet(10)->getIndex(), Player::kPartyIdChallenge);
    ASSERT_TRUE(game->startBattleWithSinglePlayerChallenge(*trial, 1, game->m_PveBattleMonsters));
    const auto trialBattle = refCast<PlayerBattle>(game->m_Battle);
    ASSERT_TRUE(trialBattle);
    EXPECT_EQ(trialBattle->getDifficulty(), BattleAI::kDifficultyPvpDefense);
    EXPECT_EQ(trialBattle->getPlayerDifficulty(), BattleAI::kDifficultyAutoBattle);
}

TEST_F(BattleFlow, ACampaignStartWithoutPreparedEnemiesIsAnErrorAndRefundsTheFuel) {
    partyOf(1, 5);
    ASSERT_TRUE(player().payBattleCosts(planet().getBattleFuelCost()));
    EXPECT_FALSE(game->startBattleWithBattleTag(planet(), campaignBattle(0)));
    EXPECT_THAT(takeProblems(), testing::ElementsAre(HasSubstr("tried to start pve battle without monsters")));
    EXPECT_EQ(fuel(), m_Fuel);
    EXPECT_FALSE(game->m_Battle);
}

TEST_F(BattleFlow, TheFirstCampaignBattleRunsAsTheFirstTutorialBattle) {
    partyOf(1, 5);
    ASSERT_EQ(campaignBattle(0).m_BattleIndex, 1);
    ASSERT_EQ(player().getTotalCampaignBattlesWon(), 0);
    ASSERT_TRUE(startCampaignBattle(campaignBattle(0)));
    EXPECT_TRUE(refCast<BattleTutorialOne>(game->m_Battle));
    EXPECT_EQ(Game::gameMode(), GAME_MODE_PRE_BATTLE);
}

TEST_F(BattleFlow, ASecondStartWhileABattleRunsChangesNothing) {
    partyOf(1, 5);
    const auto running = make<Battle>();
    game->m_Battle = running;
    game->m_CurrentCampaignTag = &planet();
    const Ref<Player> opponent = loadOtherPlayer(kPlayerId + 1);

    EXPECT_FALSE(startCampaignBattle(campaignBattle(1)));
    EXPECT_EQ(fuel(), m_Fuel);
    EXPECT_FALSE(game->startBattleWithPlayer(*opponent));
    EXPECT_FALSE(game->m_BattlePlayer);
    bool replayEnded = false;
    BattleRecordData record;
    record.m_BattleVersion = BattleRecordData::s_CurrentVersion;
    game->startBattleReplay(record, [&replayEnded] { replayEnded = true; });

    EXPECT_EQ(game->m_Battle, running);
    EXPECT_EQ(game->m_CurrentCampaignTag, &planet());
    EXPECT_FALSE(game->m_CurrentBattleTag);
    EXPECT_FALSE(replayEnded);
    EXPECT_EQ(Game::gameMode(), GAME_MODE_PLAY);
    // It was never built, so there is nothing to destroy.
    game->m_Battle = nullptr;
}

TEST_F(BattleFlow, AReplayOfAnotherVersionIsAnErrorAndItsCallbackNeverRuns) {
    bool replayEnded = false;
    BattleRecordData record;
    record.m_BattleVersion = BattleRecordData::s_CurrentVersion - 1;
    game->startBattleReplay(record, [&replayEnded] { replayEnded = true; });
    EXPECT_THAT(takeProblems(), testing::ElementsAre(HasSubstr("out of date version")));
    EXPECT_FALSE(game->m_Battle);
    EXPECT_FALSE(replayEnded);
}

TEST_F(BattleFlow, AnAnswerAfterTheBattleHasGoneDoesNothing) {
    bool ended = false;
    game->m_BattleEndCallback = [&ended] { ended = true; };
    game->endBattle(kReturnTypeTrue);
    game->endBattle(kReturnTypeExit);
    EXPECT_FALSE(ended);
    EXPECT_EQ(Game::gameMode(), GAME_MODE_PLAY);
}

TEST_F(BattleFlow, ACampaignBattleWhoseRewardsHoldAnEggRollsNoRandomReward) {
    CampaignBattleTag& tag = campaignBattle(1);
    const auto egg = make<RewardTag>();
    egg->m_Type = RewardTag::kRewardTypeEgg;
    const auto rewards = std::exchange(tag.m_Rewards, {egg});
    game->m_RandomRewardForBattle = make<RewardTag>();
    EXPECT_FALSE(game->rollRandomLootBeforePveBattle(tag));
    EXPECT_FALSE(game->m_RandomRewardForBattle);
    tag.m_Rewards = rewards;

    game->m_RandomRewardForBattle = make<RewardTag>();
    EXPECT_FALSE(game->rollRandomLootBeforeOccBattle());
    EXPECT_FALSE(game->m_RandomRewardForBattle);
}

// The whole path of a campaign battle: the start, the simulation to its end, the results granted once, and the way
// back to the campaign map.
TEST_F(BattleFlow, ACampaignBattleRunsToItsEndAndGrantsItsResultsOnce) {
    // Past the tutorial battles, with a party far stronger than the second battle's enemies.
    partyOf(6, 25);
    Player::player->setCampaignProgress(planet(), campaignBattle(0), Battle::kStarVictory);
    CampaignBattleTag& tag = campaignBattle(2);
    ASSERT_EQ(tag.m_BattleIndex, 3);
    const int cost = planet().getBattleFuelCost();
    const auto stars = listenTo(Player::kEventGainBattleStars);
    const auto pending = make<RewardTag>();
    pending->m_Type = RewardTag::kRewardTypeGameVar;
    pending->m_GameVar = Player::GAME_VAR_CURRENCY_TOKEN;
    const int tokens = player().getGameVar(Player::GAME_VAR_CURRENCY_TOKEN);
    pending->m_Value = kPendingTokens;
    game->m_RandomRewardForBattle = pending;

    ASSERT_TRUE(startCampaignBattle(tag));
    EXPECT_EQ(fuel(), m_Fuel - cost);
    EXPECT_EQ(Game::gameMode(), GAME_MODE_PRE_BATTLE);
    ASSERT_TRUE(refCast<PlayerBattle>(game->m_Battle));
    EXPECT_EQ(game->m_BattleMonsters, game->m_PveBattleMonsters);
    Game::forceSetGameMode(GAME_MODE_BATTLE);
    runToEnd();
    ASSERT_TRUE(game->m_Battle->isVictory());

    const int xpBefore = player().getGameVar(Player::GAME_VAR_XP);
    game->beginEndBattle();
    EXPECT_EQ(Game::gameMode(), GAME_MODE_END_OF_BATTLE);
    EXPECT_GT(game->m_Battle->getStarCount(), 0);
    // The completion callback stored the campaign progress.
    EXPECT_GT(player().getCampaignProgressStarRating(planet(), tag), 0);
    const int xpAfter = player().getGameVar(Player::GAME_VAR_XP);
    EXPECT_GT(xpAfter, xpBefore);
    // A level gained from the battle's experience may fill the fuel up again.
    const int fuelAfter = fuel();
    // The pending reward came with the victory, and only once.
    EXPECT_EQ(player().getGameVar(Player::GAME_VAR_CURRENCY_TOKEN), tokens + kPendingTokens);
    EXPECT_FALSE(game->m_RandomRewardForBattle);
    game->beginEndBattle();
    EXPECT_EQ(player().getGameVar(Player::GAME_VAR_XP), xpAfter);
    EXPECT_EQ(player().getGameVar(Player::GAME_VAR_CURRENCY_TOKEN), tokens + kPendingTokens);
    EXPECT_EQ(fuel(), fuelAfter);

    game->endBattle(kReturnTypeTrue);
    EXPECT_FALSE(game->m_Battle);
    EXPECT_FALSE(game->m_CurrentCampaignTag);
    EXPECT_FALSE(game->m_StartBattleOptionsVO);
    EXPECT_EQ(Game::gameMode(), kGameModePreMap);
    EXPECT_EQ(stars->count(), 1);
    EXPECT_THAT(takeProblems(), IsEmpty());
}

TEST_F(BattleFlow, AWonCampaignBattleLeftForHomeAnnouncesItsStarsAsWell) {
    partyOf(6, 25);
    Player::player->setCampaignProgress(planet(), campaignBattle(0), Battle::kStarVictory);
    CampaignBattleTag& tag = campaignBattle(2);
    const auto stars = listenTo(Player::kEventGainBattleStars);
    ASSERT_TRUE(startCampaignBattle(tag));
    Game::forceSetGameMode(GAME_MODE_BATTLE);
    runToEnd();
    ASSERT_TRUE(game->m_Battle->isVictory());
    game->beginEndBattle();
    ASSERT_GT(player().getCampaignProgressStarRating(planet(), tag), 0);
    EXPECT_EQ(stars->count(), 0);

    game->endBattle(kReturnTypeExit);
    EXPECT_EQ(Game::gameMode(), GAME_MODE_PLAY);
    EXPECT_EQ(stars->count(), 1) << "a goal that waits for these stars is told of them";
    EXPECT_THAT(takeProblems(), IsEmpty());
}

TEST_F(BattleFlow, TryingACampaignBattleAgainPaysAgainAndRollsANewReward) {
    partyOf(1, 1);
    Player::player->setCampaignProgress(planet(), campaignBattle(0), Battle::kStarVictory);
    const int cost = planet().getBattleFuelCost();
    ASSERT_TRUE(startCampaignBattle(campaignBattle(2)));
    const Ref<Battle> first = game->m_Battle;
    Game::forceSetGameMode(GAME_MODE_BATTLE);
    runToEnd();
    game->beginEndBattle();
    const auto stale = make<RewardTag>();
    game->m_RandomRewardForBattle = stale;
    // What the first battle left, after any level that its experience brought.
    const int fuelBefore = fuel();

    game->endBattle(kReturnTypeFalse);
    EXPECT_EQ(game->m_Battle, first);
    EXPECT_EQ(Game::gameMode(), GAME_MODE_PRE_BATTLE);
    EXPECT_EQ(fuel(), fuelBefore - cost);
    EXPECT_NE(game->m_RandomRewardForBattle, stale);
}

// The way back to the alliance challenge map asks the server first; a challenge that ended meanwhile leads home.
TEST_F(BattleFlow, AChallengeThatEndedBeforeItsMapOpensLeavesTheEndOfTheBattleForHome) {
    ASSERT_FALSE(AllianceManager::isInAllianceChallenge());
    Game::forceSetGameMode(GAME_MODE_END_OF_BATTLE);
    AllianceManager::showChallengeMap(nullptr, AllianceManager::kShowChallengeMapPostBattle, false);
    EXPECT_EQ(Game::gameMode(), GAME_MODE_PLAY);
}

}  // namespace
}  // namespace driftkin
