/*
 * Shows the standings of the player's alliance in the running challenge. The dialog opens with an
 * empty value, asks for fresh data, and publishes the sorted players when the answer comes. The
 * scroll collection watches for that value in its display update and builds its rows once, as soon
 * as it is a list.
 */
#include "game/hud/dialog/alliances/ChallengeStandings.h"

#include "game/hud/HudManager.h"
#include "game/hud/common/HudText.h"
#include "game/player/Player.h"
#include "managers/alliances/AllianceManager.h"
#include "managers/alliances/ChallengeStateVO.h"
#include "platform/display/MovieClip.h"

namespace driftkin {
namespace {

constexpr char kRankText[] = "rank";

}  // namespace

void CurrentChallengeStandingsDialog::start() {
    Dialog::start();
    // Begun before the request and ended in onStandings() under the same id, so the two calls must
    // stay paired.
    HudManager::startLoading(kLoadingId);
    AllianceManager::refreshChallengeWithPlayers(completion(this, &CurrentChallengeStandingsDialog::onStandings));
}

void CurrentChallengeStandingsDialog::initVariablesInternal() {
    // Null is not a list, so the collection builds no rows before the data has come.
    addVariable(nullptr, kValueChallengePlayers);
    Dialog::initVariablesInternal();
}

void CurrentChallengeStandingsDialog::onStandings() {
    std::vector<Ref<ChallengePlayerStateVO>> players;
    const Ref<ChallengeStateVO> challenge = AllianceManager::getChallengeState();
    // Without a challenge or a main player the list stays empty, yet it is still published and the
    // loading still ends.
    if (challenge && Player::player)
        players = challenge->getChallengePlayersFromAlliance(Player::player->getLastAllianceId());
    // Sorted before publishing, because ranksOf() relies on points that do not rise from one
    // player to the next.
    std::ranges::stable_sort(
        players, [](const auto& a, const auto& b) { return ChallengePlayerStateVO::compareByRanking(*a, *b) < 0; });
    addVariable(players, kValueChallengePlayers);
    updateDisplay();
    HudManager::doneLoading(kLoadingId);
}

std::vector<int> CurrentChallengeScrollCollection::ranksOf(const std::vector<Ref<ChallengePlayerStateVO>>& players) {
    std::vector<int> ranks;
    int rank = 0;
    int lastPoints = std::numeric_limits<int>::max();
    for (const Ref<ChallengePlayerStateVO>& player : players) {
        // The rank grows only when the points fall, so no rank is skipped after a tie: 100, 90,
        // 90, 80 give 1, 2, 2, 3.
        if (const int points = player->getPoints(); points < lastPoints) {
            ++rank;
            lastPoints = points;
        }
        ranks.push_back(rank);
    }
    return ranks;
}

void CurrentChallengeScrollCollection::updateDisplayInternal() {
    const Value list = getValue(CurrentChallengeStandingsDialog::kValueChallengePlayers);
    if (!m_Built && list.isList()) {
        // Set once the list is there, so later display updates do not add the rows a second time.
        // An empty list counts as built too.
        m_Built = true;
        std::vector<Ref<ChallengePlayerStateVO>> players;
        // Entries without a player are dropped before ranking, so that ranks and players share one
        // index.
        for (const Value& entry : list.list())
            if (const auto player = entry.object<ChallengePlayerStateVO>()) players.push_back(player);
        const std::vector<int> ranks = ranksOf(players);
        double offset = 0;
        for (std::size_t i = 0; i < players.size(); ++i) {
            const Ref<display::MovieClip> item = addItem(kItemSymbol, offset, players[i], kValueChallengePlayer);
            addVariable(ranks[i], kValueIndex, item->name());
            m_RankedItems.push_back(item->name());
            // The rank is a plain number, which the row's text shows as it is.
            if (const auto row = getChildElementByDisplay<HudElement>(*item)) {
                if (const auto rank = row->findChild<HudText>(kRankText)) rank->setText(std::to_string(ranks[i]));
            }
            offset += item->height() + m_YSpacing;
        }
        setFinalObjects();
    }
    ScrollCollection::updateDisplayInternal();
}

void CurrentChallengeScrollCollection::setFinalObjects() {
    ScrollCollection::setFinalObjects();
    if (isVertical()) m_FinalObjectPosition.y += kEndSpace;
}

void CurrentChallengeScrollCollection::cleanupInternal() {
    // The names noted while building tell which rank variables to withdraw, and the exchange
    // leaves the list empty.
    for (const std::string& item : std::exchange(m_RankedItems, {})) removeVariable(kValueIndex, item);
    ScrollCollection::cleanupInternal();
}

}  // namespace driftkin
