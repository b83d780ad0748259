/*
 * Shows the outcome of a battle in three modes: trial, tournament and alliance challenge. The
 * shared base chooses the victory or defeat frame, publishes the party that fought and keeps one
 * gameplay tip. Each mode passes its party id to the base, publishes its own values before calling
 * the base initialisation, and supplies its buttons and tip through `initButtons` and `pickTip`.
 * Symbols and amounts that depend on built widgets are set after the base completion. Cleanup runs
 * the other way, with the mode's own values withdrawn before the base's.
 */
#include "game/hud/dialog/arena/EndModeBattleDialogs.h"

#include "engine/objects/Pet.h"
#include "engine/tags/RewardTag.h"
#include "game/battle/Battle.h"
#include "game/battle/EndBattleItemsVO.h"
#include "game/challenge/ChallengePlanet.h"
#include "game/hud/common/HudText.h"
#include "game/hud/dialog/arena/TournamentImages.h"
#include "game/player/Player.h"
#include "managers/arena/ChallengeTag.h"
#include "managers/arena/MPTournamentManager.h"
#include "managers/arena/TournamentPlayer.h"
#include "managers/arena/TournamentPool.h"
#include "managers/data/LocalizationManager.h"
#include "managers/tutorial/GameplayTipVO.h"
#include "managers/tutorial/TipsManager.h"
#include "platform/display/DisplayObjectContainer.h"
#include "platform/display/MovieClip.h"

namespace driftkin {
namespace {

// Frame labels that the symbols of all three dialogs need, since the shared `start` jumps to one
// of them.
constexpr char kVictoryFrame[] = "victory";
constexpr char kDefeatFrame[] = "defeat";
// Followed by the slot number, so the first beast is read under `pet0`.
constexpr char kPetPrefix[] = "pet";
constexpr char kRewardText[] = "rewardText";
constexpr char kRewardView[] = "reward";

// Gives null when the dialog has no such text. The pointer does not hold the widget, so use it at
// once and do not store it.
HudText* textOf(const HudElement& dialog, const char* name) {
    const Ref<HudText> text = dialog.findChild<HudText>(name);
    return text.get();
}

}  // namespace

// ---- What the three share ----

EndModeBattleDialog::EndModeBattleDialog(const std::string& symbol, ConfirmationCallback callback, Battle& battle,
                                         int partyId)
    : ConfirmationDialog(symbol, 0, std::move(callback)), m_EndedBattle(&battle), m_PartyId(partyId) {}

void EndModeBattleDialog::describe(Members<EndModeBattleDialog>& m) {
    // Takes over the members of the confirmation dialog, so the tip is added to them and does not
    // replace them.
    m.include<ConfirmationDialog>().getter("getBattleTip", &EndModeBattleDialog::getBattleTip);
}

bool EndModeBattleDialog::isVictory() const {
    // Without a battle the result counts as a defeat.
    return m_EndedBattle && m_EndedBattle->isVictory();
}

void EndModeBattleDialog::start() {
    // The frame comes first, so that the widgets are built on what it shows.
    clip().gotoAndStop(isVictory() ? kVictoryFrame : kDefeatFrame);
    ConfirmationDialog::start();
}

std::string EndModeBattleDialog::getBattleTip() const {
    // The tip is picked on the first read and then kept, so repeated reads show the same text. An
    // absent tip is stored as an empty string, which also counts as picked, and `pickTip` is not
    // asked again.
    if (!m_Tip) {
        const Ref<GameplayTipVO> tip = pickTip();
        m_Tip = tip ? tip->tipText : std::string();
    }
    return *m_Tip;
}

void EndModeBattleDialog::initVariablesInternal() {
    addVariable(kNoStatusMarks, kValuePetStatusOverrider);
    for (int slot = 0; slot < kPartySlots; ++slot) {
        // A null pet is published when there is no player, so each slot's name is bound either way
        // and cleanup can remove them all by number.
        const Ref<Pet> pet = Player::player ? Player::player->getPetFromPartySlot(slot, m_PartyId) : nullptr;
        addVariable(pet, kValuePet, kPetPrefix + std::to_string(slot));
    }
    ConfirmationDialog::initVariablesInternal();
}

void EndModeBattleDialog::bindDone(const std::string& nameOrSymbol) {
    m_AcceptButton = findChild<ButtonElement>(nameOrSymbol);
    // A symbol without that button leaves `m_AcceptButton` null and binds nothing. The click
    // refers to the dialog weakly, so the button does not keep it alive.
    if (m_AcceptButton) m_AcceptButton->addClickFunction(weakly(this, &EndModeBattleDialog::onAcceptClick));
}

void EndModeBattleDialog::cleanupInternal() {
    for (int slot = 0; slot < kPartySlots; ++slot) removeVariable(kValuePet, kPetPrefix + std::to_string(slot));
    removeVariable(kValuePetStatusOverrider);
    removeVariable(kValueInfo);
    ConfirmationDialog::cleanupInternal();
}

// ---- After a trial ----

EndChallengeBattleDialog::EndChallengeBattleDialog(ConfirmationCallback callback, Battle& battle,
                                                   EndBattleItemsVO& items, ChallengeTag& challenge, int difficulty)
    : EndModeBattleDialog(kSymbol, std::move(callback), battle, Player::kPartyIdChallenge),
      m_GainedItems(&items),
      m_ChallengeHold(&challenge),
      m_ChallengeDifficultyHold(difficulty) {}

void EndChallengeBattleDialog::initVariablesInternal() {
    // A lost trial pays nothing, so it has no list of rewards at all.
    const bool hasList = isVictory();
    const auto& rewards = m_GainedItems->m_Rewards;
    const bool hasReward = hasList && !rewards.empty();
    // Only the first reward is shown, even if the battle gave several. Without one an empty value
    // is published, so the view's name is bound in each case. `front` is reached only when the
    // list has an entry.
    addVariable(hasReward ? Value(rewards.front()) : Value(), kValueReward, kRewardView);
    // Without a reward its box would stand empty under the party.
    if (const Ref<HudElement> view = findChild<HudElement>(kRewardView)) view->getDisplay()->setVisible(hasReward);
    if (HudText* text = textOf(*this, kRewardText)) {
        text->setText(LocalizationManager::msg("tournament_challenge_reward"));
        // The caption follows the victory, not the reward: a win without rewards hides the box but
        // keeps the caption, while a defeat hides both.
        text->getDisplay()->setVisible(hasList);
    }
    EndModeBattleDialog::initVariablesInternal();
}

void EndChallengeBattleDialog::initCompletedInternal() {
    EndModeBattleDialog::initCompletedInternal();
    // Done after the base completion, and a side without an image is skipped.
    for (const char* side : {"leftSymbol", "rightSymbol"})
        if (const auto image = findChild<TournamentImages>(side)) image->setDifficulty(m_ChallengeDifficultyHold);
}

void EndChallengeBattleDialog::initButtons() {
    bindDone("doneButton");
    m_RebattleButton = findChild<ButtonElement>("rebattleButton");
    // Another try is reported through the decline handler and leaving through the accept handler,
    // so whoever supplies the callback has to read a decline as the wish to fight again.
    if (m_RebattleButton) m_RebattleButton->addClickFunction(weakly(this, &EndChallengeBattleDialog::onDeclineClick));
}

Ref<GameplayTipVO> EndChallengeBattleDialog::pickTip() const {
    return TipsManager::getTipFromCategoryTrial();
}

void EndChallengeBattleDialog::cleanupInternal() {
    removeVariable(kValueReward, kRewardView);
    // Bound by this class in `initButtons`, so it is released here and not in the shared cleanup.
    if (m_RebattleButton) m_RebattleButton->removeClickFunction();
    EndModeBattleDialog::cleanupInternal();
}

// ---- After a tournament battle ----

EndMPTournamentBattleDialog::EndMPTournamentBattleDialog(ConfirmationCallback callback, Battle& battle,
                                                         TournamentPool& pool)
    : EndModeBattleDialog(kSymbol, std::move(callback), battle, Player::kPartyIdTournament), m_Pool(&pool) {}

void EndMPTournamentBattleDialog::initVariablesInternal() {
    // Requested before the widgets are initialised; the medal figures are read later, in
    // `initCompletedInternal`.
    MPTournamentManager::loadPoolInfo();
    if (HudText* text = textOf(*this, kRewardText)) text->setText(LocalizationManager::msg("REWARDS:"));
    EndModeBattleDialog::initVariablesInternal();
}

void EndMPTournamentBattleDialog::initCompletedInternal() {
    EndModeBattleDialog::initCompletedInternal();
    // One list serves both outcomes; a name that has no image in the display is skipped.
    for (const char* name : {"leftSymbol", "rightSymbol", "medals", "defeat_medals"})
        if (const auto image = findChild<TournamentImages>(name)) image->setRarity(m_Pool->m_RarityId);
    if (HudText* text = textOf(*this, "elo")) text->setText(std::to_string(MPTournamentManager::s_WinElo));
    // A loss takes no more medals than the player has in this pool.
    const int held = m_Pool->m_Player ? m_Pool->m_Player->getMedals() : 0;
    if (HudText* text = textOf(*this, "defeat_elo"))
        text->setText(std::to_string(std::min(-MPTournamentManager::s_LoseElo, held)));
}

void EndMPTournamentBattleDialog::initButtons() {
    bindDone("DoneButtonMC");
}

Ref<GameplayTipVO> EndMPTournamentBattleDialog::pickTip() const {
    return TipsManager::getTipFromCategoryTournament();
}

// ---- After an alliance challenge battle ----

EndAllianceChallengeBattleDialog::EndAllianceChallengeBattleDialog(ConfirmationCallback callback, Battle& battle,
                                                                   EndBattleItemsVO& items, ChallengePlanet& planet)
    : EndModeBattleDialog(kSymbol, std::move(callback), battle, Player::kPartyIdAllianceChallenge),
      m_GainedItems(&items),
      m_ChallengePlanet(&planet) {}

void EndAllianceChallengeBattleDialog::describe(Members<EndAllianceChallengeBattleDialog>& m) {
    // Includes the shared dialog's members, so `getBattleTip` can be read here beside the points.
    m.include<EndModeBattleDialog>().getter("challengePoints", &EndAllianceChallengeBattleDialog::challengePoints);
}

std::string EndAllianceChallengeBattleDialog::challengePoints() const {
    // The points are passed twice: as the count that selects the message, and as text to be
    // inserted into it.
    return LocalizationManager::msgForCount("challenge_points", m_GainedItems->m_ChallengePlanetPoints,
                                            {std::to_string(m_GainedItems->m_ChallengePlanetPoints)});
}

void EndAllianceChallengeBattleDialog::initVariablesInternal() {
    // Published before the base call, so the planet is available while the base initialises.
    addVariable(m_ChallengePlanet, kValueChallengePlanet);
    EndModeBattleDialog::initVariablesInternal();
}

void EndAllianceChallengeBattleDialog::initButtons() {
    bindDone("DoneButtonMC");
}

Ref<GameplayTipVO> EndAllianceChallengeBattleDialog::pickTip() const {
    return TipsManager::getTipFromCategoryAllianceChallenge();
}

void EndAllianceChallengeBattleDialog::cleanupInternal() {
    // Only the planet is this dialog's own value; the party and the status override are withdrawn
    // by the base call.
    removeVariable(kValueChallengePlanet);
    EndModeBattleDialog::cleanupInternal();
}

}  // namespace driftkin
