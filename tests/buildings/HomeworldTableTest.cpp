// The homeworld's table of placed tiles, brought in line with the level file when the home level loads.

#include "engine/objects/GameObj.h"
#include "engine/objects/Tile.h"
#include "engine/tags/TileTag.h"
#include "generated/io2/TileSaveData.h"
#include "managers/buildings/HomeworldManager.h"
#include "support/game/RulesTest.h"

namespace driftkin {
namespace {

using HomeworldTable = test::RulesTest;

/// A tile of the player's build table with that luid, as the save holds it.
Ref<Tile> ownTile(int luid, bool matchedWithLevel) {
    // The save's own list makes the record and the tile is built from it, so one luid stands in
    // both the save and the build table.
    const auto record = Player::player->m_PlayerSaveData->m_Tiles.add();
    record->setLuid(luid);
    record->setTagId(TileTag::allTags().front()->id);
    const auto tile = Tile::io2Constructor(*record);
    tile->levelID = Player::kHomeLevelId;
    // This flag decides the first test: 40 carries it and stays, while 41 lacks it and goes.
    tile->m_InWorldBuilderData = matchedWithLevel;
    Player::player->buildTable.push_back(tile);
    return tile;
}

// The table's order is kept, so comparisons with this list check the order as well as the members.
std::vector<int> luidsOf(const std::vector<Ref<Tile>>& tiles) {
    std::vector<int> luids;
    for (const auto& tile : tiles) luids.push_back(tile->luid());
    return luids;
}

TEST_F(HomeworldTable, ALevelTileThatTheLevelFileNoLongerHoldsLeavesTheTableAndTheSave) {
    // A luid from the generator marks a tile as the player's. Tile 41 is just as unmatched, so
    // only the kind of luid tells the two apart.
    const int placed = GameObj::getNewBuildUID();
    player().buildTable.clear();
    ownTile(40, true);
    ownTile(41, false);
    ownTile(placed, false);
    const auto removed = listenTo(Player::EVENT_TILE_REMOVED);
    // Counted after the three tiles were added, so a difference of one is the record of tile 41.
    const int records = save().m_Tiles.length();

    HomeworldManager::checkHomeworldChanges(nullptr);
    EXPECT_EQ(luidsOf(player().buildTable), (std::vector<int>{40, placed})) << "tiles the player placed stay";
    EXPECT_EQ(removed->count(), 1);
    EXPECT_EQ(save().m_Tiles.length(), records - 1);
}

TEST_F(HomeworldTable, AFixedTileOfTheLevelWinsOverATableTileWithItsLuid) {
    const auto fixedTag = std::ranges::find_if(
        TileTag::allTags(), [](const auto& tag) { return !tag->isMovable() && !tag->getForceBuildTable(); });
    // The iterator is dereferenced below, so the test must stop here when nothing was found.
    ASSERT_NE(fixedTag, TileTag::allTags().end()) << "the content has a tile that never moves";
    player().buildTable.clear();
    const auto own = ownTile(50, true);
    ownTile(51, true);
    const auto levelTile = [](int luid, const Ref<TileTag>& tag) {
        auto tile = make<Tile>();
        tile->setTag(tag);
        tile->setLuid(luid);
        return tile;
    };
    // Both luids are in the table too, but only 50 comes with the fixed tag.
    const std::vector<Ref<Tile>> level{levelTile(50, *fixedTag), levelTile(51, own->tag())};

    HomeworldManager::checkPlayfieldTable(level, nullptr);
    EXPECT_EQ(luidsOf(player().buildTable), std::vector<int>{51}) << "a tile that may move keeps its table entry";
}

}  // namespace
}  // namespace driftkin
