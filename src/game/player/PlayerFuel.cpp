// Fuel, battle costs, challenge fuel, tokens and the shield. No timer counts a pool up: each read works it out.

#include "engine/events/CustomEvent.h"
#include "game/player/Player.h"
#include "generated/io2/PlayerSaveData.h"
#include "managers/alliances/AllianceManager.h"
#include "managers/data/Macro.h"
#include "managers/network/TimeManager.h"

namespace driftkin {
namespace {

// Works out each rechargeable pool on reading, from a stored amount, the time it was stored and a
// regain rate, capped at a maximum. Writing fuel therefore stores amount and time as a pair, while
// challenge fuel keeps its old time unless the pool is full. The speed upgrade sets the fuel rate
// and may be lasting or timed; timed ones form a queue that `updateRechargables` moves along as
// they end, so it must be called regularly. Battle costs are paid from the same fuel, and the
// shield is just an end time compared with the server's clock.
constexpr int kMaxFuelUpgrade = 5;
constexpr int kPlayTimeStampSeconds = 60;

/// An upgrade never falls.
int raisedUpgrade(int current, int wanted) {
    // With 3 held, asking for 2 keeps 3 and asking for 7 gives 5.
    return std::min(std::max(wanted, current), kMaxFuelUpgrade);
}

/// A timed speed upgrade: its level until its end.
struct TimedSpeed {
    int level = 0;
    // Server time in seconds, not a length of time.
    std::uint32_t end = 0;
};

/// The steps that give the best level at every moment from now on: by falling level, each ending after the one
/// before. A step that another outlasts at a level as good gives nothing, and goes.
std::vector<TimedSpeed> bestSteps(std::vector<TimedSpeed> steps) {
    // The better level comes first and, within a level, the one that ends last, so a step needs
    // comparing only with the last one kept.
    std::ranges::stable_sort(steps, [](const TimedSpeed& a, const TimedSpeed& b) {
        return a.level != b.level ? a.level > b.level : a.end > b.end;
    });
    std::vector<TimedSpeed> kept;
    for (const TimedSpeed& step : steps) {
        // Level 3 until 100, 2 until 150, 2 until 80 and 1 until 120 come down to the first two:
        // the others end before 150 at a level no better.
        if (kept.empty() || step.end > kept.back().end) kept.push_back(step);
    }
    return kept;
}

/// The timed upgrades that follow the one in force.
std::vector<TimedSpeed> laterSteps(const PlayerSaveData& save) {
    const std::vector<std::uint32_t> stored = save.m_FuelSpeedUpgradeLater.values();
    std::vector<TimedSpeed> steps;
    // The save holds the steps flat, as level, end, level, end. The bound `i + 1` leaves out a
    // last level that has no end.
    for (std::size_t i = 0; i + 1 < stored.size(); i += 2) steps.push_back({toInt(stored[i]), stored[i + 1]});
    return steps;
}

void storeLaterSteps(PlayerSaveData& save, std::span<const TimedSpeed> steps) {
    std::vector<std::uint32_t> flat;
    for (const TimedSpeed& step : steps) flat.insert(flat.end(), {toUint(step.level), step.end});
    // An unchanged list is not rewritten, so the save's array is left untouched.
    if (flat == save.m_FuelSpeedUpgradeLater.values()) return;
    save.m_FuelSpeedUpgradeLater.splice(0, save.m_FuelSpeedUpgradeLater.length());
    for (const std::uint32_t value : flat) save.m_FuelSpeedUpgradeLater.push(value);
}

double challengeFuelPeriodSeconds() {
    const double seconds = AllianceManager::getChallengeFuelRegenPeriodMinutes() * 60.0;
    // A period of zero or less becomes one second, which keeps the division in `getChallengeFuel`
    // valid.
    return seconds > 0 ? seconds : 1;
}

}  // namespace

// Fuel

double Player::getFuel() const {
    // With 10 stored 120 seconds ago and a rate of 0.05, this reads 16. Nothing is written, so
    // reading often does not change the result.
    const double regained = TimeManager::timeSinceSTS(m_PlayerSaveData->getFuelSts()) * getFuelReplenishRatePerSecond();
    return std::min(m_PlayerSaveData->getFuel() + regained, getMaxFuel());
}

int Player::getFuelInt() const {
    return toInt(getFuel());
}

void Player::setFuel(double value) {
    value = std::max(value, 0.0);
    // The cap applies only when it is above zero; otherwise a missing cap would empty the fuel.
    if (const double cap = getMaxFuel(); cap > 0) value = std::min(value, cap);
    m_PlayerSaveData->setFuel(value);
    // The time must be renewed with the amount, or the seconds already counted in it would be
    // counted again at the next read.
    m_PlayerSaveData->setFuelSts(toUint(TimeManager::getServerTime()));
}

double Player::getMaxFuel() const {
    return Macro::getVal(Macro::kGameVarCapFuel, getShipUpgrade(), getFuelCapUpgrade());
}

double Player::getFuelReplenishRatePerSecond() const {
    return Macro::getVal(Macro::kFuelReplenishPerSecond, getFuelSpeedUpgrade());
}

int Player::getFuelCapUpgrade() const {
    return toInt(m_PlayerSaveData->getFuelUpgrade());
}

void Player::setFuelCapUpgrade(int upgrade) {
    const int raised = raisedUpgrade(getFuelCapUpgrade(), upgrade);
    // Asking for a level already held, or a lower one, writes nothing and sends no event.
    if (raised == getFuelCapUpgrade()) return;
    m_PlayerSaveData->setFuelUpgrade(raised);
    dispatchEvent(CustomEvent(kUpgradeCapChange, raised));
}

int Player::getFuelSpeedUpgrade() const {
    return toInt(m_PlayerSaveData->getFuelSpeedUpgrade());
}

// A duration of 0 means a lasting upgrade. For a timed one, the save holds the level in force, its
// end, the lasting level to fall back to and the steps that follow. With a lasting 1 and level 3
// until 100, level 2 granted at 50 for 100 seconds waits in the list: 3 holds until 100, 2 until
// 150, then 1.
void Player::setFuelSpeedUpgrade(int upgrade, int durationSeconds) {
    PlayerSaveData& save = *m_PlayerSaveData;
    const bool timedNow = save.getFuelSpeedUpgradeSts() != 0;
    // An end of 0 means that no timed upgrade runs, and then the level in force is itself the
    // lasting one.
    const int lasting = timedNow ? toInt(save.getFuelSpeedUpgradeAfter()) : getFuelSpeedUpgrade();
    if (durationSeconds == 0) return raiseLastingFuelSpeed(upgrade);
    // A timed reward never takes the place of a lasting upgrade as good as itself. Timed ones hold each at its best:
    // a lower one that comes during a better one holds for the rest of its own time once the better one ends.
    if (upgrade <= lasting) return;
    // The waiting steps, the one in force and the new one are ranked afresh together. The new one
    // is always added, so the list is not empty when its front is read.
    std::vector<TimedSpeed> steps = laterSteps(save);
    if (timedNow) steps.push_back({getFuelSpeedUpgrade(), save.getFuelSpeedUpgradeSts()});
    steps.push_back({std::min(upgrade, kMaxFuelUpgrade), toUint(TimeManager::getServerTime() + durationSeconds)});
    steps = bestSteps(std::move(steps));

    // A step that only lengthens the level in force changes its end below, without an event.
    if (steps.front().level != getFuelSpeedUpgrade()) {
        save.setFuelSpeedUpgrade(steps.front().level);
        dispatchEvent(CustomEvent(kUpgradeSpeedChange, steps.front().level));
    }
    save.setFuelSpeedUpgradeSts(steps.front().end);
    save.setFuelSpeedUpgradeAfter(lasting);
    storeLaterSteps(save, std::span(steps).subspan(1));
}

// With a timed 3 over a lasting 1, raising to 2 keeps the 3 running and changes what follows it,
// while raising to 4 replaces the 3 and ends the timing.
void Player::raiseLastingFuelSpeed(int upgrade) {
    PlayerSaveData& save = *m_PlayerSaveData;
    const bool timedNow = save.getFuelSpeedUpgradeSts() != 0;
    const int lasting =
        raisedUpgrade(timedNow ? toInt(save.getFuelSpeedUpgradeAfter()) : getFuelSpeedUpgrade(), upgrade);
    // A better timed level still ends when it would have, now back to the raised lasting level.
    if (timedNow && getFuelSpeedUpgrade() > lasting) {
        std::vector<TimedSpeed> later = laterSteps(save);
        // Waiting steps no better than the new lasting level go, or they would later hold the
        // speed at or below it.
        std::erase_if(later, [lasting](const TimedSpeed& step) { return step.level <= lasting; });
        save.setFuelSpeedUpgradeAfter(lasting);
        storeLaterSteps(save, later);
        return;
    }
    // Here the lasting level is at least as good as the timed one, so it takes over and the timed
    // state is cleared.
    if (lasting != getFuelSpeedUpgrade()) {
        save.setFuelSpeedUpgrade(lasting);
        dispatchEvent(CustomEvent(kUpgradeSpeedChange, lasting));
    }
    save.setFuelSpeedUpgradeSts(0);
    save.setFuelSpeedUpgradeAfter(0);
    storeLaterSteps(save, {});
}

// Fuel grows by fractions, so whole numbers are compared, and the event goes out only when the
// shown amount or the cap changes.
void Player::updateRechargablesDisplay() {
    const int fuel = getFuelInt();
    const int cap = toInt(getMaxFuel());
    if (fuel == m_OldFuelValue && cap == m_OldMaxFuelValue) return;
    m_OldFuelValue = fuel;
    m_OldMaxFuelValue = cap;
    dispatchEvent(CustomEvent(kEventFuelChange, fuel));
}

void Player::updateRechargables() {
    PlayerSaveData& save = *m_PlayerSaveData;
    const std::uint32_t upgradeEnd = save.getFuelSpeedUpgradeSts();
    const double now = TimeManager::getServerTime();
    if (upgradeEnd != 0 && now >= upgradeEnd) {
        // This must come before the level changes, since `getFuel` applies the present rate to the
        // whole time since the last write: 100 seconds at 0.2 give 20, but would read as 10 at
        // 0.1.
        setFuel(getFuel());  // Keeps what was regained at the higher rate.
        std::vector<TimedSpeed> later = laterSteps(save);
        // More than one step may have ended since the last call, so those already over are
        // skipped, not put in force.
        std::erase_if(later, [now](const TimedSpeed& step) { return now >= step.end; });
        if (later.empty()) {
            save.setFuelSpeedUpgrade(save.getFuelSpeedUpgradeAfter());
            save.setFuelSpeedUpgradeSts(0);
            save.setFuelSpeedUpgradeAfter(0);
        } else {
            // The list runs by falling level, so its front is the best step still running; it
            // leaves the list once it is in force.
            save.setFuelSpeedUpgrade(toUint(later.front().level));
            save.setFuelSpeedUpgradeSts(later.front().end);
            later.erase(later.begin());
        }
        storeLaterSteps(save, later);
    }
    updateLastPlayTime();
}

void Player::updateLastPlayTime() {
    // Limits the writes to one in a little over a minute, however often this is called; the
    // monster power is refreshed at the same pace.
    if (TimeManager::timeSinceSTS(m_PlayerSaveData->getLastPlayTime()) <= kPlayTimeStampSeconds) return;
    m_PlayerSaveData->setLastPlayTime(toInt(TimeManager::getServerTime()));
    m_PlayerSaveData->setTopMonsterPower(getAllianceChallengePower());
}

// Battle costs

int Player::getPvpBattleCost() const {
    return toInt(Macro::getVal(Macro::kBattleFuelCost, getShipUpgrade()));
}

int Player::getPvpSearchCost() const {
    return toInt(Macro::getVal(Macro::kBattleSearchFuelCost, getShipUpgrade()));
}

// Asks for the search and the battle together: at costs of 5 and 10, the player needs 15 before
// searching.
bool Player::canPvpBattle() const {
    return canPayFuel(getPvpSearchCost() + getPvpBattleCost());
}

bool Player::canPayFuel(int cost) const {
    return hasEnoughGameVar(GAME_VAR_FUEL, cost);
}

// On false nothing has been taken, so the caller must check the result before going on.
bool Player::payFuel(int cost, const std::string& source) {
    if (!canPayFuel(cost)) return false;
    adjustGameVar(GAME_VAR_FUEL, -cost, source);
    return true;
}

bool Player::payBattleCosts(int cost) {
    // Noted before payment, so it holds the cost even when the payment is refused.
    m_LastBattleCost = cost;
    return payFuel(cost, "enter battle");
}

bool Player::paySearchBattle(int cost) {
    return payFuel(cost, "search battle");
}

void Player::refundBattleCosts(int cost) {
    adjustGameVar(GAME_VAR_FUEL, cost, "enter battle refund");
}

// Challenge fuel and tokens

double Player::getChallengeFuelMax() const {
    return AllianceManager::getChallengeFuelMax();
}

double Player::getChallengeFuel() const {
    const PlayerChallengeSaveData& record = *m_PlayerSaveData->m_ChallengeSaveData;
    const double regained = TimeManager::timeSinceSTS(record.getChallengeFuelSts()) / challengeFuelPeriodSeconds();
    // The stored amount may be below zero while the pool is not: with 0 stored and two periods
    // passed, spending 1 stores -1 and reads as 1. The clamp belongs here, on the sum, and not on
    // the stored part.
    return clampTo(record.getChallengeFuel() + regained, 0, getChallengeFuelMax());
}

int Player::getChallengeFuelInt() const {
    return toInt(getChallengeFuel());
}

double Player::getChallengeFuelRegenTimeRemaining(std::optional<double> goal) const {
    const double maximum = getChallengeFuelMax();
    // No goal means a full pool, and a goal above the maximum counts as the maximum. A goal
    // already met gives 0.
    const double missing =
        std::min(goal.value_or(maximum), maximum) - m_PlayerSaveData->m_ChallengeSaveData->getChallengeFuel();
    return std::max(missing, 0.0) * challengeFuelPeriodSeconds();
}

void Player::initializeChallengeFuel(double challengeStartTime) {
    PlayerChallengeSaveData& record = *m_PlayerSaveData->m_ChallengeSaveData;
    // A stamp at or after the start means that this challenge's pool was already set up, so a
    // repeated call does not refill it.
    if (record.getChallengeFuelSts() >= challengeStartTime) return;
    record.setChallengeFuel(getChallengeFuelMax());
    record.setChallengeFuelSts(toUint(challengeStartTime));
}

void Player::addChallengeFuel(double amount) {
    PlayerChallengeSaveData& record = *m_PlayerSaveData->m_ChallengeSaveData;
    // The time stamp stays, so regaining goes on undisturbed; a surplus over the maximum is cut
    // when the pool is read.
    if (amount > 0) record.setChallengeFuel(record.getChallengeFuel() + amount);
}

void Player::consumeChallengeFuel(double amount) {
    if (amount <= 0) return;
    PlayerChallengeSaveData& record = *m_PlayerSaveData->m_ChallengeSaveData;
    // Time spent with a full pool is not banked.
    if (getChallengeFuel() == getChallengeFuelMax()) {
        record.setChallengeFuel(getChallengeFuelMax());
        record.setChallengeFuelSts(toUint(TimeManager::getServerTime()));
    }
    record.setChallengeFuel(record.getChallengeFuel() - amount);
}

int Player::getChallengeTokens() const {
    return m_PlayerSaveData ? toInt(m_PlayerSaveData->m_ChallengeSaveData->getChallengeTokens()) : 0;
}

void Player::setChallengeTokens(int tokens) {
    if (!m_PlayerSaveData) return;
    m_PlayerSaveData->m_ChallengeSaveData->setChallengeTokens(tokens);
    // Sent whenever the count is set to 0, even if it was 0 already.
    if (tokens == 0 && isMainPlayer()) dispatchEvent(CustomEvent(kEventOutOfTokens));
}

int Player::getMaxChallengeToken() const {
    return std::numeric_limits<int>::max();
}

// The shield

bool Player::hasShield() const {
    // A shield that ends at this very moment no longer counts.
    return getShieldEndTime() > TimeManager::getServerTime();
}

int Player::getShieldEndTime() const {
    return m_PlayerSaveData->getShieldEndTime();
}

void Player::addShieldTime(int seconds) {
    // New time is added to a running shield, but starts from now if it has ended: with an end of
    // 1000, 300 seconds added at 900 last until 1300, and at 1200 until 1500.
    const double start = std::max<double>(getShieldEndTime(), TimeManager::getServerTime());
    m_PlayerSaveData->setShieldEndTime(toInt(start + seconds));
    dispatchEvent(CustomEvent(kEventAddShieldTime));
}

// Ends the shield by moving its end to now, and sends the same event as adding time, so listeners
// must read the end time to tell which happened.
void Player::clearShieldTime() {
    if (!hasShield()) return;
    m_PlayerSaveData->setShieldEndTime(toInt(TimeManager::getServerTime()));
    dispatchEvent(CustomEvent(kEventAddShieldTime));
}

}  // namespace driftkin
