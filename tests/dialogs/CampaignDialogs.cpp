#include "dialogs/DialogCase.h"
#include "engine/models/ModelManager.h"
#include "engine/objects/Pet.h"
#include "engine/tags/RewardTag.h"
#include "game/Globals.h"
#include "game/battle/BattleRecordData.h"
#include "game/battle/EndBattleItemsVO.h"
#include "game/battle/PlayerBattle.h"
#include "game/hud/HudCreationManager.h"
#include "game/hud/dialog/battle/SpaceshipDialog.h"
#include "game/hud/dialog/campaign/CampaignHud.h"
#include "game/player/Player.h"
#include "game/screen/Game.h"
#include "game/tracked/CrystalDataVO.h"
#include "managers/arena/ChallengeManager.h"
#include "managers/arena/ChallengeTag.h"
#include "managers/arena/MPTournamentManager.h"
#include "managers/arena/TournamentPool.h"
#include "managers/arena/TournamentTag.h"
#include "managers/assets/AssetManager.h"
#include "managers/battle/ElementManager.h"
#include "managers/buildings/BuildingManager.h"
#include "managers/campaign/CampaignBattleTag.h"
#include "managers/campaign/CampaignManager.h"
#include "managers/campaign/CampaignPlanetTag.h"
#include "managers/data/LocalizationManager.h"
#include "managers/network/TimeManager.h"
#include "managers/tutorial/GameplayTipVO.h"
#include "managers/tutorial/TipsManager.h"
#include "managers/tutorial/TutorialManager.h"
#include "platform/core/Clock.h"
#include "platform/core/RunLoop.h"
#include "platform/core/Unicode.h"

namespace driftkin::test {
namespace {

constexpr int kFirstPlanet = 386;
/// The first battle of the first planet that no tutorial scripts.
constexpr int kFirstPlainBattle = 2;
/// The first planet's last battle, out of reach of a single young beast.
constexpr int kLastBattle = 4;
/// The snow starter, weak to the first planet's flame beasts: alone at level 1 it always loses to the planet's boss.
constexpr int kSnowStarter = 534;
/// A place in the tutorial past all of it.
constexpr int kEveryTutorial = 10000;
/// Far longer than any battle of the content lasts.
constexpr int kMaxBattleFrames = 30 * 60 * 10;
constexpr int kFrameMillis = 33;

CampaignPlanetTag& firstPlanet() {
    return *CampaignManager::getCampaignPlanetTagById(kFirstPlanet);
}

/// Fights a battle of the first planet after its tutorials to the end, the beasts of a party of that many and that
/// level (of the first species, unless one is given) fighting on their own, and rates it as the game screen does. With
/// a treasure, the enemy side holds that much lunar, as a raided player does.
Battle& fightABattle(int index, int beasts, int level, bool toWin, std::optional<int> species = {},
                     std::optional<int> treasure = {}) {
    for (int slot = 0; slot < beasts; ++slot) {
        DialogTable::player().setPartySlot(slot, DialogTable::addPet(level, species)->getIndex());
    }
    CampaignPlanetTag& planet = firstPlanet();
    for (int i = 0; i < kFirstPlainBattle; ++i) {
        DialogTable::player().setCampaignProgress(planet, *CampaignManager::getBattleTagById(planet.m_BattleIds.at(i)),
                                                  Battle::kStarVictory);
    }
    DialogTable::save().setTutorialIndex(kEveryTutorial);

    Game& game = *Game::getInstance();
    CampaignBattleTag& tag = *CampaignManager::getBattleTagById(planet.m_BattleIds.at(index));
    game.createMonstersWithBattleTagBeforeBattle(tag);
    DialogTable::player().payBattleCosts(planet.getBattleFuelCost());
    if (!game.startBattleWithBattleTag(planet, tag)) throw std::runtime_error("the battle did not start");
    game.setBattleStyle(PlayerBattle::kBattleStyleAuto);
    Game::forceSetGameMode(GAME_MODE_BATTLE);
    Battle& battle = *game.m_Battle;
    if (treasure) battle.setLunarTreasure(Battle::kSideEnemy, *treasure);
    // The beasts' art arrives through the loaders before the fight begins.
    for (int frame = 0; frame < kMaxBattleFrames && !battle.isFinished(); ++frame) {
        do {
            RunLoop::turn();
        } while (RunLoop::busy());
        AssetManager::update(kFrameMillis);
        ModelManager::update(kFrameMillis);
        battle.update();
        Clock::advance(kFrameMillis);
    }
    if (!battle.isFinished()) throw std::runtime_error("the battle did not end");
    if (battle.isVictory() != toWin) throw std::runtime_error("the battle did not end as the case needs");
    battle.calculateStarRating();
    Game::forceSetGameMode(GAME_MODE_PLAY);
    return battle;
}

/// Three beasts in the party and one more at home, all living in a habitat, as the party editor lists them.
void aPartyAtHome() {
    DialogTable::addBuilding(BuildingManager::kBuildingTypeHabitat);
    for (int slot = 0; slot < 3; ++slot) DialogTable::player().setPartySlot(slot, DialogTable::addPet(5)->getIndex());
    DialogTable::addPet(7);
    BuildingManager::findHomesForWaywardPets();
}

Ref<Dialog> battleEnd(int index, Battle& battle, EndBattleItemsVO& items) {
    CampaignPlanetTag& planet = firstPlanet();
    const auto tag = CampaignManager::getBattleTagById(planet.m_BattleIds.at(index));
    return HudCreationManager::endBattleDialog({}, battle, items, &planet, battle.isVictory() ? tag : nullptr);
}

/// Leaves the longest of the tips that a battle's results draw from as the only one unlocked, with every advice of the
/// battle's report already given, so that the results show that tip.
void onlyTheLongestResultsTip() {
    Ref<GameplayTipVO> longest;
    for (int i = 0;
         const Ref<GameplayTipVO> tip = TipsManager::getTipByCategoryAndIndex(TipsManager::kCategoryCombat, i); ++i) {
        if (!longest || unicode::length(tip->tipText) > unicode::length(longest->tipText)) longest = tip;
    }
    for (int i = 0;
         const Ref<GameplayTipVO> tip = TipsManager::getTipByCategoryAndIndex(TipsManager::kCategoryCombat, i); ++i) {
        TipsManager::getGameplayTipData(DialogTable::player(), tip->id)->setUnlocked(tip == longest);
    }
    for (const int advice : {1, 2, 4, 8}) DialogTable::player().hasSeenAdvanceTip(advice);
}

}  // namespace

DRIFTKIN_DIALOG_CASE(BossWords) {
    for (int index = 1; index < 200; ++index) {
        const auto battle = CampaignManager::getBattleByIndex(index);
        if (battle && battle->m_IsBossBattle) return HudCreationManager::npcDefeatDialog({}, *battle, true);
    }
    return nullptr;
}

/// The boss whose words of this kind are the longest in the language of the round, with its planet.
std::pair<Ref<CampaignPlanetTag>, Ref<CampaignBattleTag>> wordiestBoss(std::string CampaignBattleTag::* words) {
    std::pair<Ref<CampaignPlanetTag>, Ref<CampaignBattleTag>> wordiest;
    for (const Ref<CampaignPlanetTag>& planet : CampaignManager::m_PlanetTags) {
        for (const int id : planet->m_BattleIds) {
            const auto battle = CampaignManager::getBattleTagById(id);
            if (!battle || !battle->m_IsBossBattle) continue;
            if (!wordiest.second || ((*battle).*words).size() > ((*wordiest.second).*words).size())
                wordiest = {planet, battle};
        }
    }
    if (!wordiest.second) throw std::runtime_error("the campaign has no boss");
    return wordiest;
}

// Each boss has its own words for its defeat: the longest of them must fit too.
DRIFTKIN_DIALOG_CASE(BossWordsAfterAWin) {
    return HudCreationManager::npcDefeatDialog({}, *wordiestBoss(&CampaignBattleTag::m_NpcBattleDefeated).second, true);
}

DRIFTKIN_DIALOG_CASE(BossWordsAfterALoss) {
    return HudCreationManager::npcDefeatDialog({}, *wordiestBoss(&CampaignBattleTag::m_NpcBattleVictory).second, false);
}

DRIFTKIN_DIALOG_CASE_THAT_STAYS(BossBeforeItsBattle) {
    aPartyAtHome();
    const auto [planet, boss] = wordiestBoss(&CampaignBattleTag::m_NpcBattleGreeting);
    const auto map = HudCreationManager::campaignHud(planet, nullptr);
    return HudCreationManager::pvePreBattleDialog(*refCast<CampaignHud>(map), *planet, *boss);
}

DRIFTKIN_DIALOG_CASE(PartyEditor) {
    aPartyAtHome();
    return HudCreationManager::spaceshipDialog(Player::kPartyIdDefault, true);
}

// The party editor's explanation, which says what its ship room counts.
DRIFTKIN_DIALOG_CASE(PartyEditorExplained) {
    const auto tag = TutorialManager::getTutorialDialog(SpaceshipDialog::kInfoTutorialDialog);
    return tag ? HudCreationManager::tutorialDialog(*tag) : nullptr;
}

// With beasts left at home, which the list beside the party offers.
DRIFTKIN_DIALOG_CASE(PartyEditorWithBeastsToChoose) {
    aPartyAtHome();
    // A new habitat houses two beasts; the list offers only housed ones.
    for (int more = 0; more < 2; ++more) DialogTable::addBuilding(BuildingManager::kBuildingTypeHabitat);
    for (int level : {9, 12}) DialogTable::addPet(level);
    BuildingManager::findHomesForWaywardPets();
    return HudCreationManager::spaceshipDialog(Player::kPartyIdDefault, true);
}

// The back key first leaves the planet for the map, which stays.
DRIFTKIN_DIALOG_CASE_THAT_STAYS(CampaignPlanet) {
    return HudCreationManager::campaignHud(&firstPlanet(), nullptr);
}

// The back key leaves the battle for the planet's map.
DRIFTKIN_DIALOG_CASE_THAT_STAYS(PlanetBattle) {
    aPartyAtHome();
    const Ref<CampaignPlanetTag> planet = &firstPlanet();
    const auto map = HudCreationManager::campaignHud(planet, nullptr);
    const auto battle = CampaignManager::getBattleTagById(planet->m_BattleIds.at(1));
    return HudCreationManager::pvePreBattleDialog(*refCast<CampaignHud>(map), *planet, *battle);
}

DRIFTKIN_DIALOG_CASE(BattleWon) {
    Battle& battle = fightABattle(kFirstPlainBattle, 6, 25, true);
    const auto items = make<EndBattleItemsVO>();
    items->m_XpGained = 77;
    const auto lunar = make<RewardTag>();
    lunar->m_Type = RewardTag::kRewardTypeGameVar;
    lunar->m_GameVar = Player::GAME_VAR_CURRENCY;
    lunar->m_Value = 250;
    items->m_Rewards = {lunar};
    return battleEnd(kFirstPlainBattle, battle, *items);
}

// A win of which the storage could not take all the lunar: the line that says so stands under the total.
DRIFTKIN_DIALOG_CASE(BattleWonWithLunarLost) {
    Battle& battle = fightABattle(kFirstPlainBattle, 6, 25, true);
    const auto items = make<EndBattleItemsVO>();
    items->m_XpGained = 44;
    items->m_LunarLost = 330;
    return battleEnd(kFirstPlainBattle, battle, *items);
}

// A won raid: the lunar line names what was taken, its share and the bonus for the power, all of them long figures.
DRIFTKIN_DIALOG_CASE(RaidWonWithABonus) {
    constexpr int kDefendersLunar = 14483;
    // The bonus for the power can come near the defender's party power, which reaches five figures.
    constexpr int kPowerBonus = 12480;
    Battle& battle = fightABattle(kFirstPlainBattle, 6, 25, true, {}, kDefendersLunar);
    const auto items = make<EndBattleItemsVO>();
    items->m_LunarAwarded = kPowerBonus;
    return battleEnd(kFirstPlainBattle, battle, *items);
}

// A win whose loot is a crystal: the box names its element and says which figure is its attack and which its defense.
DRIFTKIN_DIALOG_CASE(BattleWonWithACrystal) {
    Battle& battle = fightABattle(kFirstPlainBattle, 6, 25, true);
    const auto crystal = make<CrystalDataVO>();
    crystal->setElementId(ElementManager::nameToId("lightning"));
    crystal->setAttack(12);
    crystal->setDefense(10);
    const auto reward = make<RewardTag>();
    reward->m_Type = RewardTag::kRewardTypeCrystal;
    reward->m_CrystalData = crystal;
    const auto items = make<EndBattleItemsVO>();
    items->m_Rewards = {reward};
    return battleEnd(kFirstPlainBattle, battle, *items);
}

// A win with a reward in each of the results' boxes, each of another kind and with long words: the row stands within
// the window, and the words in their boxes.
DRIFTKIN_DIALOG_CASE(BattleWonWithFourRewards) {
    constexpr int kUncommonAquaticRune = 2031;
    constexpr int kUncommonAquaticEgg = 3015;
    Battle& battle = fightABattle(kFirstPlainBattle, 6, 25, true);
    const auto item = [](int id) {
        const auto reward = make<RewardTag>();
        reward->m_Type = RewardTag::kRewardTypeLoot;
        reward->m_Id = id;
        reward->m_Count = 1;
        return reward;
    };
    const auto crystal = make<RewardTag>();
    crystal->m_Type = RewardTag::kRewardTypeCrystal;
    crystal->m_CrystalData = make<CrystalDataVO>();
    crystal->m_CrystalData->setElementId(ElementManager::nameToId("aquatic"));
    crystal->m_CrystalData->setAttack(31);
    crystal->m_CrystalData->setDefense(28);
    const auto fuel = make<RewardTag>();
    fuel->m_Type = RewardTag::kRewardTypeGameVar;
    fuel->m_GameVar = "fuel";
    fuel->m_Value = 17;
    const auto items = make<EndBattleItemsVO>();
    items->m_XpGained = 77;
    items->m_Rewards = {item(kUncommonAquaticRune), item(kUncommonAquaticEgg), crystal, fuel};
    return battleEnd(kFirstPlainBattle, battle, *items);
}

/// A full party of that party's own, which an arena battle's end shows in place of the campaign's.
void aFullPartyOf(int partyId) {
    for (int slot = 0; slot < 6; ++slot) {
        DialogTable::player().setPartySlot(slot, DialogTable::addPet(20 + slot)->getIndex(), partyId);
    }
}

// A won trial with its reward, the party in two rows of three; the battle only says that it was won.
DRIFTKIN_DIALOG_CASE(TrialWon) {
    Battle& battle = fightABattle(kFirstPlainBattle, 6, 25, true);
    aFullPartyOf(Player::kPartyIdChallenge);
    const Ref<TournamentTag> ladder = ChallengeManager::getTournamets().front();
    const Ref<ChallengeTag> trial = ChallengeManager::getChallenge(ladder->m_ChallengeList.front());
    const auto items = make<EndBattleItemsVO>();
    items->m_Rewards = ChallengeManager::getRewardsForDifficulty(*trial, ChallengeManager::kDifficultyNormal, true);
    return HudCreationManager::endChallengeBattleDialog({}, battle, *items, *trial,
                                                        ChallengeManager::kDifficultyNormal);
}

// A won tournament battle, with the medals that a win brings.
DRIFTKIN_DIALOG_CASE(TournamentBattleWon) {
    Battle& battle = fightABattle(kFirstPlainBattle, 6, 25, true);
    aFullPartyOf(Player::kPartyIdTournament);
    const auto pool = make<TournamentPool>(ValueMap{{"tournamentPoolId", 3}, {"tournamentId", 9}, {"rarity", "rare"}});
    pool->updatePlayer(ValueMap{{"player_id", Globals::playerID}, {"rareMedals", 120}});
    MPTournamentManager::s_CurrentPools = {{3, pool}};
    MPTournamentManager::s_WinElo = 15;
    MPTournamentManager::s_LoseElo = -10;
    return HudCreationManager::endMPTournamentBattleDialog({}, battle, *pool);
}

// A pool's battle log whose rows carry both parties, as the record of a fought battle brings them: a win and a loss,
// against a rival whose name has the most letters a name may have.
DRIFTKIN_DIALOG_CASE(TournamentBattleLogWithParties) {
    Battle& battle = fightABattle(kFirstPlainBattle, 6, 25, true);
    const std::string fought = BattleRecordData::toString(*refCast<PlayerBattle>(&battle)->getRecord());
    constexpr std::int64_t kRival = 905;
    const auto pool = make<TournamentPool>(ValueMap{{"tournamentPoolId", 3}, {"tournamentId", 9}, {"rarity", "rare"}});
    pool->updatePlayer(ValueMap{{"player_id", Globals::playerID}, {"username", "Mira"}});
    pool->updatePlayer(ValueMap{{"player_id", kRival}, {"username", "Zephyrine Harrow"}});
    for (const bool won : {true, false}) {
        const auto row = make<TournamentPoolBattleRecord>();
        row->battleId = won ? 1 : 2;
        row->poolId = pool->m_PoolId;
        row->attackerId = won ? Globals::playerID : kRival;
        row->defenderId = won ? kRival : Globals::playerID;
        row->victory = won;
        row->record = fought;
        pool->m_BattleRecords.push_back(row);
    }
    MPTournamentManager::s_CurrentPools = {{pool->m_PoolId, pool}};
    return HudCreationManager::tournamentBattleLog(*pool);
}

DRIFTKIN_DIALOG_CASE(BattleLost) {
    Battle& battle = fightABattle(kLastBattle, 1, 1, false, kSnowStarter);
    return battleEnd(kLastBattle, battle, *make<EndBattleItemsVO>());
}

// A lost raid, with the longest tip that the results can show after it.
DRIFTKIN_DIALOG_CASE(RaidLost) {
    Battle& battle = fightABattle(kLastBattle, 1, 1, false, kSnowStarter);
    onlyTheLongestResultsTip();
    const auto items = make<EndBattleItemsVO>();
    items->m_IsPvpBattle = true;
    items->m_MedalsDifference = -12;
    return HudCreationManager::endBattleDialog({}, battle, *items);
}

DRIFTKIN_DIALOG_CASE(RemoveShield) {
    return HudCreationManager::confirmationDialogRemoveShield(
        {}, {.title = LocalizationManager::msg("start_pvp_break_shield_title"),
             .info = LocalizationManager::msg("start_pvp_break_shield_info")});
}

DRIFTKIN_DIALOG_CASE(GettingAttacked) {
    const auto dialog = HudCreationManager::gettingAttackedDialog();
    HudCreationManager::updateAttackEndTime(dialog, static_cast<int>(TimeManager::getServerTime()) + 150);
    return dialog;
}

}  // namespace driftkin::test
