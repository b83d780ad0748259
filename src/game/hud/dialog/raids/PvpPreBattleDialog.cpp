#include "game/hud/dialog/raids/PvpPreBattleDialog.h"

#include "engine/objects/Pet.h"
#include "engine/tags/RewardTag.h"
#include "engine/util/Utils.h"
#include "game/hud/HudCreationManager.h"
#include "game/hud/HudManager.h"
#include "game/hud/buttons/ButtonElement.h"
#include "game/hud/common/HudText.h"
#include "game/hud/dialog/battle/BattleStyleButton.h"
#include "game/hud/dialog/battle/LunarRoomWords.h"
#include "game/hud/dialog/battle/PartySetupCollection.h"
#include "game/player/Player.h"
#include "game/screen/Game.h"
#include "managers/campaign/CampaignManager.h"
#include "managers/data/LocalizationManager.h"
#include "managers/network/TimeManager.h"
#include "managers/raids/PvpManager.h"
#include "platform/display/DisplayObjectContainer.h"
#include "platform/display/MovieClip.h"
#include "platform/display/SymbolLibrary.h"

namespace driftkin {
namespace {

constexpr char kCancelButton[] = "cancelButton";
constexpr char kStartButton[] = "battleButton";
constexpr char kStyleButton[] = "autoButton";
constexpr char kSearchButton[] = "searchButton";
constexpr char kAttackers[] = "attackers";
constexpr char kDefenders[] = "defenders";
constexpr char kRewardChild[] = "reward";
constexpr char kPartyChild[] = "party";
constexpr char kSpinnerSymbol[] = "SpinnerMC";
constexpr char kRewardWords[] = "reward$describeWithFigures";
/// Says that a win against the opponent held brings no loot.
constexpr char kNoLootText[] = "noLootText";
/// Says, when the storage could not take all the lunar of a win, how much it has room for.
constexpr char kStorageRoomText[] = "lunarRoom";
/// Says, once the hold of an opponent has run out, that the opponent is gone and what to do now.
constexpr char kHoldEndedText[] = "holdEnded";
/// The beasts of the player's party show none of their status marks here.
constexpr int kNoStatusMarks = 15;
/// The start must come this long before the hold ends.
constexpr int kStartMargin = 1;

std::vector<Ref<Monster>> asMonsters(const std::vector<Ref<Pet>>& pets) {
    std::vector<Ref<Monster>> monsters(pets.begin(), pets.end());
    monsters.resize(PartySetupCollection::kSlotCount);
    return monsters;
}

const std::vector<Ref<Monster>> kNobody(PartySetupCollection::kSlotCount);

}  // namespace

PvpPreBattleDialog::PvpPreBattleDialog() : PvpPreBattleDialog(kSymbol) {}

PvpPreBattleDialog::PvpPreBattleDialog(const std::string& symbol)
    : Dialog(symbol, kFlags),
      m_PvpSearchFuelCost(Player::player ? Player::player->getPvpSearchCost() : 0),
      m_PvpBattleFuelCost(Player::player ? Player::player->getPvpBattleCost() : 0) {}

void PvpPreBattleDialog::describe(Members<PvpPreBattleDialog>&) {}

void PvpPreBattleDialog::start() {
    Dialog::start();
    bindButton(kCancelButton, &PvpPreBattleDialog::onCloseClick);
    m_StartButton = &bindButton(kStartButton, &PvpPreBattleDialog::onStartClick);
    bindButton(kStyleButton, &PvpPreBattleDialog::onBattleStyleClick);
    m_BattleStyleButton = findChild<BattleStyleButton>(kStyleButton);
    m_SearchButton = &bindButton(kSearchButton, &PvpPreBattleDialog::onSearchClick);
    updateDisplay();
}

void PvpPreBattleDialog::initVariablesInternal() {
    TimeManager::fiveSecondTimer().addEventListener(TimeManager::kEventTimer, this, &PvpPreBattleDialog::onFiveSeconds);
    addVariable(Player::player, kValuePlayer);
    addVariable(nullptr, kValueEnemyPlayer);
    addVariable(nullptr, kValueReward, kRewardChild);
    const auto party = Player::player ? Player::player->createPartyAsPets() : std::vector<Ref<Pet>>();
    for (std::size_t slot = 0; slot < party.size(); ++slot) {
        if (party[slot]) addVariable(party[slot], kValuePet, kPartyChild + std::to_string(slot));
    }
    m_Attackers = findChild<PartySetupCollection>(kAttackers);
    if (m_Attackers) m_Attackers->setPartyPets(asMonsters(party));
    addVariable(kNoStatusMarks, kValuePetStatusOverrider, kAttackers);
    m_Defenders = findChild<PartySetupCollection>(kDefenders);
    if (m_Defenders) {
        m_Defenders->setPartyPets(kNobody);
        m_Defenders->addEventListener(PartySetupCollection::kEventFinishPartySetupAnimation, this,
                                      &PvpPreBattleDialog::onDefendersMoved);
    }
    Dialog::initVariablesInternal();
}

void PvpPreBattleDialog::initCompletedInternal() {
    Dialog::initCompletedInternal();
    if (m_Attackers) {
        m_Attackers->setSide(PartySetupCollection::kSideAttacker);
        m_Attackers->setupAndExecuteAnimationIn();
    }
    // Nobody stands there yet, so nothing slides in.
    if (m_Defenders) m_Defenders->setSide(PartySetupCollection::kSideDefender);
}

// ---- The search ----

void PvpPreBattleDialog::onSearchClick() {
    if (!Player::player) return;
    if (Player::player->canPvpBattle()) return search();
    // A search is refused without the fuel for the battle after it, so the words name both.
    HudCreationManager::purchaseFuelDialog(m_PvpSearchFuelCost + m_PvpBattleFuelCost,
                                           completion(this, &PvpPreBattleDialog::onSearchFuelPurchased),
                                           HudCreationManager::FuelFor::kSearch);
}

void PvpPreBattleDialog::onSearchFuelPurchased(DialogResult result, double) {
    if (isClosed()) return;
    if (result == kReturnTypeBattleFuel || result == kReturnTypeRefillFuel) search();
}

void PvpPreBattleDialog::search() {
    releaseEnemy();
    m_LostOpponentName.clear();
    PvpManager::getPvpOpponent(weakly(this, &PvpPreBattleDialog::onGetPlayer), m_FoundPlayerList);
    if (m_SearchButton) m_SearchButton->setEnabled(false);
    m_Searching = true;
    if (m_Defenders) m_Defenders->setupAndExecuteAnimationOut();
    updateDisplay();
}

void PvpPreBattleDialog::onGetPlayer(Player& player) {
    if (isClosed() || !Player::player) return player.cleanup();
    Player::player->paySearchBattle(m_PvpSearchFuelCost);
    m_FoundPlayerList.push_back(player.playerID);
    m_Searching = false;
    const auto enemyParty = player.createPartyAsPets();
    if (const Ref<Game> game = Game::getInstance())
        m_RandomReward = game->rollRandomLootBeforePvpBattle(nullptr, player.createPartyAsMonsters());
    addVariable(m_RandomReward, kValueReward, kRewardChild);
    if (m_SearchButton) m_SearchButton->setEnabled(true);
    m_Enemy = &player;
    addVariable(m_Enemy, kValueEnemyPlayer);
    if (m_Defenders) {
        m_Defenders->setPartyPets(asMonsters(enemyParty));
        m_Defenders->setupAndExecuteAnimationIn();
    }
    TimeManager::secondTimer().addEventListener(TimeManager::kEventTimer, this, &PvpPreBattleDialog::onSecond);
    m_EndViewTime = toInt(TimeManager::getServerTime()) + kHoldSeconds;
    updateDisplay();
}

void PvpPreBattleDialog::releaseEnemy() {
    if (!m_Enemy) return;
    const Ref<Player> enemy = std::exchange(m_Enemy, nullptr);
    PvpManager::endViewOfPlayer(enemy->playerID);
    enemy->cleanup();
    addVariable(nullptr, kValueEnemyPlayer);
    TimeManager::secondTimer().removeEventListener(TimeManager::kEventTimer, this, &PvpPreBattleDialog::onSecond);
    m_LunarStealAmount = -1;
}

void PvpPreBattleDialog::onSecond() {
    if (!m_Enemy) return;
    if (TimeManager::timeUntilSTS(m_EndViewTime) <= 0) {
        // The opponent leaves the screen, and the search fuel paid for it is spent: the player is told why.
        m_LostOpponentName = m_Enemy->getPlayerName();
        releaseEnemy();
        m_Searching = false;
    }
    updateDisplay();
}

void PvpPreBattleDialog::onFiveSeconds() {
    if (!m_Searching && m_SearchButton) m_SearchButton->setEnabled(true);
}

void PvpPreBattleDialog::onDefendersMoved() {
    updateDisplay();
}

// ---- The start ----

void PvpPreBattleDialog::onStartClick() {
    if (!m_Enemy || TimeManager::timeUntilSTS(m_EndViewTime) <= 0) return;
    HudManager::onTransitionHudElements(weakly(this, &PvpPreBattleDialog::startUnderCurtain));
}

void PvpPreBattleDialog::startUnderCurtain() {
    if (isClosed() || !m_Enemy || !Player::player) return;
    if (TimeManager::timeUntilSTS(m_EndViewTime + kStartMargin) <= 0) return;
    const Ref<Player> enemy = m_Enemy;
    // The figure shown, not one worked out again: the opponent's habitats go on filling while the screen is read.
    const int lunarAtStake = lunarStealAmount();
    Player& player = *Player::player;
    close();
    if (!player.payBattleCosts(m_PvpBattleFuelCost)) return;
    startBattle(*enemy, lunarAtStake);
    if (const Ref<Game> game = Game::getInstance()) game->setBattleStyle(player.getBattleStyle());
}

void PvpPreBattleDialog::startBattle(Player& enemy, int lunarAtStake) {
    if (const Ref<Game> game = Game::getInstance())
        game->startBattleWithPlayer(enemy, PvpManager::kBattleTypePvp, lunarAtStake);
}

void PvpPreBattleDialog::onBattleStyleClick() {
    if (Player::player) Player::player->toggleBattleStyle();
    if (m_BattleStyleButton) m_BattleStyleButton->updateDisplay();
}

void PvpPreBattleDialog::onCloseClick() {
    CampaignManager::hidePvpScreen();
    releaseEnemy();
    close();
}

// ---- The redraw ----

int PvpPreBattleDialog::lunarStealAmount() {
    if (m_LunarStealAmount == -1 && m_Enemy && Player::player)
        m_LunarStealAmount = Player::player->getLunarJackAmount(*m_Enemy);
    return std::max(0, m_LunarStealAmount);
}

void PvpPreBattleDialog::updateDisplayInternal() {
    const auto container = getDisplayAsContainer();
    if (!m_Enemy) {
        if (m_Searching && !m_WaitingSpinner && container) {
            m_WaitingSpinner = display::createSymbol(kSpinnerSymbol);
            m_WaitingSpinner->setPosition(kSpinnerX, kSpinnerY);
            container->addChild(*m_WaitingSpinner);
        }
        // The slots stay published, empty, so that the strip shows nobody.
        if (m_Defenders) m_Defenders->setPartyPets(kNobody);
        addVariable(nullptr, kValueReward, kRewardChild);
    } else if (m_WaitingSpinner) {
        m_WaitingSpinner->removeFromParent();
        m_WaitingSpinner = nullptr;
    }
    if (!m_Searching && m_WaitingSpinner) {
        m_WaitingSpinner->removeFromParent();
        m_WaitingSpinner = nullptr;
    }
    if (m_StartButton) m_StartButton->setEnabled(static_cast<bool>(m_Enemy));
    // A text whose value goes keeps what it last showed, so the loot's words go with the loot.
    const bool hasLoot = m_Enemy && m_RandomReward;
    if (const auto words = findChild<HudText>(kRewardWords)) words->setVisible(hasLoot);
    if (const auto noLoot = findChild<HudText>(kNoLootText)) noLoot->setVisible(m_Enemy && !m_RandomReward);

    const Player* self = Player::player.get();
    const int playerMedals = self ? self->getMedals() : 0;
    const int enemyMedals = m_Enemy ? m_Enemy->getMedals() : 0;
    setChildText("enemyName", m_Enemy ? m_Enemy->getPlayerName() : "");
    setChildText("playerName", self ? self->getPlayerName() : "");
    showFigure("enemyMedals", std::to_string(enemyMedals));
    showFigure("playerMedals", Utils::numberWithCommas(playerMedals));
    showFigure("gainLunar", Utils::numberWithCommas(m_Enemy ? lunarStealAmount() : 0));
    const int bonus =
        m_Enemy && self ? PvpManager::getPowerBonusLunar(self->getPartyPower(), m_Enemy->getPartyPower()) : 0;
    showFigure("bonusLunar", Utils::numberWithCommas(bonus));
    // What a win brings beyond the room left in the storage is lost; the player hears of it here, while there is
    // still time to spend lunar or to leave the opponent.
    showLunarRoom(*this, kStorageRoomText, m_Enemy ? lunarStealAmount() + bonus : 0);
    showFigure("gainMedals", std::to_string(m_Enemy ? PvpManager::getRankChange(playerMedals, enemyMedals, true) : 0));
    const int loss = m_Enemy ? std::min(-PvpManager::getRankChange(playerMedals, enemyMedals, false), playerMedals) : 0;
    showFigure("loseMedals", std::to_string(loss));
    const double left = m_Enemy ? std::max(0.0, TimeManager::timeUntilSTS(m_EndViewTime)) : 0;
    setChildText("validTimeCountdown", m_Enemy ? TimeManager::secsToString(left) : "");
    showHoldEnded();
}

std::string PvpPreBattleDialog::holdEndedWordsKey() const {
    return "pvp_hold_ended";
}

void PvpPreBattleDialog::showHoldEnded() const {
    const auto words = findChild<HudText>(kHoldEndedText);
    if (!words) return;
    const bool ended = !m_Enemy && !m_Searching && !m_LostOpponentName.empty();
    words->setVisible(ended);
    if (ended) words->setText(LocalizationManager::msg(holdEndedWordsKey(), {m_LostOpponentName}));
}

// A text field that shrank to fit a long text keeps the smaller size for the texts after it. The figures here change
// with every opponent, and one drawn smaller than its neighbours for a longer figure shown before reads as a lesser
// one, so each is fitted afresh from the size the layout gives it.
void PvpPreBattleDialog::showFigure(const std::string& name, const std::string& figure) const {
    const auto field = findChild<HudText>(name);
    if (!field || field->getText() == figure) return;
    field->resetFormat();
    field->setText(figure);
}

void PvpPreBattleDialog::cleanupInternal() {
    removeVariable(kValuePlayer);
    removeVariable(kValueEnemyPlayer);
    removeVariable(kValueReward, kRewardChild);
    removeVariable(kValuePetStatusOverrider, kAttackers);
    // The opponent goes without a word to the server: the close has already let it go.
    m_Enemy = nullptr;
    if (m_Defenders) {
        m_Defenders->removeEventListener(PartySetupCollection::kEventFinishPartySetupAnimation, this,
                                         &PvpPreBattleDialog::onDefendersMoved);
    }
    TimeManager::secondTimer().removeEventListener(TimeManager::kEventTimer, this, &PvpPreBattleDialog::onSecond);
    TimeManager::fiveSecondTimer().removeEventListener(TimeManager::kEventTimer, this,
                                                       &PvpPreBattleDialog::onFiveSeconds);
    PvpManager::stopOpponentLookup();
    m_StartButton = nullptr;
    m_SearchButton = nullptr;
    m_BattleStyleButton = nullptr;
    Dialog::cleanupInternal();
}

// ---- Revenge ----

PvpPreRevengeDialog::PvpPreRevengeDialog(int revengeId, std::int64_t playerId)
    : PvpPreBattleDialog(kSymbol), m_RevengeId(revengeId), m_PlayerId(playerId) {
    m_PvpSearchFuelCost = 0;
}

void PvpPreRevengeDialog::start() {
    PvpPreBattleDialog::start();
    PvpManager::loadPvpPlayer(m_PlayerId,
                              weakly(static_cast<PvpPreBattleDialog*>(this), &PvpPreRevengeDialog::onGetPlayer));
}

void PvpPreRevengeDialog::initVariablesInternal() {
    PvpPreBattleDialog::initVariablesInternal();
    if (const auto search = findChild<ButtonElement>("searchButton")) search->setVisible(false);
}

void PvpPreRevengeDialog::cleanupInternal() {
    // Closed before the attacker arrived: the load is dropped, and the server lets the attacker go.
    if (!enemy()) {
        PvpManager::cancelPlayerLoad(m_PlayerId);
        PvpManager::endViewOfPlayer(m_PlayerId);
    }
    PvpPreBattleDialog::cleanupInternal();
}

// No search here: the revenge is taken again from the battle log, whose row keeps it until a battle starts.
std::string PvpPreRevengeDialog::holdEndedWordsKey() const {
    return "pvp_revenge_hold_ended";
}

void PvpPreRevengeDialog::startBattle(Player& enemy, int lunarAtStake) {
    if (Player::player) Player::player->markReplayRevenge(m_RevengeId);
    if (const Ref<Game> game = Game::getInstance())
        game->startBattleWithPlayer(enemy, PvpManager::kBattleTypeRevenge, lunarAtStake);
}

}  // namespace driftkin
