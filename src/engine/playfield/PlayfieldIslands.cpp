// Where a building may stand: only on the player's unlocked floor islands, with caps on some building types.

#include <array>
#include <cmath>
#include <functional>
#include <limits>
#include <map>
#include <memory>
#include <optional>

#include "engine/objects/Tile.h"
#include "engine/objects/TileGameDataVO.h"
#include "engine/playfield/BuildingArtBoxes.h"
#include "engine/playfield/Iso.h"
#include "engine/playfield/Playfield.h"
#include "engine/tags/TileTag.h"
#include "game/player/Player.h"
#include "managers/buildings/BuildingConstants.h"
#include "managers/buildings/BuildingDataVO.h"
#include "managers/buildings/BuildingManager.h"
#include "managers/buildings/BuildingTagVO.h"
#include "platform/core/Clock.h"
#include "platform/scene/Container.h"

namespace driftkin {
namespace {

constexpr int kNoCap = 2147483647;
/// How far apart the points are at which two buildings' art is compared, in the playfield's pixels at zoom 1.
constexpr double kArtSampleStep = 4;
/// Where two buildings' pads only touch, a point or two of the grid may fall on both.
constexpr int kMostPointsDrawnByBoth = 2;
/// More points than two buildings' art can share: the crowding that any valid cell beats.
constexpr int kUncounted = std::numeric_limits<int>::max() / 2;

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

using Polygon = std::vector<Point>;

/// The corners of a footprint on screen, at the current zoom: front, right, back, left. Its pivot is the middle of the
/// front cell; the other cells lie behind it, columns to the upper left and rows to the upper right.
std::array<Point, 4> footprintCorners(const IsoVec& pos, int xTiles, int yTiles) {
    const double halfWidth = Iso::getTileWidth() / 2;
    const double halfHeight = Iso::getTileHeight() / 2;
    const Point front{Iso::getX(pos), Iso::getY(pos) + halfHeight};
    const Point left{front.x - xTiles * halfWidth, front.y - xTiles * halfHeight};
    const Point right{front.x + yTiles * halfWidth, front.y - yTiles * halfHeight};
    return {front, right, Point{left.x + yTiles * halfWidth, left.y - yTiles * halfHeight}, left};
}

/// The part of a convex polygon where the coordinate (x for axis 0, y for axis 1) lies on the kept side of `limit`.
Polygon clipped(const Polygon& polygon, int axis, double limit, bool keepBelow) {
    const auto coordinate = [axis](Point point) { return axis == 0 ? point.x : point.y; };
    const auto inside = [&](Point point) {
        return keepBelow ? coordinate(point) <= limit : coordinate(point) >= limit;
    };
    Polygon kept;
    for (std::size_t i = 0; i < polygon.size(); ++i) {
        const Point from = polygon[i];
        const Point to = polygon[(i + 1) % polygon.size()];
        if (inside(from)) kept.push_back(from);
        if (inside(from) != inside(to)) {
            const double t = (limit - coordinate(from)) / (coordinate(to) - coordinate(from));
            kept.push_back({from.x + (to.x - from.x) * t, from.y + (to.y - from.y) * t});
        }
    }
    return kept;
}

/// What of the screen a building's art can cover, as the player sees it: within the box its art is drawn in, nothing
/// in front of its footprint, and nothing further behind it than the art rises above the footprint's back corner. The
/// footprint raised by that much, as a box standing on it, cut to the art's box.
Polygon silhouette(const Rect& art, const std::array<Point, 4>& corners) {
    if (art.isEmpty()) return {};
    const auto& [front, right, back, left] = corners;
    const double rise = std::max(0.0, back.y - art.top());
    const auto raised = [rise](Point point) { return Point{point.x, point.y - rise}; };
    Polygon shape = {front, right, raised(right), raised(back), raised(left), left};
    shape = clipped(shape, 0, art.left(), false);
    shape = clipped(shape, 0, art.right(), true);
    shape = clipped(shape, 1, art.top(), false);
    return clipped(shape, 1, art.bottom(), true);
}

bool insideConvex(const Polygon& polygon, Point point) {
    if (polygon.size() < 3) return false;
    // Inside when on the same side of every edge; the corners may run either way round.
    int side = 0;
    for (std::size_t i = 0; i < polygon.size(); ++i) {
        const Point from = polygon[i];
        const Point edge = polygon[(i + 1) % polygon.size()] - from;
        const double cross = edge.x * (point.y - from.y) - edge.y * (point.x - from.x);
        if (cross == 0) continue;
        const int here = cross > 0 ? 1 : -1;
        if (side != 0 && here != side) return false;
        side = here;
    }
    return true;
}

/// Where a building's art is drawn, sampled when first asked on a grid over the box it is drawn in.
class ArtMask {
public:
    /// Art drawn within the box where `drawnAt` says, and also wherever `under`, which keeps what it sampled, is drawn.
    ArtMask(const Rect& box, std::function<bool(Point)> drawnAt, std::shared_ptr<const ArtMask> under = nullptr)
        : m_Box(box),
          m_Bounds(under ? box.united(under->box()) : box),
          m_DrawnAt(std::move(drawnAt)),
          m_Under(std::move(under)) {}

    /// The box that all of the art keeps within.
    const Rect& box() const { return m_Bounds; }

    /// Whether the art covers the grid point at or before `point`.
    bool at(Point point) const {
        if (m_Under && m_Under->at(point)) return true;
        if (!m_Box.contains(point)) return false;
        const double step = sampleStep();
        if (m_Drawn.empty()) {
            m_Columns = static_cast<std::size_t>(std::ceil(m_Box.width / step));
            m_Drawn.assign(m_Columns * static_cast<std::size_t>(std::ceil(m_Box.height / step)), kNotSampled);
        }
        const auto column = static_cast<std::size_t>((point.x - m_Box.x) / step);
        const auto row = static_cast<std::size_t>((point.y - m_Box.y) / step);
        const std::size_t index = row * m_Columns + column;
        if (column >= m_Columns || index >= m_Drawn.size()) return false;
        // Each point of the grid is sampled when first asked, since most searches ask for a few of them only.
        if (m_Drawn[index] == kNotSampled) m_Drawn[index] = m_DrawnAt({m_Box.x + column * step, m_Box.y + row * step});
        return m_Drawn[index] != 0;
    }

    static double sampleStep() { return kArtSampleStep * Iso::getScale(); }

private:
    static constexpr char kNotSampled = 2;

    Rect m_Box;
    Rect m_Bounds;
    std::function<bool(Point)> m_DrawnAt;
    std::shared_ptr<const ArtMask> m_Under;
    mutable std::vector<char> m_Drawn;
    mutable std::size_t m_Columns = 0;
};

/// The points of the grid where both are drawn, the first moved by `offset`; counting stops at `enough`.
int pointsDrawnByBoth(const ArtMask& moved, Point offset, const ArtMask& standing, int enough = kUncounted) {
    const Rect shared = moved.box().translated(offset.x, offset.y).intersection(standing.box());
    if (shared.isEmpty()) return 0;
    const double step = ArtMask::sampleStep();
    int points = 0;
    for (double y = shared.top(); y < shared.bottom(); y += step) {
        for (double x = shared.left(); x < shared.right(); x += step) {
            if (standing.at({x, y}) && moved.at({x - offset.x, y - offset.y}) && ++points >= enough) return points;
        }
    }
    return points;
}

bool isBeingBuilt(const Tile& building) {
    return BuildingManager::isAppointmentScheduled(building, BuildingManager::kAppointmentTypeConstruction);
}

bool isBeingUpgraded(const Tile& building) {
    return BuildingManager::isAppointmentScheduled(building, BuildingManager::kAppointmentTypeUpgrade);
}

/// The box that the building's art is drawn in now, from its pivot, at the current zoom; nothing before its art has
/// come.
std::optional<Rect> drawnBoxFromPivot(const Tile& building) {
    if (!building.m_Model) return std::nullopt;
    const Rect drawn = building.m_Model->bounds();
    if (drawn.isEmpty()) return std::nullopt;
    return drawn.translated(-building.m_Model->x(), -building.m_Model->y());
}

/// The art as the footprint's screen area would hold it, for a building whose art is not known: a box standing on the
/// footprint, as tall as every look may be.
ArtMask areaMask(const IsoVec& pos, int xTiles, int yTiles) {
    const Rect area = Playfield::buildingArea(pos, xTiles, yTiles);
    const Polygon shape = silhouette(area, footprintCorners(pos, xTiles, yTiles));
    return {area, [shape](Point point) { return insideConvex(shape, point); }};
}

/// Where a building's art is drawn: now, and in every look from now to its last upgrade's.
struct ArtMasks {
    std::shared_ptr<const ArtMask> now;
    std::shared_ptr<const ArtMask> upgraded;
};

/// The upgrade level that the building shows, or will show once its construction is done.
int levelOf(const Tile& building) {
    const Ref<BuildingDataVO> data = building.buildingData();
    return data ? data->upgrade() : 0;
}

/// The art of a building whose art is not known, as its footprint's area holds it, now and once upgraded.
ArtMasks areaMasks(const Tile& building) {
    const auto area = std::make_shared<const ArtMask>(areaMask(building.pos, building.xTiles(), building.yTiles()));
    return {area, area};
}

/// The measured looks of those levels of the building's tag, standing at `pivot`, over what `under` draws; nothing
/// while one of the looks is not measured.
std::shared_ptr<const ArtMask> looksAt(const TileTag& tileTag, Point pivot, BuildingLevels looks,
                                       std::shared_ptr<const ArtMask> under) {
    const TileTag* tag = &tileTag;
    const std::optional<Rect> box = BuildingArtBoxes::boxFromPivot(*tag, looks);
    if (!box) return nullptr;
    return std::make_shared<const ArtMask>(
        box->translated(pivot.x, pivot.y),
        [tag, pivot, looks](Point point) { return BuildingArtBoxes::drawnAt(*tag, point - pivot, looks); },
        std::move(under));
}

/// Where a standing building's art is drawn on the playfield. While it is being built, also where its finished look
/// will be; during an upgrade, whose next look is not known, or before its art has come, its footprint's area. Once
/// upgraded, also where the looks of its later levels will be.
ArtMasks masksOf(const Ref<Tile>& building) {
    const Ref<TileTag> tag = building->tag();
    const std::optional<Rect> drawn = drawnBoxFromPivot(*building);
    if (!tag || !drawn || isBeingUpgraded(*building)) return areaMasks(*building);
    const Point pivot{Iso::getX(building->pos), Iso::getY(building->pos)};
    const Ref<scene::Container> layer = building->m_Model->parent();
    const auto drawnNow = [building, layer](Point point) {
        const Point global = layer ? layer->localToGlobal(point) : point;
        return building->hitTest(toInt(global.x), toInt(global.y));
    };
    std::shared_ptr<const ArtMask> now = std::make_shared<const ArtMask>(drawn->translated(pivot.x, pivot.y), drawnNow);
    const int level = levelOf(*building);
    const bool built = !isBeingBuilt(*building);
    if (!built) now = looksAt(*tag, pivot, {level, level}, now);
    if (!now) return areaMasks(*building);
    const int firstLater = built ? level + 1 : level;
    if (firstLater >= int(tag->upgrades.size())) return {now, now};
    std::shared_ptr<const ArtMask> upgraded = looksAt(*tag, pivot, BuildingLevels::from(firstLater), now);
    if (!upgraded) upgraded = areaMasks(*building).upgraded;
    return {now, upgraded};
}

/// Where a new building of that tag will be drawn, from its pivot, in its first look and in all its looks: as its art
/// was measured, else its footprint's area.
ArtMasks newBuildingMasks(const TileTag& tag) {
    const auto area = [&tag] { return std::make_shared<const ArtMask>(areaMask({}, tag.xTiles, tag.yTiles)); };
    const std::shared_ptr<const ArtMask> now = looksAt(tag, {}, {}, nullptr);
    if (!now) return {area(), area()};
    if (tag.upgrades.size() < 2) return {now, now};
    const std::shared_ptr<const ArtMask> upgraded = looksAt(tag, {}, BuildingLevels::from(1), now);
    return {now, upgraded ? upgraded : area()};
}

/// How much a new building's art would meet the standing buildings' art at a cell: in the points of the comparison
/// grid drawn by both, less the few that pads which only touch share.
class Crowd {
public:
    explicit Crowd(const TileTag& tileTag) : m_New(newBuildingMasks(tileTag)) {
        if (const Ref<Player> player = Player::getInstance()) {
            for (const Ref<Tile>& building : player->getBuildingTiles()) m_Standing.push_back(masksOf(building));
        }
    }

    /// Now, or with every building in all the looks that its upgrades will give it; counted only as far as `enough`,
    /// which is all that a search needs to know.
    int at(const IsoVec& cell, bool upgraded, int enough) const {
        const Point pivot{Iso::getX(cell), Iso::getY(cell)};
        const ArtMask& mine = upgraded ? *m_New.upgraded : *m_New.now;
        int crowding = 0;
        for (const ArtMasks& other : m_Standing) {
            const int points = pointsDrawnByBoth(mine, pivot, upgraded ? *other.upgraded : *other.now,
                                                 enough - crowding + kMostPointsDrawnByBoth);
            if (points > kMostPointsDrawnByBoth) crowding += points;
            if (crowding >= enough) break;
        }
        return crowding;
    }

    /// Whether the new building's art, standing at a cell, would meet its own art standing that many columns and rows
    /// further on: where two of it could not both stand clear.
    bool meetsItselfAt(int columns, int rows) const {
        const auto [known, inserted] = m_MeetsItself.try_emplace({columns, rows}, false);
        if (!inserted) return known->second;
        const IsoVec offset{double(columns), double(rows), 0};
        const IsoVec origin{};
        const Point pixels{Iso::getX(offset) - Iso::getX(origin), Iso::getY(offset) - Iso::getY(origin)};
        known->second =
            pointsDrawnByBoth(*m_New.now, pixels, *m_New.now, kMostPointsDrawnByBoth + 1) > kMostPointsDrawnByBoth;
        return known->second;
    }

private:
    ArtMasks m_New;
    std::vector<ArtMasks> m_Standing;
    mutable std::map<std::pair<int, int>, bool> m_MeetsItself;
};

/// Of the cells where the building would stand clear, how many would stay so with it standing at `cell`: those where
/// a second one of it would neither take the same ground nor meet its art.
int clearCellsLeftBeside(const Crowd& crowd, const TileTag& tileTag, const IsoVec& cell,
                         const std::vector<IsoVec>& clearCells) {
    int left = 0;
    for (const IsoVec& other : clearCells) {
        const int columns = other.col() - cell.col();
        const int rows = other.row() - cell.row();
        const bool sameGround = std::abs(columns) < tileTag.xTiles && std::abs(rows) < tileTag.yTiles;
        if (!sameGround && !crowd.meetsItselfAt(columns, rows)) ++left;
    }
    return left;
}

/// The clear cell that leaves the most clear cells beside it, so that the free grass is not cut into pieces that the
/// next buildings cannot use; of those, the nearest the start; of those as near, the one where the looks that every
/// building's upgrades will give it meet least.
IsoVec roomiestClearCell(const Crowd& crowd, const TileTag& tileTag, const std::vector<IsoVec>& clearCells,
                         const std::function<int(const IsoVec&)>& distanceOf) {
    std::vector<std::pair<int, int>> ranks;  // the cells left beside it, and less its distance: more is better
    for (const IsoVec& cell : clearCells)
        ranks.emplace_back(clearCellsLeftBeside(crowd, tileTag, cell, clearCells), -distanceOf(cell));
    const std::pair<int, int> top = *std::ranges::max_element(ranks);
    std::optional<IsoVec> best;
    int bestUpgraded = kUncounted;
    for (std::size_t i = 0; i < clearCells.size(); ++i) {
        if (ranks[i] != top) continue;
        const int upgraded = crowd.at(clearCells[i], true, bestUpgraded);
        if (best && upgraded >= bestUpgraded) continue;
        best = clearCells[i];
        bestUpgraded = upgraded;
    }
    return *best;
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

Playfield::Tiles Playfield::islandsHolding(const std::string& buildingType) const {
    const Tiles& islands = m_ValidBuildingPlacementIslands ? *m_ValidBuildingPlacementIslands : m_PlayerIslands;
    const Ref<Player> player = Player::getInstance();
    Tiles holding;
    if (!player) return holding;
    for (const Ref<Tile>& island : islands) {
        const auto standsOnIt = [&](const Ref<Tile>& building) { return lastFloorUnder(building->pos) == island; };
        if (std::ranges::any_of(player->getBuildingTiles(buildingType), standsOnIt)) holding.push_back(island);
    }
    return holding;
}

std::optional<Playfield::BuildingSpot> Playfield::clearestBuildingPlacement(const TileTag& tileTag, int screenX,
                                                                            int screenY,
                                                                            const std::optional<Tiles>& within) const {
    const Crowd crowd(tileTag);
    const IsoVec start = screenToIso(screenX, screenY, true);
    const std::int64_t began = Clock::millis();
    const Tiles& valid = m_ValidBuildingPlacementIslands ? *m_ValidBuildingPlacementIslands : m_PlayerIslands;
    Tiles islands;
    for (const Ref<Tile>& island : valid) {
        if (!within || std::ranges::find(*within, island) != within->end()) islands.push_back(island);
    }
    const auto distanceOf = [&start](const IsoVec& cell) {
        return std::max(std::abs(cell.col() - start.col()), std::abs(cell.row() - start.row()));
    };
    // Every cell where it stands clear; and while there is none, the one where it meets the others least.
    std::vector<IsoVec> clearCells;
    std::optional<BuildingSpot> leastCrowded;
    // Whether the cell, valid and not clear, meets the others less than the least crowded so far: with less crowding
    // now; with as much, nearer the start; as near, with less crowding once every building shows the looks that its
    // upgrades will give it.
    const auto meetsLess = [&](const IsoVec& cell, int now) {
        if (!leastCrowded || now < leastCrowded->crowding) return true;
        const int distance = distanceOf(cell);
        const int bestDistance = distanceOf(leastCrowded->cell);
        if (distance != bestDistance) return distance < bestDistance;
        const int bestUpgraded = crowd.at(leastCrowded->cell, true, kUncounted);
        return crowd.at(cell, true, bestUpgraded) < bestUpgraded;
    };
    const auto outOfTime = [began] { return Clock::millis() - began >= kNearestValidBuildingMaxTimeToCheckMs; };
    for (const Ref<Tile>& island : islands) {
        if (isLocked(*island)) continue;
        // Every cell of the island as the footprint's front corner.
        for (int col = island->pos.col() - island->xTiles() + 1; col <= island->pos.col() && !outOfTime(); ++col) {
            for (int row = island->pos.row() - island->yTiles() + 1; row <= island->pos.row(); ++row) {
                const IsoVec cell{double(col), double(row), start.z};
                if (!validBuildingPlacement(tileTag, cell)) continue;
                // Once a clear cell is known, only clear cells count: a point drawn by both is enough to drop one.
                const int enough = !clearCells.empty() ? 1 : leastCrowded ? leastCrowded->crowding + 1 : kUncounted;
                const int now = crowd.at(cell, false, enough);
                if (now == 0) {
                    clearCells.push_back(cell);
                } else if (now < enough && meetsLess(cell, now)) {
                    leastCrowded = BuildingSpot{cell, now};
                }
            }
        }
    }
    if (clearCells.empty()) return leastCrowded;
    return BuildingSpot{roomiestClearCell(crowd, tileTag, clearCells, distanceOf), 0};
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

namespace {

/// How far off one axis a direction may lean and still count as lying along it: about 14 degrees.
constexpr double kAlongAxis = 0.25;

int sideOf(double along, double across) {
    if (std::abs(along) < kAlongAxis * std::abs(across)) return 0;
    return along < 0 ? -1 : 1;
}

Point screenMiddle(const Tile& island) {
    const IsoVec middle = islandCenter(island);
    return {Iso::screenX(middle.x, middle.y), Iso::screenY(middle.x, middle.y)};
}

}  // namespace

std::optional<Playfield::ScreenSide> Playfield::whereExpansionLies(int storeItemId) const {
    Ref<Tile> expansion;
    Ref<Tile> largest;
    for (const Ref<Tile>& island : m_PlayerIslands) {
        if (isLocked(*island)) {
            const Ref<TileGameDataVO> data = island->tileGameData();
            if (data && data->storeItemId == storeItemId) expansion = island;
        } else if (!largest || island->xTiles() * island->yTiles() > largest->xTiles() * largest->yTiles()) {
            largest = island;
        }
    }
    if (!expansion || !largest) return std::nullopt;
    const Point from = screenMiddle(*largest);
    const Point to = screenMiddle(*expansion);
    const double dx = to.x - from.x;
    const double dy = to.y - from.y;
    return ScreenSide{.across = sideOf(dx, dy), .down = sideOf(dy, dx)};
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
