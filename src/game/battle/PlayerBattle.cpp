/*
 * Runs a battle under the player's control and ends it when a time limit is reached. Style and
 * difficulty are passed on to the simulation and the view, which `start` creates, so it must come
 * before those setters. Each update checks the limits first, then advances the battle, then gives
 * the time warning if one is due.
 */
#include "game/battle/PlayerBattle.h"

#include "game/Debug.h"
#include "game/battle/StartBattleOptionsVO.h"
#include "game/battle/simulation/PlayerControlledSimulation.h"
#include "game/battle/view/BattleViewInput.h"
#include "game/player/Player.h"
#include "managers/network/TimeManager.h"

namespace driftkin {

namespace {

constexpr int kNoBackground = -1;
constexpr int kWarningSeconds = 30;

}  // namespace

void PlayerBattle::start() {
    Battle::start();
    m_Simulation = make<PlayerControlledSimulation>(m_Options ? m_Options->m_BackgroundId : kNoBackground);
    m_View = make<BattleViewInput>(*m_Simulation, m_Options);
    setUp(*m_Simulation, *m_View);
}

void PlayerBattle::restart() {
    Battle::restart();
    // Applies the stored style once more after the base class has restarted.
    setBattleStyle(m_BattleStyle);
    // Arms the warning again if either limit is set. The server deadline itself stays where it
    // was.
    m_ShowTimeLimitWarning = m_ClientTimeout || m_ServerTimeout;
}

void PlayerBattle::addPlayerParty(const Player& player, int side, int partyId) {
    addMonsters(player.createPartyAsMonsters(false, partyId), side);
}

void PlayerBattle::setBattleStyle(int style) {
    m_BattleStyle = style;
    m_Simulation->setPlayerAutoAttack(style == kBattleStyleAuto);
    m_Simulation->setPlayerPauseIfAttackersWaiting(style == kBattleStyleTotalControl);
    m_View->setSpeedOptionsAvailable(style != kBattleStyleNormal);
}

// Against the game, the difficulty of the player's own beasts is left unchanged.
void PlayerBattle::setDifficulty(int difficulty, Opponent opponent) {
    Debug::log(fmt::format("setting difficulty to: {}", difficulty));
    m_Simulation->setEnemyDifficulty(difficulty);
    if (opponent == Opponent::kPlayer) m_Simulation->setPlayerDifficulty(difficulty);
}

int PlayerBattle::getDifficulty() const {
    return m_Simulation->getEnemyDifficulty();
}

int PlayerBattle::getPlayerDifficulty() const {
    return m_Simulation->getPlayerDifficulty();
}

void PlayerBattle::setClientTimeout(int ticks) {
    m_ClientTimeout = ticks;
    m_ShowTimeLimitWarning = true;
}

void PlayerBattle::setServerTimeout(int seconds) {
    // Stores a fixed moment instead of a duration, so nothing that holds up the battle can move
    // it.
    m_ServerTimeout = toInt(TimeManager::getServerTime() + seconds);
    m_ShowTimeLimitWarning = true;
}

bool PlayerBattle::hasAtMostSecondsLeft(int seconds) const {
    // With a limit of 2700 ticks and 30 seconds asked for, this holds from tick 2700 - 30 * 30 =
    // 1800 on. With 0 seconds it holds from tick 2700.
    if (m_ClientTimeout && m_Simulation->getBattleTime() >= *m_ClientTimeout - seconds * kTicksPerSecond) return true;
    return m_ServerTimeout && TimeManager::timeUntilSTS(*m_ServerTimeout) <= seconds;
}

bool PlayerBattle::almostOutOfTime() const {
    return hasAtMostSecondsLeft(kWarningSeconds);
}

void PlayerBattle::updateBattle() {
    // Zero seconds left means that a limit has been reached. The first test keeps a battle that is
    // already over from being ended again.
    if (!m_Simulation->isBattleEnded() && hasAtMostSecondsLeft(0)) m_Simulation->endBattle();
    Battle::updateBattle();
    if (m_ShowTimeLimitWarning && almostOutOfTime()) {
        m_Simulation->dispatchEvent(BattleEvent(BattleEvent::kTimeLimitWarning));
        // One warning for each time it is armed; without this it would be sent at every update in
        // the last 30 seconds.
        m_ShowTimeLimitWarning = false;
    }
}

Ref<BattleRecordData> PlayerBattle::getRecord() const {
    return m_Simulation->getRecord();
}

std::uint32_t PlayerBattle::report(const Player& player) {
    return m_Simulation->report(player);
}

}  // namespace driftkin
