#pragma once

#include "engine/playfield/PlayfieldOptions.h"

namespace driftkin {

class Playfield;

struct GroundOptions {
    bool useCache = false;
    /// The answer where no floor or ramp lies; the position's own height when absent.
    std::optional<double> currentGroundZ = {};
    /// Receives the tile under the position, if there is one.
    Ref<Tile>* groundTile = nullptr;
};

struct NavPathOptions {
    std::optional<int> maxTileLookups = {};
    std::optional<int> maxIterations = {};
    /// Takes the short-range limits, whatever the two above say.
    bool shortRange = false;
    /// Coming this close to the goal counts as arriving.
    double distThresh = 0;
    bool ignoreGoalPosCollision = false;
    /// Replaces the playfield of this and all later searches.
    Ref<Playfield> playfield = {};
};

/// Finds ground heights and walking routes over the playfield's collision grid, one search at a time.
class Nav {
public:
    static constexpr int MAX_ITERATIONS_IN_NAV_PATH = 3500;
    static constexpr int MAX_TILE_LOOKUPS = 1500;
    static constexpr int SHORT_RANGE_MAX_ITERATIONS_IN_NAV_PATH = 250;
    static constexpr int SHORT_RANGE_MAX_TILE_LOOKUPS = 150;

    Nav() = delete;

    static void init();
    static bool inited();
    static Ref<Playfield> playfield();
    static void setPlayfield(const Ref<Playfield>& value);
    static void clearCache();

    static double getGroundZ(const IsoVec& pos, const GroundOptions& options = {});
    static Ref<Tile> getTileAt(const IsoVec& pos, int itemType, const TilesAtOptions& options = {});
    static IsoVec getNearestWalkableRoundedTileCoords(const IsoVec& pos, const IsoVec& guidePoint,
                                                      const Moby* ignoreMoby);
    /// The positions from the one after the start up to the goal; empty when no route was found.
    static std::vector<IsoVec> makeNavPath(const IsoVec& start, const IsoVec& goal, const Moby* ignoreMoby,
                                           const NavPathOptions& options = {});
    /// Whether a creature can walk the straight line between the points.
    static bool pointsAreWalkable(const IsoVec& p1, const IsoVec& p2, const Moby* ignoreMoby,
                                  const NavPathOptions& options = {});
};

}  // namespace driftkin
