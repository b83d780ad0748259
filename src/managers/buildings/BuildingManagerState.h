#pragma once

#include <array>

#include "platform/core/Core.h"

namespace driftkin {

class Tile;
struct BuildingTagVO;
struct CraftableItemDozad;

namespace buildings {

/// A building tile of the loaded level with the number of its scheduled appointments; the entry does not keep it.
struct ActiveTile {
    Weak<Tile> tile;
    int count = 0;
};

/// What the building manager's source files share.
struct State {
    std::vector<Ref<BuildingTagVO>> m_AllTags;
    std::vector<Ref<CraftableItemDozad>> m_CraftableItemDozads;
    /// By minus the error code; localized at start-up.
    std::array<std::string, 11> s_AppointmentErrorStrings = {"none",
                                                             "no such slot",
                                                             "slot busy",
                                                             "missing options",
                                                             "invalid options",
                                                             "insufficient funds",
                                                             "insufficient quality",
                                                             "building upgrading",
                                                             "insufficient storage",
                                                             "incompatible options",
                                                             "limit reached"};

    bool m_Inited = false;
    bool m_OnGameLoadCompleteCalled = false;
    /// In the order in which the tiles became active.
    std::vector<ActiveTile> m_ActiveTiles;
    int s_DisplayTimerTicks = 0;
    int s_TileTimerTicks = 0;
    bool m_maxLunarDialogShown = false;
    bool m_maxDustDialogShown = false;
};

State& state();

/// Reads the catalogue from the data file, localizes it and rebuilds the laboratory items.
void loadCatalogue();

/// The living tiles of the active set, in its order.
std::vector<Ref<Tile>> activeTiles();

/// The type of the tile's building, or "" for a tile that is no building.
std::string buildingType(const Tile& tile);
bool isBuildingType(const Tile& tile, const char* type);

/// The current server time, in seconds.
double now();

}  // namespace buildings
}  // namespace driftkin
