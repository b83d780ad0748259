#pragma once

#include "platform/core/Core.h"

namespace driftkin {

class Player;
class Tile;

/// How a bought expansion is recorded.
struct PurchaseExpansionOptions {
    bool fireStats = true;
};

/// Opens island expansions, and keeps the player's tiles in line with the level file. A null player means the main one.
class HomeworldManager {
public:
    static void init();
    static bool inited();

    /// Records the expansion and unlocks its tiles; false when nothing changed.
    static bool purchaseExpansion(Player& player, int storeItemId, const PurchaseExpansionOptions& options = {});

    static void setupHomeworld(const Ref<Player>& player = nullptr);
    /// Drops the level's tiles that the level file no longer holds.
    static void checkHomeworldChanges(const Ref<Player>& player = nullptr);
    /// Drops the player's tiles that double a fixed tile of the level.
    static void checkPlayfieldTable(const std::vector<Ref<Tile>>& tiles, const Ref<Player>& player = nullptr);

    /// Queues a tile until `updateAddedTiles` puts it on the playfield.
    static void addTile(Tile& tile);
    static void addTiles(const std::vector<Ref<Tile>>& tiles);
    static void clearAddedTiles();
    static void updateAddedTiles();
};

}  // namespace driftkin
