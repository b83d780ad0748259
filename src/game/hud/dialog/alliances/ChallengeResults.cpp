/*
 * Presents an ended challenge in two steps: the player's own result first, then, through its
 * rewards button, the comparison of both alliances. The alliance dialog publishes the challenge as
 * kValueChallenge, the value from which the scroll collection builds its ranked rows. Both take
 * the player's side from playerSide(), so the left badge, the outcome and the listed participants
 * follow the same rule. Alliances that are not cached yet are filled in by a callback that may
 * come after the dialog has closed.
 */
#include "game/hud/dialog/alliances/ChallengeResults.h"

#include "game/hud/HudCreationManager.h"
#include "game/hud/common/HudText.h"
#include "game/player/Player.h"
#include "managers/alliances/AllianceManager.h"
#include "managers/alliances/AllianceVO.h"
#include "managers/alliances/ChallengeStateVO.h"
#include "platform/display/DisplayObjectContainer.h"
#include "platform/display/MovieClip.h"

namespace driftkin {
namespace {

constexpr char kRankText[] = "rank";
constexpr char kVictory[] = "victory";
constexpr char kDefeat[] = "defeat";
constexpr char kLeftBadge[] = "alliance0";
constexpr char kRightBadge[] = "alliance1";
constexpr char kMoon[] = "MOON";
constexpr char kStargemsText[] = "challengePlayer$getRewardStargems";
constexpr char kLunarText[] = "challengePlayer$getRewardLunar";
constexpr char kGem[] = "gem";
constexpr char kCoin[] = "coin";
constexpr int kAbbreviateFrom = 10000;

// Exactly one of the two clips is shown, so anything that is not a win, such as a challenge
// without a winner, appears as defeat.
void showOutcome(const HudElement& dialog, bool won) {
    dialog.showDisplayChild(kDefeat, !won);
    dialog.showDisplayChild(kVictory, won);
}

void abbreviateRewards(HudElement& element) {
    for (const char* name : {kStargemsText, kLunarText})
        if (const auto text = element.findChild<HudText>(name)) text->setAbbrieviatedText(kAbbreviateFrom);
}

}  // namespace

// ---- The player's own result ----

ChallengeResultsPersonalDialog::ChallengeResultsPersonalDialog(ChallengeStateVO& challengeState, std::int64_t playerId)
    : Dialog(kSymbol, kFlags), m_Challenge(&challengeState), m_Player(challengeState.getChallengePlayer(playerId)) {}

void ChallengeResultsPersonalDialog::initVariablesInternal() {
    addVariable(m_Player, kValueChallengePlayer);
    Dialog::initVariablesInternal();
}

void ChallengeResultsPersonalDialog::start() {
    Dialog::start();
    // A winner id of 0 means no winner and must not match an alliance id of 0. A player without a
    // participant record also gets the defeat clip.
    showOutcome(*this, m_Player && m_Challenge->m_WinnerId != 0 && m_Challenge->m_WinnerId == m_Player->m_AllianceId);
    abbreviateRewards(*this);
    bindButton(kRewardsButton, &ChallengeResultsPersonalDialog::onRewards);
}

void ChallengeResultsPersonalDialog::onRewards() {
    // The reference is taken before close(), so the challenge stays alive for the next dialog
    // whatever closing does to this one.
    const Ref<ChallengeStateVO> challenge = m_Challenge;
    close();
    HudCreationManager::challengeResultsAllianceDialog(*challenge);
}

void ChallengeResultsPersonalDialog::cleanupInternal() {
    removeVariable(kValueChallengePlayer);
    Dialog::cleanupInternal();
}

// ---- Both alliances ----

ChallengeResultsAllianceDialog::ChallengeResultsAllianceDialog(ChallengeStateVO& challengeState)
    : Dialog(kSymbol, kFlags), m_Challenge(&challengeState) {}

// The participant record comes before the present alliance. Someone who fought for alliance 12 and
// has since joined 15 still sees the result from the side of 12.
int ChallengeResultsAllianceDialog::playerSide(const ChallengeStateVO& challenge) {
    if (Player::player) {
        if (const auto own = challenge.getChallengePlayer(Player::player->playerID)) return own->m_AllianceId;
    }
    return AllianceManager::playerAllianceId;
}

void ChallengeResultsAllianceDialog::initVariablesInternal() {
    const int side = playerSide(*m_Challenge);
    // The player's side goes to the left badge. With alliances 12 and 15 and side 15, the left
    // shows 15 and the right 12; with side 12 it is the other way round.
    const bool firstIsOwn = m_Challenge->m_AllianceId0 == side;
    const int own = firstIsOwn ? m_Challenge->m_AllianceId0 : m_Challenge->m_AllianceId1;
    const int other = firstIsOwn ? m_Challenge->m_AllianceId1 : m_Challenge->m_AllianceId0;
    publishAlliance(own, kLeftBadge);
    publishAlliance(other, kRightBadge);
    addVariable(m_Challenge, kValueChallenge);
    Dialog::initVariablesInternal();
}

void ChallengeResultsAllianceDialog::publishAlliance(int allianceId, const char* badge) {
    // An alliance that is not cached yet is asked for, and its badge waits hidden until it comes.
    const Weak<ChallengeResultsAllianceDialog> self(this);
    // Copied into a string that the callback can own for as long as the request runs.
    const std::string child = badge;
    const Ref<AllianceVO> cached =
        AllianceManager::getCachedAlliance(allianceId, false, [self, child](AllianceVO& alliance) {
            // The weak reference lets the dialog go while the request is still open, so the
            // callback first checks that it exists and is not closed.
            const Ref<ChallengeResultsAllianceDialog> dialog = self.lock();
            if (!dialog || dialog->isClosed()) return;
            dialog->addVariable(Ref<AllianceVO>(&alliance), kValueAlliance, child);
            // Taken off the waiting list, so that start() does not hide a badge whose alliance
            // came before it ran.
            std::erase(dialog->m_WaitingBadges, child);
            dialog->showDisplayChild(child, true);
            dialog->updateDisplay();
        });
    if (cached) return addVariable(cached, kValueAlliance, child);
    // The badge gets an empty alliance of its own until the answer comes. Its name is noted here
    // and the hiding is done in start().
    addVariable(nullptr, kValueAlliance, child);
    m_WaitingBadges.push_back(child);
}

void ChallengeResultsAllianceDialog::start() {
    Dialog::start();
    const int side = playerSide(*m_Challenge);
    showOutcome(*this, m_Challenge->m_WinnerId != 0 && m_Challenge->m_WinnerId == side);
    for (const std::string& badge : m_WaitingBadges) showDisplayChild(badge, false);
    for (const char* badge : {kLeftBadge, kRightBadge}) {
        if (const auto button = findChild<ButtonElement>(badge)) {
            button->setScaleWithClick(false);
            button->showDisplayChild(kMoon, false);
        }
    }
}

void ChallengeResultsAllianceDialog::cleanupInternal() {
    removeVariable(kValueAlliance, kLeftBadge);
    removeVariable(kValueAlliance, kRightBadge);
    removeVariable(kValueChallenge);
    Dialog::cleanupInternal();
}

// ---- The participants ----

std::vector<int> ChallengeResultsScrollCollection::ranksOf(const std::vector<Ref<ChallengePlayerStateVO>>& players) {
    std::vector<int> ranks;
    for (std::size_t i = 0; i < players.size(); ++i) {
        // Only the neighbour is compared, so the list has to be sorted already. Equal points
        // repeat the last rank, and any other player gets the position plus one: 50, 50, 50, 20
        // give 1, 1, 1, 4.
        const bool tied = i > 0 && players[i]->m_Points == players[i - 1]->m_Points;
        ranks.push_back(tied ? ranks.back() : static_cast<int>(i) + 1);
    }
    return ranks;
}

void ChallengeResultsScrollCollection::initCompletedInternal() {
    ScrollCollection::initCompletedInternal();
    rebuildCollection();
}

void ChallengeResultsScrollCollection::removeRows() {
    // Ranks are bound by row name, so they are withdrawn from the noted names before the rows
    // themselves are cleared.
    for (const std::string& item : std::exchange(m_RankedItems, {})) removeVariable(kValueIndex, item);
    clearItems();
    m_PlayerList.clear();
}

void ChallengeResultsScrollCollection::rebuildCollection() {
    // Starting from nothing makes the method repeatable: a second call replaces the rows and does
    // not add to them. Without a challenge the list stays empty.
    removeRows();
    const auto challenge = getObject<ChallengeStateVO>(kValueChallenge);
    if (!challenge) return;
    const int side = ChallengeResultsAllianceDialog::playerSide(*challenge);
    for (const auto& [id, player] : challenge->m_ChallengePlayerStates)
        if (player && player->m_AllianceId == side && player->getPoints() > 0) m_PlayerList.push_back(player);
    // A negative comparison puts the first player higher. The stable sort leaves players who
    // compare equal in the order in which the challenge holds them.
    std::ranges::stable_sort(m_PlayerList, [](const auto& a, const auto& b) {
        return ChallengePlayerStateVO::compareByRanking(*a, *b) < 0;
    });
    const std::vector<int> ranks = ranksOf(m_PlayerList);
    double offset = 0;
    for (std::size_t i = 0; i < m_PlayerList.size(); ++i) {
        const Ref<display::MovieClip> row = addItem(kItemSymbol, offset, m_PlayerList[i], kValueChallengePlayer);
        row->setX(s_XBuffer);
        // Bound to this row's name, as each row needs a rank of its own under the same key.
        addVariable(ranks[i], kValueIndex, row->name());
        m_RankedItems.push_back(row->name());
        // The rank is a plain number, which the row's text shows as it is.
        if (const auto widget = getChildElementByDisplay<HudElement>(*row)) {
            if (const auto rank = widget->findChild<HudText>(kRankText)) rank->setText(std::to_string(ranks[i]));
        }
        // Rows are stacked by their real height. Rows 40 high start at 0, 52 and 104 with the
        // spacing of 12.
        offset += row->height() + s_YSpacing;
    }
    // The end of the scroll range depends on the rows, so it is set after the last one is in
    // place.
    setFinalObjects();
    updateDisplay();
}

void ChallengeResultsScrollCollection::setFinalObjects() {
    ScrollCollection::setFinalObjects();
    // The end moves 30 further to leave room below the last row, but never under 0: -50 becomes 0,
    // -10 becomes 20 and 12 becomes 42.
    if (isVertical()) m_FinalObjectPosition.y = std::max(0.0, m_FinalObjectPosition.y + kEndSpace);
}

void ChallengeResultsScrollCollection::cleanupInternal() {
    // The rows and their rank variables go first, while the base collection is still intact.
    removeRows();
    ScrollCollection::cleanupInternal();
}

void ChallengeResultsScrollItem::updateDisplayInternal() {
    // Icon and number of a reward are switched together. A player with stargems but no lunar shows
    // the gem pair and hides the coin pair; without a player the row's clips stay as they are.
    if (const auto player = getObject<ChallengePlayerStateVO>(kValueChallengePlayer)) {
        const bool gems = player->getRewardStargems() != 0;
        const bool lunar = player->getRewardLunar() != 0;
        showDisplayChild(kGem, gems);
        showDisplayChild(kStargemsText, gems);
        showDisplayChild(kCoin, lunar);
        showDisplayChild(kLunarText, lunar);
    }
    abbreviateRewards(*this);
    HudElement::updateDisplayInternal();
}

}  // namespace driftkin
