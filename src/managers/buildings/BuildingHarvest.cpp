// The lunar of habitats and the dust of collectors, worked out from how long their appointments have run, and the
// lunar booster that raises a habitat's production.

#include "engine/objects/Pet.h"
#include "engine/objects/Tile.h"
#include "engine/playfield/Playfield.h"
#include "engine/vo/CostVO.h"
#include "game/hud/homeworld/LunarAnimation.h"
#include "game/player/Player.h"
#include "managers/beasts/MonsterRarityTagVO.h"
#include "managers/buildings/BuildingAppointmentDataVO.h"
#include "managers/buildings/BuildingDataVO.h"
#include "managers/buildings/BuildingManager.h"
#include "managers/buildings/BuildingManagerState.h"
#include "managers/buildings/BuildingTagVO.h"
#include "managers/buildings/BuildingUpgradeVO.h"
#include "managers/buildings/QuantumManager.h"
#include "managers/data/Macro.h"
#include "managers/tutorial/TutorialManager.h"

namespace driftkin {
namespace {

// The dust table's rates are per hour while a run's elapsed time is in seconds, so the rate is
// divided by this before the two are multiplied.
constexpr double kSecondsPerHour = 3600;
constexpr char kSourceHabitat[] = "habitat";
constexpr char kSourceDustCollector[] = "cosmic dust collector";
constexpr char kDustRateTable[] = "CosmicDustCollectorRate";
constexpr char kDustCapTable[] = "CosmicDustCollectorCap";
// The wait before a tap collects: 5 s at level 1, 10 s more for each level, 2 minutes at most.
constexpr double kThresholdBase = 5;
constexpr double kThresholdPerLevel = 10;
// The formula already gives 5 at level 1, so this floor matters just for levels below 1: level 0
// comes to -5 and is raised to 1.
constexpr double kThresholdMin = 1;
constexpr double kThresholdMax = 120;

// Both parts are needed to work out a harvest. Without either one the harvest getters answer 0 and
// the setters leave the tile alone.
bool hasRecord(const Tile& tile) {
    return tile.getBuildingTag() && tile.buildingData();
}

// The pet is sought with the owner of the tile, who need not be the current player. An unowned
// tile or a negative index gives null, and callers must test for it.
Ref<Pet> ownersPet(const Tile& tile, int petIndex) {
    const auto owner = tile.getTileOwner();
    return owner && petIndex >= 0 ? owner->getPetByPetIndex(petIndex) : nullptr;
}

// The cast is there because getCurrentQuality takes a non-const tile reference; nothing is changed
// through it here. Without a quality record the capacity is 0, which also caps the habitat's
// harvest at 0.
int habitatCapacity(const Tile& tile) {
    const auto quality = BuildingManager::getCurrentQuality(Ref<Tile>(const_cast<Tile*>(&tile)));
    return quality ? quality->m_HabitatLunarCapacity : 0;
}

Ref<Tile> boosterOnIsland(const Tile& tile) {
    const auto playfield = Playfield::getInstance();
    return playfield ? playfield->getBuildingOnIsland(tile, BuildingConstants::kBuildingTypeQuantum) : nullptr;
}

// A factor for production, so a habitat with no booster on its island gets 1 and not 0. The
// passive perk is a fraction added to 1: a perk of 0.25 gives 1.25 before overdrive is looked at.
double boostOf(const Tile& habitat) {
    const auto booster = boosterOnIsland(habitat);
    if (!booster) return 1;
    double multiplier = 1 + QuantumManager::getPassivePerk(booster);
    if (QuantumManager::inOverdrive(*booster)) multiplier *= QuantumManager::getOverdrivePerk(booster);
    return multiplier;
}

// Level 4 waits 5 + 3 * 10 = 35 s and level 12 waits 115 s; from level 13 on, where the sum is
// 125, the wait stays at 120 s. With no player loaded, level 1 is assumed.
double thresholdSeconds() {
    const int level = Player::player ? Player::player->getLevel() : 1;
    return std::clamp(kThresholdBase + (level - 1) * kThresholdPerLevel, kThresholdMin, kThresholdMax);
}

// What the player's store can still take. It drops below 0 when the balance is already past the
// cap, and the harvests pay out only amounts above 0.
int roomFor(const char* gameVar, int cap) {
    return Player::player ? cap - Player::player->getCurrencyByType(gameVar) : 0;
}

// Adds up the elapsed time times the production of each farming pet, then cuts the sum twice. Two
// pets making 2 and 3 lunar a second for 100 s under a boost of 1.2 give 600; a capacity of 500
// makes that 500, and room for 50 in the store makes it 50. Without `execute` nothing is paid or
// restarted, so it can be used as a plain query.
int lunarHarvest(Tile& tile, bool execute, bool biasHarvest) {
    const double now = buildings::now();
    const double boost = boostOf(tile);
    double total = 0;
    // Remembers which farms contributed, since these are the ones to restart once the harvest is
    // paid.
    BuildingManager::Appointments producing;
    const int capacity = BuildingManager::getAppointmentCapacity(tile, BuildingConstants::kAppointmentTypeFarm);
    for (int slot = 0; slot < capacity; ++slot) {
        const auto farm = BuildingManager::getAppointmentData(tile, BuildingConstants::kAppointmentTypeFarm, slot);
        if (!farm || !farm->isScheduled()) continue;
        const auto pet = ownersPet(tile, farm->getPetIndex());
        // A pet that may not be harvested now adds nothing, and its farm is not restarted either,
        // so its time keeps counting.
        if (!pet || pet->canHarvest() != Pet::kPetStatusOk) continue;
        const double part = farm->getTimeElapsedSinceStart(now) * (pet->lunarProductionPerSecond() * boost);
        if (part > 0) {
            total += part;
            producing.push_back(farm);
        }
    }
    // The capacity belongs to the habitat as a whole, so it is applied to the sum and not to each
    // pet's part.
    total = std::min(total, static_cast<double>(habitatCapacity(tile)));
    if (biasHarvest && Player::player) {
        total =
            std::min(total, static_cast<double>(roomFor(Player::GAME_VAR_CURRENCY, Player::player->getMaxCurrency())));
    }
    if (execute) {
        const auto owner = tile.getTileOwner();
        if (total > 0 && owner) {
            owner->adjustGameVar(Player::GAME_VAR_CURRENCY, toInt(total), kSourceHabitat);
            tile.setInfosByFilename();
        }
        // Contributing farms start over from now, or the same seconds would be paid again by the
        // next harvest. Whatever the two caps cut off is not carried over.
        for (const auto& farm : producing) farm->startAt(now, now);
    }
    return toInt(total);
}

int dustCap(const Tile& tile) {
    return toInt(Macro::getVal(kDustCapTable, BuildingManager::getUpgradeLevel(tile)));
}

// A collector has one run instead of a slot for each pet. At a rate of 120 an hour, 5400 s give
// 5400 * (120 / 3600) = 180 dust, which a cap of 150 cuts to 150.
int dustHarvest(Tile& tile, bool execute, bool biasHarvest) {
    const auto run = BuildingManager::getAppointmentData(tile, BuildingConstants::kAppointmentTypeDust);
    if (!run || !run->isScheduled()) return 0;
    const double now = buildings::now();
    const double rate = Macro::getVal(kDustRateTable, BuildingManager::getUpgradeLevel(tile));
    int dust = toInt(run->getTimeElapsedSinceStart(now) * (rate / kSecondsPerHour));
    dust = std::min(dust, dustCap(tile));
    if (biasHarvest && Player::player)
        dust = std::min(dust, roomFor(Player::kGameVarDust, Player::player->getMaxDust()));
    if (execute) {
        const auto owner = tile.getTileOwner();
        if (dust > 0 && owner) {
            owner->adjustGameVar(Player::kGameVarDust, dust, kSourceDustCollector);
            tile.setInfosByFilename();
        }
        // The restart drops the part of a dust that did not make a whole one, together with
        // anything above the caps.
        run->startAt(now, now);
    }
    return dust;
}

}  // namespace

// Habitats and dust collectors are the two kinds that yield something; other buildings answer 0.
// `execute` pays the amount out and restarts the clocks, while `biasHarvest` also limits it to the
// room in the player's store.
int BuildingManager::getBuildingHarvest(Tile& tile, bool execute, bool biasHarvest) {
    if (!hasRecord(tile)) return 0;
    if (buildings::isBuildingType(tile, kBuildingTypeHabitat)) return lunarHarvest(tile, execute, biasHarvest);
    if (buildings::isBuildingType(tile, kBuildingTypeCosmicDustCollector)) {
        return dustHarvest(tile, execute, biasHarvest);
    }
    return 0;
}

// The building's own limit, without regard to the room in the player's store. The bubble compares
// the harvest with it to choose between the full and the ordinary picture.
int BuildingManager::getBuildingHarvestMax(const Tile& tile) {
    if (!hasRecord(tile)) return 0;
    if (buildings::isBuildingType(tile, kBuildingTypeHabitat)) return habitatCapacity(tile);
    if (buildings::isBuildingType(tile, kBuildingTypeCosmicDustCollector)) return dustCap(tile);
    return 0;
}

// Each harvest of an amount plays its burst above the tile.
int BuildingManager::harvestLunarFromTile(Tile& tile) {
    // Paid out and limited to the store's room in one call, so the burst shows the amount worked
    // out for this very payment and an empty harvest shows none.
    const int amount = getBuildingHarvest(tile, true, true);
    if (amount != 0) make<CollectLunarAnimation>(amount, tile);
    return amount;
}

int BuildingManager::harvestDustFromTile(Tile& tile) {
    const int amount = getBuildingHarvest(tile, true, true);
    if (amount != 0) make<CollectDustAnimation>(amount, tile);
    return amount;
}

// Asks for two things: some lunar to collect, and one harvestable pet whose farm has run for the
// whole wait. One is enough: at level 3 the wait is 25 s, so farms at 10 s and 30 s pass.
bool BuildingManager::isHabitatThresholdMet(Tile& tile) {
    if (!TutorialManager::showLunarCollect() || getBuildingHarvest(tile) <= 0 || !Player::player) return false;
    const double now = buildings::now();
    const double wait = thresholdSeconds();
    for (const auto& farm : getAppointmentDatas(tile, kAppointmentTypeFarm, kAppointmentSlotScheduled)) {
        const auto pet = Player::player->getPetByPetIndex(farm->getPetIndex());
        if (pet && pet->canHarvest() == Pet::kPetStatusOk && farm->getTimeElapsedSinceStart(now) >= wait) return true;
    }
    return false;
}

// The same wait as for habitats, measured on the single dust run. Less than one whole dust counts
// as nothing to collect, however long the run has lasted.
bool BuildingManager::isCosmicDustCollectorThresholdMet(Tile& tile) {
    if (getBuildingHarvest(tile) <= 0) return false;
    const auto run = getAppointmentData(tile, kAppointmentTypeDust);
    return run && run->getTimeElapsedSinceStart(buildings::now()) >= thresholdSeconds();
}

// The fraction is held between 0 and 1 and taken of the habitat's capacity: 0.5 of 400 sets 200.
// Other building types are turned away by setBuildingHarvestByAmount.
void BuildingManager::setBuildingHarvestPercent(Tile& tile, double fraction, int time) {
    if (!hasRecord(tile)) return;
    const double amount = habitatCapacity(tile) * std::clamp(fraction, 0.0, 1.0);
    setBuildingHarvestByAmount(tile, amount, time);
}

// Works backwards from an amount to start times. With 300 lunar over three working farms each
// share is 100; a pet making 4 a second needs 25 s for it, so its farm is set to have started 25 s
// before `time`.
void BuildingManager::setBuildingHarvestByAmount(Tile& tile, double amount, int time) {
    if (!hasRecord(tile) || !buildings::isBuildingType(tile, kBuildingTypeHabitat)) return;
    const auto working = getAppointmentDatas(tile, kAppointmentTypeFarm, kAppointmentSlotWorking);
    // Also keeps the division below from having a zero count.
    if (working.empty()) return;
    const int share = toInt(amount / static_cast<double>(working.size()));
    for (const auto& farm : working) {
        const auto pet = ownersPet(tile, farm->getPetIndex());
        if (!pet) {
            // A farm whose pet cannot be found is reset. Its share was already fixed by the count
            // above and is not spread over the other farms.
            farm->reset();
            continue;
        }
        const double perSecond = pet->lunarProductionPerSecond();
        // A pet that produces nothing would mean a division by zero, so its farm simply starts at
        // `time`.
        const int seconds = perSecond > 0 ? toInt(share / perSecond) : 0;
        farm->startAt(time - seconds, time);
    }
}

// The booster

namespace {

// The one thing kept for the booster here; perks, costs and overdrive are read from the building's
// upgrade and appointments when asked for.
bool s_QuantumInited = false;

Ref<BuildingUpgradeVO> boosterUpgrade(const Tile& quantum, int upgrade) {
    return BuildingManager::getUpgrade(quantum.getBuildingTag(), quantum.buildingData(), upgrade);
}

}  // namespace

void QuantumManager::init() {
    s_QuantumInited = true;
}

bool QuantumManager::inited() {
    return s_QuantumInited;
}

// Takes the value of the first perk of the upgrade. A missing booster, record or perk gives 0,
// which boostOf turns into a factor of 1.
double QuantumManager::getPassivePerk(const Ref<Tile>& quantum, int upgrade) {
    if (!quantum) return 0;
    // Negative upgrades are all passed on as -1, the same argument that the overdrive perk and the
    // cost use.
    const auto record = boosterUpgrade(*quantum, upgrade < 0 ? -1 : upgrade);
    return record && !record->m_Perks.empty() && record->m_Perks.front() ? record->m_Perks.front()->m_Value : 0;
}

// The passive perk times the charge's multiplier: a perk of 0.5 and a multiplier of 6 give 3.
double QuantumManager::getOverdrivePerk(const Ref<Tile>& quantum) {
    if (!quantum) return 0;
    const auto record = boosterUpgrade(*quantum, -1);
    const int multiplier = record && record->m_Charge ? record->m_Charge->getMultiplier() : 0;
    return getPassivePerk(quantum) * multiplier;
}

// Overdrive is simply a charge scheduled in slot 0. No clock is read here, so it is the state of
// that appointment that decides.
bool QuantumManager::inOverdrive(const Tile& quantum) {
    const auto charge =
        BuildingManager::getAppointmentData(quantum, BuildingConstants::kAppointmentTypeQuantumLunarBoost, 0);
    return charge && charge->isScheduled();
}

// Only the first cost of the charge counts; a booster without a charge or without costs answers 0.
int QuantumManager::getCost(const Tile& quantum) {
    const auto record = boosterUpgrade(quantum, -1);
    if (!record || !record->m_Charge || record->m_Charge->m_Costs.empty()) return 0;
    return toInt(record->m_Charge->m_Costs.front()->value);
}

// Goes from the pet to its home appointment, from there to the home's tile, and then to the
// booster on the same island. A break anywhere along the way gives null, so a pet without a home
// has no booster.
Ref<Tile> QuantumManager::getQuantum(const Pet& pet) {
    const auto home = BuildingManager::getPetHome(pet);
    const auto playfield = Playfield::getInstance();
    if (!home || !playfield) return nullptr;
    const auto tile = playfield->getTileByLuid(home->getTileLuid());
    return tile ? playfield->getBuildingOnIsland(*tile, BuildingConstants::kBuildingTypeQuantum) : nullptr;
}

bool QuantumManager::isInOverdrive(const Pet& pet) {
    const auto quantum = getQuantum(pet);
    return quantum && inOverdrive(*quantum);
}

// A booster still being built does not count, but one that is being upgraded does.
bool QuantumManager::isInPassive(const Pet& pet) {
    const auto quantum = getQuantum(pet);
    return quantum && !BuildingManager::hasAppointment(*quantum, BuildingConstants::kAppointmentTypeConstruction,
                                                       BuildingConstants::kAppointmentSlotWorking);
}

}  // namespace driftkin
