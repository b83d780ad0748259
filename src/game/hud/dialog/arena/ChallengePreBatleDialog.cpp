/*
 * Prepares two ways into a battle: a trial with its two parties facing each other, and a list of a
 * planet's battles. In the first dialog the start button only begins a screen transition, and the
 * battle starts from that transition's completion. The second dialog creates its entries in the
 * constructor, then publishes each entry's values under the entry's name and closes once an entry
 * reports that its battle was initiated. Both publish their values before the base initialisation
 * and withdraw them in cleanup under the same names.
 */
#include "game/hud/dialog/arena/ChallengePreBatleDialog.h"

#include "engine/objects/Pet.h"
#include "game/hud/HudManager.h"
#include "game/hud/dialog/arena/TournamentDialog.h"
#include "game/hud/dialog/arena/TournamentImages.h"
#include "game/hud/dialog/battle/BattleStyleButton.h"
#include "game/hud/dialog/battle/PartySetupCollection.h"
#include "game/hud/dialog/campaign/BattleInfo.h"
#include "game/player/Player.h"
#include "game/screen/Game.h"
#include "managers/arena/ChallengeTag.h"
#include "managers/campaign/CampaignBattleTag.h"
#include "managers/campaign/CampaignManager.h"
#include "managers/campaign/CampaignPlanetTag.h"
#include "platform/display/DisplayObjectContainer.h"
#include "platform/display/MovieClip.h"
#include "platform/display/SymbolLibrary.h"

namespace driftkin {
namespace {

// These names have to match the children of the dialog's symbol. `kAttackers` is also the scope
// under which the status override is published.
constexpr char kAttackers[] = "attackers";
constexpr char kDefenders[] = "defenders";
constexpr char kCancelButton[] = "cancelButton";
constexpr char kStartButton[] = "battleButton";
constexpr char kStyleButton[] = "autoButton";
/// The beasts of the trial party show none of their status marks here.
constexpr int kNoStatusMarks = 15;
// Vertical space between two entries of the planet's battle list.
constexpr double kEntryGap = 10;

}  // namespace

// ---- Before a trial ----

ChallengePreBatleDialog::ChallengePreBatleDialog(ChallengeTag& challenge, int difficulty)
    : Dialog(kSymbol), m_ChallengeHold(&challenge), m_DifficultyHold(difficulty) {}

void ChallengePreBatleDialog::describe(Members<ChallengePreBatleDialog>& m) {
    m.getter("difficulty", &ChallengePreBatleDialog::difficulty);
}

void ChallengePreBatleDialog::start() {
    Dialog::start();
    m_CancelButton = &bindButton(kCancelButton, ClickFunction(weakly(this, &Dialog::close)));
    m_StartButton = &bindButton(kStartButton, &ChallengePreBatleDialog::onStartClick);
    bindButton(kStyleButton, &ChallengePreBatleDialog::onBattleStyleClick);
    // The same child as the one bound above, looked up as its own type so that
    // `onBattleStyleClick` can redraw it.
    m_BattleStyleButton = findChild<BattleStyleButton>(kStyleButton);
}

void ChallengePreBatleDialog::initVariablesInternal() {
    addVariable(m_ChallengeHold, kValueChallenge);
    addVariable(Player::player, kValuePlayer);
    addVariable(this, kValueInfo);
    m_Attackers = findChild<PartySetupCollection>(kAttackers);
    if (m_Attackers && Player::player) {
        const auto pets = Player::player->createPartyAsPets(false, Player::kPartyIdChallenge);
        // Copies the party into a vector of the element type that the collection takes, the same
        // one the enemies are passed in.
        m_Attackers->setPartyPets({pets.begin(), pets.end()});
    }
    // Published for the attackers' collection alone, so the defenders' side does not read it from
    // here.
    addVariable(kNoStatusMarks, kValuePetStatusOverrider, kAttackers);
    // Kept as a member at its own length, because `startUnderCurtain` hands this list to the
    // battle.
    m_EnemyMonsters = TournamentDialog::getChallengeMonsters();
    m_Defenders = findChild<PartySetupCollection>(kDefenders);
    // Slots without an enemy show empty frames.
    std::vector<Ref<Monster>> shown = m_EnemyMonsters;
    // Pads the copy with null references up to the slot count, or cuts it there if it is longer.
    // Padding `m_EnemyMonsters` itself would send the null entries into the battle.
    shown.resize(PartySetupCollection::kSlotCount);
    if (m_Defenders) m_Defenders->setPartyPets(shown);
    m_LeftSymbol = findChild<TournamentImages>("leftSymbol");
    m_RightSymbol = findChild<TournamentImages>("rightSymbol");
    Dialog::initVariablesInternal();
}

void ChallengePreBatleDialog::initCompletedInternal() {
    Dialog::initCompletedInternal();
    // A symbol that was not found in the display is null and is passed over.
    for (const auto& symbol : {m_LeftSymbol, m_RightSymbol})
        if (symbol) symbol->setDifficulty(m_DifficultyHold);
    if (m_Attackers) {
        // The side is set before the entrance animation is prepared, for both collections.
        m_Attackers->setSide(PartySetupCollection::kSideAttacker);
        m_Attackers->setupAndExecuteAnimationIn();
    }
    if (m_Defenders) {
        m_Defenders->setSide(PartySetupCollection::kSideDefender);
        m_Defenders->setupAndExecuteAnimationIn();
    }
}

void ChallengePreBatleDialog::onBattleStyleClick() {
    // The style is stored with the player, not in this dialog; `startUnderCurtain` reads it back
    // from there when the battle starts.
    if (Player::player) Player::player->toggleBattleStyle();
    if (m_BattleStyleButton) m_BattleStyleButton->updateDisplay();
}

void ChallengePreBatleDialog::onStartClick() {
    // Nothing is started or closed at the click itself; that waits for the transition to call
    // back.
    HudManager::onTransitionHudElements(completion(this, &ChallengePreBatleDialog::startUnderCurtain));
}

void ChallengePreBatleDialog::startUnderCurtain() {
    // The dialog can be closed between the click and the callback, and then no battle may start.
    if (isClosed()) return;
    // The trial costs nothing; whatever the start answers, the trials window and this dialog give way.
    if (const auto game = Game::getInstance(); game && Player::player) {
        game->startBattleWithSinglePlayerChallenge(*m_ChallengeHold, m_DifficultyHold, m_EnemyMonsters);
        // The style is applied after the start call, so it reaches the game once the battle has
        // been requested.
        game->setBattleStyle(Player::player->getBattleStyle());
    }
    TournamentDialog::closeCurrent();
    close();
}

void ChallengePreBatleDialog::cleanupInternal() {
    // The buttons stay null until `start` has bound them, so a cleanup before that has nothing to
    // release.
    for (const auto& button : {m_CancelButton, m_StartButton})
        if (button) button->removeClickFunction();
    if (m_BattleStyleButton) m_BattleStyleButton->removeClickFunction();
    removeVariable(kValueChallenge);
    removeVariable(kValuePlayer);
    removeVariable(kValueInfo);
    removeVariable(kValuePetStatusOverrider, kAttackers);
    // The enemies belong to the trials window.
    m_EnemyMonsters.clear();
    Dialog::cleanupInternal();
}

// ---- The battles of a planet ----

BattleSelectDialog::BattleSelectDialog(CampaignPlanetTag& planet) : Dialog(kSymbol), m_CampaignPlanetTag(&planet) {
    // The notice's symbol gets one entry for each battle, below its text.
    const auto container = getDisplayAsContainer();
    // The first entry begins halfway down the container and each next one follows by its height
    // plus the gap. In a container 400 high with entries 60 high, they stand at 200, 270 and 340.
    double y = container->height() / 2;
    for (std::size_t i = 0; i < planet.m_BattleIds.size(); ++i) {
        const auto entry = display::createSymbol(BattleInfo::kSymbol);
        // The name ties the entry to its values: `initVariablesInternal` and `cleanupInternal`
        // rebuild it from the same index, so the prefix and numbering must stay alike in all
        // three.
        entry->setName(kBattlePrefix + std::to_string(i));
        entry->setPosition((container->width() - entry->width()) / 2, y);
        y += entry->height() + kEntryGap;
        container->addChild(entry);
    }
}

void BattleSelectDialog::start() {
    Dialog::start();
    forEachChildElementByType<BattleInfo>([this](BattleInfo& entry) {
        entry.addEventListener(BattleInfo::kBattleInitiated, this, &BattleSelectDialog::onBattleInitiated);
    });
    bindButton("DoneButtonMC", ClickFunction(weakly(this, &Dialog::close)));
}

int BattleSelectDialog::getBattleProgress(const CampaignBattleTag& battle) const {
    // Without a player the answer is -1 too, the same progress that a battle with no tag gets
    // below.
    return Player::player ? Player::player->getCampaignProgressStarRating(*m_CampaignPlanetTag, battle) : -1;
}

void BattleSelectDialog::initVariablesInternal() {
    addVariable(m_CampaignPlanetTag, kPlanetValue);
    // Only the title is filled in; the text stays empty and the entries say the rest.
    addVariable(ValueMap{{"infoTitle", m_CampaignPlanetTag->planetTitle()}, {"infoText", ""}}, kValueInfo);
    for (std::size_t i = 0; i < m_CampaignPlanetTag->m_BattleIds.size(); ++i) {
        const std::string entry = kBattlePrefix + std::to_string(i);
        const Ref<CampaignBattleTag> battle = CampaignManager::getBattleTagById(m_CampaignPlanetTag->m_BattleIds[i]);
        addVariable(battle, kBattleTagValue, entry);
        // An id that finds no tag still publishes both values, a null tag and -1, so every entry
        // has something bound under its name.
        addVariable(battle ? getBattleProgress(*battle) : -1, kBattleProgressValue, entry);
    }
    Dialog::initVariablesInternal();
}

void BattleSelectDialog::onBattleInitiated() {
    // The entry has already dealt with the battle, so closing the list is all that is left.
    close();
}

void BattleSelectDialog::cleanupInternal() {
    forEachChildElementByType<BattleInfo>([this](BattleInfo& entry) {
        entry.removeEventListener(BattleInfo::kBattleInitiated, this, &BattleSelectDialog::onBattleInitiated);
    });
    // Walks the planet's ids again to find the names, so the number of ids must not change while
    // the dialog is open; with fewer, the last entries' values would stay published.
    for (std::size_t i = 0; i < m_CampaignPlanetTag->m_BattleIds.size(); ++i) {
        const std::string entry = kBattlePrefix + std::to_string(i);
        removeVariable(kBattleTagValue, entry);
        removeVariable(kBattleProgressValue, entry);
    }
    removeVariable(kPlanetValue);
    removeVariable(kValueInfo);
    Dialog::cleanupInternal();
}

}  // namespace driftkin
