// Experience, levels and what a level-up brings.

#include <algorithm>

#include "engine/events/CustomEvent.h"
#include "game/Debug.h"
#include "game/hud/HudCreationManager.h"
#include "game/player/Player.h"
#include "game/screen/Game.h"
#include "generated/io2/PlayerSaveData.h"
#include "managers/data/Macro.h"
#include "managers/network/TimeManager.h"
#include "managers/sound/SoundManager.h"
#include "managers/telemetry/StatsManager.h"
#include "managers/tutorial/TutorialManager.h"

namespace driftkin {
namespace {

// Stores experience as a level plus the progress made since it was reached, and works out the
// total from the two. `setXpTowardNextLevel` turns progress into levels, taking them one at a time
// through `incLevel`, which pays currency, refills fuel and, for the main player, records and
// announces the level. The record is sent before the level and its time change, so the level and
// days it reports belong to the level being left. `levelPayoutFor` walks the same steps without
// taking them, so the two must change together.
void trackLevelUp(const Player& player, int xpGain, int payout) {
    const double days = (TimeManager::getServerTime() - player.levelUpSTS) / TimeManager::kTwentyFourHoursInSeconds;
    StatsManager::event("level_up_player", {{"user_level", player.level()},
                                            {"days_prev_level", std::floor(days)},
                                            {"coin_gain", payout},
                                            {"coin_sbal", player.currency()},
                                            {"xp_gain_amount", xpGain},
                                            {"xp_sbal", player.getXp() - xpGain},
                                            {"fuel_sbal", player.getFuel()},
                                            {"habitat_earn_rate", player.getHabitatEarnRate()}});
}

// Runs after the level is raised, so the check for raids and both events use the new level.
void announceLevelUp(Player& player) {
    if (player.canPvP()) {
        TutorialManager::showTutorialDialog(TutorialManager::kDialogPvpUnlocked);
        TutorialManager::setTutorialDialogViewed(TutorialManager::kDialogPvpUnlocked);
    }
    player.dispatchEvent(CustomEvent(Player::EVENT_PLAYER_LEVEL_CHANGE));
    player.dispatchEvent(CustomEvent(Player::EVENT_LEVELED_UP, {.id = player.level(), .level = player.level()}));
}

// The splash and dialog need a running `Game`, and the dialog also needs store items at the new
// level; the sound plays regardless.
void celebrateLevelUp(const Player& player) {
    if (Game::getInstance()) {
        HudCreationManager::showPlayerLevelUpSplash();
        if (!player.getStoreItemsByLevel(player.level()).empty()) HudCreationManager::levelUpDialog();
    }
    SoundManager::play("level_up");
}

}  // namespace

int Player::level() const {
    return m_PlayerSaveData->getLevel();
}

int Player::getLevel() const {
    return level();
}

void Player::setLevel(int value) {
    m_PlayerSaveData->setLevel(std::min(value, kMaxPlayerLevel));
}

// With a threshold of 1000 for the level and 150 of progress, the total is 1150.
int Player::getXp() const {
    return calcXpForLevel(level()) + getXpTowardNextLevel();
}

// A total under the current level's threshold is logged and ignored, so this cannot take a level
// away.
void Player::setXp(int total) {
    const int threshold = calcXpForLevel(level());
    if (total < threshold) {
        Debug::log("Cannot set xp below current player level");
        return;
    }
    setXpTowardNextLevel(total - threshold);
}

int Player::getXpTowardNextLevel() const {
    return m_PlayerSaveData->getXpTowardNextLevel();
}

void Player::setXpTowardNextLevel(int progress) {
    // At the top level progress is held at 0, and no change event is sent.
    if (level() >= kMaxPlayerLevel) {
        setLevel(kMaxPlayerLevel);
        m_PlayerSaveData->setXpTowardNextLevel(0);
        return;
    }
    // The multiplier applies to the change, not to the whole progress: going from 80 to 130 at 1.5
    // gains 75 and makes 155.
    const int gain = toInt(roundHalfUp((progress - getXpTowardNextLevel()) * getXpMultipler()));
    int remaining = getXpTowardNextLevel() + gain;
    // The cost must be taken off before `incLevel`, since raising the level changes which cost is
    // read. With 155 of progress and costs of 100 and then 200, one level is taken and 55 remains.
    while (level() < kMaxPlayerLevel && remaining >= calcXpDeltaForLevel(level() + 1)) {
        remaining -= calcXpDeltaForLevel(level() + 1);
        incLevel(gain);
    }
    m_PlayerSaveData->setXpTowardNextLevel(remaining);
    dispatchEvent(CustomEvent(EVENT_XP_CHANGE, remaining));
}

// With 80 of progress, 50 more at a multiplier of 1.5 makes 155; if the next levels cost 100 and
// 200, that is one level and one payout. Levels past the maximum pay nothing.
int Player::levelPayoutFor(int xp) const {
    if (xp <= 0) return 0;
    // The same steps as `setXpTowardNextLevel`, counted instead of taken.
    int remaining = getXpTowardNextLevel() + toInt(roundHalfUp(xp * getXpMultipler()));
    int levels = 0;
    while (level() + levels < kMaxPlayerLevel && remaining >= calcXpDeltaForLevel(level() + levels + 1)) {
        remaining -= calcXpDeltaForLevel(level() + levels + 1);
        ++levels;
    }
    return levels * Macro::currencyPayoutPerLevelUp();
}

void Player::incXP(int xp, const std::string& source, const SourceInfo& info) {
    adjustGameVar(GAME_VAR_XP, xp, source, info);
}

void Player::incLevel(int xpGain) {
    const int payout = Macro::currencyPayoutPerLevelUp();
    const double now = TimeManager::getServerTime();
    // With no earlier level-up time, now stands in for it, so the days reported come to 0.
    if (levelUpSTS <= 0) levelUpSTS = now;
    if (isMainPlayer()) trackLevelUp(*this, std::max(xpGain, 0), payout);

    setLevel(level() + 1);
    levelUpSTS = now;
    // What a full storage cannot take is lost, as with any lunar; the level-up's splash and dialog say so in place
    // of their figure, so it joins no notice of lost lunar.
    const int asked = adjustGameVar(GAME_VAR_CURRENCY, payout, "player level up");
    // What the balance lacks of the sum asked for is the loss: if 1100 was asked for and the
    // balance stopped at 1000, 100 was lost. The clamp keeps it between nothing and this payout.
    m_LastLevelPayoutLost = std::clamp(asked - currency(), 0, payout);
    if (isMainPlayer()) announceLevelUp(*this);
    setFuel(getMaxFuel());
    if (isMainPlayer()) celebrateLevelUp(*this);
}

int Player::calcXpForLevel(int level) {
    return Macro::getPlayerLevelXpThreshold(level);
}

// Level 1 and below cost nothing. Past the maximum the cost is the largest int, so it acts as out
// of reach and no threshold is looked up there.
int Player::calcXpDeltaForLevel(int level) {
    if (level <= 1) return 0;
    if (level > kMaxPlayerLevel) return std::numeric_limits<int>::max();
    return calcXpForLevel(level) - calcXpForLevel(level - 1);
}

// The width of the current level, which is 0 at the maximum, where `calcXpDeltaForLevel` would
// give the largest int.
int Player::calcXpForCurrentLevel() const {
    return level() >= kMaxPlayerLevel ? 0 : calcXpForLevel(level() + 1) - calcXpForLevel(level());
}

int Player::getXPToGoBeforeLevelingUp() const {
    return calcXpDeltaForLevel(level() + 1) - getXpTowardNextLevel();
}

}  // namespace driftkin
