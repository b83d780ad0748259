#include "engine/playfield/LevelDozads.h"

#include "engine/tags/TileTag.h"
#include "platform/core/Clock.h"

namespace driftkin {

void AssetDozadVO::describe(Members<AssetDozadVO>& m) {
    m.field("m_ByteArray", &AssetDozadVO::m_ByteArray).field("m_Filename", &AssetDozadVO::m_Filename);
}

void TileDozadVO::postReadObject(const Ref<TileTag>& tileTag) {
    if (!depthPush) depthPush = tileTag ? tileTag->depthPush : 0;
}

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

void PlayfieldDozadVO::describe(Members<PlayfieldDozadVO>& m) {
    m.field("m_Version", &PlayfieldDozadVO::m_Version)
        .field("m_HighestLuid", &PlayfieldDozadVO::m_HighestLuid)
        .field("m_AssetDozads", &PlayfieldDozadVO::m_AssetDozads)
        .field("m_TileDozads", &PlayfieldDozadVO::m_TileDozads)
        .field("m_GameObjDozads", &PlayfieldDozadVO::m_GameObjDozads)
        .field("m_ColorChips", &PlayfieldDozadVO::m_ColorChips);
}

void PlayfieldLoadStatsVO::start() {
    m_StartTime = Clock::millis();
}

void PlayfieldLoadStatsVO::stop() {
    m_StopTime = Clock::millis();
}

}  // namespace driftkin
