/*
 * Presents a trial before it is fought, and announces that a further difficulty has opened. The
 * trial card publishes the enemies, the challenge and one reward, then its battle button leads
 * through the party editor to the pre-battle dialog. The enemies live in TournamentDialog, not in
 * the card, so they must be created there before the card reads them; a mirror trial puts that off
 * until the party is chosen. The notice builds its texts once, in its constructor, and its getters
 * only return them.
 */
#include "game/hud/dialog/arena/TrialDialogs.h"

#include "engine/objects/Monster.h"
#include "engine/objects/Pet.h"
#include "engine/tags/RewardTag.h"
#include "game/hud/HudCreationManager.h"
#include "game/hud/dialog/arena/TournamentDialog.h"
#include "game/hud/dialog/arena/TournamentImages.h"
#include "game/player/Player.h"
#include "managers/arena/ChallengeManager.h"
#include "managers/arena/ChallengeTag.h"
#include "managers/arena/TournamentTag.h"
#include "managers/beasts/MonsterRarityManager.h"
#include "managers/beasts/MonsterRarityTagVO.h"
#include "managers/data/LocalizationManager.h"
#include "platform/display/DisplayObjectContainer.h"

namespace driftkin {
namespace {

constexpr char kEnemyParty[] = "enemyParty";
constexpr char kEnemyPrefix[] = "enemy";
constexpr char kClaimed[] = "claimed";
constexpr char kRewardView[] = "reward";

// A clip may have both symbols, one or none; only those found are set.
void showDifficulty(const HudElement& dialog, int difficulty) {
    for (const char* side : {"leftSymbol", "rightSymbol"})
        if (const auto image = dialog.findChild<TournamentImages>(side)) image->setDifficulty(difficulty);
}

}  // namespace

// ---- The trial card ----

TournamentChallengeInfoDialog::TournamentChallengeInfoDialog(ChallengeTag& challenge, int difficulty)
    : Dialog(kSymbol, kFlags), m_Challenge(&challenge), m_Difficulty(difficulty) {}

void TournamentChallengeInfoDialog::start() {
    Dialog::start();
    bindButton(kBattleButton, &TournamentChallengeInfoDialog::onBattleNow);
}

void TournamentChallengeInfoDialog::initVariablesInternal() {
    const bool mirror = ChallengeManager::isChallengeMirrorParty(*m_Challenge);
    if (mirror) {
        // The enemies are copies of the trial party, which is not chosen yet.
        if (const auto frame = displayChild(kEnemyParty)) frame->setVisible(false);
        for (int i = 0; i < kEnemySlots; ++i)
            if (const auto view = displayChild(kEnemyPrefix + std::to_string(i))) view->setVisible(false);
    } else {
        TournamentDialog::createMonstersFromChallenge(*m_Challenge, m_Difficulty);
    }
    const std::vector<Ref<Monster>>& enemies = TournamentDialog::getChallengeMonsters();
    for (int i = 0; i < kEnemySlots; ++i) {
        const auto slot = static_cast<std::size_t>(i);
        // A mirror trial takes nothing from the list, since no enemies were created for it above.
        // Every slot is published even without an enemy: with four monsters, slots 0 to 3 get one
        // each and slots 4 and 5 get null, so cleanupInternal can remove all six without knowing
        // how many were filled.
        const Ref<Monster> enemy = !mirror && slot < enemies.size() ? enemies[slot] : nullptr;
        addVariable(enemy, kValuePet, kEnemyPrefix + std::to_string(i));
    }
    addVariable(m_Challenge, kValueChallenge);
    const auto rewards = ChallengeManager::getRewardsForDifficulty(*m_Challenge, m_Difficulty, true);
    // Only the first reward is shown. With no rewards an empty value is still published under the
    // same name, which keeps the removal in cleanupInternal matched.
    addVariable(rewards.empty() ? Value() : Value(rewards.front()), kValueReward, kRewardView);
    const auto claimed = displayChild(kClaimed);
    // Hidden first, so that the mark appears only when this challenge is complete at this
    // difficulty.
    if (claimed) claimed->setVisible(false);
    if (ChallengeManager::isChallengeComplete(*m_Challenge, m_Difficulty)) {
        if (claimed) claimed->setVisible(true);
        if (const auto reward = displayChild(kRewardView)) {
            // The desaturation is appended to the view's present filters, so those it already has
            // stay in force.
            auto filters = reward->filters();
            filters.push_back(ButtonElement::s_DesaturateFilter);
            reward->setFilters(std::move(filters));
        }
    }
    Dialog::initVariablesInternal();
}

void TournamentChallengeInfoDialog::initCompletedInternal() {
    Dialog::initCompletedInternal();
    showDifficulty(*this, m_Difficulty);
}

void TournamentChallengeInfoDialog::onBattleNow() {
    // With no pet available for this trial the player gets a notice and the card stays open, so
    // the button can be tried again later.
    if (ChallengeManager::getAvailableChallengePets(*m_Challenge).empty()) {
        HudCreationManager::infoDialog(LocalizationManager::msg("infodialog_21_title"),
                                       LocalizationManager::msg("trials_team_req"));
        return;
    }
    // One editor at a time: opening another would overwrite m_PartyEditor, and the listener on the
    // first could no longer be removed from here.
    if (m_PartyEditor) return;
    m_PartyEditor =
        HudCreationManager::spaceshipDialog(Player::kPartyIdChallenge, false, {.arenaChallenge = m_Challenge});
    // If no editor came back, m_PartyEditor stays null and the next tap tries again.
    if (m_PartyEditor)
        m_PartyEditor->addEventListener(kEventTypeClose, this, &TournamentChallengeInfoDialog::onPartyEditorClosed);
}

// Runs when the editor closes and carries the player on to the pre-battle dialog. Enemies of an
// ordinary trial were already created in initVariablesInternal; those of a mirror trial are
// created here, before that dialog is asked for.
void TournamentChallengeInfoDialog::onPartyEditorClosed() {
    // The member is emptied as the editor is taken out of it, so a later cleanupInternal finds
    // nothing left to detach.
    if (const Ref<Dialog> editor = std::exchange(m_PartyEditor, nullptr))
        editor->removeEventListener(kEventTypeClose, this, &TournamentChallengeInfoDialog::onPartyEditorClosed);
    // Mirror enemies copy the party as it was just chosen.
    if (ChallengeManager::isChallengeMirrorParty(*m_Challenge))
        TournamentDialog::createMonstersFromChallenge(*m_Challenge, m_Difficulty);
    HudCreationManager::challengePreBatleDialog(*m_Challenge, m_Difficulty);
    close();
}

void TournamentChallengeInfoDialog::cleanupInternal() {
    // The card can go away while the editor is still open. Without this removal, the editor's
    // close event would stay bound to a card that has been cleaned up.
    if (const Ref<Dialog> editor = std::exchange(m_PartyEditor, nullptr))
        editor->removeEventListener(kEventTypeClose, this, &TournamentChallengeInfoDialog::onPartyEditorClosed);
    for (int i = 0; i < kEnemySlots; ++i) removeVariable(kValuePet, kEnemyPrefix + std::to_string(i));
    removeVariable(kValueReward, kRewardView);
    removeVariable(kValueChallenge);
    Dialog::cleanupInternal();
}

// ---- The heroic notice ----

UnlockNextChallengeDifficultyDialog::UnlockNextChallengeDifficultyDialog(TournamentTag& ladder, int difficulty)
    : Dialog(kSymbol, kFlags), m_Difficulty(difficulty) {
    // The ladder is needed only here and is not kept. If its rarity is not found, the text is
    // built with an empty name.
    const Ref<MonsterRarityTagVO> rarity = MonsterRarityManager::getRarity(ladder.m_Rarity);
    m_Title = LocalizationManager::msg("tournament_unlock_hard_title");
    // The trials are named by the beasts that they take, and the rarity agrees with those.
    const std::string name =
        rarity ? MonsterRarityManager::nameAgreeingWith(rarity->m_Name, MonsterRarityManager::kCountedBeastsNoun) : "";
    m_Text = LocalizationManager::msg("tournament_unlock_hard_info", {name});
}

void UnlockNextChallengeDifficultyDialog::describe(Members<UnlockNextChallengeDifficultyDialog>& m) {
    m.getter("infoTitle", &UnlockNextChallengeDifficultyDialog::infoTitle)
        .getter("infoText", &UnlockNextChallengeDifficultyDialog::infoText);
}

void UnlockNextChallengeDifficultyDialog::start() {
    Dialog::start();
    // The button is bound straight to the base's close, as this notice has no answer to pass on.
    bindButton("OkButtonMC", ClickFunction(weakly(this, &Dialog::close)));
}

void UnlockNextChallengeDifficultyDialog::initVariablesInternal() {
    addVariable(this, kValueInfo);
    Dialog::initVariablesInternal();
}

void UnlockNextChallengeDifficultyDialog::initCompletedInternal() {
    Dialog::initCompletedInternal();
    showDifficulty(*this, m_Difficulty);
}

void UnlockNextChallengeDifficultyDialog::cleanupInternal() {
    removeVariable(kValueInfo);
    Dialog::cleanupInternal();
}

}  // namespace driftkin
