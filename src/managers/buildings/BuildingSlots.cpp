// The slots of the appointment engine, their selectors and sorts, and the rules of queueing, interruption and quality.

#include "engine/objects/Tile.h"
#include "managers/beasts/MonsterRarityManager.h"
#include "managers/beasts/MonsterRarityTagVO.h"
#include "managers/buildings/BuildingAppointmentDataVO.h"
#include "managers/buildings/BuildingDataVO.h"
#include "managers/buildings/BuildingManager.h"
#include "managers/buildings/BuildingManagerState.h"
#include "managers/buildings/BuildingTagVO.h"
#include "managers/network/TimeManager.h"

namespace driftkin {
namespace {

using Type = BuildingConstants::AppointmentType;

constexpr int kSlotFixedOne = 1;

// A building without a default keeps the default type itself, for which capacityOf answers 0, so
// later lookups find an empty list.
Type resolve(const Tile& tile, Type type) {
    return type == BuildingConstants::kAppointmentTypeDefault ? BuildingManager::getAppointmentTypeDefaultForTile(tile)
                                                              : type;
}

// Three upgrade records give 2. A missing tag or an empty list gives -1, which the capacity calls
// take as the current level, so a building without upgrades has the same capacity now and at the
// top.
int lastUpgradeIndex(const Tile& tile) {
    const auto tag = tile.getBuildingTag();
    return tag ? static_cast<int>(tag->upgrades.size()) - 1 : -1;
}

/// Capacity of a type on the tile at a level; `atTop` takes the last upgrade record instead of the current level.
int capacityOf(const Tile& tile, Type type, bool atTop) {
    // A type that does not belong to the kind of building gets 0, and that is what keeps foreign
    // jobs out: no slot is created, so none can be scheduled.
    const auto tag = tile.getBuildingTag();
    if (!tag) return 0;
    const int topLevel = lastUpgradeIndex(tile);
    const int level = atTop ? topLevel : -1;
    const auto& kind = tag->type;
    switch (type) {
        case BuildingConstants::kAppointmentTypeBreed:
            return kind == BuildingConstants::kBuildingTypeBreeding ? kSlotFixedOne : 0;
        case BuildingConstants::kAppointmentTypeIncubate:
            return kind == BuildingConstants::kBuildingTypeIncubation ? tile.getCapacity(level) : 0;
        case BuildingConstants::kAppointmentTypeFarm:
            return kind == BuildingConstants::kBuildingTypeHabitat ? tile.getBeastCapacity(level) : 0;
        case BuildingConstants::kAppointmentTypeFreeze:
            return kind == BuildingConstants::kBuildingTypeCryo ? tile.getBeastCapacity(level) : 0;
        case BuildingConstants::kAppointmentTypeUpgrade:
            if (atTop) return tag->upgrades.empty() ? 0 : 1;
            // The upgrade slot exists only while there is a next level to reach.
            return BuildingManager::hasUpgrade(tile) ? 1 : 0;
        case BuildingConstants::kAppointmentTypeCraftItem:
        case BuildingConstants::kAppointmentTypeUpgradeItem:
            if (kind != BuildingConstants::kBuildingTypeLaboratory) return 0;
            // A laboratory has one slot at level 0 and gains one per level. With four upgrade
            // records the last level is 3, and 1 + 3 equals the four reported for the top.
            return atTop ? static_cast<int>(tag->upgrades.size()) : 1 + BuildingManager::getUpgradeLevel(tile);
        case BuildingConstants::kAppointmentTypeFuse:
            return kind == BuildingConstants::kBuildingTypeFusion ? kSlotFixedOne : 0;
        case BuildingConstants::kAppointmentTypeCrystalEnhance:
        case BuildingConstants::kAppointmentTypeCrystallize:
            return kind == BuildingConstants::kBuildingTypeCrystallizer ? kSlotFixedOne : 0;
        case BuildingConstants::kAppointmentTypeCrystalStorage:
            return kind == BuildingConstants::kBuildingTypeCrystallizer ? tile.getCapacity(level) : 0;
        // Depends on the tag alone, not on the kind of building.
        case BuildingConstants::kAppointmentTypeConstruction: return tag->requiresConstruction() ? kSlotFixedOne : 0;
        case BuildingConstants::kAppointmentTypeQuantumLunarBoost:
            return kind == BuildingConstants::kBuildingTypeQuantum ? kSlotFixedOne : 0;
        case BuildingConstants::kAppointmentTypeDust:
            return kind == BuildingConstants::kBuildingTypeCosmicDustCollector ? kSlotFixedOne : 0;
        case BuildingConstants::kAppointmentTypeCraftRecipe:
            return kind == BuildingConstants::kBuildingTypeCosmicForge ? kSlotFixedOne : 0;
        default: return 0;
    }
}

// Brings each sort order down to one number per job. An order without a case of its own falls back
// to the slot number.
double sortKey(const BuildingAppointmentDataVO& a, BuildingConstants::AppointmentSort sorting, double now) {
    switch (sorting) {
        case BuildingConstants::kAppointmentSortStartTime: return a.getStartTime();
        case BuildingConstants::kAppointmentSortFinishTime: return a.getFinishTime();
        case BuildingConstants::kAppointmentSortTimeRequired: return a.getDuration();
        case BuildingConstants::kAppointmentSortTimeCompleted: return a.getTimeCompleted(now);
        case BuildingConstants::kAppointmentSortTimeRemaining: return a.getTimeRemaining(now);
        default: return a.getSlot();
    }
}

void sortAppointments(BuildingManager::Appointments& list, BuildingConstants::AppointmentSort sorting, bool ascending) {
    // The sort is stable, so jobs with equal keys keep their slot order in both directions.
    std::ranges::stable_sort(list, [&](const auto& a, const auto& b) {
        return BuildingManager::appointmentDataCompare(*a, *b, sorting, ascending) < 0;
    });
}

}  // namespace

// Shared helpers of the manager's source files

buildings::State& buildings::state() {
    // Created on the first call and shared by all callers from then on, so each of them sees the
    // same active tiles and error texts.
    static State s_State;
    return s_State;
}

// Returns a separate list of references, so a caller can go through it while jobs start or end and
// the active entries change. Entries whose tile pointer is null are left out.
std::vector<Ref<Tile>> buildings::activeTiles() {
    std::vector<Ref<Tile>> tiles;
    for (const auto& entry : state().m_ActiveTiles) {
        if (Tile* tile = entry.tile.get()) tiles.emplace_back(tile);
    }
    return tiles;
}

std::string buildings::buildingType(const Tile& tile) {
    const auto tag = tile.getBuildingTag();
    return tag ? tag->type : std::string();
}

// Compares the text of the type, not the address of the constant. A tile without a tag is of no
// type.
bool buildings::isBuildingType(const Tile& tile, const char* type) {
    const auto tag = tile.getBuildingTag();
    return tag && tag->type == type;
}

// The engine schedules and pauses by this server clock. Start, finish and pause times are
// comparable only if they all come from it.
double buildings::now() {
    return TimeManager::getServerTime();
}

// Slots

BuildingManager::Appointments BuildingManager::getAppointmentDatasForType(const Tile& tile, AppointmentType type) {
    // Slots are created on demand, here and not when the building is made or upgraded. The list
    // grows to the present capacity, and each new slot takes the current size as its number, so
    // number and position agree: with one slot present and a capacity of 3, slots 1 and 2 are
    // added. Surplus slots are not trimmed, but a capacity of 0 hides the list altogether.
    const auto resolved = resolve(tile, type);
    const int capacity = getAppointmentCapacity(tile, resolved);
    const auto data = tile.buildingData();
    if (capacity <= 0 || !data) return {};
    while (static_cast<int>(data->getAppointmentDatasForType(resolved).size()) < capacity) {
        data->addAppointmentData(resolved, static_cast<int>(data->getAppointmentDatasForType(resolved).size()));
    }
    return data->getAppointmentDatasForType(resolved);
}

int BuildingManager::getAppointmentCapacity(const Tile& tile, AppointmentType type) {
    return capacityOf(tile, resolve(tile, type), false);
}

int BuildingManager::getAppointmentCapacityMax(const Tile& tile, AppointmentType type) {
    return capacityOf(tile, resolve(tile, type), true);
}

// Zero and above name one slot exactly; the negative values are selectors that look at the job's
// state.
bool BuildingManager::doesAppointmentDataMatchSlotType(const BuildingAppointmentDataVO& appointment, int slot) {
    if (slot >= 0) return appointment.getSlot() == slot;
    const double now = buildings::now();
    switch (slot) {
        case kAppointmentSlotAny: return true;
        case kAppointmentSlotIdle: return !appointment.isScheduled();
        case kAppointmentSlotScheduled: return appointment.isScheduled();
        case kAppointmentSlotUnstarted: return !appointment.isStarted(now);
        case kAppointmentSlotWorking:
            // A queued job whose start lies ahead is scheduled and unfinished but not yet working.
            // A pause also takes a job out of this group, and it counts as paused only once it has
            // started.
            return appointment.isStarted(now) && !appointment.isPaused() && !appointment.isFinished(now);
        case kAppointmentSlotPaused: return appointment.isStarted(now) && appointment.isPaused();
        case kAppointmentSlotUnfinished: return appointment.isScheduled() && !appointment.isFinished(now);
        case kAppointmentSlotFinished: return appointment.isFinished(now);
        default: return false;
    }
}

// A negative result puts the first job ahead. Descending order flips the sign, so equal jobs
// remain equal.
double BuildingManager::appointmentDataCompare(const BuildingAppointmentDataVO& a, const BuildingAppointmentDataVO& b,
                                               AppointmentSort sorting, bool ascending) {
    const double now = buildings::now();
    const double difference = sortKey(a, sorting, now) - sortKey(b, sorting, now);
    return ascending ? difference : -difference;
}

BuildingManager::Appointments BuildingManager::getAppointmentDatas(const Tile& tile, AppointmentType type, int slot,
                                                                   AppointmentSort sorting, bool ascending) {
    Appointments matches;
    for (const auto& appointment : getAppointmentDatasForType(tile, type)) {
        if (doesAppointmentDataMatchSlotType(*appointment, slot)) matches.push_back(appointment);
    }
    // Without a sort order the matches stay in the order of their slots.
    if (sorting != kAppointmentSortNone) sortAppointments(matches, sorting, ascending);
    return matches;
}

Ref<BuildingAppointmentDataVO> BuildingManager::getAppointmentData(const Tile& tile, AppointmentType type, int slot) {
    const auto list = getAppointmentDatasForType(tile, type);
    // The selector for any slot means slot 0 here, not the first job that happens to be busy. The
    // other selectors return the first match in slot order.
    const int selector = slot == kAppointmentSlotAny ? 0 : slot;
    if (selector >= 0) {
        return selector < static_cast<int>(list.size()) ? list[static_cast<std::size_t>(selector)] : nullptr;
    }
    for (const auto& appointment : list) {
        if (doesAppointmentDataMatchSlotType(*appointment, selector)) return appointment;
    }
    return nullptr;
}

bool BuildingManager::hasAppointment(const Tile& tile, AppointmentType type, int slot) {
    return static_cast<bool>(getAppointmentData(tile, type, slot));
}

// Any slot is turned into any scheduled slot before the lookup. Otherwise only slot 0 would be
// examined, and a building with slot 0 idle and slot 1 busy would answer false.
bool BuildingManager::isAppointmentScheduled(const Tile& tile, AppointmentType type, int slot) {
    const auto appointment =
        getAppointmentData(tile, type, slot == kAppointmentSlotAny ? kAppointmentSlotScheduled : slot);
    return appointment && appointment->isScheduled();
}

// Uses the same substitution as isAppointmentScheduled, so a finished job in a later slot is found
// even when slot 0 is empty.
bool BuildingManager::isAppointmentFinished(const Tile& tile, AppointmentType type, int slot) {
    const auto appointment =
        getAppointmentData(tile, type, slot == kAppointmentSlotAny ? kAppointmentSlotFinished : slot);
    return appointment && appointment->isFinished(buildings::now());
}

// Goes by the list of active tiles, not by the slots, so the answer is only as good as the
// counting done when jobs are scheduled and cleaned up.
bool BuildingManager::isBuildingIdle(const Tile& tile) {
    return std::ranges::none_of(buildings::state().m_ActiveTiles,
                                [&](const auto& entry) { return entry.tile.get() == &tile; });
}

// Answers with a slot number, or -1 when nothing matches. For scheduled jobs the latest start that
// is still unfinished wins. With starts at 100, 200 and 300 and the last one finished, the job
// from 200 is chosen; if all are finished, the one from 300 is.
int BuildingManager::getAppointmentMostRecent(const Tile& tile, AppointmentType type, int slot) {
    const auto matches = getAppointmentDatas(tile, type, slot, kAppointmentSortStartTime, false);
    if (matches.empty()) return -1;
    if (slot == kAppointmentSlotScheduled) {
        const double lastKnown = TimeManager::serverTime();
        for (const auto& appointment : matches) {
            if (appointment->isScheduled() && !appointment->isFinished(lastKnown)) return appointment->getSlot();
        }
    }
    return matches.front()->getSlot();
}

BuildingManager::Appointments BuildingManager::getAppointmentsByType(AppointmentType type) {
    Appointments working;
    for (const auto& tile : buildings::activeTiles()) {
        // The sort applies within each tile. The lists are then joined tile by tile, so the whole
        // is not ordered by finish time.
        const auto list = getAppointmentDatas(*tile, type, kAppointmentSlotWorking, kAppointmentSortFinishTime);
        working.insert(working.end(), list.begin(), list.end());
    }
    return working;
}

// Rules

BuildingManager::AppointmentType BuildingManager::getAppointmentTypeDefaultForTile(const Tile& tile) {
    // The job meant when a caller names no type. A building with several types has one main job
    // here, such as crystallizing for the crystallizer. Kinds not in the table yield the default
    // type unchanged.
    static const std::vector<std::pair<const char*, AppointmentType>> kDefaults = {
        {kBuildingTypeBreeding, kAppointmentTypeBreed},
        {kBuildingTypeCryo, kAppointmentTypeFreeze},
        {kBuildingTypeCrystallizer, kAppointmentTypeCrystallize},
        {kBuildingTypeFusion, kAppointmentTypeFuse},
        {kBuildingTypeHabitat, kAppointmentTypeFarm},
        {kBuildingTypeIncubation, kAppointmentTypeIncubate},
        {kBuildingTypeLaboratory, kAppointmentTypeCraftItem},
        {kBuildingTypeQuantum, kAppointmentTypeQuantumLunarBoost},
        {kBuildingTypeCosmicDustCollector, kAppointmentTypeDust},
        {kBuildingTypeCosmicForge, kAppointmentTypeCraftRecipe},
    };
    const auto kind = buildings::buildingType(tile);
    for (const auto& [name, type] : kDefaults) {
        if (kind == name) return type;
    }
    return kAppointmentTypeDefault;
}

// Jobs of these two types wait for others of their own type, so several filled slots run one after
// another. Other types run side by side. Upgrading an item does not wait for a crafted one.
std::vector<BuildingManager::AppointmentType> BuildingManager::getAppointmentTypeQueueingForTile(const Tile& tile,
                                                                                                 AppointmentType type) {
    const auto resolved = resolve(tile, type);
    if (resolved == kAppointmentTypeIncubate || resolved == kAppointmentTypeCraftItem) return {resolved};
    return {};
}

// Only upgrades and construction interrupt other work. Breeding and cryo buildings carry on
// meanwhile, and a laboratory stops both kinds of item job. Elsewhere only the default type stops,
// so a crystallizer's enhancing and storage are not paused.
std::vector<BuildingManager::AppointmentType> BuildingManager::getAppointmentTypesInterruptedBy(const Tile& tile,
                                                                                                AppointmentType type) {
    if (type != kAppointmentTypeUpgrade && type != kAppointmentTypeConstruction) return {};
    const auto kind = buildings::buildingType(tile);
    if (kind == kBuildingTypeBreeding || kind == kBuildingTypeCryo || kind == kBuildingTypeSpaceShip) return {};
    if (kind == kBuildingTypeLaboratory) return {kAppointmentTypeCraftItem, kAppointmentTypeUpgradeItem};
    const auto defaultType = getAppointmentTypeDefaultForTile(tile);
    if (defaultType == kAppointmentTypeDefault) return {};
    return {defaultType};
}

// The inverse of getAppointmentTypesInterruptedBy, found by asking it about each type, so a change
// to that rule carries over by itself. For farming in a habitat it finds upgrade and construction.
std::vector<BuildingManager::AppointmentType> BuildingManager::getAppointmentTypesThatInterrupt(const Tile& tile,
                                                                                                AppointmentType type) {
    std::vector<AppointmentType> interrupting;
    for (const auto candidate : kAppointmentTypesAll) {
        const auto interrupted = getAppointmentTypesInterruptedBy(tile, candidate);
        if (std::ranges::find(interrupted, type) != interrupted.end()) {
            interrupting.push_back(candidate);
        }
    }
    return interrupting;
}

void BuildingManager::advanceQueuedAppointments(Tile& tile, const BuildingAppointmentDataVO& appointment) {
    const double now = buildings::now();
    const double start = appointment.getStartTime();
    const double remaining = appointment.getTimeRemaining(now);
    for (const auto queueType : getAppointmentTypeQueueingForTile(tile, appointment.getType())) {
        for (const auto& queued : getAppointmentDatas(tile, queueType, kAppointmentSlotScheduled)) {
            // Only jobs that start after the cancelled one move, which also leaves out the
            // cancelled job itself. If it would have run until 130 and is cancelled at 100, the
            // remaining 30 bring the next start from 130 to 100.
            if (queued->getStartTime() > start) queued->advanceBy(remaining);
        }
    }
}

// The building's level serves as the rarity order it accepts: a habitat at level 2 takes beasts up
// to order 2. An upgrade of -1 asks for the current level, and any other value previews that one.
// A null result means no limit to aboveQuality.
Ref<MonsterRarityTagVO> BuildingManager::getCurrentQuality(const Ref<Tile>& tile, int upgrade) {
    if (!tile || !tile->buildingData() || !tile->getBuildingTag()) return nullptr;
    const int level = upgrade == -1 ? tile->buildingData()->upgrade() : upgrade;
    const auto kind = buildings::buildingType(*tile);
    // Kinds outside this list do not gain quality by upgrading and remain at order 0.
    const bool graded = kind == kBuildingTypeBreeding || kind == kBuildingTypeCrystallizer ||
                        kind == kBuildingTypeFusion || kind == kBuildingTypeHabitat || kind == kBuildingTypeCosmicForge;
    return MonsterRarityManager::getRarityByOrder(graded ? level : 0);
}

std::string BuildingManager::getAppointmentErrorString(int error) {
    const auto& texts = buildings::state().s_AppointmentErrorStrings;
    // Error codes are zero or negative and index the texts with the sign removed, so -3 reads
    // entry 3. Positive codes and codes past the end give an empty text.
    if (error > 0 || -error >= static_cast<int>(texts.size())) return {};
    return texts[static_cast<std::size_t>(-error)];
}

}  // namespace driftkin
