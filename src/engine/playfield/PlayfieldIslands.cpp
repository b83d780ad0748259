// Where a building may stand: only on the player's unlocked floor islands, with caps on some building types.

#include "engine/objects/Tile.h"
#include "engine/objects/TileGameDataVO.h"
#include "engine/playfield/Iso.h"
#include "engine/playfield/Playfield.h"
#include "engine/tags/TileTag.h"
#include "game/player/Player.h"
#include "managers/buildings/BuildingConstants.h"
#include "managers/buildings/BuildingManager.h"
#include "managers/buildings/BuildingTagVO.h"
#include "platform/core/Clock.h"

namespace driftkin {
namespace {

constexpr int kNoCap = 2147483647;

bool covers(const Tile& island, int col, int row) {
    const int islandCol = island.pos.col();
    const int islandRow = island.pos.row();
    return islandCol - island.xTiles() < col && col <= islandCol && islandRow - island.yTiles() < row &&
           row <= islandRow;
}

bool isLocked(const Tile& tile) {
    return tile.getPlayfieldMode() == Tile::kPlayfieldModeLocked;
}

/// The middle cell of an island: its anchor less half its size, cut to whole cells as the anchor of a building is.
IsoVec islandCenter(const Tile& island) {
    return {static_cast<double>(toInt(island.pos.col() - island.xTiles() / 2.0)),
            static_cast<double>(toInt(island.pos.row() - island.yTiles() / 2.0)), island.pos.z};
}

}  // namespace

bool Playfield::isOnValidIsland(int col, int row) const {
    if (!m_ValidBuildingPlacementIslands) return true;
    return std::any_of(m_ValidBuildingPlacementIslands->begin(), m_ValidBuildingPlacementIslands->end(),
                       [col, row](const Ref<Tile>& island) { return covers(*island, col, row); });
}

bool Playfield::validBuildingPlacement(const TileTag& tileTag, const IsoVec& pos, const Tiles& ignoreTiles) const {
    std::unordered_set<const Tile*> examined;
    for (const Ref<Tile>& tile : ignoreTiles) examined.insert(tile.get());
    for (int i = 0; i < tileTag.xTiles; ++i) {
        for (int j = 0; j < tileTag.yTiles; ++j) {
            const IsoVec cell{pos.x - i, pos.y - j, pos.z};
            if (!isOnValidIsland(cell.col(), cell.row())) return false;
            const Tiles covering = getTilesAt(cell, TileTag::ITEM_TYPE_ANY, {.ignoreZ = true});
            if (covering.empty()) return false;
            for (const Ref<Tile>& tile : covering) {
                if (!examined.insert(tile.get()).second) continue;
                if (tile->type() != TileTag::ITEM_TYPE_FLOOR || isLocked(*tile)) return false;
                if (m_ValidBuildingPlacementIslands &&
                    std::find(m_ValidBuildingPlacementIslands->begin(), m_ValidBuildingPlacementIslands->end(), tile) ==
                        m_ValidBuildingPlacementIslands->end()) {
                    return false;
                }
            }
        }
    }
    return true;
}

void Playfield::calcValidBuildingPlacementIslands(const TileTag& tileTag, const Ref<Tile>& ignoreTile) {
    Tiles islands;
    for (const Ref<Tile>& island : m_PlayerIslands) {
        if (!isLocked(*island)) islands.push_back(island);
    }
    std::vector<int> counts(islands.size(), 0);
    int cap = kNoCap;
    const Ref<BuildingTagVO> building = tileTag.buildingID != 0 ? BuildingManager::getTag(tileTag.buildingID) : nullptr;
    const Ref<Player> player = Player::getInstance();
    if (building && player &&
        (building->type == BuildingConstants::kBuildingTypeHabitat ||
         building->type == BuildingConstants::kBuildingTypeQuantum)) {
        cap = building->type == BuildingConstants::kBuildingTypeHabitat ? kMaxHabitatsPerIsland : kMaxQuantumsPerIsland;
        for (const Ref<Tile>& placed : player->getBuildingTiles(building->type)) {
            if (placed == ignoreTile) continue;
            for (const Ref<Tile>& floor :
                 getTilesAt(placed->pos, TileTag::ITEM_TYPE_FLOOR, {.ignoreZ = true, .region = placed->region()})) {
                const auto found = std::find(islands.begin(), islands.end(), floor);
                if (found != islands.end()) ++counts[found - islands.begin()];
            }
        }
    }
    Tiles valid;
    for (std::size_t i = 0; i < islands.size(); ++i) {
        if (counts[i] < cap) valid.push_back(islands[i]);
    }
    m_ValidBuildingPlacementIslands = std::move(valid);
}

void Playfield::resetValidBuildingPlacementIslands() {
    m_ValidBuildingPlacementIslands.reset();
}

Playfield::CanBuyTileStatus Playfield::canBuyTile(const TileTag& tileTag) {
    calcValidBuildingPlacementIslands(tileTag);
    const bool roomLeft = !m_ValidBuildingPlacementIslands->empty();
    resetValidBuildingPlacementIslands();
    return roomLeft ? kPlayfieldCanBuyTileStatusOk : kPlayfieldCanBuyTileStatusMaxTilesPerIsland;
}

IsoVec Playfield::nearestValidBuildingPlacement(const TileTag& tileTag, int screenX, int screenY) const {
    const std::int64_t began = Clock::millis();
    const IsoVec start = screenToIso(screenX, screenY, true);
    if (validBuildingPlacement(tileTag, start)) return start;
    const int c = start.col();
    const int r = start.row();
    const auto valid = [&](int col, int row) -> std::optional<IsoVec> {
        const IsoVec cell{double(col), double(row), start.z};
        if (validBuildingPlacement(tileTag, cell)) return cell;
        return std::nullopt;
    };
    for (int d = 1; d < kNearestValidBuildingMaxDistToCheck; ++d) {
        if (Clock::millis() - began >= kNearestValidBuildingMaxTimeToCheckMs) break;
        for (int k = 0; k < d; ++k) {
            std::vector<std::pair<int, int>> cells = {{c - k, r - d}, {c - k, r + d}, {c - d, r - k}, {c + d, r - k}};
            if (k > 0) cells.insert(cells.end(), {{c + k, r - d}, {c + k, r + d}, {c - d, r + k}, {c + d, r + k}});
            for (const auto& [col, row] : cells) {
                if (auto cell = valid(col, row)) return *cell;
            }
        }
        for (const auto& [col, row] :
             std::array<std::pair<int, int>, 4>{{{c + d, r - d}, {c + d, r + d}, {c - d, r - d}, {c - d, r + d}}}) {
            if (auto cell = valid(col, row)) return *cell;
        }
    }
    if (isOnValidIsland(c, r)) return start;
    if (m_ValidBuildingPlacementIslands && !m_ValidBuildingPlacementIslands->empty()) {
        return islandCenter(*m_ValidBuildingPlacementIslands->front());
    }
    return start;
}

Rect Playfield::buildingArea(const IsoVec& pos, int xTiles, int yTiles) {
    const Point pivot = Iso::getScreenCoords(pos);
    const double halfWidth = Iso::getTileWidth() / 2;
    const double halfHeight = Iso::getTileHeight() / 2;
    const double front = pivot.y + halfHeight;
    return Rect::fromEdges(pivot.x - xTiles * halfWidth, front - 2 * (xTiles + yTiles) * halfHeight,
                           pivot.x + yTiles * halfWidth, front);
}

std::optional<IsoVec> Playfield::nearestIslandCell(const TileTag& tileTag, const IsoVec& start,
                                                   const std::function<bool(const IsoVec&)>& accepts) const {
    const std::int64_t began = Clock::millis();
    const Tiles& islands = m_ValidBuildingPlacementIslands ? *m_ValidBuildingPlacementIslands : m_PlayerIslands;
    std::optional<IsoVec> best;
    int bestDistance = std::numeric_limits<int>::max();
    for (const Ref<Tile>& island : islands) {
        if (isLocked(*island)) continue;
        // Every cell of the island as the footprint's front corner.
        for (int col = island->pos.col() - island->xTiles() + 1; col <= island->pos.col(); ++col) {
            for (int row = island->pos.row() - island->yTiles() + 1; row <= island->pos.row(); ++row) {
                const int distance = std::max(std::abs(col - start.col()), std::abs(row - start.row()));
                const IsoVec cell{double(col), double(row), start.z};
                if (distance < bestDistance && validBuildingPlacement(tileTag, cell) && accepts(cell)) {
                    best = cell;
                    bestDistance = distance;
                }
            }
            if (Clock::millis() - began >= kNearestValidBuildingMaxTimeToCheckMs) return best;
        }
    }
    return best;
}

std::optional<IsoVec> Playfield::freeBuildingPlacement(const TileTag& tileTag, int screenX, int screenY) const {
    // The areas count rather than what the buildings draw now: a building's later looks stay within its area too.
    std::vector<Rect> taken;
    if (const Ref<Player> player = Player::getInstance()) {
        for (const Ref<Tile>& building : player->getBuildingTiles())
            taken.push_back(buildingArea(building->pos, building->xTiles(), building->yTiles()));
    }
    const auto isClear = [&](const IsoVec& cell) {
        const Rect area = buildingArea(cell, tileTag.xTiles, tileTag.yTiles);
        return std::none_of(taken.begin(), taken.end(), [&](const Rect& other) { return other.intersects(area); });
    };
    return nearestIslandCell(tileTag, screenToIso(screenX, screenY, true), isClear);
}

bool Playfield::hasValidBuildingPlacement(const TileTag& tileTag) const {
    return nearestIslandCell(tileTag, {}, [](const IsoVec&) { return true; }).has_value();
}

Ref<Tile> Playfield::lastFloorUnder(const IsoVec& pos) const {
    const Tiles floors = getTilesAt(pos, TileTag::ITEM_TYPE_FLOOR, {.ignoreZ = true});
    return floors.empty() ? nullptr : floors.back();
}

Ref<Tile> Playfield::getBuildingOnIsland(const Tile& tile, const std::string& buildingType) const {
    const Ref<Tile> island = lastFloorUnder(tile.pos);
    const Ref<Player> player = Player::getInstance();
    if (!island || !player) return nullptr;
    for (const Ref<Tile>& building : player->getBuildingTiles(buildingType)) {
        if (lastFloorUnder(building->pos) == island) return building;
    }
    return nullptr;
}

void Playfield::unlockTiles(int storeItemId) {
    for (const Ref<Tile>& tile : regionTiles[curRegion]) {
        const Ref<TileGameDataVO> data = tile->tileGameData();
        if (data && data->storeItemId == storeItemId && isLocked(*tile)) {
            tile->setPlayfieldMode(Tile::kPlayfieldModeDefault);
        }
    }
}

}  // namespace driftkin
