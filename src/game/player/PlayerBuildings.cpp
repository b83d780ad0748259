// The player's buildings: their records, their upgrades and what they hold.

#include "engine/objects/Pet.h"
#include "engine/objects/Tile.h"
#include "engine/tags/TileTag.h"
#include "game/player/Player.h"
#include "generated/io2/PlayerSaveData.h"
#include "managers/buildings/AppointmentOptions.h"
#include "managers/buildings/BuildingAppointmentDataVO.h"
#include "managers/buildings/BuildingDataVO.h"
#include "managers/buildings/BuildingItemVO.h"
#include "managers/buildings/BuildingManager.h"
#include "managers/buildings/BuildingTagVO.h"
#include "managers/buildings/BuildingUpgradeVO.h"
#include "managers/buildings/LaboratoryItemDataVO.h"

namespace driftkin {
namespace {

using enum BuildingConstants::AppointmentType;
using enum BuildingConstants::AppointmentSlot;

// Answers questions about the player's buildings and changes their records, upgrades and
// laboratory items. Most queries start from getBuildingTiles, which filters the player's tiles by
// building type, and then ask BuildingManager about the appointments on those tiles. Building data
// lives in two places that must stay in step: the records in the save data and the buildingTable
// objects made over them. Appointments carry the rest, since upgrades, crafted items, crystals and
// housed pets are all read from them.
constexpr int kDefaultShipSlots = 10;

// Returns a copy of the reference, so the result stays usable after a temporary list passed in is
// gone. Gives null when nothing matches.
template <class Test>
Ref<Tile> firstWhere(const std::vector<Ref<Tile>>& tiles, Test test) {
    const auto found = std::ranges::find_if(tiles, test);
    return found == tiles.end() ? nullptr : *found;
}

Ref<Tile> firstWithData(const std::vector<Ref<Tile>>& tiles) {
    return firstWhere(tiles, [](const auto& tile) { return static_cast<bool>(tile->buildingData()); });
}

// A null tile and a tile without data both count as upgrade 0, so a caller that must tell these
// from a real 0 has to check the data itself.
int upgradeOf(const Ref<Tile>& tile) {
    const auto data = tile ? tile->buildingData() : nullptr;
    return data ? data->upgrade() : 0;
}

/// The store charges for such an upgrade itself.
AppointmentOptions freeUpgradeTo(int targetUpgrade) {
    // An upgrade is described by the level it starts from: for target 3, fromLevel is 2.
    return {.fromLevel = targetUpgrade - 1, .flags = BuildingManager::kSchedulingFlagIgnoreCosts};
}

bool isBusyWith(const Tile& tile, BuildingConstants::AppointmentType type) {
    return BuildingManager::hasAppointment(tile, type, kAppointmentSlotScheduled);
}

// The exclude argument is a set of bits, and a pet is left out as soon as one requested test
// matches. With 0 no pet is excluded.
bool isExcluded(const Pet& pet, int exclude) {
    return ((exclude & Player::kHabitatPetExcludeBreeding) && pet.inBreeding()) ||
           ((exclude & Player::kHabitatPetExcludeFusion) && pet.inFusion()) ||
           ((exclude & Player::kHabitatPetExcludeCanBreed) && pet.canBreed() != Pet::kPetStatusOk);
}

}  // namespace

// Tiles and records

std::vector<Ref<Tile>> Player::getBuildingTiles(const std::string& buildingType) const {
    std::vector<Ref<Tile>> tiles;
    for (const auto& tile : buildTable) {
        const auto tag = tile->isABuilding() ? tile->getBuildingTag() : nullptr;
        // An empty type matches buildings of all types. The order of buildTable is kept, and
        // callers that take the first match depend on it.
        if (tag && (buildingType.empty() || tag->type == buildingType)) tiles.push_back(tile);
    }
    return tiles;
}

Ref<BuildingDataVO> Player::createBuildingData(int luid, int levelId) {
    // The record is added to the save first because the data object is built over it. Existing
    // entries are not checked, so calling this twice with the same ids makes two records.
    const auto record = m_PlayerSaveData->m_BuildingTable.add();
    record->setLuid(luid);
    record->setLevel(levelId);
    return buildingTable.emplace_back(make<BuildingDataVO>(*record));
}

Ref<BuildingDataVO> Player::getBuildingData(int luid, int levelId) const {
    // Both ids must match here, while destroyBuildingData goes by luid alone.
    const auto found = std::ranges::find_if(
        buildingTable, [&](const auto& data) { return data->luid() == luid && data->level() == levelId; });
    return found == buildingTable.end() ? nullptr : *found;
}

void Player::destroyBuildingData(int luid) {
    auto& records = m_PlayerSaveData->m_BuildingTable;
    const auto found = std::ranges::find_if(buildingTable, [&](const auto& data) { return data->luid() == luid; });
    if (found != buildingTable.end()) {
        // Holds its own reference, because erasing the table entry invalidates the iterator and
        // could otherwise release the object that the next steps still use.
        const Ref<BuildingDataVO> data = *found;
        buildingTable.erase(found);
        // The index is negative when the save no longer has the record; the splice is then
        // skipped, and the object is still destroyed.
        if (const int index = records.indexOf(*data->m_SaveData); index >= 0) records.splice(index, 1);
        data->destroy();
    } else if (const auto record = records.find([&](const auto& each) { return each.getLuid() == luid; })) {
        // Reached when a saved record has no object in buildingTable, so that the record does not
        // stay behind in the save.
        records.erase(*record);
    }
}

void Player::checkBuildingStatus() {}

// Upgrades

Ref<Tile> Player::getBuildingToUpgrade(const std::string& buildingType, int targetUpgrade) const {
    // Asks whether the upgrade could be scheduled without scheduling it, and takes the first tile
    // for which no error is reported.
    return firstWhere(getBuildingTiles(buildingType), [&](const auto& tile) {
        return BuildingManager::canScheduleAppointment(*tile, kAppointmentTypeUpgrade, kAppointmentSlotIdle,
                                                       freeUpgradeTo(targetUpgrade)) ==
               BuildingManager::kAppointmentErrorNone;
    });
}

bool Player::hasBuildingToUpgrade(const std::string& buildingType, int targetUpgrade) const {
    return static_cast<bool>(getBuildingToUpgrade(buildingType, targetUpgrade));
}

Ref<Tile> Player::getBuildingAtUpgrade(const std::string& buildingType, int upgrade) const {
    // The data check keeps a tile without data from matching upgrade 0, which is what upgradeOf
    // returns for it.
    return firstWhere(getBuildingTiles(buildingType),
                      [&](const auto& tile) { return tile->buildingData() && upgradeOf(tile) == upgrade; });
}

bool Player::hasBuildingAtUpgrade(const std::string& buildingType, int upgrade) const {
    return static_cast<bool>(getBuildingAtUpgrade(buildingType, upgrade));
}

bool Player::hasBuildingUpgradeAlready(const std::string& buildingType, int targetUpgrade, bool countInProgress) const {
    // For target 3, a building at 3 or above counts. One at 2 counts only if countInProgress is
    // set and its upgrade is scheduled; one at 1 does not count.
    return std::ranges::any_of(getBuildingTiles(buildingType), [&](const auto& tile) {
        const int upgrade = upgradeOf(tile);
        return upgrade >= targetUpgrade ||
               (countInProgress && upgrade == targetUpgrade - 1 && isBusyWith(*tile, kAppointmentTypeUpgrade));
    });
}

std::vector<Ref<CostVO>> Player::getCostsForBuildingsToUpgrade(const std::string& buildingType,
                                                               int targetUpgrade) const {
    const auto tiles = getBuildingTiles(buildingType);
    if (tiles.empty()) return {};
    // The first tile stands for the whole type, and the starting level comes from the target, not
    // from that tile's own upgrade. Without such a building the list is empty.
    return BuildingManager::getCostsForAppointment(*tiles.front(), kAppointmentTypeUpgrade, kAppointmentSlotIdle,
                                                   freeUpgradeTo(targetUpgrade));
}

void Player::upgradeBuildings(const std::string& buildingType, int targetUpgrade, int flags) {
    for (const auto& tile : getBuildingTiles(buildingType)) {
        BuildingManager::scheduleAppointment(*tile, kAppointmentTypeUpgrade, kAppointmentSlotIdle,
                                             freeUpgradeTo(targetUpgrade));
        // Scheduling may have been refused, so the appointment is looked up before it is hurried
        // and completed. An upgrade that was already scheduled on the tile passes this test as
        // well.
        if ((flags & kFlagUpgradeBuildingsInstant) && isBusyWith(*tile, kAppointmentTypeUpgrade)) {
            BuildingManager::speedUpAppointment(*tile, kAppointmentTypeUpgrade);
            BuildingManager::completeAppointment(*tile, kAppointmentTypeUpgrade);
        }
    }
}

// The space ship and the forge

int Player::getShipUpgrade() const {
    // Reads the building data of the first ship that has any; getSpaceshipLevel reads a separate
    // value from the save.
    return upgradeOf(firstWithData(getBuildingTiles(BuildingManager::kBuildingTypeSpaceShip)));
}

int Player::getSpaceshipLevel() const {
    return m_PlayerSaveData ? m_PlayerSaveData->getSpaceshipLevel() : 0;
}

void Player::setSpaceshipLevel(int upgrade) {
    // Without save data the new level is dropped, and getSpaceshipLevel reports 0.
    if (m_PlayerSaveData) m_PlayerSaveData->setSpaceshipLevel(upgrade);
}

int Player::getTotalSpaceShipSize(int upgrade) const {
    const auto ships = getBuildingTiles(BuildingManager::kBuildingTypeSpaceShip);
    if (ships.empty()) return kDefaultShipSlots;
    // The upgrade asked about is the caller's and need not be the one the ship has. With no ship,
    // or no record for that upgrade, the answer is 10 slots.
    const auto record = BuildingManager::getUpgrade(ships[0]->getBuildingTag(), ships[0]->buildingData(), upgrade);
    return record ? record->spaceShipSlots : kDefaultShipSlots;
}

Ref<Tile> Player::getCosmicForge() const {
    return firstWithData(getBuildingTiles(BuildingManager::kBuildingTypeCosmicForge));
}

int Player::getCosmicForgeUpgrade() const {
    return upgradeOf(getCosmicForge());
}

// The laboratory

Ref<ItemSaveData> Player::getItemUpgradeData(int lootId) const {
    return m_PlayerSaveData->m_ItemUpgrades.find([&](const auto& record) { return record.getLootId() == lootId; });
}

Ref<ItemSaveData> Player::createItemUpgradeData(int lootId, int upgradeLevel) {
    if (auto existing = getItemUpgradeData(lootId)) {
        // The level can rise but never fall: a stored 3 stays 3 when 1 is asked for, and becomes 5
        // when 5 is asked for.
        existing->setUpgradeLevel(std::max(existing->getUpgradeLevel(), upgradeLevel));
        return existing;
    }
    const auto record = m_PlayerSaveData->m_ItemUpgrades.add();
    record->setLootId(lootId);
    record->setUpgradeLevel(upgradeLevel);
    return record;
}

void Player::checkTileItemUpgradeDatas(int tileTagId) {
    const auto tileTag = TileTag::getTag(tileTagId);
    // A buildingID of 0 or less is not looked up and is treated like a tile without a building.
    const auto building = tileTag && tileTag->buildingID > 0 ? BuildingManager::getTag(tileTag->buildingID) : nullptr;
    if (!building || building->type != BuildingManager::kBuildingTypeLaboratory) return;
    // Passing 0 creates missing records and leaves existing levels above 0 alone, so this can be
    // repeated for the same tile type.
    for (const auto& item : building->items) createItemUpgradeData(item->m_ItemId, 0);
}

std::vector<Ref<BuildingAppointmentDataVO>> Player::getAllBattleItems() const {
    BuildingManager::Appointments items;
    for (const auto& laboratory : getBuildingTiles(BuildingManager::kBuildingTypeLaboratory)) {
        for (const auto& job :
             BuildingManager::getAppointmentDatas(*laboratory, kAppointmentTypeCraftItem, kAppointmentSlotFinished)) {
            // Finished crafting jobs without a valid item are left out. The list holds the jobs,
            // not the items, so a caller still has to ask each job for its item.
            if (const auto item = job->getLaboratoryItemData(); item && item->isValid()) items.push_back(job);
        }
    }
    return items;
}

// Appointments and the beasts in them

std::vector<Ref<BuildingAppointmentDataVO>> Player::getAllAppointmentDataByBuildingType(
    const std::string& buildingType) const {
    BuildingManager::Appointments jobs;
    for (const auto& tile : getBuildingTiles(buildingType)) {
        // No type or slot is given, so the appointments are not narrowed here; callers must filter
        // for what they need.
        std::ranges::copy(BuildingManager::getAppointmentDatas(*tile), std::back_inserter(jobs));
    }
    return jobs;
}

Ref<BuildingAppointmentDataVO> Player::getFreeCrystalizerAppointment() const {
    for (const auto& tile : getBuildingTiles(BuildingManager::kBuildingTypeCrystallizer)) {
        // A crystallizer that is still being built is passed over, whatever slots it lists.
        if (isBusyWith(*tile, kAppointmentTypeConstruction)) continue;
        const auto idle =
            BuildingManager::getAppointmentDatas(*tile, kAppointmentTypeCrystalStorage, kAppointmentSlotIdle);
        // The crystal that is being made keeps a slot for itself.
        const std::size_t reserved = isBusyWith(*tile, kAppointmentTypeCrystallize) ? 1 : 0;
        // With a crystal in the making, one idle slot is not enough (1 > 1 fails) and the search
        // moves to the next building, while two give the first of them. With none in the making,
        // one is enough.
        if (idle.size() > reserved) return idle.front();
    }
    return nullptr;
}

std::vector<Ref<Pet>> Player::getBuildingPets(const std::string& buildingType, int exclude) const {
    std::vector<Ref<Pet>> housed;
    for (const auto& job : getAllAppointmentDataByBuildingType(buildingType)) {
        // Pets are found through the appointments that name them. A job whose index leads to no
        // pet is skipped, and a pet named by two jobs would be listed twice.
        const auto pet = getPetByPetIndex(job->getPetIndex());
        if (pet && !isExcluded(*pet, exclude)) housed.push_back(pet);
    }
    return housed;
}

std::vector<Ref<Pet>> Player::getHabitatPets(int exclude) const {
    return getBuildingPets(BuildingManager::kBuildingTypeHabitat, exclude);
}

std::vector<Ref<Pet>> Player::getCryoPets(int exclude) const {
    return getBuildingPets(BuildingManager::kBuildingTypeCryo, exclude);
}

std::vector<Ref<Pet>> Player::getHabitatAndCryoPets(int exclude) const {
    std::vector<Ref<Pet>> housed = getHabitatPets(exclude);
    // Cryo pets follow the habitat pets, and the same exclusions apply to both groups.
    std::ranges::copy(getCryoPets(exclude), std::back_inserter(housed));
    return housed;
}

}  // namespace driftkin
