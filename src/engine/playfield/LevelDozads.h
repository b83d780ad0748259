#pragma once

#include "platform/core/Core.h"

namespace driftkin {

class GameObj;
class Tile;
struct TileTag;

/// An asset that a level file carries with it; read and not used.
struct AssetDozadVO final : Object {
    Bytes m_ByteArray;
    std::string m_Filename;

    static void describe(Members<AssetDozadVO>& m);
};

/// One tile of a level file. Members that a writer leaves out keep the defaults below.
struct TileDozadVO final : Object {
    TileDozadVO() = default;
    /// The record of a tile on the playfield, as a level is written.
    explicit TileDozadVO(const Tile& tile);

    int col = 0;
    int row = 0;
    int id = 0;
    int luid = 0;
    double z = 0;
    int rot = 0;
    int region = 0;
    /// Absent means the depth push of the tile's definition.
    std::optional<double> depthPush = {};
    /// The item type of the definition when the file was written.
    int type = 0;
    int layer = 1;
    double scale = 1;
    std::string name;
    std::string group;
    std::string tintStr;
    int loot = -1;
    double respawn = 0;
    Ref<Object> gameData;

    /// Fills what the file left out; null gives a depth push of 0.
    void postReadObject(const Ref<TileTag>& tileTag);
    double depthPushValue() const { return depthPush.value_or(0); }
    /// The record as a writer stores it: the optional members that hold their defaults are left out.
    ValueMap toWritten() const;

    static void describe(Members<TileDozadVO>& m);
};

/// One gameplay object of a level file: a beast, a rectangle or a path node.
struct GameObjDozadVO final : Object {
    GameObjDozadVO() = default;
    /// The record of a gameplay object on the playfield, as a level is written.
    explicit GameObjDozadVO(const GameObj& obj);

    int col = 0;
    int row = 0;
    int id = 0;
    int luid = 0;
    int type = 0;
    double z = 0;
    int rot = 0;
    int region = 0;
    std::string name;
    std::string group;
    int loot = -1;
    double respawn = 0;
    Ref<Object> gameData;

    /// Every absent member already holds its default.
    void postReadObject() {}
    /// The record as a writer stores it: the optional members that hold their defaults are left out.
    ValueMap toWritten() const;

    static void describe(Members<GameObjDozadVO>& m);
};

/// The root of a level file.
struct PlayfieldDozadVO final : Object {
    static constexpr int kCurrentVersion = 2;

    int m_Version = kCurrentVersion;
    int m_HighestLuid = 0;
    std::vector<Ref<AssetDozadVO>> m_AssetDozads;
    std::vector<Ref<TileDozadVO>> m_TileDozads;
    std::vector<Ref<GameObjDozadVO>> m_GameObjDozads;
    std::vector<std::uint32_t> m_ColorChips;

    static void describe(Members<PlayfieldDozadVO>& m);
};

/// The timings and counts of one level load, in milliseconds of the runtime's clock.
struct PlayfieldLoadStatsVO final : Object {
    int m_NumTiles = 0;
    int m_TotalLoads = 0;
    int m_LooseLoads = 0;
    std::int64_t m_StartTime = 0;
    std::int64_t m_DeserializeDelta = 0;
    std::int64_t m_FinishSnoLoadingDelta = 0;
    std::int64_t m_ParseLevelDelta = 0;
    std::int64_t m_ParseTileDelta = 0;
    std::int64_t m_ParseGameObjectDelta = 0;
    std::int64_t m_StopTime = 0;
    int m_NumForegroundTiles = 0;
    int m_TotalBytes = 0;
    std::string m_Filename;

    /// Also runs when the record is made.
    void start() override;
    void stop();
};

}  // namespace driftkin
