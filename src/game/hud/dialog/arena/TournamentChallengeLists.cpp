/*
 * Lists the trials of a ladder and runs the button of each. setTourny() works out one difficulty
 * for the ladder, adds a row per trial with trial, number and difficulty as values, and locks
 * those that cannot be battled. The button does not copy these values but reads them through
 * challenge() and difficulty() whenever it needs them, for its reward, its medals and the card it
 * opens. Its lock is both a flag and a change to the display, as it may come before the button's
 * own set-up.
 */
#include "game/hud/dialog/arena/TournamentChallengeLists.h"

#include "engine/tags/RewardTag.h"
#include "game/hud/HudCreationManager.h"
#include "game/hud/common/HudText.h"
#include "game/hud/dialog/arena/TournamentImages.h"
#include "managers/arena/ChallengeManager.h"
#include "managers/arena/ChallengeTag.h"
#include "managers/arena/TournamentTag.h"
#include "managers/data/LocalizationManager.h"
#include "platform/display/DisplayObjectContainer.h"

namespace driftkin {
namespace {

constexpr char kNormalMedal[] = "normalMedal";
constexpr char kHeroicMedal[] = "heroicMedal";
constexpr char kFilter[] = "challengeFilter";
constexpr char kLock[] = "challengeLock";
constexpr char kLockText[] = "beatChallengeText";
constexpr char kRewardText[] = "rewardText";
constexpr char kClaimed[] = "claimed";
constexpr char kRewardView[] = "reward";

}  // namespace

// ---- A trial ----

void TournamentChallengeListButton::start() {
    ButtonElement::start();
    // Bound weakly, so the button's own click function does not keep the button alive.
    addClickFunction(weakly(this, &TournamentChallengeListButton::openCard));
    getDisplay()->setCacheAsBitmap(true);
}

Ref<ChallengeTag> TournamentChallengeListButton::challenge() const {
    return getValue(kValueChallenge).object<ChallengeTag>();
}

int TournamentChallengeListButton::difficulty() const {
    return getValue(kValueChallengeDifficulty).asInt();
}

void TournamentChallengeListButton::initVariablesInternal() {
    // The list may have locked the entry before its widgets were initialised.
    showDisplayChild(kFilter, m_Locked);
    showDisplayChild(kLock, m_Locked);
    setChildText(kLockText, LocalizationManager::msg("tournament_challenge_lock"));
    setChildText(kRewardText, LocalizationManager::msg("tournament_challenge_reward"));
    showDisplayChild(kClaimed, false);
    if (const auto number = findChild<HudText>(kValueIndex))
        number->setText(std::to_string(getValue(kValueIndex).asInt()));
    if (const Ref<ChallengeTag> trial = challenge()) {
        const auto rewards = ChallengeManager::getRewardsForDifficulty(*trial, difficulty(), true);
        // Only the first reward is shown. With no rewards a null value is bound, so the view still
        // has its variable.
        addVariable(rewards.empty() ? Value() : Value(rewards.front()), kValueReward, kRewardView);
        if (ChallengeManager::isChallengeComplete(*trial, difficulty())) {
            showDisplayChild(kClaimed, true);
            if (const auto reward = displayChild(kRewardView)) {
                // The filters are read, extended and set again, which keeps those the view already
                // has.
                auto filters = reward->filters();
                filters.push_back(s_DesaturateFilter);
                reward->setFilters(std::move(filters));
            }
        }
    }
    ButtonElement::initVariablesInternal();
}

void TournamentChallengeListButton::initCompletedInternal() {
    ButtonElement::initCompletedInternal();
    const Ref<ChallengeTag> trial = challenge();
    // Each medal asks for its own difficulty, not the row's: a trial beaten on normal but not on
    // hard shows a lit normal medal beside a dark heroic one.
    if (const auto medal = findChild<TournamentImages>(kNormalMedal)) {
        const bool won = trial && ChallengeManager::isChallengeComplete(*trial, ChallengeManager::kDifficultyNormal);
        medal->setImage(won ? TournamentImages::kFrameNameSPnormal : TournamentImages::kFrameNameSPnormalDark);
    }
    if (const auto medal = findChild<TournamentImages>(kHeroicMedal)) {
        const bool won = trial && ChallengeManager::isChallengeComplete(*trial, ChallengeManager::kDifficultyHard);
        medal->setImage(won ? TournamentImages::kFrameNameSPheroic : TournamentImages::kFrameNameSPheroicDark);
        // On a ladder below hard the heroic medal is hidden altogether.
        medal->setVisible(difficulty() >= ChallengeManager::kDifficultyHard);
    }
}

// There is no unlocking. A trial becomes available when setTourny() builds the rows anew, since a
// new button starts unlocked.
void TournamentChallengeListButton::lockChallenge() {
    m_Locked = true;
    showDisplayChild(kFilter, true);
    showDisplayChild(kLock, true);
    setScaleWithClick(false);
    removeClickFunction();
}

void TournamentChallengeListButton::openCard() {
    if (const Ref<ChallengeTag> trial = challenge())
        HudCreationManager::tournyChallengeInfoDialog(*trial, difficulty());
}

void TournamentChallengeListButton::cleanupInternal() {
    removeVariable(kValueReward, kRewardView);
    ButtonElement::cleanupInternal();
}

// ---- The list ----

void TournamentListScrollColleciton::setTourny(const Ref<TournamentTag>& ladder) {
    m_Ladder = ladder;
    // Runs before the null check, so a null ladder empties the list.
    resetList();
    if (!ladder) return;
    // Worked out once and used for both the rows and the lock test, so rewards, medals and locks
    // all refer to the same difficulty.
    const int difficulty = ChallengeManager::getTournamentDifficulty(*ladder);
    for (std::size_t i = 0; i < ladder->m_ChallengeList.size(); ++i) {
        const Ref<ChallengeTag> trial = ChallengeManager::getChallenge(ladder->m_ChallengeList[i]);
        // A skipped trial still uses up its number, which is its place in the ladder: if the
        // second of three is unknown, the rows read 1 and 3.
        if (!trial) continue;
        const auto row = addRow(TournamentChallengeListButton::kSymbol, nextOffset(),
                                {{kValueChallenge, trial},
                                 {kValueIndex, static_cast<int>(i) + 1},
                                 {TournamentChallengeListButton::kValueChallengeDifficulty, difficulty}});
        const auto entry = rowWidget<TournamentChallengeListButton>(*row);
        // Such a row stays in the list but is neither locked nor counted in entries(), which may
        // thus be shorter than the list.
        if (!entry) continue;
        if (!ChallengeManager::canBattleChallenge(*trial, difficulty)) entry->lockChallenge();
        m_Entries.push_back(entry);
    }
    setFinalObjects();
    showVisibleChildren();
}

// Entries and rows go together; clearing only the rows would leave m_Entries holding buttons that
// are no longer listed.
void TournamentListScrollColleciton::resetList() {
    m_Entries.clear();
    clearRows();
}

// TournamentDialog::updateEventDisplay() calls this outside multiplayer mode and disable() in it,
// so the list gives way to the multiplayer panels.
void TournamentListScrollColleciton::enable() {
    ArenaScrollList::enable();
    setVisible(true);
}

void TournamentListScrollColleciton::disable() {
    ArenaScrollList::disable();
    setVisible(false);
}

}  // namespace driftkin
