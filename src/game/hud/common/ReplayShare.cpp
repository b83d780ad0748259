/*
 * Fills the card from the chat message bound to it, whose battle and opponent may arrive later
 * than the message itself. Everything runs through refresh, which reads the message again,
 * publishes both objects once they are there, and otherwise keeps a one-second poll going. A tick
 * that finds them redraws the card, and the redraw calls refresh once more. Until both are present
 * the getters give 0 and the card shows its empty state.
 */
#include "game/hud/common/ReplayShare.h"

#include "game/battle/BattleRecordData.h"
#include "game/hud/buttons/ButtonElement.h"
#include "game/screen/Game.h"
#include "managers/alliances/AllianceMessageVO.h"
#include "managers/data/LocalizationManager.h"
#include "managers/network/TimeManager.h"
#include "managers/raids/BattleLogRecordVO.h"
#include "managers/raids/PvpManager.h"
#include "managers/social/PlayerInfoVO.h"
#include "platform/display/DisplayObjectContainer.h"
#include "platform/display/MovieClip.h"

namespace driftkin {
namespace {

constexpr char kReplayButton[] = "replayButton";
constexpr char kKindText[] = "opponentType";
constexpr char kSign[] = "sign";
constexpr char kAllianceIcon[] = "allianceIcon";
constexpr char kAllianceName[] = "friend$m_AllianceName";
constexpr char kPlayerName[] = "friend$m_Name";
// The star rating is a set of bits, not a count: each star has a bit of its own.
constexpr std::pair<const char*, std::uint32_t> kStars[] = {{"star1", 1}, {"star2", 2}, {"star3", 4}};
/// What a challenge battle does not show: it takes planets, not medals or lunar.
constexpr const char* kAmountParts[] = {
    "star1", "star2", "star3", "lunarLogo", "medalLogo", "sign", "info$lunarStolen", "info$medalDelta"};
// The alliance id of a player who is in no alliance; the card then hides the alliance name.
constexpr int kNoAlliance = -1;

}  // namespace

void ReplayShare::start() {
    HudElement::start();
    m_ReplayButton = findChild<ButtonElement>(kReplayButton);
    if (m_ReplayButton) m_ReplayButton->addClickFunction(weakly(this, &ReplayShare::onReplay));
}

// The getters are published under these strings, which also end the info$ names in kAmountParts.
void ReplayShare::describe(Members<ReplayShare>& m) {
    m.getter("medalDelta", &ReplayShare::medalDelta).getter("lunarStolen", &ReplayShare::lunarStolen);
}

void ReplayShare::initVariablesInternal() {
    addVariable(this, kValueInfo);
    // Published empty until the message has loaded them, so that their names count as provided.
    addVariable(nullptr, kValueAttackRecord);
    addVariable(nullptr, kValueFriend);
    HudElement::initVariablesInternal();
}

// False also while the battle or the opponent is still missing, so a caller that must tell this
// from a defence checks hasInformation first.
bool ReplayShare::opponentDefended() const {
    return hasInformation() && m_Record->m_DefenderId == m_Opponent->m_Id;
}

// The record is read from the sharer's side: the opponent being the defender means that the sharer
// attacked, which selects the offensive reading.
int ReplayShare::medalDelta() const {
    if (!hasInformation()) return 0;
    return PvpManager::getMedalsDeltaFromRecord(
        *m_Record, opponentDefended() ? PvpManager::kOffensiveOffensive : PvpManager::kOffensiveDefensive);
}

int ReplayShare::lunarStolen() const {
    if (!hasInformation()) return 0;
    return PvpManager::getLunarFromRecord(
        *m_Record, opponentDefended() ? PvpManager::kOffensiveOffensive : PvpManager::kOffensiveDefensive);
}

// Safe to call repeatedly, since starting and stopping the poll both do nothing when already done.
void ReplayShare::refresh() {
    m_Message = getObject<AllianceMessageVO>(kValueChatMessage);
    m_Record = m_Message ? m_Message->m_ReplayRecord : nullptr;
    m_Opponent = m_Message ? m_Message->m_ReplayOpponent : nullptr;
    // Off before anything else, so that a missing battle, an empty recording or one of another
    // version leaves it off.
    if (m_ReplayButton) m_ReplayButton->setEnabled(false);
    if (!hasInformation()) return startPolling();
    // A battle without a recording still fills the card; only the replay stays unavailable.
    if (!m_Record->m_AttackRecord.empty()) {
        m_ReplayData = BattleRecordData::toRecord(m_Record->m_AttackRecord);
        if (m_ReplayButton) m_ReplayButton->setEnabled(m_ReplayData && m_ReplayData->validVersion());
    }
    addVariable(m_Record, kValueAttackRecord);
    addVariable(m_Opponent, kValueFriend);
    stopPolling();
}

// Each fruitless tick comes back here through refresh; the flag keeps it to a single listener.
void ReplayShare::startPolling() {
    if (std::exchange(m_Polling, true)) return;
    TimeManager::secondTimer().addEventListener(TimeManager::kEventTimer, this, &ReplayShare::onTick);
}

void ReplayShare::stopPolling() {
    if (!std::exchange(m_Polling, false)) return;
    TimeManager::secondTimer().removeEventListener(TimeManager::kEventTimer, this, &ReplayShare::onTick);
}

// Redraws only once both objects are there; refresh has by then stopped the poll, so this happens
// once for each wait.
void ReplayShare::onTick() {
    refresh();
    if (hasInformation()) updateDisplay();
}

// A child that is missing or is not a movie clip is passed over.
void ReplayShare::showStar(const std::string& name, bool won) {
    if (const auto star = refCast<display::MovieClip>(getDisplayAsContainer()->getChildByName(name)))
        star->gotoAndStop(won ? "star" : "none");
}

void ReplayShare::updateDisplayInternal() {
    refresh();
    if (!hasInformation()) {
        for (const auto& [name, bit] : kStars) showStar(name, false);
        showDisplayChild(kAllianceName, false);
        showDisplayChild(kPlayerName, false);
        return;
    }
    // A rating of 5 lights star1 (5 & 1) and star3 (5 & 4) and leaves star2 dark (5 & 2 is 0).
    for (const auto& [name, bit] : kStars) showStar(name, (m_Record->m_StarRating & bit) != 0);
    showDisplayChild(kAllianceIcon, true);
    showDisplayChild(kAllianceName, m_Opponent->m_AllianceId != kNoAlliance);
    showDisplayChild(kPlayerName, true);
    // The wording follows the sharer's role: a challenge reads "planet_taken_from" after an attack
    // and "planet_lost_to" after a defence.
    const bool attacked = opponentDefended();
    std::string kind;
    switch (m_Record->m_Type) {
        case PvpManager::kBattleTypePvp:
        case PvpManager::kBattleTypeRevenge: kind = attacked ? "offense_against" : "defense_against"; break;
        case PvpManager::kBattleTypeChallenge: kind = attacked ? "planet_taken_from" : "planet_lost_to"; break;
        default: break;
    }
    // A battle type outside the switch leaves the kind empty, and the text is blanked without a
    // lookup.
    setChildText(kKindText, kind.empty() ? "" : LocalizationManager::msg(kind));
    if (m_Record->m_Type == PvpManager::kBattleTypeChallenge) {
        for (const char* part : kAmountParts) showDisplayChild(part, false);
        return;
    }
    setChildText(kSign, attacked ? "+" : "-");
}

// Plays from the record itself; the parsed m_ReplayData serves only to decide whether the button
// is enabled.
void ReplayShare::onReplay() {
    if (!m_Record) return;
    if (const auto game = Game::getInstance()) game->startBattleReplayFromLog(*m_Record);
}

void ReplayShare::cleanupInternal() {
    // Comes first, so that no later tick can run refresh and publish again what is removed below.
    stopPolling();
    m_Message = nullptr;
    m_Record = nullptr;
    m_Opponent = nullptr;
    removeVariable(kValueAttackRecord);
    removeVariable(kValueFriend);
    removeVariable(kValueInfo);
    if (m_ReplayButton) m_ReplayButton->removeClickFunction();
    HudElement::cleanupInternal();
}

}  // namespace driftkin
