// The lunar in the habitats, and how much of a player's lunar a raid can take.

#include "engine/objects/Pet.h"
#include "engine/objects/Tile.h"
#include "game/player/Player.h"
#include "generated/io2/PlayerSaveData.h"
#include "managers/buildings/BuildingManager.h"
#include "managers/data/Macro.h"
#include "managers/network/TimeManager.h"

namespace driftkin {
namespace {

constexpr double kMinJackOffset = -1;
constexpr double kMaxJackOffset = 0.3;
constexpr int kIdleSeconds = 2 * TimeManager::kTwentyFourHoursInSeconds;
/// The cap on a haul grows only above this level.
constexpr int kJackCapBaseLevel = 5;
constexpr int kMinJackAmount = 3;

/// The rows of `Macro::kLunarJackSources`.
enum JackSource : int { kJackSourceHabitats, kJackSourceStorage };

double jackFraction(JackSource source, double offset) {
    return Macro::getVal(Macro::kLunarJackSources, source, 0) +
           offset * Macro::getVal(Macro::kLunarJackSources, source, 1);
}

double raisedLead(const char* tuning, int attacker, int defender) {
    return std::pow(static_cast<double>(defender) - attacker, Macro::getVal(tuning, 0, 0));
}

double scaledOffset(const char* tuning, double lead, int defender) {
    const double offset = lead / defender * Macro::getVal(tuning, 0, 1);
    return std::isnan(offset) ? kMinJackOffset : clampTo(offset, kMinJackOffset, kMaxJackOffset);
}

int jackCap(int level) {
    const auto term = [](int column) { return Macro::getVal(Macro::kLunarJackCap, 0, column); };
    return toInt(term(0) * std::pow(std::max(level - kJackCapBaseLevel, 0), term(1)) + term(2));
}

}  // namespace

// Habitats

int Player::getHabitatLunar() const {
    int lunar = 0;
    for (const auto& habitat : getBuildingTiles(BuildingManager::kBuildingTypeHabitat)) {
        lunar += BuildingManager::getBuildingHarvest(*habitat);
    }
    return lunar;
}

int Player::getHabitatLunarMax() const {
    int capacity = 0;
    for (const auto& tile : getBuildingTiles()) {
        if (tile->buildingData() && BuildingManager::hasAppointment(*tile, BuildingManager::kAppointmentTypeFarm,
                                                                    BuildingManager::kAppointmentSlotWorking)) {
            capacity += BuildingManager::getBuildingHarvestMax(*tile);
        }
    }
    return capacity;
}

void Player::setHabitatPercent(double fraction, double time) {
    if (time == -1) time = TimeManager::getServerTime();
    for (const auto& habitat : getBuildingTiles(BuildingManager::kBuildingTypeHabitat)) {
        BuildingManager::setBuildingHarvestPercent(*habitat, fraction, toInt(time));
    }
}

int Player::getHabitatEarnRate() const {
    int rate = 0;
    for (const auto& pet : getHabitatPets()) rate += pet->lunarProductionPerHour();
    return rate;
}

// Raids

double Player::idlePercentage() const {
    const bool idle = TimeManager::timeSinceSTS(m_PlayerSaveData->getLastPlayTime()) > kIdleSeconds;
    return idle ? Macro::getVal(Macro::kLunarJackIdlePercent) : 1;
}

int Player::getStorageLunarJackAmount(double offset) const {
    return toInt(std::floor(currency() * jackFraction(kJackSourceStorage, offset)));
}

int Player::getHabitatLunarJackAmount(double offset) const {
    return toInt(getHabitatLunar() * jackFraction(kJackSourceHabitats, offset));
}

int Player::getLunarJackAmount(const Player& defender) const {
    const double offset = jackOffset(*this, defender);
    const double exposed =
        static_cast<double>(defender.getStorageLunarJackAmount(offset)) + defender.getHabitatLunarJackAmount(offset);
    const int amount =
        std::min(toInt(exposed * defender.idlePercentage()), jackCap(std::min(level(), defender.level())));
    return amount < kMinJackAmount ? 0 : amount;
}

double Player::jackOffset(const Player& attacker, const Player& defender) {
    return jackOffsetByPower(attacker.getTopTenAverageMonsterPower(), defender.getTopTenAverageMonsterPower());
}

double Player::jackOffsetByPower(int attackerPower, int defenderPower) {
    const double lead = raisedLead(Macro::kLunarJackBPOffset, attackerPower, defenderPower);
    return scaledOffset(Macro::kLunarJackBPOffset, lead, defenderPower);
}

double Player::jackOffsetByLevel(int attackerLevel, int defenderLevel) {
    const int lead = toInt(raisedLead(Macro::kLunarJackLevelOffset, attackerLevel, defenderLevel));
    return scaledOffset(Macro::kLunarJackLevelOffset, lead, defenderLevel);
}

}  // namespace driftkin
