#include "game/hud/dialog/campaign/PvePreBattleDialog.h"

#include "engine/objects/Pet.h"
#include "engine/tags/RewardTag.h"
#include "game/battle/BattleGrid.h"
#include "game/hud/HudCreationManager.h"
#include "game/hud/HudManager.h"
#include "game/hud/dialog/battle/BattleStyleButton.h"
#include "game/hud/dialog/battle/LunarRoomWords.h"
#include "game/hud/dialog/battle/PartySetupCollection.h"
#include "game/player/Player.h"
#include "game/screen/Game.h"
#include "managers/campaign/CampaignBattleTag.h"
#include "managers/campaign/CampaignManager.h"
#include "managers/campaign/CampaignPlanetTag.h"
#include "managers/tutorial/TutorialManager.h"
#include "platform/display/DisplayObjectContainer.h"
#include "platform/display/MovieClip.h"

namespace driftkin {
namespace {

constexpr char kStartButton[] = "battleButton";
constexpr char kStyleButton[] = "autoButton";
constexpr char kAttackers[] = "attackers";
constexpr char kDefenders[] = "defenders";
constexpr char kElementChart[] = "elementChart";
constexpr char kNpcDialog[] = "npcDialog";
constexpr char kNpcImage[] = "npcImage";
constexpr char kPlanetValue[] = "planet";
constexpr char kBattleTagValue[] = "battleTag";
constexpr char kRewardChild[] = "reward";
constexpr char kStarChild[] = "star";
constexpr char kClaimedChild[] = "claimed";
constexpr char kEarnedStarFrame[] = "star";
/// Says, when the storage could not take all the lunar that the battle may bring, how much it has room for.
constexpr char kStorageRoomText[] = "lunarRoom";
/// The beasts of the player's party show none of their status marks here.
constexpr int kNoStatusMarks = 15;

std::vector<Ref<Monster>> asMonsters(const std::vector<Ref<Pet>>& pets) {
    return {pets.begin(), pets.end()};
}

/// The lunar that a reward pays; none for a reward of anything else.
int lunarOf(const Ref<RewardTag>& reward) {
    if (!reward || reward->m_Type != RewardTag::kRewardTypeGameVar || reward->m_GameVar != Player::GAME_VAR_CURRENCY)
        return 0;
    return std::max(reward->m_Value, 0);
}

}  // namespace

PvePreBattleDialog::PvePreBattleDialog(CampaignPlanetTag& planet, CampaignBattleTag& battle)
    : Dialog(kSymbol, kFlags), m_SelectedPlanet(&planet), m_SelectedBattle(&battle) {
    if (battle.m_IsBossBattle) {
        // The boss's speech and picture take the enemy party's place.
        if (const auto defenders = displayChild(kDefenders)) defenders->removeFromParent();
        showDisplayChild(kElementChart, false);
    } else {
        showDisplayChild(kNpcDialog, false);
        showDisplayChild(kNpcImage, false);
    }
    const auto game = Game::getInstance();
    // The game screen keeps both for the battle.
    m_RolledReward = game->rollRandomLootBeforePveBattle(battle);
    m_EnemyMonsters = game->createMonstersWithBattleTagBeforeBattle(battle);
}

void PvePreBattleDialog::describe(Members<PvePreBattleDialog>& m) {
    m.getter("battleCount", &PvePreBattleDialog::battleCount).getter("npcPortrait", &PvePreBattleDialog::npcPortrait);
}

std::string PvePreBattleDialog::battleCount() const {
    return m_SelectedBattle ? m_SelectedBattle->getLocName() : "";
}

std::string PvePreBattleDialog::npcPortrait() const {
    return m_SelectedBattle ? m_SelectedBattle->getIconPath() : "";
}

void PvePreBattleDialog::start() {
    Dialog::start();
    m_StartButton = &bindButton(kStartButton, &PvePreBattleDialog::onStartClick);
    TutorialManager::addTarget(TutorialManager::kTargetBattleNowButton, m_StartButton->getDisplay());
    bindButton(kStyleButton, &PvePreBattleDialog::onBattleStyleClick);
    m_BattleStyleButton = findChild<BattleStyleButton>(kStyleButton);
    setButtonStates();
    // The hidden marker: while the dialog exists, a step that names it keeps the arrow out of sight.
    TutorialManager::addTarget(TutorialManager::kTargetPreBattleHidden);
}

void PvePreBattleDialog::initVariablesInternal() {
    addVariable(m_SelectedPlanet, kPlanetValue);
    addVariable(m_SelectedBattle, kBattleTagValue);
    addVariable(Player::player, kValuePlayer);
    addVariable(this, kValueInfo);
    m_Attackers = findChild<PartySetupCollection>(kAttackers);
    if (m_Attackers && Player::player) m_Attackers->setPartyPets(asMonsters(Player::player->createPartyAsPets()));
    addVariable(kNoStatusMarks, kValuePetStatusOverrider, kAttackers);
    m_Defenders = findChild<PartySetupCollection>(kDefenders);
    if (m_Defenders) m_Defenders->setPartyPets(m_EnemyMonsters);
    const auto rewards = starRewards();
    for (int i = 0; i < kStarCount; ++i) {
        addVariable(rewards[static_cast<std::size_t>(i)], kValueReward, kRewardChild + std::to_string(i));
    }
    showEarnedStars();
    // Told before the fight, while the player may still spend lunar first.
    showLunarRoom(*this, kStorageRoomText, mostLunarAtStake());
    Dialog::initVariablesInternal();
}

int PvePreBattleDialog::earnedStars() const {
    // Never fought counts as no star.
    return Player::player
               ? std::max(0, Player::player->getCampaignProgressStarRating(*m_SelectedPlanet, *m_SelectedBattle))
               : 0;
}

std::array<Ref<RewardTag>, PvePreBattleDialog::kStarCount> PvePreBattleDialog::starRewards() const {
    return {m_SelectedBattle->m_FirstStarReward, m_SelectedBattle->m_SecondStarReward,
            m_SelectedBattle->m_ThirdStarReward};
}

// The figure is the most that the battle can bring, so that a player is told whenever some of it could be lost.
int PvePreBattleDialog::mostLunarAtStake() const {
    const int rating = earnedStars();
    const auto rewards = starRewards();
    int lunar = 0;
    for (int i = 0; i < kStarCount; ++i) {
        if ((rating & (1 << i)) == 0) lunar += lunarOf(rewards[static_cast<std::size_t>(i)]);
    }
    // The chests pay what the party takes from them, all of the planet's chest lunar at most, and pay it whatever
    // the outcome; a battle whose stars are all earned still brings it.
    if (BattleGrid::chestCount(static_cast<int>(m_SelectedBattle->m_ChestFormation)) > 0)
        lunar += std::max(m_SelectedPlanet->getJackLoot(), 0);
    // A win may draw one reward of the battle's own list, and brings the one rolled as this dialog opened.
    if (m_SelectedBattle->m_RewardProbability > 0) {
        int richest = 0;
        for (const Ref<RewardTag>& reward : m_SelectedBattle->m_Rewards) richest = std::max(richest, lunarOf(reward));
        lunar += richest;
    }
    return lunar + lunarOf(m_RolledReward);
}

void PvePreBattleDialog::showEarnedStars() {
    const int rating = earnedStars();
    for (int i = 0; i < kStarCount; ++i) {
        const std::string index = std::to_string(i);
        const auto claimed = displayChild(kClaimedChild + index);
        if ((rating & (1 << i)) == 0) {
            if (claimed) claimed->setVisible(false);
            continue;
        }
        if (const auto reward = displayChild(kRewardChild + index)) {
            auto filters = reward->filters();
            filters.push_back(s_DesaturateFilter);
            reward->setFilters(std::move(filters));
        }
        if (const auto star = refCast<display::MovieClip>(displayChild(kStarChild + index))) {
            star->gotoAndStop(kEarnedStarFrame);
        }
        if (claimed) {
            claimed->setY(claimed->y() + kClaimedOffsetY);
            claimed->setRotation(kClaimedRotation);
        }
    }
}

void PvePreBattleDialog::initCompletedInternal() {
    Dialog::initCompletedInternal();
    if (m_Attackers) {
        m_Attackers->setSide(PartySetupCollection::kSideAttacker);
        m_Attackers->setupAndExecuteAnimationIn();
    }
    if (m_Defenders) {
        m_Defenders->setSide(PartySetupCollection::kSideDefender);
        m_Defenders->setupAndExecuteAnimationIn();
    }
}

void PvePreBattleDialog::setButtonStates() {
    if (m_StartButton) m_StartButton->setEnabled(TutorialManager::showBattleButton());
    if (!m_BattleStyleButton) return;
    const bool styleAllowed = TutorialManager::showAutoBattleButton();
    m_BattleStyleButton->setEnabled(styleAllowed);
    if (styleAllowed) {
        TutorialManager::addTarget(TutorialManager::kTargetAutoBattleButton, m_BattleStyleButton->getDisplay());
    } else {
        TutorialManager::removeTarget(TutorialManager::kTargetAutoBattleButton, m_BattleStyleButton->getDisplay());
    }
}

void PvePreBattleDialog::onBattleStyleClick() {
    if (Player::player) Player::player->toggleBattleStyle();
    if (m_BattleStyleButton) m_BattleStyleButton->updateDisplay();
    setButtonStates();
}

void PvePreBattleDialog::onStartClick() {
    HudManager::onTransitionHudElements(weakly(this, &PvePreBattleDialog::startUnderCurtain));
}

void PvePreBattleDialog::startUnderCurtain() {
    if (isClosed() || !Player::player) return;
    Player& player = *Player::player;
    if (!player.payBattleCosts(m_SelectedPlanet->getBattleFuelCost())) {
        HudCreationManager::purchaseFuelFromBattleDialog(completion(this, &PvePreBattleDialog::onFuelPurchased),
                                                         {.planet = m_SelectedPlanet});
        return;
    }
    const auto game = Game::getInstance();
    // When the party cannot fight, the game screen refunds the fuel and the map still gives way to the homeworld.
    game->startBattleWithBattleTag(*m_SelectedPlanet, *m_SelectedBattle);
    CampaignManager::initHideMap();
    game->setBattleStyle(player.getBattleStyle());
    close();
}

void PvePreBattleDialog::onFuelPurchased(DialogResult result, double) {
    if (result != kReturnTypeBattleFuel && result != kReturnTypeRefillFuel) return;
    // This dialog is still open behind the purchase, so it stays the player's way into the battle: its start button
    // pays the fuel. No second pre-battle dialog is opened.
}

void PvePreBattleDialog::cleanupInternal() {
    // Only this dialog's own buttons go from the arrow's targets.
    TutorialManager::removeTarget(TutorialManager::kTargetPreBattleHidden);
    if (m_StartButton) {
        TutorialManager::removeTarget(TutorialManager::kTargetBattleNowButton, m_StartButton->getDisplay());
    }
    if (m_BattleStyleButton) {
        TutorialManager::removeTarget(TutorialManager::kTargetAutoBattleButton, m_BattleStyleButton->getDisplay());
    }
    if (m_StartButton) m_StartButton->removeClickFunction();
    if (m_BattleStyleButton) m_BattleStyleButton->removeClickFunction();
    for (int i = 0; i < kStarCount; ++i) removeVariable(kValueReward, kRewardChild + std::to_string(i));
    for (const auto& monster : m_EnemyMonsters) {
        if (monster) monster->cleanup();
    }
    m_EnemyMonsters.clear();
    m_RolledReward = nullptr;
    m_StartButton = nullptr;
    m_BattleStyleButton = nullptr;
    m_Attackers = nullptr;
    m_Defenders = nullptr;
    Dialog::cleanupInternal();
}

}  // namespace driftkin
