// The lunar in the habitats, and how much of a player's lunar a raid can take.

#include "engine/objects/Pet.h"
#include "engine/objects/Tile.h"
#include "game/player/Player.h"
#include "generated/io2/PlayerSaveData.h"
#include "managers/buildings/BuildingManager.h"
#include "managers/data/Macro.h"
#include "managers/network/TimeManager.h"
#include "wire/RaidHaul.h"

namespace driftkin {
namespace {

// Reads columns 0 and 1 of one row of the named table.
std::array<double, 2> pairOf(const char* name, int row = 0) {
    return {Macro::getVal(name, row, 0), Macro::getVal(name, row, 1)};
}

/// The rows of `Macro::kLunarJackSources`.
enum JackSource : int { kJackSourceHabitats, kJackSourceStorage };

/// The raid rule's tuning values named, as the game data gives them now (with the multipliers of any event that
/// runs). Only those that a question uses are looked up, since looking up a missing one reports a fault of the data.
haul::Tuning haulTuning(std::initializer_list<std::string_view> names) {
    // Values that are not asked for keep the defaults of haul::Tuning, so a caller must name each
    // one that its formula reads. A name without a branch below is ignored.
    haul::Tuning tuning;
    for (const std::string_view name : names) {
        if (name == Macro::kLunarJackSources) {
            tuning.habitatShare = pairOf(Macro::kLunarJackSources, kJackSourceHabitats);
            tuning.storageShare = pairOf(Macro::kLunarJackSources, kJackSourceStorage);
        } else if (name == Macro::kLunarJackBPOffset) {
            tuning.powerOffset = pairOf(Macro::kLunarJackBPOffset);
        } else if (name == Macro::kLunarJackLevelOffset) {
            tuning.levelOffset = pairOf(Macro::kLunarJackLevelOffset);
        } else if (name == Macro::kLunarJackCap) {
            tuning.cap = {Macro::getVal(Macro::kLunarJackCap, 0, 0), Macro::getVal(Macro::kLunarJackCap, 0, 1),
                          Macro::getVal(Macro::kLunarJackCap, 0, 2)};
        } else if (name == Macro::kLunarJackIdlePercent) {
            tuning.idleFactor = Macro::getVal(Macro::kLunarJackIdlePercent);
        }
    }
    return tuning;
}

// Takes the save as a parameter because the time away can be that of either side: idlePercentage
// passes the player's own save, getLunarJackAmount the defender's.
double secondsAway(const PlayerSaveData& save) {
    return TimeManager::timeSinceSTS(save.getLastPlayTime());
}

}  // namespace

// Habitats

int Player::getHabitatLunar() const {
    // Adds up what waits in each habitat, whether or not a beast is working there.
    int lunar = 0;
    for (const auto& habitat : getBuildingTiles(BuildingManager::kBuildingTypeHabitat)) {
        lunar += BuildingManager::getBuildingHarvest(*habitat);
    }
    return lunar;
}

// Unlike getHabitatLunar, this goes through buildings of all types and counts only those with a
// farm appointment in the working slot. An idle habitat can therefore add to the lunar held but
// not to this maximum.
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
    // A time of -1 means now. It is resolved once, before the loop, so that all habitats get the
    // same time.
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
    return haul::idleFactor(haulTuning({Macro::kLunarJackIdlePercent}), secondsAway(*m_PlayerSaveData));
}

// Works on this player's own currency, so it is called on the one being raided. Only the source
// shares are looked up; the cap and idle factor stay at their defaults.
int Player::getStorageLunarJackAmount(double offset) const {
    return haul::storageAmount(haulTuning({Macro::kLunarJackSources}), currency(), offset);
}

// The counterpart of getStorageLunarJackAmount for lunar not yet collected, with the same look-up
// and the offset again supplied by the caller.
int Player::getHabitatLunarJackAmount(double offset) const {
    return haul::habitatAmount(haulTuning({Macro::kLunarJackSources}), getHabitatLunar(), offset);
}

// Called on the attacker. The lunar and the time away are the defender's, while the attacker gives
// only a level and a power. The power offset is missing from the names because jackOffset looks it
// up itself.
int Player::getLunarJackAmount(const Player& defender) const {
    const haul::Tuning tuning =
        haulTuning({Macro::kLunarJackSources, Macro::kLunarJackCap, Macro::kLunarJackIdlePercent});
    return haul::amount(tuning, {.storage = static_cast<double>(defender.currency()),
                                 .habitatLunar = defender.getHabitatLunar(),
                                 .secondsAway = secondsAway(*defender.m_PlayerSaveData),
                                 .attackerLevel = level(),
                                 .defenderLevel = defender.level(),
                                 .offset = jackOffset(*this, defender)});
}

// Compares the averages of each side's ten strongest beasts, so it reads both full lists of
// beasts. Where the averages are already known, jackOffsetByPower gives the same answer without
// the player objects.
double Player::jackOffset(const Player& attacker, const Player& defender) {
    return jackOffsetByPower(attacker.getTopTenAverageMonsterPower(), defender.getTopTenAverageMonsterPower());
}

double Player::jackOffsetByPower(int attackerPower, int defenderPower) {
    return haul::offsetByPower(haulTuning({Macro::kLunarJackBPOffset}), attackerPower, defenderPower);
}

// Takes levels in place of powers and has a tuning table of its own. getLunarJackAmount does not
// use it, since its offset comes from power.
double Player::jackOffsetByLevel(int attackerLevel, int defenderLevel) {
    return haul::offsetByLevel(haulTuning({Macro::kLunarJackLevelOffset}), attackerLevel, defenderLevel);
}

}  // namespace driftkin
