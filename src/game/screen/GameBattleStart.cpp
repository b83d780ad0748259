/*
 * Starts live battles of each kind: campaign, raid, trial, alliance challenge and tournament. Each
 * starter refuses while a battle runs, records its context in members, builds options if it needs
 * them and calls startBattle, which creates the battle, fills it and shows it. If startBattle
 * refuses, the starter clears that context again; otherwise it sets difficulty and, against
 * players, timeouts. Raids, challenges and tournaments also register through
 * PvpManager::initBattle, whose reply comes back to onInitBattleReply. Campaign monsters must be
 * created before their starter is called.
 */
#include "engine/display/Display.h"
#include "engine/objects/Monster.h"
#include "engine/tags/RewardTag.h"
#include "game/Debug.h"
#include "game/battle/PlayerBattle.h"
#include "game/battle/tutorial/BattleTutorialOne.h"
#include "game/battle/tutorial/BattleTutorialThree.h"
#include "game/battle/tutorial/BattleTutorialTwo.h"
#include "game/challenge/ChallengePlanet.h"
#include "game/challenge/ChallengePlanetTag.h"
#include "game/player/Player.h"
#include "game/screen/Game.h"
#include "generated/io2/PlayerSaveData.h"
#include "managers/alliances/AllianceManager.h"
#include "managers/arena/ChallengeTag.h"
#include "managers/arena/MPTournamentManager.h"
#include "managers/arena/TournamentPlayer.h"
#include "managers/arena/TournamentPool.h"
#include "managers/arena/TournamentRestrictionTag.h"
#include "managers/campaign/BattleTag.h"
#include "managers/campaign/CampaignBattleTag.h"
#include "managers/campaign/CampaignManager.h"
#include "managers/campaign/CampaignPlanetTag.h"
#include "managers/data/Macro.h"
#include "managers/loot/LootManager.h"
#include "managers/raids/PvpManager.h"
#include "managers/tutorial/TutorialManager.h"

namespace driftkin {
namespace {

constexpr char kBattleAlreadyRunning[] = "There is already a battle going on, you cant start another";
// Key of a macro, not a number: startBattle looks its value up when it sets the treasure.
constexpr char kJackLootMultiplier[] = "jackLootMultiplier";
constexpr char kDynamicLootStartPlanet[] = "battleDynamicLootStartPlanetIndex";

// Used for raids, challenge planets, tournaments and trials below the hard level.
constexpr int kRaidDifficulty = 75;
// Used for hard trials and for campaign battles that have no index.
constexpr int kHardDifficulty = 100;
constexpr int kTrialHardLevel = 2;
constexpr int kNoBackground = -1;

// The campaign battles that run as tutorials, while the player's wins are those that the tutorial manager expects.
constexpr int kTutorialOneIndex = 1;
constexpr int kTutorialTwoIndex = 2;
constexpr int kTutorialThreeIndex = 4;

// Callers test the result for null, because m_Battle is held as the base type.
Ref<PlayerBattle> asPlayerBattle(const Ref<Battle>& battle) {
    return refCast<PlayerBattle>(battle);
}

/// The background of raids and replays without one of their own.
void usePvpBackground(StartBattleOptionsVO& options) {
    if (const Ref<BattleBackgroundVO> background = CampaignManager::getPvpBattleBackground()) {
        options.m_BackgroundId = background->m_Id;
        options.m_BackgroundFilenameTagVO = background->m_FilenameTagVO;
    }
}

}  // namespace

// ---- Common start ----

Ref<Battle> Game::createPlayerBattle(const Ref<StartBattleOptionsVO>& options) {
    // Without options the index is -1, which matches no tutorial, so a plain PlayerBattle is made.
    // An index alone is not enough for a tutorial: battle 4 is BattleTutorialThree only while
    // showThirdBattleTutorial() agrees, and a plain battle otherwise.
    const int index = options ? options->m_BattleIndex : -1;
    if (index == kTutorialOneIndex && TutorialManager::showFirstBattleTutorial())
        return make<BattleTutorialOne>(options);
    if (index == kTutorialTwoIndex && TutorialManager::showSecondBattleTutorial())
        return make<BattleTutorialTwo>(options);
    if (index == kTutorialThreeIndex && TutorialManager::showThirdBattleTutorial())
        return make<BattleTutorialThree>(options);
    return make<PlayerBattle>(options);
}

// Shared by all starters. It returns false before changing any member, so a caller only has to
// undo what it recorded itself. When it returns true, m_Battle is set and the mode is pre-battle.
bool Game::startBattle(const Monsters& enemies, int partyId, const Ref<StartBattleOptionsVO>& options,
                       const Ref<TournamentEvent>& event) {
    Player& player = *Player::player;
    // Only tournaments pass an event, so for the other kinds the restriction is null and
    // partyCanBattle alone decides.
    const Ref<TournamentRestrictionTag> restriction =
        event ? MPTournamentManager::getTournamentRestriction(*event) : nullptr;
    // A restricted event accepts a party of exactly the permitted size, even if partyCanBattle
    // turns it down. With m_MaxParty at 3, a party of 3 passes this way, while one of 2 still
    // needs partyCanBattle.
    const bool restrictedPartyFits = restriction && player.getNumPetsInParty(partyId) == restriction->m_MaxParty;
    if (!player.partyCanBattle(partyId) && !restrictedPartyFits) return false;
    if (m_Battle) {
        Debug::log(kBattleAlreadyRunning);
        return false;
    }
    const Ref<Battle> battle = createPlayerBattle(options);
    if (!battle) return false;

    // Options may be null; the callback is then reset to an empty one, so that the callback of an
    // earlier battle cannot stay behind.
    m_StartBattleOptionsVO = options;
    m_BattleCallback = options ? options->m_OnComplete : BattleCompleteCallback();
    const bool isBoss = options && options->m_BossBattle;
    // Tapping an enemy to choose the target is taught by the second campaign battle.
    Battle::s_AllowClickTarget = TutorialManager::allowClickTarget();

    if (const auto playerBattle = asPlayerBattle(battle))
        playerBattle->addPlayerParty(player, Battle::kSidePlayer, partyId);
    m_BattleMonsters = enemies;
    battle->addMonsters(enemies, Battle::kSideEnemy);
    // The time for the third star is derived from the enemies, so it has to follow the same list
    // that was just added.
    battle->setThreeStarTime(Battle::thirdStarTimeFromMonsters(enemies));
    // Tournament battles get no battle items. startBattleWithMultiplayer sets the pool before it
    // calls this method, and this test relies on that order.
    if (!m_TournamentMultiplayerPool) {
        const auto items = player.getAllBattleItems();
        if (!items.empty()) battle->addItems(items);
    }

    // The battle becomes current only after its parties, star time and items are in place, so the
    // display layer and the mode change below meet a filled battle.
    m_Battle = battle;
    m_BattleResultsGranted = false;
    InputManager::blockAllGpuInput(*this);
    if (m_Display) m_Display->addLayer(battle, Display::LAYER_BATTLE);
    setGameMode(GAME_MODE_PRE_BATTLE);

    if (options && options->m_JackLoot != 0) {
        // The multiplier applies only if a macro is named. The product is cut, not rounded: a loot
        // of 15 with a macro value of 1.5 gives 22.5, and 22 is set. A loot of 0 skips the whole
        // block.
        double lunar = options->m_JackLoot;
        if (!options->m_JackLootMultiplierMacro.empty()) lunar *= Macro::getVal(options->m_JackLootMultiplierMacro);
        battle->setLunarTreasure(Battle::kSideEnemy, toInt(std::trunc(lunar)), toInt(options->m_ChestOptions));
    }
    startBattleMusic(isBoss);
    return true;
}

void Game::setBattleStyle(int style) {
    if (const auto battle = asPlayerBattle(m_Battle)) battle->setBattleStyle(style);
}

// Derived from the opponent that startBattleWithPlayer records. Challenge and tournament battles
// do not set that member here, so they do not count as PvP by this test.
bool Game::isPvpBattle() const {
    return m_BattlePlayer != nullptr;
}

// Takes the server's id for a battle that may be over by now. The battle is the one that was
// current when the request was sent, so comparing it with m_Battle tells whether the id still
// belongs to the running fight. The offensive record is added before either early return, so a
// raid that has already ended is recorded too.
void Game::onInitBattleReply(int battleId, const Ref<Battle>& battle, bool isRaid, const std::shared_ptr<int>& slot) {
    if (isRaid) Player::player->addOffensiveRecord(battleId);
    // A raid that ended before this reply has its report held for the id, and it goes up now. A reply that comes
    // after its battle has ended must not register the next one.
    if (isRaid && battle && PvpManager::reportRegisteredLate(*battle, battleId)) return;
    if (battle != m_Battle) return;
    if (isRaid) Player::player->noteRaidRegistered(battleId);
    m_BattleId = battleId;
    // Raids pass a null slot. For the others the slot is shared with the completion callback, and
    // it is written only while it holds -1, so an id already in it stays.
    if (slot && *slot == -1) *slot = battleId;
}

// ---- Campaign ----

Game::Monsters Game::createMonstersWithBattleTagBeforeBattle(CampaignBattleTag& battleTag) {
    // Kept in a member because startBattleWithBattleTag takes its enemies from there and not from
    // an argument.
    m_PveBattleMonsters = CampaignManager::createMonstersFromCampaignBattleTag(battleTag, Player::player, false);
    return m_PveBattleMonsters;
}

// Each refusal refunds the fuel cost of the planet. The last two also clear both campaign tags,
// while the first leaves them alone, since they may belong to the running battle.
bool Game::startBattleWithBattleTag(CampaignPlanetTag& campaignPlanetTag, CampaignBattleTag& battleTag) {
    Player& player = *Player::player;
    // Refused before anything is recorded, so that the running battle keeps its context.
    if (m_Battle) {
        Debug::log(kBattleAlreadyRunning);
        player.refundBattleCosts(campaignPlanetTag.getBattleFuelCost());
        return false;
    }
    m_CurrentCampaignTag = &campaignPlanetTag;
    m_CurrentBattleTag = &battleTag;
    // An empty list and a list of nothing but null monsters are both refused; one real monster is
    // enough.
    const bool hasEnemies =
        std::ranges::any_of(m_PveBattleMonsters, [](const auto& monster) { return monster != nullptr; });
    if (!hasEnemies) {
        Debug::error("tried to start pve battle without monsters");
        player.refundBattleCosts(campaignPlanetTag.getBattleFuelCost());
        m_CurrentCampaignTag = nullptr;
        m_CurrentBattleTag = nullptr;
        return false;
    }
    const auto options = make<StartBattleOptionsVO>();
    // The completion callback runs long after this call returns, so it holds references of its own
    // to the planet and battle tags instead of the parameters.
    const Ref<CampaignPlanetTag> planet(&campaignPlanetTag);
    const Ref<CampaignBattleTag> battle(&battleTag);
    options->m_OnComplete = [planet, battle](Battle& fought, const Monsters& enemies, int stars) {
        return CampaignManager::endBattleCallback(fought, enemies, stars, *planet, *battle);
    };
    options->m_BackgroundFilenameTagVO = battleTag.getBattleBackgroundTagVO();
    options->m_BackgroundId = battleTag.m_BattleBackgroundId;
    options->m_BossBattle = battleTag.m_IsBossBattle;
    options->m_JackLoot = campaignPlanetTag.m_JackLoot;
    options->m_JackLootMultiplierMacro = kJackLootMultiplier;
    options->m_ChestOptions = battleTag.m_ChestFormation;
    options->m_BattleIndex = battleTag.m_BattleIndex;
    options->m_CleanupEnemyMonsters = true;
    if (!startBattle(m_PveBattleMonsters, Player::kPartyIdDefault, options)) {
        player.refundBattleCosts(campaignPlanetTag.getBattleFuelCost());
        m_CurrentCampaignTag = nullptr;
        m_CurrentBattleTag = nullptr;
        return false;
    }
    if (const auto playerBattle = asPlayerBattle(m_Battle)) {
        const int index = battleTag.m_BattleIndex;
        // The difficulty can be set only now, because startBattle creates the battle. An index of
        // -1 has no entry to look up and gets 100.
        playerBattle->setDifficulty(index == -1 ? kHardDifficulty : Macro::getCampaignDifficulty(index));
    }
    return true;
}

// Leaves the reward both in the return value and in m_RandomRewardForBattle. The member is cleared
// first, so each path that rolls nothing leaves null instead of the reward of an earlier battle.
Ref<RewardTag> Game::rollRandomLootBeforePveBattle(CampaignBattleTag& battleTag) {
    m_RandomRewardForBattle = nullptr;
    // A battle that already lists loot or an egg among its rewards gets no random reward on top.
    // Null entries and other reward types do not count.
    const bool hasOwnDrop = std::ranges::any_of(battleTag.m_Rewards, [](const Ref<RewardTag>& reward) {
        return reward && (reward->m_Type == RewardTag::kRewardTypeLoot || reward->m_Type == RewardTag::kRewardTypeEgg);
    });
    if (hasOwnDrop) return nullptr;
    const Ref<CampaignPlanetTag> planet = CampaignManager::getPlanetFromBattle(battleTag.id);
    // The order is compared as if counted from one: with a start planet of 3, the planet of order
    // 2 is the first to roll (2 + 1 = 3), and order 1 rolls nothing. A battle without a planet
    // rolls nothing either.
    if (planet && planet->m_PlanetOrder + 1 >= Macro::getVal(kDynamicLootStartPlanet)) {
        m_RandomRewardForBattle =
            LootManager::createDynamicBattleRewardTag(Ref<CampaignBattleTag>(&battleTag), battleTag.m_SpawnInfo,
                                                      CampaignManager::getBonusRuneDropRate(battleTag));
    }
    return m_RandomRewardForBattle;
}

// ---- Raids and revenge ----

bool Game::startBattleWithPlayer(Player& player, int battleType, std::optional<int> lunarAtStake) {
    // -1 stands for "not given" and becomes an ordinary PvP battle.
    if (battleType == -1) battleType = PvpManager::kBattleTypePvp;
    Player& self = *Player::player;
    // Refused before anything is recorded, so that the running battle keeps its opponent.
    if (m_Battle) {
        Debug::log(kBattleAlreadyRunning);
        self.refundBattleCosts(self.getPvpBattleCost());
        return false;
    }
    m_BattlePlayer = &player;
    m_PvpBattleType = battleType;
    const Monsters enemies = player.createPartyAsMonsters();
    const auto options = make<StartBattleOptionsVO>();
    usePvpBackground(*options);
    // A stake passed in wins over the computed one, even if it is 0; startBattle then sets no
    // treasure.
    options->m_JackLoot = lunarAtStake ? *lunarAtStake : self.getLunarJackAmount(player);
    // The options carry no completion callback, so the one stored for a raid is empty. On refusal
    // the opponent is cleared again, otherwise isPvpBattle() would stay true without a battle.
    if (!startBattle(enemies, Player::kPartyIdDefault, options)) {
        m_BattlePlayer = nullptr;
        m_PvpBattleType = 0;
        self.refundBattleCosts(self.getPvpBattleCost());
        return false;
    }
    if (const auto battle = asPlayerBattle(m_Battle)) {
        battle->setDifficulty(kRaidDifficulty, PlayerBattle::Opponent::kPlayer);
        battle->setClientTimeout(PlayerBattle::kPvpClientTimeout);
        battle->setServerTimeout(PlayerBattle::kPvpServerTimeout);
    }
    // The risk is worked out from the medals of both sides as they are at the start, and it is
    // stored together with the open flag before the raid is registered.
    self.setPvpMedalRisk(PvpManager::getRankChange(self.getMedals(), player.getMedals(), false));
    self.setPvpBattleOpen(true);
    // The mark goes up whole, also where a figure equals what the save held for the raid before it (the other
    // device's raid, whose risk may be the same): the registration writes a risk of the server's into the stored save,
    // and only the game's own upload of the mark puts its figures over it, so that the save holds what this game
    // knows it to hold.
    self.m_PlayerSaveData->markFieldDirtyByName(PlayerSaveData::kFieldLabelPvpMedalRisk);
    self.m_PlayerSaveData->markFieldDirtyByName(PlayerSaveData::kFieldLabelPvpBattleOpen);
    PvpManager::setRaidUnderWayHere(true);
    // The id of the previous battle is dropped before the request, so until the reply arrives the
    // raid counts as having no id.
    m_BattleId = -1;
    // The current battle travels with the request, which is how onInitBattleReply recognises a
    // reply that comes too late.
    PvpManager::initBattle(self.playerID, player.playerID, static_cast<PvpManager::BattleType>(battleType),
                           completion(this, &Game::onInitBattleReply, m_Battle, true, std::shared_ptr<int>()));
    // Reached only once the raid has started: a refused raid leaves the shield time as it was.
    self.clearShieldTime();
    return true;
}

// Unlike the campaign roll, this has no conditions of its own: what the loot manager makes of the
// enemy pets is stored and returned.
Ref<RewardTag> Game::rollRandomLootBeforePvpBattle(const Ref<CampaignBattleTag>& battleTag, const Monsters& enemyPets) {
    m_RandomRewardForBattle = LootManager::createDynamicBattleRewardTagFromMonsters(battleTag, enemyPets, 0);
    return m_RandomRewardForBattle;
}

// ---- Trials ----

bool Game::startBattleWithSinglePlayerChallenge(ChallengeTag& challengeTag, int difficulty,
                                                const Monsters& challengeMonsters) {
    // startBattle makes the same check, but only after the trial has been recorded. Refusing here
    // keeps the cleanup below from wiping the trial of the battle that is running.
    if (m_Battle) {
        Debug::log(kBattleAlreadyRunning);
        return false;
    }
    m_CurrentSinglePlayerChallenge = &challengeTag;
    m_CurrentSinglePlayerChallengeDifficulty = difficulty;
    m_RandomRewardForBattle = nullptr;
    // Trials pass no options, so they have no completion callback, boss music or treasure, and
    // their battle is never a tutorial.
    if (!startBattle(challengeMonsters, Player::kPartyIdChallenge, nullptr)) {
        m_CurrentSinglePlayerChallenge = nullptr;
        m_CurrentSinglePlayerChallengeDifficulty = 0;
        return false;
    }
    setBattleStyle(Player::player->getBattleStyle());
    // Needs no null check, since startBattle has just returned true and so has set m_Battle.
    m_Battle->setStartActions(challengeTag.m_ChallengeActions);
    if (const auto battle = asPlayerBattle(m_Battle))
        battle->setDifficulty(difficulty == kTrialHardLevel ? kHardDifficulty : kRaidDifficulty);
    return true;
}

// ---- Alliance challenge planets ----

bool Game::startBattleWithChallengePlanet(ChallengePlanet& challengePlanet) {
    if (m_Battle) {
        Debug::log(kBattleAlreadyRunning);
        return false;
    }
    m_CurrentChallengePlanet = &challengePlanet;
    m_RandomRewardForBattle = nullptr;
    const auto slot = std::make_shared<int>(m_BattleId);
    const auto options = make<StartBattleOptionsVO>();
    // Keeps the planet alive for the completion callback, which runs when the battle is over.
    const Ref<ChallengePlanet> planet(&challengePlanet);
    options->m_OnComplete = [planet, slot](Battle& fought, const Monsters& enemies, int stars) {
        return AllianceManager::endChallengeBattleCallback(fought, enemies, stars, *planet, *slot);
    };
    // Without an image tag the options keep their default background.
    if (const Ref<ChallengePlanetTag>& image = challengePlanet.m_PlanetTagForImage) {
        options->m_BackgroundId = image->m_BattleBackgroundId;
        options->m_BackgroundFilenameTagVO = image->getBattleBackgroundTagVO();
    }
    options->m_ChestOptions = 0;
    if (!startBattle(challengePlanet.getBattleMonsters(), Player::kPartyIdAllianceChallenge, options)) {
        m_CurrentChallengePlanet = nullptr;
        return false;
    }
    PvpManager::initBattle(Player::player->playerID, challengePlanet.getDefendingPlayerId(),
                           PvpManager::kBattleTypeChallenge,
                           completion(this, &Game::onInitBattleReply, m_Battle, false, slot));
    setBattleStyle(Player::player->getBattleStyle());
    if (const auto battle = asPlayerBattle(m_Battle)) {
        battle->setDifficulty(kRaidDifficulty, PlayerBattle::Opponent::kPlayer);
        battle->setClientTimeout(PlayerBattle::kPvpClientTimeout);
        const double left = AllianceManager::getChallengeTimeRemaining();
        // The battle may not outlast the challenge, so the smaller value wins: with 40 left and a
        // longer PvP limit, the timeout is 40.
        battle->setServerTimeout(toInt(std::min<double>(PlayerBattle::kPvpServerTimeout, left)));
    }
    return true;
}

// These battles have no random loot; clearing the member keeps a reward rolled for another battle
// from being taken for theirs.
Ref<RewardTag> Game::rollRandomLootBeforeOccBattle() {
    m_RandomRewardForBattle = nullptr;
    return nullptr;
}

// ---- Tournaments ----

bool Game::startBattleWithMultiplayer(const Monsters& enemyMonsters, const Ref<TournamentPlayer>& enemy,
                                      const Ref<TournamentPool>& pool, int tournamentBattleId) {
    // Refused before any member is written, so a null enemy or pool needs no cleanup.
    if (!enemy || !pool) return false;
    if (m_Battle) {
        Debug::log(kBattleAlreadyRunning);
        return false;
    }
    m_TournamentMultiplayerPlayer = enemy;
    // Must be set before startBattle, which leaves out battle items when it finds a pool here.
    m_TournamentMultiplayerPool = pool;
    m_RandomRewardForBattle = nullptr;
    const auto slot = std::make_shared<int>(m_BattleId);
    const auto options = make<StartBattleOptionsVO>();
    // The callback captures plain ids, so it does not depend on the enemy or pool objects when the
    // battle ends.
    const std::int64_t enemyId = enemy->m_PlayerId;
    const int poolId = pool->m_PoolId;
    options->m_OnComplete = [enemyId, poolId, tournamentBattleId, slot](Battle& fought, const Monsters&, int) {
        MPTournamentManager::tournamentBattleVictory(
            fought, [](const Value& reply) { MPTournamentManager::loadInfo(reply); }, enemyId, poolId,
            tournamentBattleId, *slot);
        // No rewards are handed back from here; the victory is passed to the tournament manager
        // instead.
        return std::vector<Ref<RewardTag>>();
    };
    options->m_BackgroundId = kNoBackground;
    options->m_ChestOptions = 0;
    // The pool is passed as the event too, so that its restriction can admit a party that
    // partyCanBattle refuses.
    if (!startBattle(enemyMonsters, Player::kPartyIdTournament, options, pool)) {
        m_TournamentMultiplayerPlayer = nullptr;
        m_TournamentMultiplayerPool = nullptr;
        return false;
    }
    PvpManager::initBattle(Player::player->playerID, enemyId, PvpManager::kBattleTypeTournament,
                           completion(this, &Game::onInitBattleReply, m_Battle, false, slot));
    setBattleStyle(Player::player->getBattleStyle());
    if (const auto battle = asPlayerBattle(m_Battle)) {
        battle->setDifficulty(kRaidDifficulty, PlayerBattle::Opponent::kPlayer);
        battle->setClientTimeout(PlayerBattle::kPvpClientTimeout);
        battle->setServerTimeout(PlayerBattle::kPvpServerTimeout);
    }
    return true;
}

Ref<RewardTag> Game::rollRandomLootBeforeMPTournamentBattle() {
    m_RandomRewardForBattle = nullptr;
    return nullptr;
}

// ---- Restarts, from the end of a battle ----

void Game::restartBattle(const Ref<StartBattleOptionsVO>& options) {
    if (!m_Battle) return;
    m_StartBattleOptionsVO = options;
    m_BattleCallback = options ? options->m_OnComplete : BattleCompleteCallback();
    startBattleMusic(options && options->m_BossBattle);
    setGameMode(GAME_MODE_PRE_BATTLE);
    m_BattleResultsGranted = false;
    m_Battle->restart();
}

// Trials start without options, so unlike restartBattle this leaves options, callback and music
// untouched.
void Game::restartSinglePlayerChallengeBattle() {
    if (!m_Battle) return;
    setGameMode(GAME_MODE_PRE_BATTLE);
    m_BattleResultsGranted = false;
    m_Battle->restart();
}

}  // namespace driftkin
