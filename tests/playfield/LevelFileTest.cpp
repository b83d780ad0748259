/*
 * Checks that level records survive the AMF3 format in both directions. Some tests build the
 * stored members by hand and decode them into typed records; others write records from live
 * objects and read those back. A class alias on each map tells the decoder which record to create,
 * so the aliases must be registered before decoding. Members that hold their default are left out
 * when written, and the reader has to supply the same defaults. A tile record also needs its
 * definition after decoding, through postReadObject, to settle its depth push.
 */
#include "engine/objects/LevelRect.h"
#include "engine/objects/RectGameDataVO.h"
#include "engine/objects/Tile.h"
#include "engine/playfield/LevelDozads.h"
#include "engine/playfield/Playfield.h"
#include "engine/tags/TileTag.h"
#include "platform/codec/Amf3.h"

#include <gmock/gmock.h>

namespace driftkin {
namespace {

constexpr char kPrefix[] = "com.vivevurizarav.engine.vo.";

// Builds a map that is encoded as an instance of the named class; without the alias the decoder
// could not tell which record it stands for.
ValueMap typed(const std::string& name, std::initializer_list<ValueMap::Entry> entries) {
    ValueMap map(entries);
    map.alias = kPrefix + name;
    return map;
}

// Sends the map through real bytes, so encoding and decoding are both under test. Callers assert
// the result before they go into its lists.
Ref<PlayfieldDozadVO> decodeLevel(const ValueMap& root) {
    Playfield::registerClassAliases();
    return amf3::decode(amf3::encode(root)).object<PlayfieldDozadVO>();
}

// Wraps the records in an otherwise plain level, so that a test spells out only the members it is
// about.
ValueMap levelWith(ValueList tiles, ValueList objects = {}, int version = 2) {
    return typed("PlayfieldDozadVO", {{"m_Version", version},
                                      {"m_HighestLuid", 500},
                                      {"m_AssetDozads", ValueList{}},
                                      {"m_TileDozads", std::move(tiles)},
                                      {"m_GameObjDozads", std::move(objects)},
                                      {"m_ColorChips", ValueList{}}});
}

TEST(LevelFile, AbsentTileMembersTakeTheirDefaults) {
    const ValueMap bare = typed("TileDozadVO", {{"col", 4}, {"row", -3}, {"id", 12}, {"luid", 7}});
    const Ref<PlayfieldDozadVO> level = decodeLevel(levelWith(listOf(bare)));
    ASSERT_TRUE(level);
    EXPECT_EQ(level->m_HighestLuid, 500);
    ASSERT_EQ(level->m_TileDozads.size(), 1u);
    TileDozadVO& tile = *level->m_TileDozads[0];
    const Ref<TileTag> tag = make<TileTag>(12);
    tag->depthPush = 3;
    // The definition is handed over after decoding, since the stored record carries just its id.
    tile.postReadObject(tag);
    EXPECT_EQ(tile.col, 4);
    EXPECT_EQ(tile.row, -3);
    EXPECT_EQ(tile.luid, 7);
    EXPECT_EQ(tile.z, 0);
    EXPECT_EQ(tile.rot, 0);
    EXPECT_EQ(tile.region, 0);
    // Not all defaults are zero: an absent layer is 1, as 0 is the background, an absent scale is
    // 1 and absent loot is -1.
    EXPECT_EQ(tile.layer, 1);
    EXPECT_EQ(tile.scale, 1);
    EXPECT_EQ(tile.loot, -1);
    EXPECT_EQ(tile.respawn, 0);
    EXPECT_EQ(tile.name, "");
    EXPECT_EQ(tile.tintStr, "");
    // Absent, the depth push is the definition's.
    EXPECT_EQ(tile.depthPushValue(), 3);
    EXPECT_FALSE(tile.gameData);
}

TEST(LevelFile, StoredMembersWinAndWholeNumbersAreTruncated) {
    const ValueMap tile = typed("TileDozadVO", {{"col", 2.9},
                                                {"row", -1.9},
                                                {"id", 1},
                                                {"luid", 0},
                                                {"depthPush", 0},
                                                {"layer", 0},
                                                {"scale", 25},
                                                {"name", "instance17"}});
    const Ref<PlayfieldDozadVO> level = decodeLevel(levelWith(listOf(tile), {}, 3));
    ASSERT_TRUE(level);
    EXPECT_EQ(level->m_Version, 3);
    TileDozadVO& record = *level->m_TileDozads[0];
    record.postReadObject(make<TileTag>(1));
    // Truncation goes towards zero, so -1.9 becomes -1, not the -2 that rounding down would give.
    EXPECT_EQ(record.col, 2);
    EXPECT_EQ(record.row, -1);
    // A stored depth push of 0 is not replaced by the definition's.
    const Ref<TileTag> pushing = make<TileTag>(1);
    pushing->depthPush = 5;
    // A definition that pushes by 5 makes the difference visible: a stored 0 must count as
    // present, so it can't double as the sign for absent.
    record.postReadObject(pushing);
    EXPECT_EQ(record.depthPushValue(), 0);
    EXPECT_EQ(record.layer, 0);
    EXPECT_EQ(record.scale, 25);
    EXPECT_EQ(record.name, "instance17");
}

TEST(LevelFile, ObjectRecordsKeepTheirClassAndDefaults) {
    const ValueMap beast = typed("GameObjDozadVO", {{"col", 1}, {"row", 2}, {"id", 31}, {"luid", 0}, {"type", 0}});
    const ValueMap rect =
        typed("GameObjDozadVO",
              {{"col", 5}, {"row", 5}, {"id", 0}, {"luid", 9}, {"type", 5}, {"region", 3}, {"group", "walls"}});
    const Ref<PlayfieldDozadVO> level = decodeLevel(levelWith({}, listOf(beast, rect)));
    ASSERT_TRUE(level);
    ASSERT_EQ(level->m_GameObjDozads.size(), 2u);
    const GameObjDozadVO& first = *level->m_GameObjDozads[0];
    EXPECT_EQ(first.id, 31);
    EXPECT_EQ(first.region, 0);
    EXPECT_EQ(first.loot, -1);
    // Without stored game data the record holds none, and code that reads it must allow for that.
    EXPECT_FALSE(first.gameData);
    const GameObjDozadVO& second = *level->m_GameObjDozads[1];
    EXPECT_EQ(second.type, 5);
    EXPECT_EQ(second.region, 3);
    EXPECT_EQ(second.group, "walls");
}

TEST(LevelFile, AWrittenRecordLeavesOutWhatHoldsItsDefaultAndReadsBackTheSame) {
    // Registered here as well, because the first record is written before decodeLevel runs.
    Playfield::registerClassAliases();
    const Ref<TileTag> tag = make<TileTag>(12);
    tag->itemType = TileTag::ITEM_TYPE_DECOR;
    const Ref<Tile> plain = make<Tile>();
    plain->setTag(tag);
    plain->pos = {4, -3, 0};
    plain->setLuid(7);
    plain->setRot(GameObj::FRONT_RIGHT);
    const ValueMap bare = make<TileDozadVO>(*plain)->toWritten();
    // These five are written for every record here, even at a value that could pass for a default,
    // such as a type or luid of 0 in other tests.
    for (const char* member : {"col", "row", "id", "luid", "type"}) EXPECT_TRUE(bare.contains(member)) << member;
    // The tile has its rotation set, yet rot is left out, so FRONT_RIGHT counts as the default.
    for (const char* member :
         {"z", "rot", "region", "depthPush", "layer", "scale", "name", "group", "tintStr", "loot", "respawn"}) {
        EXPECT_FALSE(bare.contains(member)) << member;
    }

    const Ref<Tile> dressed = make<Tile>();
    dressed->setTag(tag);
    dressed->pos = {2, 5, 1.5};
    dressed->setRegion(3);
    dressed->layer = Playfield::LAYER_BACKGROUND;
    // Differs from the definition's push, so it has to be stored; left out, it would read back as
    // the definition's value.
    dressed->depthPush = -2;
    dressed->_scale = 2;
    dressed->group = "gates";
    dressed->loot = 4;
    const Ref<PlayfieldDozadVO> level = decodeLevel(levelWith(listOf(make<TileDozadVO>(*dressed)->toWritten())));
    ASSERT_TRUE(level);
    TileDozadVO& read = *level->m_TileDozads[0];
    read.postReadObject(tag);
    EXPECT_EQ(read.col, 2);
    EXPECT_EQ(read.row, 5);
    EXPECT_EQ(read.id, 12);
    EXPECT_EQ(read.z, 1.5);
    EXPECT_EQ(read.region, 3);
    EXPECT_EQ(read.layer, 0);
    EXPECT_EQ(read.depthPushValue(), -2);
    EXPECT_EQ(read.scale, 2);
    EXPECT_EQ(read.group, "gates");
    EXPECT_EQ(read.loot, 4);
    // The type comes from the definition's item type, not from a field set on the tile.
    EXPECT_EQ(read.type, TileTag::ITEM_TYPE_DECOR);

    const Ref<LevelRect> rect = make<LevelRect>();
    rect->pos = {5, 6, 0};
    rect->setLuid(9);
    rect->name = "spawn";
    const ValueMap object = make<GameObjDozadVO>(*rect)->toWritten();
    EXPECT_TRUE(object.contains("name"));
    for (const char* member : {"z", "rot", "region", "group", "loot", "respawn"}) {
        EXPECT_FALSE(object.contains(member)) << member;
    }
    const Ref<PlayfieldDozadVO> objects = decodeLevel(levelWith({}, listOf(object)));
    ASSERT_TRUE(objects);
    EXPECT_EQ(objects->m_GameObjDozads[0]->type, GameObj::CLASS_RECT);
    EXPECT_EQ(objects->m_GameObjDozads[0]->name, "spawn");
    EXPECT_EQ(objects->m_GameObjDozads[0]->col, 5);
    // The nested game data must come back as its own class, not as a plain map, which takes an
    // alias for that class too.
    EXPECT_TRUE(refCast<RectGameDataVO>(objects->m_GameObjDozads[0]->gameData));
}

}  // namespace
}  // namespace driftkin
