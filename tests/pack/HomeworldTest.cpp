// The homeworld's level and the art fields of its tiles, read from the content as it is written.

#include <set>

#include "pack/common/Node.h"
#include "pack/common/Templates.h"

namespace driftkin::pack {
namespace {

// Checks the homeworld level and the building tiles against the tables they depend on. The first
// call to content() loads the data tables and then the level into one Content, and the tests share
// it read-only. Each placed tile points at its definition in that same object, so footprints,
// island membership and screen areas are worked out from the loaded tables. Tests about the ground
// compare cells, while tests about drawing compare screen areas, which reach further than the
// cells.
const std::filesystem::path kContent = std::filesystem::path(DRIFTKIN_SOURCE_DIR) / "content";

// These constants belong to separate number ranges: kFloor and kDecoration are item types,
// kSpaceShip to kIncubation building ids, kBreedingDenTile a tile id and kMainIslandLuid a luid.
// Equal values, such as kHabitat and kMainIslandLuid, have nothing to do with each other.
constexpr int kFloor = 0;
constexpr int kDecoration = 11;
constexpr int kMostExpansions = 16;
constexpr int kSpaceShip = 36;
constexpr int kCommTower = 412;
constexpr int kHabitat = 1;
constexpr int kIncubation = 3;
constexpr int kStartCol = -7;
constexpr int kStartRow = -5;
constexpr int kBreedingDenTile = 120;
constexpr int kMainIslandLuid = 1;

struct Cell {
    int col;
    int row;
    // Orders by col, then row, which lets a Cell be a key in the maps and sets below.
    auto operator<=>(const Cell&) const = default;
};

struct TileDef {
    // The default equals kFloor, so a tile row without an itemType counts as an island.
    int itemType = 0;
    int xTiles = 1;
    int yTiles = 1;
    int buildingId = 0;
    /// The animation names of each upgrade level's art.
    std::vector<std::set<std::string>> levelAnims;
};

/// The screen area that a building's art keeps within, in half cells across and down from the cell (0, 0): as wide as
/// its footprint, from the footprint's front corner up to twice the footprint's depth on screen.
struct ScreenArea {
    int left;
    int right;
    int top;
    int bottom;

    // The anchor is the footprint's front cell. For a 2 by 3 tile at col 2, row 1, across is 1 and
    // front is 4, so the area runs from -1 to 4 across and from -6 to 4 down.
    static ScreenArea at(int col, int row, int xTiles, int yTiles) {
        const int across = col - row;
        const int front = col + row + 1;
        return {across - xTiles, across + yTiles, front - 2 * (xTiles + yTiles), front};
    }
    /// Areas that only touch do not meet.
    bool meets(const ScreenArea& other) const {
        return left < other.right && other.left < right && top < other.bottom && other.top < bottom;
    }
};

struct Placed {
    int col;
    int row;
    int id;
    int luid;
    int storeItemId;
    // Points into Content::tiles, whose map nodes keep their address as more tiles are added. It
    // is not owned here.
    const TileDef* def;

    /// The cells behind and to the left of the anchor, as a tile of rotation 0 covers them.
    std::vector<Cell> cells() const {
        // The anchor holds the highest col and row: a 2 by 2 tile at (5, 5) covers (5, 5), (5, 4),
        // (4, 5) and (4, 4).
        std::vector<Cell> covered;
        for (int i = 0; i < def->xTiles; ++i)
            for (int j = 0; j < def->yTiles; ++j) covered.push_back({col - i, row - j});
        return covered;
    }
    // Must agree with cells(). The lower bound is exclusive: with col 5 and xTiles 2, cols 4 and 5
    // are covered and 3 is not.
    bool covers(Cell cell) const {
        return col - def->xTiles < cell.col && cell.col <= col && row - def->yTiles < cell.row && cell.row <= row;
    }
    bool isIsland() const { return def->itemType == kFloor; }
    bool isBuilding() const { return def->buildingId != 0; }
    ScreenArea area() const { return ScreenArea::at(col, row, def->xTiles, def->yTiles); }
};

// Art is written either as a map with an animName or as a line of words whose third word is the
// name. A shorter line gives its last word, and an empty one an empty name.
std::string animName(const Node& file) {
    if (file.isMap()) return file.text("animName", "");
    std::istringstream words(file.text());
    std::string word, name;
    for (int k = 0; k < 3 && words >> word; ++k) name = word;
    return name;
}

/// The tables of every data file, with their templates written out.
struct Content {
    std::map<int, TileDef> tiles;
    /// Upgrade levels by building id.
    std::map<int, int> buildingLevels;
    /// The most beasts that a habitat building holds at any level, by building id.
    std::map<int, int> habitatCapacity;
    /// The reward of each store item: its type and id.
    std::map<int, std::vector<std::pair<std::string, std::string>>> storeRewards;
    std::vector<Placed> placed;

    // Loads in two passes: the templates of all files are gathered before any table is expanded,
    // so a table may use a template from a file that loads later. Rows that lack an id throw or
    // fail in at(), while optional fields fall back to defaults.
    Content() {
        std::vector<Node> files;
        Templates templates;
        for (const auto& path : filesBelow(kContent / "data", ".yaml")) {
            if (path.parent_path().filename() == "schema") continue;
            files.push_back(Node::load(path));
            if (const Node* defined = files.back().find("templates")) templates.define(*defined);
        }
        for (const Node& file : files) {
            const Node tileRows = templates.expand(file["tiles"]);
            for (const Node& row : tileRows.items()) {
                TileDef& def = tiles[row.at("id").integer()];
                def.itemType = int(row.number("itemType", 0));
                def.xTiles = int(row.number("xTiles", 1));
                def.yTiles = int(row.number("yTiles", 1));
                def.buildingId = int(row.number("buildingID", 0));
                for (const Node& level : row["upgrades"].items()) {
                    // Adds a set even for a level without filenames, so that the index in
                    // levelAnims stays the upgrade level.
                    std::set<std::string>& names = def.levelAnims.emplace_back();
                    for (const Node& art : level["filenames"].items()) names.insert(animName(art));
                }
            }
            for (const Node& row : file["buildings"].items()) {
                const int id = row.at("id").integer();
                buildingLevels[id] = int(row["upgrades"].items().size());
                // Only habitats get a capacity entry, and the habitat test picks its tiles by
                // that.
                if (row.text("type", "") != "habitat") continue;
                // Starts at 0 and rises to the largest level: capacities 2, 4 and 3 give 4.
                int& most = habitatCapacity[id];
                for (const Node& level : row["upgrades"].items())
                    most = std::max(most, int(level.number("m_Capacity", 0)));
            }
            const Node storeRows = templates.expand(file["storeItems"]);
            for (const Node& row : storeRows.items()) {
                // Creates the entry even when the item has no rewards, so finding an item does not
                // mean that it has one.
                auto& rewards = storeRewards[row.at("id").integer()];
                for (const Node& reward : row["m_Rewards"].items())
                    rewards.emplace_back(reward.text("m_Type", ""), reward.text("m_Id", ""));
            }
        }
        // The level comes last because each placed tile looks up its definition, and at() throws
        // for a tile id that no table defines.
        const Node level = templates.expand(Node::load(kContent / "levels" / "homeworld.yaml"));
        for (const Node& row : level["m_TileDozads"].items()) {
            const int id = row.at("id").integer();
            placed.push_back({row.at("col").integer(), row.at("row").integer(), id, row.at("luid").integer(),
                              int(row["gameData"].number("storeItemId", 0)), &tiles.at(id)});
        }
    }

    // Gives the first match in level order, or null when no tile has the luid.
    const Placed* byLuid(int luid) const {
        for (const Placed& tile : placed)
            if (tile.luid == luid) return &tile;
        return nullptr;
    }
    // Returns every match rather than the first, so that a caller can tell open space (none) and
    // overlapping islands (several) from the one island it expects.
    std::vector<const Placed*> islandsAt(Cell cell) const {
        std::vector<const Placed*> found;
        for (const Placed& tile : placed)
            if (tile.isIsland() && tile.covers(cell)) found.push_back(&tile);
        return found;
    }
};

const Content& content() {
    // Built once, on the first call. If loading throws, nothing is kept and the next call tries
    // again.
    static const Content loaded;
    return loaded;
}

TEST(Homeworld, TheStartingCellIsFreeOnAnOpenIslandThatTakesBuildings) {
    const Cell start{kStartCol, kStartRow};
    const auto islands = content().islandsAt(start);
    ASSERT_EQ(islands.size(), 1u);
    EXPECT_EQ(islands[0]->storeItemId, 0) << "locked";
    for (const Placed& tile : content().placed) {
        if (tile.isIsland()) continue;
        EXPECT_FALSE(tile.covers(start)) << "tile " << tile.luid;
        const int building = tile.def->buildingId;
        // Only the anchor is compared here; the test that everything stands on one island ties the
        // rest of the footprint to it.
        if (building == kSpaceShip || building == kCommTower)
            EXPECT_FALSE(islands[0]->covers({tile.col, tile.row})) << "the ship and the tower stand apart";
    }
}

TEST(Homeworld, HoldsTheBuildingsThatTheGameLooksFor) {
    const std::map<int, int> buildingOfLuid{{10, kSpaceShip}, {24, kHabitat}, {5, kIncubation}};
    for (const auto& [luid, building] : buildingOfLuid) {
        const Placed* tile = content().byLuid(luid);
        ASSERT_NE(tile, nullptr) << luid;
        EXPECT_EQ(tile->def->buildingId, building) << luid;
    }
    // The tower is found by its building id, so its luid may change, but there must be exactly
    // one.
    EXPECT_EQ(
        std::ranges::count_if(content().placed, [](const Placed& tile) { return tile.def->buildingId == kCommTower; }),
        1);
}

TEST(Homeworld, EverythingStandsWhollyOnOneIslandWithoutOverlapping) {
    std::map<Cell, int> taken;
    std::map<Cell, int> ground;
    for (const Placed& tile : content().placed) {
        // Islands and the things on them are kept in separate layers, since a building rightly
        // shares its cells with the ground.
        std::map<Cell, int>& layer = tile.isIsland() ? ground : taken;
        for (const Cell cell : tile.cells()) {
            // emplace leaves an earlier owner in place, so on a clash at->second names the tile
            // that came first.
            const auto [at, fresh] = layer.emplace(cell, tile.luid);
            EXPECT_TRUE(fresh) << "tiles " << at->second << " and " << tile.luid << " share " << cell.col << ", "
                               << cell.row;
        }
    }
    for (const Placed& tile : content().placed) {
        if (tile.isIsland()) continue;
        // The anchor picks the island and every other cell must lie on that same one, so a
        // footprint across two adjoining islands fails.
        const auto under = content().islandsAt({tile.col, tile.row});
        ASSERT_EQ(under.size(), 1u) << "tile " << tile.luid;
        for (const Cell cell : tile.cells()) EXPECT_TRUE(under[0]->covers(cell)) << "tile " << tile.luid;
    }
}

TEST(Homeworld, DecorationsOnTheIslandsThatTakeBuildingsStandOnlyInTheirCorners) {
    // A decoration's cell takes no building, and one along an edge cuts every footprint that would reach that edge: the
    // start island, which holds the buildings of the first hours, would lose its outer ring of cells.
    for (const Placed& island : content().placed) {
        if (!island.isIsland()) continue;
        const bool holdsShipOrTower = std::ranges::any_of(content().placed, [&](const Placed& tile) {
            const int building = tile.def->buildingId;
            return (building == kSpaceShip || building == kCommTower) && island.covers({tile.col, tile.row});
        });
        if (holdsShipOrTower) continue;
        // The island's anchor is its highest cell: 10 cells wide at col 4, it begins at col -5.
        const int firstCol = island.col - island.def->xTiles + 1;
        const int firstRow = island.row - island.def->yTiles + 1;
        for (const Placed& tile : content().placed) {
            if (tile.def->itemType != kDecoration || !island.covers({tile.col, tile.row})) continue;
            const bool inACorner =
                (tile.col == firstCol || tile.col == island.col) && (tile.row == firstRow || tile.row == island.row);
            EXPECT_TRUE(inACorner) << "decoration " << tile.luid << " at " << tile.col << ", " << tile.row
                                   << " on island " << island.luid;
        }
    }
}

TEST(Homeworld, EachStartingBuildingHasItsOwnPartOfTheScreen) {
    std::vector<const Placed*> buildings;
    for (const Placed& tile : content().placed)
        if (tile.isBuilding()) buildings.push_back(&tile);
    // An exact count, so a building added to the level needs this number raised. Four buildings
    // make six pairs below.
    ASSERT_EQ(buildings.size(), 4u);
    for (std::size_t a = 0; a < buildings.size(); ++a) {
        for (std::size_t b = a + 1; b < buildings.size(); ++b)
            EXPECT_FALSE(buildings[a]->area().meets(buildings[b]->area()))
                << "buildings " << buildings[a]->luid << " and " << buildings[b]->luid;
    }
}

TEST(Homeworld, TheMainIslandKeepsASpotForTheBreedingDenWhereItDrawsOverNoBuilding) {
    // The tutorial has the player buy the den, and the store offers it such a spot when there is one.
    const Placed& island = *content().byLuid(kMainIslandLuid);
    const TileDef& den = content().tiles.at(kBreedingDenTile);
    std::set<Cell> taken;
    for (const Placed& tile : content().placed)
        if (!tile.isIsland()) std::ranges::copy(tile.cells(), std::inserter(taken, taken.end()));
    int spots = 0;
    for (int col = island.col - island.def->xTiles + 1; col <= island.col; ++col) {
        for (int row = island.row - island.def->yTiles + 1; row <= island.row; ++row) {
            // A trial tile that never joins the level; it only lends its cells() and area() to the
            // checks.
            const Placed spot{col, row, kBreedingDenTile, 0, 0, &den};
            const bool free = std::ranges::all_of(
                spot.cells(), [&](Cell cell) { return island.covers(cell) && !taken.contains(cell); });
            // Free cells are not enough, because an area is twice as deep as its footprint: a 1 by
            // 1 tile at (-1, -1) still meets the area of one at (0, 0).
            const bool apart = std::ranges::none_of(content().placed, [&](const Placed& tile) {
                return tile.isBuilding() && tile.area().meets(spot.area());
            });
            if (free && apart) ++spots;
        }
    }
    EXPECT_GT(spots, 0);
}

TEST(Homeworld, EachLockedIslandOpensWithAnExpansionThatTheStoreSells) {
    // A set, so islands opened by the same item count as one expansion.
    std::set<int> expansions;
    for (const Placed& tile : content().placed) {
        if (tile.storeItemId == 0) continue;
        EXPECT_TRUE(tile.isIsland()) << tile.luid;
        expansions.insert(tile.storeItemId);
        const auto item = content().storeRewards.find(tile.storeItemId);
        ASSERT_NE(item, content().storeRewards.end()) << tile.storeItemId;
        ASSERT_FALSE(item->second.empty());
        // The first reward must carry the item's own id as text: store item 7 needs the pair
        // "expansion" and "7".
        EXPECT_EQ(item->second.front(), std::pair(std::string("expansion"), std::to_string(tile.storeItemId)));
    }
    EXPECT_GE(expansions.size(), 1u);
    EXPECT_LE(expansions.size(), std::size_t(kMostExpansions));
}

TEST(BuildingTiles, AHabitatHasAPlaceInsideItsBorderForEachBeastItCanHold) {
    int habitats = 0;
    for (const auto& [id, def] : content().tiles) {
        const auto capacity = content().habitatCapacity.find(def.buildingId);
        if (capacity == content().habitatCapacity.end()) continue;
        ++habitats;
        // Taking 2 off each side removes the border ring: a 5 by 5 habitat has 9 places inside.
        EXPECT_GE((def.xTiles - 2) * (def.yTiles - 2), capacity->second) << id;
    }
    EXPECT_GE(habitats, 1);
}

TEST(BuildingTiles, ShowEachUpgradeLevelOfTheirBuildingIdleWorkingAndUnderConstruction) {
    int buildings = 0;
    for (const auto& [id, def] : content().tiles) {
        if (def.buildingId <= 0) continue;
        ++buildings;
        ASSERT_TRUE(content().buildingLevels.contains(def.buildingId)) << id;
        // Stops the test on a mismatch, so the loop below covers exactly the building's levels.
        ASSERT_EQ(int(def.levelAnims.size()), content().buildingLevels.at(def.buildingId)) << id;
        for (std::size_t level = 0; level < def.levelAnims.size(); ++level) {
            // Levels count from 0 in the names, so the first level needs idle0, working0 and
            // construct0.
            for (const char* base : {"idle", "working", "construct"})
                EXPECT_TRUE(def.levelAnims[level].contains(base + std::to_string(level))) << id << " " << base << level;
        }
    }
    // Counts tiles rather than distinct buildings, so two tiles of one building count twice.
    EXPECT_EQ(buildings, 13);
}

}  // namespace
}  // namespace driftkin::pack
