// What floats above a building: a bubble for each ready result, the timer of the job that matters most, and the
// beasts that walk about on a habitat.

#include "engine/events/CustomEvent.h"
#include "engine/objects/Pet.h"
#include "engine/objects/Tile.h"
#include "engine/tags/LootTag.h"
#include "engine/tags/TalismanRecipeTag.h"
#include "game/player/Player.h"
#include "managers/arena/MPTournamentManager.h"
#include "managers/buildings/BuildingAppointmentDataVO.h"
#include "managers/buildings/BuildingManager.h"
#include "managers/buildings/BuildingManagerState.h"
#include "managers/buildings/BuildingTagVO.h"
#include "managers/buildings/LaboratoryItemDataVO.h"
#include "managers/data/UIManager.h"
#include "managers/loot/LootManager.h"
#include "managers/network/TimeManager.h"
#include "managers/talismans/TalismanManager.h"

namespace driftkin {
namespace {

using BM = BuildingManager;

std::string image(const char* name) {
    return UIManager::getImageFilename(name);
}

/// One picture for each finished slot of the building's own type.
std::vector<std::string> bubblesOfFinishedSlots(const Tile& tile, const BuildingTagVO& tag) {
    // Can end up shorter than the number of finished slots, because a slot whose loot is not found
    // adds no picture.
    std::vector<std::string> bubbles;
    const int slots = BM::getAppointmentCapacity(tile);
    for (int slot = 0; slot < slots; ++slot) {
        if (!BM::isAppointmentFinished(tile, BM::kAppointmentTypeDefault, slot)) continue;
        // The finished test above comes first because the laboratory and forge branches use the
        // appointment without a null check.
        const auto appointment = BM::getAppointmentData(tile, BM::kAppointmentTypeDefault, slot);
        if (tag.type == BM::kBuildingTypeBreeding) {
            bubbles.push_back(image("collectible_egg"));
        } else if (tag.type == BM::kBuildingTypeCrystallizer) {
            bubbles.push_back(image("collectible_crystal"));
        } else if (tag.type == BM::kBuildingTypeFusion || tag.type == BM::kBuildingTypeIncubation) {
            bubbles.push_back(image("collectible_pet"));
        } else if (tag.type == BM::kBuildingTypeLaboratory) {
            const auto loot = LootManager::getTagById(appointment->getLaboratoryItemData()->getLootId());
            if (loot) bubbles.push_back(loot->getFilename());
        } else if (tag.type == BM::kBuildingTypeCosmicForge) {
            // The picture depends on the recipe's rarity alone, so two recipes of one rarity look
            // the same above the forge.
            const auto recipe = TalismanManager::getRecipeTag(appointment->getRecipeId());
            const auto loot = recipe ? LootManager::getTalismanLootByRarity(recipe->m_Rarity) : nullptr;
            if (loot) bubbles.push_back(loot->getFilename());
        }
    }
    return bubbles;
}

// Habitats, collectors and arenas show at most one bubble and decide it by their own rules. The
// remaining types show one for each finished slot.
std::vector<std::string> bubblesOf(Tile& tile, const BuildingTagVO& tag) {
    if (tag.type == BM::kBuildingTypeHabitat) {
        // Until the wait has passed there is no bubble, even if some lunar could already be
        // counted.
        if (!BM::isHabitatThresholdMet(tile)) return {};
        // With a maximum of 500, a harvest of 499 shows the single coin and one of 500 the pile.
        const bool full = BM::getBuildingHarvest(tile) >= BM::getBuildingHarvestMax(tile);
        return {image(full ? "lunar_coins" : "lunar_coin")};
    }
    if (tag.type == BM::kBuildingTypeCosmicDustCollector) {
        if (!BM::isCosmicDustCollectorThresholdMet(tile)) return {};
        const bool full = BM::getBuildingHarvest(tile) >= BM::getBuildingHarvestMax(tile);
        return {image(full ? "cosmic_dusts" : "cosmic_dust")};
    }
    if (tag.type == BM::kBuildingTypeArena) {
        const bool tournament = MPTournamentManager::isAnyActive() || MPTournamentManager::isAnyRegistrationOpen();
        // The swords need both an arena that the player has brought to upgrade 1 and a tournament
        // that is running or open for registration.
        if (Player::player && Player::player->hasBuildingAtUpgrade(BM::kBuildingTypeArena, 1) && tournament) {
            return {image("arena_swords")};
        }
        return {};
    }
    return bubblesOfFinishedSlots(tile, tag);
}

// This is about the player's store, not the building's: a habitat can be far from its own capacity
// while the player has no room for more lunar. Without a player nothing counts as full.
bool storageFull(const Tile& tile) {
    const auto player = Player::player;
    if (!player) return false;
    if (buildings::isBuildingType(tile, BM::kBuildingTypeHabitat)) return player->hasMaxCurrency();
    if (buildings::isBuildingType(tile, BM::kBuildingTypeCosmicDustCollector)) return player->hasMaxDust();
    return false;
}

// The sorting decides which job's timer is shown when several are scheduled. Gives null when none
// is.
Ref<BuildingAppointmentDataVO> firstScheduled(const Tile& tile, BM::AppointmentType type, BM::AppointmentSort sorting) {
    const auto list = BM::getAppointmentDatas(tile, type, BM::kAppointmentSlotScheduled, sorting);
    return list.empty() ? nullptr : list.front();
}

/// The laboratory's next unfinished job; the finished crafts met on the way are announced as made.
Ref<BuildingAppointmentDataVO> laboratoryTimer(const Tile& tile) {
    // Crafts come with the finished ones in front and without idle slots, and item upgrades are
    // added at the end. An unfinished craft is therefore shown before an item upgrade, even if the
    // upgrade would end sooner.
    auto queue = BM::getLaboratoryCraftAppointmentsInOrder(tile, false);
    const auto upgrades = BM::getAppointmentDatas(tile, BM::kAppointmentTypeUpgradeItem, BM::kAppointmentSlotScheduled);
    queue.insert(queue.end(), upgrades.begin(), upgrades.end());
    const double lastKnown = TimeManager::serverTime();
    for (const auto& appointment : queue) {
        if (!appointment->isFinished(lastKnown)) return appointment;
        if (Player::player) {
            // Looking for the timer has this side effect, so a finished item that stays in its
            // slot is announced again on the next call.
            Player::player->dispatchEvent(
                CustomEvent(Player::kEventCraftLabItem, appointment->getLaboratoryItemData()));
        }
    }
    return nullptr;
}

// Construction comes first, then an upgrade of the building, then the job of its own type. A
// building without a scheduled job among these gives null and shows no new timer.
Ref<BuildingAppointmentDataVO> timerOf(const Tile& tile, const BuildingTagVO& tag) {
    if (BM::isAppointmentScheduled(tile, BM::kAppointmentTypeConstruction)) {
        return firstScheduled(tile, BM::kAppointmentTypeConstruction, BM::kAppointmentSortTimeRemaining);
    }
    if (BM::isAppointmentScheduled(tile, BM::kAppointmentTypeUpgrade)) {
        return firstScheduled(tile, BM::kAppointmentTypeUpgrade, BM::kAppointmentSortTimeRemaining);
    }
    // Built once, on the first call. Breeding is sorted by the time remaining and the rest by
    // finish time. A type that is missing from the table has no timer apart from construction and
    // upgrade.
    static const std::vector<std::tuple<const char*, BM::AppointmentType, BM::AppointmentSort>> kTimers = {
        {BM::kBuildingTypeBreeding, BM::kAppointmentTypeBreed, BM::kAppointmentSortTimeRemaining},
        {BM::kBuildingTypeCrystallizer, BM::kAppointmentTypeCrystallize, BM::kAppointmentSortFinishTime},
        {BM::kBuildingTypeFusion, BM::kAppointmentTypeFuse, BM::kAppointmentSortFinishTime},
        {BM::kBuildingTypeIncubation, BM::kAppointmentTypeIncubate, BM::kAppointmentSortFinishTime},
        {BM::kBuildingTypeCosmicForge, BM::kAppointmentTypeCraftRecipe, BM::kAppointmentSortFinishTime},
        {BM::kBuildingTypeQuantum, BM::kAppointmentTypeQuantumLunarBoost, BM::kAppointmentSortFinishTime},
    };
    // The laboratory stays out of the table because its timer is picked from two appointment
    // types, crafts and item upgrades.
    if (tag.type == BM::kBuildingTypeLaboratory) return laboratoryTimer(tile);
    for (const auto& [kind, type, sorting] : kTimers) {
        if (tag.type == kind && BM::isAppointmentScheduled(tile, type)) return firstScheduled(tile, type, sorting);
    }
    return nullptr;
}

}  // namespace

void BuildingManager::updateBuildingInfo(Tile& tile) {
    const auto tag = tile.getBuildingTag();
    if (!tag || !tile.buildingData()) return;
    // An empty list is passed on as well, so that a building with nothing ready is told so.
    tile.setInfosByFilename(bubblesOf(tile, *tag), storageFull(tile));
    if (const auto appointment = timerOf(tile, *tag)) tile.displayTimer(appointment);
}

// Puts the beasts of a habitat's farm slots on its tile. It needs the player, since the pets are
// looked up there by the index stored in each appointment.
void BuildingManager::updateBuildingOverlays(Tile& tile) {
    if (!buildings::isBuildingType(tile, kBuildingTypeHabitat) || !tile.buildingData() || !Player::player) return;
    std::vector<Ref<GameObj>> beasts;
    const int capacity = getAppointmentCapacity(tile, kAppointmentTypeFarm);
    for (int slot = 0; slot < capacity; ++slot) {
        const auto farm = getAppointmentData(tile, kAppointmentTypeFarm, slot);
        // An idle slot still adds a null, which keeps each beast at the index of its slot: three
        // slots with the middle one idle give beast, null, beast.
        beasts.push_back(farm && farm->isScheduled() ? Player::player->getPetByPetIndex(farm->getPetIndex()) : nullptr);
    }
    tile.setDecoGameObjs(beasts);
}

}  // namespace driftkin
