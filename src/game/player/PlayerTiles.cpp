// The player's own tiles on the homeworld, their groups, and the island's expansions.

#include "engine/events/CustomEvent.h"
#include "engine/objects/Tile.h"
#include "engine/playfield/Playfield.h"
#include "engine/tags/TileTag.h"
#include "game/Debug.h"
#include "game/player/Player.h"
#include "game/screen/Game.h"
#include "generated/io2/PlayerSaveData.h"
#include "managers/buildings/BuildingManager.h"

namespace driftkin {
namespace {

// Keeps a player's tiles in step in two places: the build table of live tiles and the tile records
// of the save data, matched by luid. Adding writes the record first and builds the tile from it;
// deleting takes the tile out of both. A second saved list has a fixed number of slots and holds
// the luids of deleted level-file tiles, with -1 marking a free slot, so that
// shouldIgnoreTileFromLevelDef can answer for them. The counts and group upgrades work on the
// build table, and expansions are mirrored into save slots of their own.
constexpr int kFreeLuidSlot = -1;

// False as well when no game screen exists, so callers then skip their homeworld steps.
bool onHomeWorld() {
    const auto game = Game::getInstance();
    return game && game->onHomeWorld();
}

bool holds(const std::vector<int>& list, int value) {
    return std::ranges::find(list, value) != list.end();
}

// A tile that is no building counts as constructed. A building does once it has no scheduled
// construction appointment.
bool isConstructed(const Ref<Tile>& tile) {
    return !tile->isABuilding() ||
           !BuildingManager::hasAppointment(*tile, BuildingManager::kAppointmentTypeConstruction,
                                            BuildingManager::kAppointmentSlotScheduled);
}

void eraseTileRecord(PlayerSaveData& save, int luid) {
    if (const auto record = save.m_Tiles.find([&](const auto& tile) { return tile.getLuid() == luid; })) {
        save.m_Tiles.erase(*record);
    }
}

// Takes over a free slot, since the list is not grown here. With none left, the list stays as it
// is and only an error is logged.
void rememberRemovedTile(PlayerSaveData& save, int luid) {
    const int slot = save.m_RemovedTileLuids.indexOf(kFreeLuidSlot);
    if (slot < 0) return Debug::error(fmt::format("No room to record the removal of tile {}", luid));
    save.m_RemovedTileLuids.set(slot, luid);
}

}  // namespace

// Adding and removing

Ref<Tile> Player::addNewTile(TileTag& tag, const IsoVec& pos) {
    checkTileItemUpgradeDatas(tag.id);
    const auto tile = newBuildTableTile(tag, GameObj::getNewBuildUID(), pos);
    tile->load();
    tile->renderAt(pos.x, pos.y, pos.z);
    // Without a playfield the tile still joins the build table and the save data.
    if (const auto playfield = Playfield::getInstance()) {
        playfield->addTile(*tile);
        playfield->moveTile(*tile, pos);
    }
    if (tile->isABuilding()) BuildingManager::manageBuilding(*tile);
    return tile;
}

// The record must be filled before io2Constructor, which builds the tile from it. Building data
// comes last, from the finished tile.
Ref<Tile> Player::newBuildTableTile(TileTag& tag, int luid, const IsoVec& pos) {
    const auto record = m_PlayerSaveData->m_Tiles.add();
    record->setLuid(luid);
    record->setTagId(tag.id);
    record->setX(toInt(pos.x));
    record->setY(toInt(pos.y));
    record->setZ(toInt(pos.z));
    const auto tile = Tile::io2Constructor(*record);
    buildTable.push_back(tile);
    if (tile->isABuilding()) BuildingManager::createBuildingDataFromTile(tile);
    return tile;
}

void Player::deleteTile(Tile& tile) {
    if (onHomeWorld()) {
        // Must come before deleteBuildTableTile, which destroys the building data.
        if (tile.isABuilding()) BuildingManager::unmanageBuilding(tile);
        if (const auto playfield = Playfield::getInstance()) playfield->removeObject(tile);
    }
    deleteBuildTableTile(tile);
}

void Player::deleteBuildTableTile(Tile& tile) {
    std::erase(buildTable, Ref<Tile>(tile));
    eraseTileRecord(*m_PlayerSaveData, tile.luid());
    if (tile.isABuilding()) tile.destroyBuildingData();
    // For other tiles erasing the record is enough, but the level file still defines this one, so
    // its removal has to be remembered.
    if (onHomeWorld() && isTileFromLevelDef(tile)) rememberRemovedTile(*m_PlayerSaveData, tile.luid());
}

// Returns whether the tile was in the build table; the record is erased and the event sent either
// way. Unlike deleteBuildTableTile, it adds nothing to the removed luids.
bool Player::removeTileFromBuildTable(Tile& tile) {
    BuildingManager::removeTileData(tile.luid());
    const bool wasThere = std::erase(buildTable, Ref<Tile>(tile)) > 0;
    eraseTileRecord(*m_PlayerSaveData, tile.luid());
    // Carries the tag id, whereas registerTileInteraction sends the luid.
    player->dispatchEvent(CustomEvent(EVENT_TILE_REMOVED, tile.id()));
    return wasThere;
}

Ref<Tile> Player::getTileFromBuildTable(int luid) const {
    const auto found = std::ranges::find_if(buildTable, [&](const auto& tile) { return tile->luid() == luid; });
    return found == buildTable.end() ? nullptr : *found;
}

// Compares identity, not luid: another object with the same luid does not count.
bool Player::inBuildTable(const Tile& tile) const {
    return std::ranges::any_of(buildTable, [&](const auto& own) { return own.get() == &tile; });
}

void Player::registerTileInteraction(const Ref<Tile>& tile, const std::string& /*kind*/) {
    if (tile) dispatchEvent(CustomEvent(EVENT_TILE_INTERACTION, {.id = tile->luid(), .gameTarget = tile}));
}

// Tiles that the level file defines

void Player::setBuildTableTileLuids(const std::vector<int>& luids) {
    m_BuildTableTileLuidsFromLevelDef = luids;
    // The removed luids belong to the homeworld, so another level's list must not clear them.
    if (!onHomeWorld()) return;
    auto& removed = m_PlayerSaveData->m_RemovedTileLuids;
    if (std::ssize(luids) > removed.length()) {
        Debug::error("Level contains more player tiles than PlayerSaveData.removedTileLuids can store");
    }
    // Frees the slots of luids that the level no longer defines. With level luids 3 and 7, removed
    // slots 7, 9, -1 become 7, -1, -1.
    for (int slot = 0; slot < removed.length(); ++slot) {
        if (removed[slot] != kFreeLuidSlot && !holds(luids, removed[slot])) removed.set(slot, kFreeLuidSlot);
    }
}

bool Player::shouldIgnoreTileFromLevelDef(int luid) const {
    if (!onHomeWorld()) return false;
    if (!m_PlayerSaveData) {
        Debug::log("Player::shouldIgnoreTileFromLevelDef() - no playerSaveData!");
        return false;
    }
    return m_PlayerSaveData->m_RemovedTileLuids.indexOf(luid) >= 0;
}

bool Player::isTileFromLevelDef(const Tile& tile) const {
    return holds(m_BuildTableTileLuidsFromLevelDef, tile.luid());
}

// Counts and groups

int Player::getTileCount(int tileTagId) const {
    return static_cast<int>(
        std::ranges::count_if(buildTable, [&](const auto& tile) { return tile->id() == tileTagId; }));
}

int Player::buildTableCount(int tileTagId) const {
    return getTileCount(tileTagId);
}

int Player::constructionCompleteCount(int tileTagId) const {
    const auto counts = [&](const auto& tile) { return tile->id() == tileTagId && isConstructed(tile); };
    return static_cast<int>(std::ranges::count_if(buildTable, counts));
}

int Player::getGroupedTileCount(int group) const {
    return static_cast<int>(getGroupedTiles(group).size());
}

// Filters a copy, so the build table keeps its tiles and its order.
std::vector<Ref<Tile>> Player::getGroupedTiles(int group) const {
    std::vector<Ref<Tile>> tiles = buildTable;
    std::erase_if(tiles, [&](const auto& tile) { return tile->tag()->tileGroup != group; });
    return tiles;
}

int Player::getGroupConstructionCompleteCount(int group) const {
    return static_cast<int>(std::ranges::count_if(getGroupedTiles(group), isConstructed));
}

// Null for a group without tiles. On equal indexes the earliest tile in the build table wins.
Ref<TileTag> Player::getHighestGroupUpgrade(int group) const {
    Ref<TileTag> highest;
    for (const auto& tile : getGroupedTiles(group)) {
        if (!highest || tile->tag()->groupIndex > highest->groupIndex) highest = tile->tag();
    }
    return highest;
}

void Player::upgradeGroupedTiles(int group) {
    if (const auto highest = getHighestGroupUpgrade(group)) upgradeGroup(*highest);
}

// Raises lower tiles to the given tag and never lowers one. With indexes 1, 3, 2 and a tag of
// index 3, the first and last tiles change and a single event follows.
void Player::upgradeGroup(TileTag& tag) {
    bool changed = false;
    for (const auto& tile : getGroupedTiles(tag.tileGroup)) {
        if (tile->tag()->groupIndex >= tag.groupIndex) continue;
        // Unloading happens under the old tag and loading under the new one, so setTag has to stay
        // between them.
        tile->unload();
        tile->setTag(tag);
        tile->load();
        if (tile->isABuilding()) BuildingManager::manageBuilding(*tile);
        changed = true;
    }
    if (changed) dispatchEvent(CustomEvent(kEventUpgradeGroup));
}

// Expansions

bool Player::hasHomeworldExpansion(int storeItemId) const {
    return holds(homeworldExpansions, storeItemId);
}

int Player::getHomeworldExpansionCount() const {
    return static_cast<int>(homeworldExpansions.size());
}

// The number of save slots is the limit on expansions.
bool Player::canAddHomeworldExpansion() const {
    return getHomeworldExpansionCount() < m_PlayerSaveData->m_ExpansionStoreItemIds.length();
}

void Player::setHomeworldExpansion(int storeItemId) {
    // Checked before the room, so that repeating a known expansion is no error even when the slots
    // are full.
    if (hasHomeworldExpansion(storeItemId)) return;
    if (!canAddHomeworldExpansion()) return Debug::error(fmt::format("No room to record expansion {}", storeItemId));
    homeworldExpansions.push_back(storeItemId);

    // All are written, since a stored list may have gaps and the new one must not land on a taken slot.
    auto& slots = m_PlayerSaveData->m_ExpansionStoreItemIds;
    for (int slot = 0; slot < slots.length(); ++slot) {
        // Slots past the last expansion get 0. With expansions 5 and 8 stored as 5, 0, 8, 0,
        // adding 9 gives 5, 8, 9, 0.
        const int wanted = slot < getHomeworldExpansionCount() ? homeworldExpansions[slot] : 0;
        if (slots[slot] != wanted) slots.set(slot, wanted);
    }
}

}  // namespace driftkin
