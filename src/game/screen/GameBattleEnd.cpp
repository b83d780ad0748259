#include "engine/display/Display.h"
#include "engine/events/CustomEvent.h"
#include "engine/objects/Monster.h"
#include "engine/tags/RewardTag.h"
#include "game/Debug.h"
#include "game/battle/EndBattleItemsVO.h"
#include "game/battle/PlayerBattle.h"
#include "game/challenge/ChallengePlanet.h"
#include "game/hud/HudCreationManager.h"
#include "game/hud/dialog/DialogOptions.h"
#include "game/player/Player.h"
#include "game/screen/Game.h"
#include "generated/io2/PlayerSaveData.h"
#include "managers/DialogManager.h"
#include "managers/alliances/AllianceManager.h"
#include "managers/arena/ChallengeManager.h"
#include "managers/arena/ChallengeTag.h"
#include "managers/arena/TournamentPlayer.h"
#include "managers/arena/TournamentPool.h"
#include "managers/beasts/MonsterManager.h"
#include "managers/buildings/BuildingConstants.h"
#include "managers/campaign/CampaignBattleTag.h"
#include "managers/campaign/CampaignManager.h"
#include "managers/campaign/CampaignPlanetTag.h"
#include "managers/data/Macro.h"
#include "managers/loot/LootManager.h"
#include "managers/raids/PvpManager.h"
#include "managers/sound/SoundManager.h"
#include "managers/telemetry/StatsManager.h"
#include "managers/tutorial/TutorialManager.h"

namespace driftkin {
namespace {

constexpr char kMusicType[] = "music";
constexpr char kRaidSource[] = "pvp battle victory";
constexpr char kCampaignSource[] = "pve battle victory";
constexpr char kCurrency[] = "currency";
constexpr char kXp[] = "xp";
constexpr char kPvpXpBonus[] = "pvpXpBonus";
constexpr char kProgressEvent[] = "pvpBattleProgress";

/// The later planets, where defeats in a row bring a hint.
constexpr int kLossCountingPlanetOrder = 16;
constexpr int kLossesBeforeHint = 3;
constexpr int kCrystallizerHintDialog = 67;
/// The homeworld's queued dialogs.
constexpr std::uint32_t kHomeworldDialogs = 1;

bool isRaidType(int pvpBattleType) {
    return pvpBattleType == PvpManager::kBattleTypePvp || pvpBattleType == PvpManager::kBattleTypeRevenge;
}

/// The raids whose count is worth a telemetry flag.
bool isMilestoneMatch(int matches) {
    return matches == 1 || matches == 5;
}

/// Gathers the player's notices of lunar and dust lost beyond the cap until `release`, which tells of them at once.
class OverCapHold {
public:
    explicit OverCapHold(Player& player) : m_Player(player) { m_Player.holdOverCapNotices(); }
    OverCapHold(const OverCapHold&) = delete;
    OverCapHold& operator=(const OverCapHold&) = delete;
    // An error that cuts the granting short ends the hold without a notice. A dialog opened from here while the error
    // unwinds could fail in turn, and a destructor that throws ends the program at once, without the error's report and
    // the last upload of what was earned.
    ~OverCapHold() {
        if (m_Held) m_Player.dropOverCapNotices();
    }

    void release() {
        m_Held = false;
        m_Player.releaseOverCapNotices();
    }

private:
    Player& m_Player;
    bool m_Held = true;
};

}  // namespace

// ---- The end of a battle ----

void Game::beginNpcEndBattle() {
    setGameMode(GAME_MODE_END_OF_BATTLE);
    if (Player::player->getCampaignProgressStarRating(*m_CurrentCampaignTag, *m_CurrentBattleTag) <= 0)
        m_FirstTimeBossDefeated = true;
    HudCreationManager::npcDefeatDialog(completion(this, &Game::beginEndBattle), *m_CurrentBattleTag,
                                        m_Battle->isVictory());
}

void Game::beginEndBattle() {
    if (!m_Battle || m_BattleResultsGranted) return;
    // A boss battle shows its opponent's parting words first; closing them comes back here in the end mode.
    const bool isBoss = m_CurrentBattleTag && m_CurrentBattleTag->m_IsBossBattle && m_CurrentCampaignTag;
    if (isBoss && gameMode() != GAME_MODE_END_OF_BATTLE && refCast<PlayerBattle>(m_Battle)) {
        beginNpcEndBattle();
        return;
    }
    // The battle music plays as level music, so both kinds of music end with the battle.
    SoundManager::stopSoundsByType(kMusicType);
    SoundManager::stopSoundsByType(SoundManager::kAudioTypeLevelMusic);
    if (!refCast<PlayerBattle>(m_Battle)) {
        endBattle(kReturnTypeExit);
        return;
    }
    setGameMode(GAME_MODE_END_OF_BATTLE);
    m_BattleResultsGranted = true;
    const Ref<EndBattleItemsVO> results = getRewardsFromBattle();
    Player& player = *Player::player;
    const bool won = m_Battle->isVictory();
    const bool raid = isRaidType(m_PvpBattleType);
    if (won) {
        SoundManager::play(Battle::kVictorySound);
    } else {
        if (!raid) player.dispatchEvent(CustomEvent(Player::kEventLosePveBattle));
        SoundManager::play(Battle::kDefeatSound);
    }
    const bool campaign = m_CurrentCampaignTag != nullptr;
    openEndBattleDialog(*results, won);
    if (campaign) countCampaignResult(won);
    if (raid) {
        const int wins = player.getTotalPvpBattlesWon();
        const int matches = wins + player.getTotalPvpBattlesLost();
        StatsManager::eventEx(kProgressEvent, isMilestoneMatch(matches) ? 1 : 0,
                              {{"numMatches", matches}, {"numWins", wins}});
    }
}

void Game::openEndBattleDialog(EndBattleItemsVO& results, bool won) {
    const ConfirmationCallback done = completion(this, &Game::endBattle);
    Battle& battle = *m_Battle;
    if (m_CurrentChallengePlanet) {
        HudCreationManager::endAllianceChallengeBattleDialog(done, battle, results, *m_CurrentChallengePlanet);
    } else if (m_CurrentSinglePlayerChallenge && m_CurrentSinglePlayerChallengeDifficulty != 0) {
        HudCreationManager::endChallengeBattleDialog(done, battle, results, *m_CurrentSinglePlayerChallenge,
                                                     m_CurrentSinglePlayerChallengeDifficulty);
    } else if (m_TournamentMultiplayerPlayer && m_TournamentMultiplayerPool) {
        HudCreationManager::endMPTournamentBattleDialog(done, battle, *m_TournamentMultiplayerPool);
    } else {
        HudCreationManager::endBattleDialog(done, battle, results, m_CurrentCampaignTag,
                                            won ? m_CurrentBattleTag : nullptr);
    }
}

void Game::countCampaignResult(bool won) {
    if (m_CurrentCampaignTag->m_PlanetOrder < kLossCountingPlanetOrder) return;
    if (won) {
        m_ConsecutiveLoss = 0;
        return;
    }
    ++m_ConsecutiveLoss;
    const bool hasCrystallizer =
        !Player::player->getBuildingTiles(BuildingConstants::kBuildingTypeCrystallizer).empty();
    if (!hasCrystallizer && m_ConsecutiveLoss >= kLossesBeforeHint) {
        TutorialManager::showTutorialDialog(kCrystallizerHintDialog);
        m_ConsecutiveLoss = 0;
    }
}

// ---- Results ----

Ref<EndBattleItemsVO> Game::getRewardsFromBattle() {
    const auto results = make<EndBattleItemsVO>();
    const auto battle = refCast<PlayerBattle>(m_Battle);
    if (!battle) return results;
    Player& player = *Player::player;
    const bool won = battle->isVictory();
    const bool raid = isRaidType(m_PvpBattleType) && m_BattlePlayer;
    const std::string source = raid ? kRaidSource : kCampaignSource;
    if (won) battle->calculateStarRating();
    // The raid's mark, by which its report names it, before the save forgets it.
    const PlayerSaveData& marked = *player.m_PlayerSaveData;
    const std::string raidMark = PvpManager::raidOfMark(marked.getPvpBattleDevice(), marked.getPvpBattleSts());
    player.setPvpMedalRisk(0);
    player.setPvpBattleOpen(false);
    PvpManager::setRaidUnderWayHere(false);
    int bonus = 0;
    const auto grantResults = [&] {
        // Lunar that does not fit in the storage is lost; the player hears once of all that the battle brought.
        OverCapHold hold(player);
        const int lunar = battle->getLunarJacked(Battle::kSideEnemy);
        if (lunar != 0) player.grantGameVar(kCurrency, lunar, source);

        std::vector<Ref<RewardTag>> rewards;
        if (raid) {
            Player& opponent = *m_BattlePlayer;
            player.addLunarJackedToTotal(lunar);
            int medals = PvpManager::getRankChange(player.getMedals(), opponent.getMedals(), won);
            medals = PvpManager::rankChangeWithStars(medals, battle->getStarCount());
            medals = std::max(medals, -player.getMedals());
            results->m_MedalsDifference = medals;
            results->m_IsPvpBattle = true;
            player.adjustMedals(medals);
            // Counted with the results, so that a raid whose results are taken back is no win or loss either.
            if (won) {
                player.increasePvpWinsCount();
            } else {
                player.increasePvpLoseCount();
            }
            bonus = won ? PvpManager::getPowerBonusLunar(player.getPartyPower(), opponent.getPartyPower()) : 0;
            if (won) {
                player.grantGameVar(kCurrency, bonus, source);
                results->m_LunarAwarded = bonus;
            }
        } else if (m_CurrentChallengePlanet) {
            PvpManager::handleEndChallengeBattle(*battle, m_BattleId);
            m_BattleId = -1;
        } else if (m_TournamentMultiplayerPlayer && m_TournamentMultiplayerPool) {
            PvpManager::handleEndTournamentBattle(m_TournamentMultiplayerPool->m_PoolId, *battle, m_BattleId);
            m_BattleId = -1;
        } else if (m_CurrentSinglePlayerChallenge && won && m_CurrentSinglePlayerChallengeDifficulty != 0) {
            rewards = ChallengeManager::getRewardsForDifficulty(*m_CurrentSinglePlayerChallenge,
                                                                m_CurrentSinglePlayerChallengeDifficulty);
            ChallengeManager::completeChallenge(*m_CurrentSinglePlayerChallenge,
                                                m_CurrentSinglePlayerChallengeDifficulty);
        }

        if (won) {
            double xp = MonsterManager::getExperienceFromMonsters(m_BattleMonsters);
            if (raid) xp *= Macro::getVal(kPvpXpBonus);
            results->m_XpGained = toInt(std::trunc(xp));
            player.adjustGameVar(kXp, results->m_XpGained, source);
            if (m_CurrentChallengePlanet) results->m_ChallengePlanetPoints = m_CurrentChallengePlanet->getPointValue();
        }
        if (m_BattleCallback) {
            rewards = m_BattleCallback(*battle, m_BattleMonsters, toInt(battle->getStarRating()));
            LootManager::expandRewards(rewards, player);
        }
        giveBattleRewards(*results, won, rewards);
        results->m_LunarLost = player.heldLunarLost();
        hold.release();
    };
    // A raid's results go up with its report, and are taken back should the server refuse it or hold no battle.
    if (raid) {
        PvpManager::grantRaidResults(
            grantResults, [&] { PvpManager::handleEndBattle(*m_BattlePlayer, *battle, m_BattleId, bonus, raidMark); });
        m_BattleId = -1;
    } else {
        grantResults();
    }
    results->m_ConditionalTipFlag = battle->report(player);
    return results;
}

void Game::giveBattleRewards(EndBattleItemsVO& results, bool won, std::vector<Ref<RewardTag>>& rewards) {
    if (won) {
        // Granted once: a defeat keeps it for the next attempt, until a new roll replaces it.
        if (const Ref<RewardTag> pending = std::exchange(m_RandomRewardForBattle, nullptr)) rewards.push_back(pending);
    }
    Player& player = *Player::player;
    for (const Ref<RewardTag>& reward : rewards) {
        if (!reward) continue;
        LootManager::giveReward(*reward, kCampaignSource);
        if (reward->m_Type != RewardTag::kRewardTypeLoot) continue;
        if (const Ref<LootTag> rune = LootManager::getLootTag(reward->m_Id)) player.increaseSeenBattleRune(*rune);
    }
    results.m_Rewards = rewards;
}

// ---- Leaving the battle ----

void Game::endBattle(DialogResult result) {
    // A dialog that answers twice, or after the battle has gone, must not end another one.
    if (!m_Battle) return;
    bool restarted = false;
    if (result == kReturnTypeTrue) {
        leaveAcceptedBattle();
    } else if (result == kReturnTypeFalse && tryAgain()) {
        restarted = true;
    } else if (result == kReturnTypeFalse || result == kReturnTypeExit) {
        cleanupEndBattle();
        clearBattleContext();
        setGameMode(GAME_MODE_PLAY);
        DialogManager::flushDialogs(kHomeworldDialogs);
        startLevelMusic();
        // The stars were kept when the battle ended; a player who goes home, or incubates a won egg, has earned
        // them as much as one who goes back to the map, and what waits for them must hear of it.
        Player::player->dispatchEvent(CustomEvent(Player::kEventGainBattleStars));
    }
    if (!restarted) {
        if (const auto callback = std::exchange(m_BattleEndCallback, {})) callback();
    }
    m_FirstTimeBossDefeated = false;
    HudCreationManager::showLevelUpSplashHeldForBattleResults();
}

bool Game::tryAgain() {
    if (m_CurrentCampaignTag && m_CurrentBattleTag) {
        if (!Player::player->payBattleCosts(m_CurrentCampaignTag->getBattleFuelCost())) return false;
        rollRandomLootBeforePveBattle(*m_CurrentBattleTag);
        restartBattle(m_StartBattleOptionsVO);
        return true;
    }
    if (m_CurrentSinglePlayerChallenge && m_CurrentSinglePlayerChallengeDifficulty > 0) {
        restartSinglePlayerChallengeBattle();
        return true;
    }
    return false;
}

void Game::leaveAcceptedBattle() {
    cleanupEndBattle();
    if (TutorialManager::isFinishingTutorial(m_CurrentBattleTag)) {
        setGameMode(GAME_MODE_PLAY);
        startLevelMusic();
    } else if (m_CurrentChallengePlanet) {
        if (AllianceManager::isInAllianceChallenge()) {
            AllianceManager::showChallengeMap(m_CurrentChallengePlanet, AllianceManager::kShowChallengeMapPostBattle,
                                              true);
        } else {
            setGameMode(GAME_MODE_PLAY);
            startLevelMusic();
        }
    } else if (m_CurrentSinglePlayerChallenge || m_TournamentMultiplayerPool) {
        setGameMode(GAME_MODE_PLAY);
        const bool tournament = m_TournamentMultiplayerPool != nullptr;
        HudCreationManager::tournamentDialog({.mode = tournament ? kTournamentModeMultiplayer : kTournamentModeTrials,
                                              .event = m_TournamentMultiplayerPool});
    } else {
        setGameMode(kGameModePreMap);
        startLevelMusic();
        CampaignManager::showMap(m_CurrentCampaignTag, m_CurrentBattleTag, false, m_FirstTimeBossDefeated);
    }
    clearBattleContext();
    Player::player->dispatchEvent(CustomEvent(Player::kEventGainBattleStars));
}

void Game::clearBattleContext() {
    m_CurrentCampaignTag = nullptr;
    m_CurrentBattleTag = nullptr;
    m_CurrentChallengePlanet = nullptr;
    m_CurrentSinglePlayerChallenge = nullptr;
    m_CurrentSinglePlayerChallengeDifficulty = 0;
    m_TournamentMultiplayerPlayer = nullptr;
    m_TournamentMultiplayerPool = nullptr;
    m_StartBattleOptionsVO = nullptr;
}

void Game::cleanupEndBattle() {
    if (m_Battle) {
        if (refCast<PlayerBattle>(m_Battle)) m_BattleCallback = {};
        if (m_StartBattleOptionsVO && m_StartBattleOptionsVO->m_CleanupEnemyMonsters) {
            for (const Ref<Monster>& monster : m_BattleMonsters) {
                if (monster) monster->cleanup();
            }
            // The prepared enemies were these: released, they must not fight again.
            if (m_PveBattleMonsters == m_BattleMonsters) m_PveBattleMonsters.clear();
        }
        m_BattleMonsters.clear();
        std::exchange(m_Battle, nullptr)->destroy();
        InputManager::unblockAllGpuInput(*this);
    }
    if (const auto opponent = std::exchange(m_BattlePlayer, nullptr)) opponent->cleanup();
    m_PvpBattleType = 0;
    m_StartBattleOptionsVO = nullptr;
    if (m_Display) m_Display->removeLayer(Display::LAYER_BATTLE);
}

}  // namespace driftkin
