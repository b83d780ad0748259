// Island expansions, and the homeworld's table of placed tiles kept in line with the level file.

#include "managers/buildings/HomeworldManager.h"

#include "engine/events/CustomEvent.h"
#include "engine/objects/Tile.h"
#include "engine/playfield/Playfield.h"
#include "engine/tags/TileTag.h"
#include "game/Debug.h"
#include "game/player/Player.h"
#include "managers/telemetry/StatsManager.h"

namespace driftkin {
namespace {

// Set by `init` and not cleared again by the code here.
bool s_Inited = false;
// Tiles handed to `addTile`, in the order they came. The references keep them alive until
// `updateAddedTiles` takes them over or the list is cleared.
std::vector<Ref<Tile>> s_AddedTiles;

// The result can still be null when no main player is set, so callers test it before use.
Ref<Player> playerOrMain(const Ref<Player>& player) {
    return player ? player : Player::player;
}

// Counts the placed tiles that can hold at least one beast; a tile with a capacity of 0 is left
// out.
int feedingBuildingsBuilt(const Player& player) {
    return static_cast<int>(
        std::ranges::count_if(player.buildTable, [](const auto& tile) { return tile->getBeastCapacity() > 0; }));
}

}  // namespace

void HomeworldManager::init() {
    s_Inited = true;
    s_AddedTiles.clear();
}

bool HomeworldManager::inited() {
    return s_Inited;
}

bool HomeworldManager::purchaseExpansion(Player& player, int storeItemId, const PurchaseExpansionOptions& options) {
    const auto playfield = Playfield::getInstance();
    if (!playfield) return false;
    if (player.hasHomeworldExpansion(storeItemId)) {
        Debug::warning("Tried to purchase homeworld expansion storeItem " + std::to_string(storeItemId) +
                       " but player already had it.");
        return false;
    }
    // The save holds 16 expansions; a further one would be lost on the next load, so it is refused.
    if (!player.canAddHomeworldExpansion()) {
        Debug::warning("Tried to purchase homeworld expansion storeItem " + std::to_string(storeItemId) +
                       " but the player has no room for another.");
        return false;
    }
    // The expansion is recorded before the event goes out, so listeners find it on the player
    // already. The refusals above return before this point and change nothing.
    player.setHomeworldExpansion(storeItemId);
    playfield->unlockTiles(storeItemId);
    player.dispatchEvent(CustomEvent(Player::EVENT_PURCHASE_EXPANSION, storeItemId));
    if (options.fireStats) {
        StatsManager::event("homeworld_expansion", {{"expansion_number", player.getHomeworldExpansionCount()},
                                                    {"feeding_buildings_built", feedingBuildingsBuilt(player)},
                                                    {"user_level", player.getLevel()}});
    }
    return true;
}

void HomeworldManager::setupHomeworld(const Ref<Player>&) {}

void HomeworldManager::checkHomeworldChanges(const Ref<Player>& player) {
    const auto owner = playerOrMain(player);
    if (!owner) return;
    // A copy, because `removeTileFromBuildTable` changes the player's table and would upset a loop
    // running over the table itself.
    const auto table = owner->buildTable;
    for (const auto& tile : table) {
        // A tile whose uid is a build uid stays whatever the level file says; another tile stays
        // only while it is marked as present in that file.
        if (!GameObj::isBuildUID(tile->luid()) && !tile->m_InWorldBuilderData) owner->removeTileFromBuildTable(*tile);
    }
}

void HomeworldManager::checkPlayfieldTable(const std::vector<Ref<Tile>>& tiles, const Ref<Player>& player) {
    const auto owner = playerOrMain(player);
    if (!owner || !Player::player) return;
    for (const auto& tile : tiles) {
        // Movable tiles, and those whose tag forces them into the build table, may stand in both
        // places, so they are passed over. The null test must come first, and the tag is tested
        // before it is read.
        if (!tile || tile->isMovable() || (tile->tag() && tile->tag()->getForceBuildTable())) continue;
        if (const auto duplicate = Player::player->getTileFromBuildTable(tile->luid())) {
            owner->removeTileFromBuildTable(*duplicate);
        }
    }
}

void HomeworldManager::addTile(Tile& tile) {
    tile.setLuid(tile.luid());
    tile.load();
    s_AddedTiles.emplace_back(tile);
}

void HomeworldManager::addTiles(const std::vector<Ref<Tile>>& tiles) {
    for (const auto& tile : tiles) addTile(*tile);
}

void HomeworldManager::clearAddedTiles() {
    s_AddedTiles.clear();
}

void HomeworldManager::updateAddedTiles() {
    const auto playfield = Playfield::getInstance();
    if (!playfield) return;
    // The queue is emptied before the work starts, so a tile added meanwhile waits for the next
    // call. Without a playfield the method has already returned, and the queue is kept.
    const auto queued = std::exchange(s_AddedTiles, {});
    for (const auto& tile : queued) {
        tile->renderAt(tile->pos.x, tile->pos.y, tile->pos.z, tile->rot());
        playfield->setTileRegion(*tile, 0);
        playfield->addTile(*tile, tile->layer);
        playfield->updateTilePosition(*tile, tile->layer);
    }
    // One sort after the loop serves the whole batch, rather than one for each tile.
    playfield->queueSort({.includeBackground = true, .rebuildSortGrid = true});
    playfield->setDisplayListDirty();
}

}  // namespace driftkin
