/*
 * Turns live tiles and gameplay objects into level records, and those records into value maps for
 * writing. The constructors copy the state of an object, `toWritten` drops the optional members
 * that hold their defaults, and the `describe` functions bind member names to members. The
 * defaults named in `toWritten` have to agree with the member initializers of the records, because
 * a member that was left out is restored from those.
 */
#include "engine/playfield/LevelDozads.h"

#include "engine/objects/Monster.h"
#include "engine/objects/Tile.h"
#include "engine/tags/TileTag.h"
#include "platform/core/ClassInfo.h"
#include "platform/core/Clock.h"

namespace driftkin {

namespace {

/// Sets a member only when it differs from the value that a reader takes for an absent one.
template <class T>
void setUnlessDefault(ValueMap& record, const char* name, const T& value, const T& absent) {
    if (value != absent) record.set(name, value);
}

void setUnlessEmpty(ValueMap& record, const char* name, const std::string& value) {
    if (!value.empty()) record.set(name, value);
}

}  // namespace

void AssetDozadVO::describe(Members<AssetDozadVO>& m) {
    m.field("m_ByteArray", &AssetDozadVO::m_ByteArray).field("m_Filename", &AssetDozadVO::m_Filename);
}

void TileDozadVO::postReadObject(const Ref<TileTag>& tileTag) {
    // Tests whether a value is present, not whether it is 0, so a 0 that was read from the file is
    // kept.
    if (!depthPush) depthPush = tileTag ? tileTag->depthPush : 0;
}

// A tile without a definition is recorded with an id and a type of 0.
TileDozadVO::TileDozadVO(const Tile& tile)
    : col(tile.col()),
      row(tile.row()),
      id(tile.tag() ? tile.tag()->id : 0),
      luid(tile.luid()),
      z(tile.pos.z),
      rot(tile.rot()),
      region(tile.region()),
      type(tile.tag() ? tile.tag()->itemType : 0),
      layer(tile.layer),
      scale(tile._scale),
      name(tile.name),
      group(tile.group),
      tintStr(tile.tintStr),
      loot(tile.loot),
      respawn(tile.respawn),
      gameData(tile.gameData) {
    // A depth push of 0 is left out, so that a reader takes the definition's.
    if (tile.depthPush != 0) depthPush = tile.depthPush;
}

ValueMap TileDozadVO::toWritten() const {
    // These four are written even when they are 0; everything after them is optional.
    ValueMap record{{"col", col}, {"row", row}, {"id", id}, {"luid", luid}};
    record.alias = classInfoOf<TileDozadVO>().alias();
    setUnlessDefault(record, "z", z, 0.0);
    setUnlessDefault(record, "rot", rot, 0);
    setUnlessDefault(record, "region", region, 0);
    // An absent depth push and one of 0 are written alike, which also covers a 0 that
    // `postReadObject` filled in.
    if (depthPush && *depthPush != 0) record.set("depthPush", *depthPush);
    setUnlessDefault(record, "type", type, 0);
    setUnlessDefault(record, "layer", layer, 1);
    setUnlessDefault(record, "scale", scale, 1.0);
    setUnlessEmpty(record, "name", name);
    setUnlessEmpty(record, "group", group);
    setUnlessEmpty(record, "tintStr", tintStr);
    // The default is -1, so a loot value of 0 is written.
    setUnlessDefault(record, "loot", loot, -1);
    setUnlessDefault(record, "respawn", respawn, 0.0);
    if (gameData) record.set("gameData", Value(gameData.get()));
    return record;
}

// The names are the same as those `toWritten` sets, so a member added to one belongs in the other
// too. The depth push goes through accessors because it is optional: reading an absent one gives
// 0, and assigning any number, 0 included, makes it present.
void TileDozadVO::describe(Members<TileDozadVO>& m) {
    m.field("col", &TileDozadVO::col)
        .field("row", &TileDozadVO::row)
        .field("id", &TileDozadVO::id)
        .field("luid", &TileDozadVO::luid)
        .field("z", &TileDozadVO::z)
        .field("rot", &TileDozadVO::rot)
        .field("region", &TileDozadVO::region)
        .property(
            "depthPush", [](TileDozadVO& self) { return self.depthPushValue(); },
            [](TileDozadVO& self, double value) { self.depthPush = value; })
        .field("type", &TileDozadVO::type)
        .field("layer", &TileDozadVO::layer)
        .field("scale", &TileDozadVO::scale)
        .field("name", &TileDozadVO::name)
        .field("group", &TileDozadVO::group)
        .field("tintStr", &TileDozadVO::tintStr)
        .field("loot", &TileDozadVO::loot)
        .field("respawn", &TileDozadVO::respawn)
        .field("gameData", &TileDozadVO::gameData);
}

// The id keeps its default of 0 for every object that is not a `Monster`, so the class type is
// what tells such objects apart.
GameObjDozadVO::GameObjDozadVO(const GameObj& obj)
    : col(obj.col()),
      row(obj.row()),
      luid(obj.luid()),
      type(obj.classType),
      z(obj.pos.z),
      rot(obj.rot()),
      region(obj.region()),
      name(obj.name),
      group(obj.group),
      loot(obj.loot),
      respawn(obj.respawn),
      gameData(obj.gameData) {
    // Only a beast names a definition.
    if (const auto* beast = dynamic_cast<const Monster*>(&obj)) id = beast->id();
}

// The type belongs to the members that are always written here, unlike in a tile's record, where a
// type of 0 is left out.
ValueMap GameObjDozadVO::toWritten() const {
    ValueMap record{{"col", col}, {"row", row}, {"id", id}, {"luid", luid}, {"type", type}};
    record.alias = classInfoOf<GameObjDozadVO>().alias();
    setUnlessDefault(record, "z", z, 0.0);
    setUnlessDefault(record, "rot", rot, 0);
    setUnlessDefault(record, "region", region, 0);
    setUnlessEmpty(record, "name", name);
    setUnlessEmpty(record, "group", group);
    setUnlessDefault(record, "loot", loot, -1);
    setUnlessDefault(record, "respawn", respawn, 0.0);
    if (gameData) record.set("gameData", Value(gameData.get()));
    return record;
}

// Uses the same names as `toWritten` above; both lists have to change together.
void GameObjDozadVO::describe(Members<GameObjDozadVO>& m) {
    m.field("col", &GameObjDozadVO::col)
        .field("row", &GameObjDozadVO::row)
        .field("id", &GameObjDozadVO::id)
        .field("luid", &GameObjDozadVO::luid)
        .field("type", &GameObjDozadVO::type)
        .field("z", &GameObjDozadVO::z)
        .field("rot", &GameObjDozadVO::rot)
        .field("region", &GameObjDozadVO::region)
        .field("name", &GameObjDozadVO::name)
        .field("group", &GameObjDozadVO::group)
        .field("loot", &GameObjDozadVO::loot)
        .field("respawn", &GameObjDozadVO::respawn)
        .field("gameData", &GameObjDozadVO::gameData);
}

// The three record lists are bound as whole vectors, and their elements are described by their own
// classes.
void PlayfieldDozadVO::describe(Members<PlayfieldDozadVO>& m) {
    m.field("m_Version", &PlayfieldDozadVO::m_Version)
        .field("m_HighestLuid", &PlayfieldDozadVO::m_HighestLuid)
        .field("m_AssetDozads", &PlayfieldDozadVO::m_AssetDozads)
        .field("m_TileDozads", &PlayfieldDozadVO::m_TileDozads)
        .field("m_GameObjDozads", &PlayfieldDozadVO::m_GameObjDozads)
        .field("m_ColorChips", &PlayfieldDozadVO::m_ColorChips);
}

// A second call restarts the measurement, as it overwrites the earlier time.
void PlayfieldLoadStatsVO::start() {
    m_StartTime = Clock::millis();
}

// Stores the moment only; the duration is the difference from `m_StartTime`, and means nothing
// before this has run.
void PlayfieldLoadStatsVO::stop() {
    m_StopTime = Clock::millis();
}

}  // namespace driftkin
