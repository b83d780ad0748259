// The building manager's operations on building records, and the upgrade levels that join a record with its tag.

#include "engine/events/CustomEvent.h"
#include "engine/objects/Tile.h"
#include "engine/tags/TalismanRecipeTag.h"
#include "engine/vo/CostVO.h"
#include "engine/vo/TimeLengthVO.h"
#include "game/Debug.h"
#include "game/hud/HudCreationManager.h"
#include "game/hud/main/MainHud.h"
#include "game/player/Player.h"
#include "game/screen/Game.h"
#include "managers/beasts/MonsterRarityManager.h"
#include "managers/beasts/MonsterRarityTagVO.h"
#include "managers/buildings/BuildingDataVO.h"
#include "managers/buildings/BuildingManager.h"
#include "managers/buildings/BuildingTagVO.h"
#include "managers/buildings/BuildingUpgradeVO.h"
#include "managers/talismans/TalismanManager.h"
#include "managers/telemetry/StatsManager.h"

namespace driftkin {
namespace {

// Translates -1, the mark for the level now loaded; other ids pass unchanged.
int levelOrCurrent(int levelId) {
    return levelId == -1 ? Game::getCurLevel() : levelId;
}

// Without a given player the owner of the current level is used. That can be null as well, so
// callers test the result.
Ref<Player> playerOrLevelOwner(const Ref<Player>& player) {
    return player ? player : Game::getCurLevelOwner();
}

/// Each new level of the forge teaches a talisman recipe of the rarity of that order.
void grantForgeRecipe(int upgrade) {
    // The new forge level serves directly as the rarity's order: reaching level 2 picks a recipe
    // of the rarity of order 2.
    const auto rarity = MonsterRarityManager::getRarityByOrder(upgrade);
    if (!rarity) return;
    const auto recipe = TalismanManager::getNewRandomRecipeTagByRarity(rarity->m_Id);
    // A level whose order has no rarity, or a rarity with no recipe left to give, teaches nothing
    // and opens no dialog.
    if (!recipe) return;
    HudCreationManager::talismanRecipeDialog(*recipe);
    TalismanManager::ownRecipe(recipe->id);
}

/// The lunar cap follows the ship's level, and the dust cap the forge's.
void redrawCurrencyBars() {
    // An upgrade can be recorded while no game or HUD exists, and then there are no bars to
    // redraw.
    const auto game = Game::getInstance();
    if (game && game->m_MainHud) game->m_MainHud->updateBars();
}

}  // namespace

// Finding and making records

Ref<BuildingDataVO> BuildingManager::getBuildingDataForTile(int luid, int levelId, const Ref<Player>& player) {
    const auto owner = playerOrLevelOwner(player);
    if (!owner) return nullptr;
    const int level = levelOrCurrent(levelId);
    for (const auto& data : owner->buildingTable) {
        // Both parts must match: the same luid on another level belongs to a different record.
        if (data->luid() == luid && data->level() == level) return data;
    }
    return nullptr;
}

Ref<BuildingDataVO> BuildingManager::createBuildingDataFromTile(const Ref<Tile>& tile) {
    if (!tile) return nullptr;
    // A luid of zero or below cannot identify a record and is logged as an error. A tile without a
    // building tag, tested next, is an ordinary case and passes silently.
    if (tile->luid() <= 0) {
        Debug::error("Tried to create tag for invalid luid " + std::to_string(tile->luid()) + ".");
        return nullptr;
    }
    if (!tile->getBuildingTag()) return nullptr;
    // Makes repeated calls harmless: a tile that has a record gets the same one back, not a
    // duplicate.
    if (auto existing = tile->buildingData()) return existing;
    auto data = createBuildingData(tile->luid(), Game::getCurLevel());
    // The tile id links the record to its kind of building; getBuildingsAtLevel and
    // getMaxBuildingUpgradeLevel match on it.
    if (data) data->setTileId(tile->id());
    return data;
}

Ref<BuildingDataVO> BuildingManager::createBuildingData(int luid, int levelId, const Ref<Player>& player) {
    const auto owner = playerOrLevelOwner(player);
    return owner ? owner->createBuildingData(luid, levelId) : nullptr;
}

void BuildingManager::destroyBuildingDataFromTile(Tile& tile) {
    if (tile.getBuildingTag()) tile.destroyBuildingData();
}

bool BuildingManager::removeTileData(int luid, int levelId) {
    const auto owner = Game::getCurLevelOwner();
    if (!owner) return false;
    const int level = levelOrCurrent(levelId);
    // Taken by reference, since the erase below must change the owner's own table and not a copy.
    auto& table = owner->buildingTable;
    const auto found =
        std::ranges::find_if(table, [&](const auto& data) { return data->luid() == luid && data->level() == level; });
    if (found == table.end()) return false;
    table.erase(found);
    return true;
}

int BuildingManager::currentUpgradeLevel(int luid, int levelId, const Ref<Player>& player) {
    const auto data = getBuildingDataForTile(luid, levelId, player);
    // A building without a record counts as level 0, the same as one never upgraded.
    return data ? data->upgrade() : 0;
}

// Upgrade levels

int BuildingManager::getBuildingsAtLevel(int tileId, int upgrade) {
    // Counts buildings at or above the level. With levels 1, 3 and 3, asking for 3 gives two and
    // asking for 1 gives three. The player's own table is used, whoever owns the current level.
    if (!Player::player) return 0;
    return static_cast<int>(std::ranges::count_if(Player::player->buildingTable, [&](const auto& data) {
        return data->tileId() == tileId && data->upgrade() >= upgrade;
    }));
}

int BuildingManager::getMaxBuildingUpgradeLevel(int tileId) {
    // The result 0 covers no player, no such building, and only buildings that were never
    // upgraded.
    int highest = 0;
    if (!Player::player) return highest;
    for (const auto& data : Player::player->buildingTable) {
        if (data->tileId() == tileId) highest = std::max(highest, data->upgrade());
    }
    return highest;
}

int BuildingManager::getUpgradeLevel(const Tile& tile) {
    if (!tile.getBuildingTag()) return 0;
    const auto data = tile.buildingData();
    return data ? data->upgrade() : 0;
}

bool BuildingManager::hasUpgrade(const Tile& tile, int fromLevel) {
    const auto tag = tile.getBuildingTag();
    if (!tag) return false;
    const int from = fromLevel == -1 ? getUpgradeLevel(tile) : fromLevel;
    // The list is indexed by level and starts at 0, so four entries mean levels 0 to 3: from level
    // 2 there is another (3 < 4), from level 3 there is not.
    return from + 1 < static_cast<int>(tag->upgrades.size());
}

Ref<BuildingUpgradeVO> BuildingManager::getUpgrade(const Ref<BuildingTagVO>& tag, const Ref<BuildingDataVO>& data,
                                                   int upgrade) {
    // Here -1 means the record's present level, or 0 without a record. A level outside the list
    // gives nullptr, which the cost, time and name lookups below turn into an empty result.
    const int level = upgrade == -1 ? (data ? data->upgrade() : 0) : upgrade;
    if (!tag || level < 0 || level >= static_cast<int>(tag->upgrades.size())) return nullptr;
    return tag->upgrades[static_cast<std::size_t>(level)];
}

Ref<BuildingUpgradeVO> BuildingManager::getCurrentUpgrade(const Ref<BuildingTagVO>& tag,
                                                          const Ref<BuildingDataVO>& data) {
    return getUpgrade(tag, data);
}

Ref<BuildingUpgradeVO> BuildingManager::nextUpgrade(const Ref<BuildingTagVO>& tag, const Ref<BuildingDataVO>& data) {
    // A building without a record stands at level 0, so its next level is 1. At the top level the
    // index runs past the list and getUpgrade returns nullptr.
    return getUpgrade(tag, data, data ? data->upgrade() + 1 : 1);
}

std::vector<Ref<CostVO>> BuildingManager::upgradeCost(const Ref<BuildingTagVO>& tag, const Ref<BuildingDataVO>& data,
                                                      int upgrade) {
    const auto record = getUpgrade(tag, data, upgrade);
    // An empty list can mean a level without costs or a level that does not exist; callers who
    // need the difference must ask getUpgrade.
    return record ? record->costs : std::vector<Ref<CostVO>>{};
}

Ref<TimeLengthVO> BuildingManager::upgradeTime(const Ref<BuildingTagVO>& tag, const Ref<BuildingDataVO>& data,
                                               int upgrade) {
    const auto record = getUpgrade(tag, data, upgrade);
    return record ? record->m_UpgradeTime : nullptr;
}

std::string BuildingManager::upgradeName(const Ref<BuildingTagVO>& tag, const Ref<BuildingDataVO>& data, int upgrade) {
    const auto record = getUpgrade(tag, data, upgrade);
    return record ? record->name : std::string();
}

int BuildingManager::upgradeBuilding(const BuildingTagVO& tag, const Ref<BuildingDataVO>& data, int upgrade) {
    if (!data) return 0;
    // A negative argument means one level up, any other sets that level outright: from level 2, -1
    // gives 3 and 5 gives 5. This comes before the events and the recipe, which rely on the new
    // level.
    data->setUpgrade(upgrade < 0 ? data->upgrade() + 1 : upgrade);
    const auto player = Player::player;
    StatsManager::event("buildingUpgrade",
                        {{"building", tag.id}, {"beast_points", player ? player->getCurrentSpaceShipSize() : 0}});
    if (player) {
        // Names the single tile by luid and level, while kEventBuildingUpgrade below carries only
        // the building's tag id.
        player->dispatchEvent(
            CustomEvent(Player::EVENT_UPGRADE_TILE, EventPayload{.luid = data->luid(), .level = data->level()}));
    }
    if (tag.id == kBuildingTagIdSpaceship) {
        redrawCurrencyBars();
        if (player) player->setSpaceshipLevel(data->upgrade());
    } else if (tag.id == kBuildingTagIdCosmicForge) {
        redrawCurrencyBars();
        // Gets the level just stored, so the recipe's rarity matches the level reached and not the
        // one left.
        grantForgeRecipe(data->upgrade());
    }
    if (tag.id == kBuildingTagIdCommTower) StatsManager::event("commTowerRepaired");
    // Sent last, so its listeners find the ship's level and the forge's recipe already updated.
    if (player) player->dispatchEvent(CustomEvent(Player::kEventBuildingUpgrade, tag.id));
    return data->upgrade();
}

}  // namespace driftkin
