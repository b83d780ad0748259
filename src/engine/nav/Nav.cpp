/*
 * Answers where the ground lies and how a creature can walk over the collision grid, by a
 * best-first search over cells and by sampling a straight line. A search clears the caches,
 * settles the playfield, picks a start and a goal cell, then takes cells from the queue and adds
 * their neighbours until it arrives and follows the parent links back. The playfield, the caches,
 * the lookup count and the scratch pool are shared by all callers, so two searches must not
 * overlap. Cached answers are keyed by position alone, which is why both walking queries begin
 * with clearCache.
 */
#include "engine/nav/Nav.h"

#include "engine/nav/NavPriorityQueue.h"
#include "engine/objects/Tile.h"
#include "engine/playfield/IsoVecScratchPool.h"
#include "engine/playfield/Playfield.h"
#include "engine/tags/TileTag.h"
#include "game/Debug.h"

namespace driftkin {
namespace {

constexpr int kScratchPoolNumElements = 32;
constexpr double kNearestRingStep = 0.1;
constexpr double kNearestRingLimit = 2;
// The rings go on to about this radius even when a nearer one has found a cell, so that the guide
// point can choose among cells on several sides.
constexpr double kNearestRingMinStop = 1;
// A squared distance: a candidate 1000 or more away from the guide point is not chosen.
constexpr double kFarGuideDistSqr = 1000000;
constexpr double kWalkSampleStart = 0.4;
// Samples lie 0.8 apart and probes reach 0.4 along each axis, so on a line along x or y the probes
// of neighbouring samples meet and leave no gap.
constexpr double kWalkSampleStep = 0.8;
constexpr double kWalkProbeReach = 0.4;
constexpr double kMaxStepHeight = 0.5;

Ref<Playfield> s_Playfield;
std::unique_ptr<IsoVecScratchPool> s_Pool;
int s_TileLookUpCnt = 0;
// An answer holds for one ignoreMoby and one playfield, and neither is part of the key.
std::unordered_map<std::uint32_t, bool> s_WalkableCache;
std::unordered_map<std::uint32_t, Ref<Tile>> s_TileCache;

// Creates the pool on first use, so a search works even if init was never called.
IsoVecScratchPool& pool() {
    if (!s_Pool) Nav::init();
    return *s_Pool;
}

bool isLeftRamp(const Ref<Tile>& tile) {
    return tile && tile->type() == TileTag::ITEM_TYPE_LRAMP;
}

bool isRightRamp(const Ref<Tile>& tile) {
    return tile && tile->type() == TileTag::ITEM_TYPE_RRAMP;
}

bool isRamp(const Ref<Tile>& tile) {
    return isLeftRamp(tile) || isRightRamp(tile);
}

/// Only these lookups count towards a search's limit.
bool isWalkable(const IsoVec& pos, const Moby* ignoreMoby) {
    const std::uint32_t key = pos.uintKey();
    if (const auto found = s_WalkableCache.find(key); found != s_WalkableCache.end()) return found->second;
    const bool walkable = s_Playfield->isTileWalkable(pos, {.ignoreMoby = ignoreMoby});
    s_WalkableCache.emplace(key, walkable);
    ++s_TileLookUpCnt;
    return walkable;
}

Ref<Tile> groundTileAt(const IsoVec& pos) {
    return Nav::getTileAt(pos, TileTag::ITEM_TYPE_FLOORS_AND_RAMPS);
}

// False means that neither the options, the stored value nor the global instance gave a playfield.
// Callers must then stop, since isWalkable uses it without a check.
bool takePlayfield(const NavPathOptions& options) {
    if (options.playfield) s_Playfield = options.playfield;
    return Nav::playfield() != nullptr;
}

struct Neighbor {
    std::string key;
    IsoVec* pos;
};

/// The step from `from` by (dx, dy) climbs or descends only over ramps, and never cuts a blocked corner.
std::optional<Neighbor> neighborAt(const IsoVec& from, const Ref<Tile>& here, int dx, int dy,
                                   const std::unordered_set<std::string>& closed, const Moby* ignoreMoby) {
    IsoVec& next = pool().alloc({from.x + dx, from.y + dy, from.z});
    // A left ramp rises towards lower x, a right ramp towards lower y. Leaving one over its upper
    // edge lands one level up, so the height changes before the tile is looked up: from a left
    // ramp at (4, 2, 0), the step dx = -1 looks at (3, 2, 1).
    if ((isLeftRamp(here) && dx == -1 && dy == 0) || (isRightRamp(here) && dx == 0 && dy == -1)) next.z += 1;
    const Ref<Tile> there = groundTileAt(next);
    if (!there) return {};
    if (isRamp(there)) {
        // Entering a ramp over its upper edge leads down a level: from (3, 2, 1), the step dx = 1
        // onto a left ramp gives (4, 2, 0).
        if ((isLeftRamp(there) && dx == 1 && dy == 0) || (isRightRamp(there) && dx == 0 && dy == 1)) next.z -= 1;
    } else if (here && !isRamp(here) && here->pos.z != there->pos.z) {
        // Two flat tiles of different height are not connected, even side by side.
        return {};
    }
    // From (0, 0) to (1, 1), both (1, 0) and (0, 1) must be walkable at the height of the cell
    // being left.
    if (dx != 0 && dy != 0) {
        const IsoVec besideX{from.x + dx, from.y, from.z};
        const IsoVec besideY{from.x, from.y + dy, from.z};
        if (!isWalkable(besideX, ignoreMoby) || !isWalkable(besideY, ignoreMoby)) return {};
    }
    std::string key = next.nodeStr();
    // The closed test goes first, since isWalkable may use up part of the lookup limit.
    if (closed.contains(key) || !isWalkable(next, ignoreMoby)) return {};
    return Neighbor{std::move(key), &next};
}

std::vector<Neighbor> getNodeNeighbors(const IsoVec& pos, const std::unordered_set<std::string>& closed,
                                       const Moby* ignoreMoby) {
    const Ref<Tile> here = groundTileAt(pos);
    IsoVec& from = pool().alloc(pos);
    // Steps count from the height of the cell's own tile, not from the height that was passed in.
    if (here) from.z = here->pos.z;
    std::vector<Neighbor> result;
    for (int dx = -1; dx <= 1; ++dx) {
        for (int dy = -1; dy <= 1; ++dy) {
            if (dx == 0 && dy == 0) continue;
            if (auto neighbor = neighborAt(from, here, dx, dy, closed, ignoreMoby)) result.push_back(*neighbor);
        }
    }
    return result;
}

/// Follows the parents back from the goal; the start cell has none and is left out.
std::vector<IsoVec> buildPath(const std::string& goalKey, const std::unordered_map<std::string, std::string>& parents,
                              const IsoVec& goal) {
    std::deque<IsoVec> path;
    std::string key = goalKey;
    for (auto parent = parents.find(key); parent != parents.end(); parent = parents.find(key)) {
        path.push_front(IsoVec::nodeStrToPos(key));
        // A goal that is its own parent means the search started on it; without this stop the loop
        // would not end.
        if (parent->second == key) break;
        key = parent->second;
    }
    std::vector<IsoVec> result(path.begin(), path.end());
    // The search works on cells; the last one gives way to the exact point asked for.
    if (!result.empty()) result.back() = goal;
    return result;
}

// Within the threshold the heights must fit too: less than half a level apart, or exactly one
// level while on a ramp. A threshold of 0 accepts only the goal cell itself.
bool hasArrived(const std::string& key, const IsoVec& pos, const std::string& goalKey, const IsoVec& goalCell,
                double distThresh) {
    if (key == goalKey) return true;
    if (distThresh <= 0 || IsoVec::dist2DSqr(pos, goalCell) >= distThresh * distThresh) return false;
    const double climb = std::abs(pos.z - goalCell.z);
    return climb < kMaxStepHeight || (climb == 1 && isRamp(groundTileAt(pos)));
}

}  // namespace

// A second call replaces the pool, so no search may be under way.
void Nav::init() {
    s_Pool = std::make_unique<IsoVecScratchPool>(kScratchPoolNumElements);
}

bool Nav::inited() {
    return s_Pool != nullptr;
}

Ref<Playfield> Nav::playfield() {
    // The instance is fetched only while none is stored, so setPlayfield with null makes the next
    // call fetch it anew.
    if (!s_Playfield) s_Playfield = Playfield::getInstance();
    return s_Playfield;
}

void Nav::setPlayfield(const Ref<Playfield>& value) {
    s_Playfield = value;
}

void Nav::clearCache() {
    s_TileLookUpCnt = 0;
    s_WalkableCache.clear();
    s_TileCache.clear();
}

// A cached tile is returned whatever itemType and options say, until clearCache runs. Finding
// nothing is not cached, so the playfield is asked again next time.
Ref<Tile> Nav::getTileAt(const IsoVec& pos, int itemType, const TilesAtOptions& options) {
    const std::uint32_t key = pos.uintKey();
    if (const auto found = s_TileCache.find(key); found != s_TileCache.end()) return found->second;
    if (!playfield()) return nullptr;
    TilesAtOptions gridOptions = options;
    gridOptions.useCollGrid = true;
    Ref<Tile> tile = s_Playfield->getTileAt(pos, itemType, gridOptions);
    if (tile) s_TileCache.emplace(key, tile);
    return tile;
}

double Nav::getGroundZ(const IsoVec& pos, const GroundOptions& options) {
    double z = options.currentGroundZ.value_or(pos.z);
    if (!playfield()) return z;
    const Ref<Tile> tile =
        options.useCache ? getTileAt(pos, TileTag::ITEM_TYPE_FLOORS_AND_RAMPS)
                         : s_Playfield->getTileAt(pos, TileTag::ITEM_TYPE_FLOORS_AND_RAMPS, {.useCollGrid = true});
    if (!tile) return z;
    // A left ramp drops by 1 across its cell as x grows. For a tile at x = 4, z = 2, the position
    // x = 3.5 gives 2 - (3.5 - 0.5 - 4) = 3, x = 4 gives 2.5 and x = 4.5 gives 2. A right ramp
    // does the same along y.
    switch (tile->type()) {
        case TileTag::ITEM_TYPE_FLOOR: z = tile->pos.z; break;
        case TileTag::ITEM_TYPE_LRAMP: z = tile->pos.z - (pos.x - 0.5 - std::floor(tile->pos.x)); break;
        case TileTag::ITEM_TYPE_RRAMP: z = tile->pos.z - (pos.y - 0.5 - std::floor(tile->pos.y)); break;
        default: break;
    }
    // Left untouched when no tile was found.
    if (options.groundTile) *options.groundTile = tile;
    return z;
}

// Gives the rounded cell if it is walkable, otherwise the walkable cell nearest to guidePoint
// among those the rings touch. When none qualifies, the last cell tried is returned although it
// may be blocked. The playfield must be set before the call.
IsoVec Nav::getNearestWalkableRoundedTileCoords(const IsoVec& pos, const IsoVec& guidePoint, const Moby* ignoreMoby) {
    IsoVec& rounded = pool().alloc(pos);
    rounded.round();
    if (isWalkable(rounded, ignoreMoby)) return rounded;

    std::vector<IsoVec*> remembered;
    IsoVec* last = &rounded;
    constexpr int kDirections = 8;
    for (double r = kNearestRingStep; r < kNearestRingLimit; r += kNearestRingStep) {
        for (int i = 0; i < kDirections; ++i) {
            const double angle = i * 2 * std::numbers::pi / kDirections;
            IsoVec& candidate = pool().alloc({pos.x + std::cos(angle) * r, pos.y + std::sin(angle) * r, pos.z});
            candidate.round();
            last = &candidate;
            if (isWalkable(candidate, ignoreMoby)) remembered.push_back(&candidate);
        }
        if (r >= kNearestRingMinStop && !remembered.empty()) break;
    }

    const IsoVec* best = nullptr;
    double bestDist = kFarGuideDistSqr;
    for (const IsoVec* candidate : remembered) {
        const double dist = IsoVec::dist2DSqr(*candidate, guidePoint);
        if (dist < bestDist) {
            bestDist = dist;
            best = candidate;
        }
    }
    return best ? *best : *last;
}

std::vector<IsoVec> Nav::makeNavPath(const IsoVec& start, const IsoVec& goal, const Moby* ignoreMoby,
                                     const NavPathOptions& options) {
    // The queue and the neighbour lists hold pointers to pool positions, so the pool is reset
    // before a search and not during it.
    pool().reset();
    clearCache();
    if (!takePlayfield(options)) return {};
    const int maxLookups =
        options.shortRange ? SHORT_RANGE_MAX_TILE_LOOKUPS : options.maxTileLookups.value_or(MAX_TILE_LOOKUPS);
    const int maxIterations = options.shortRange ? SHORT_RANGE_MAX_ITERATIONS_IN_NAV_PATH
                                                 : options.maxIterations.value_or(MAX_ITERATIONS_IN_NAV_PATH);

    IsoVec& goalCell = options.ignoreGoalPosCollision
                           ? pool().alloc(goal)
                           : pool().alloc(getNearestWalkableRoundedTileCoords(goal, start, ignoreMoby));
    IsoVec& startCell = pool().alloc(getNearestWalkableRoundedTileCoords(start, goal, ignoreMoby));
    const std::string goalKey = goalCell.nodeStr();

    std::unordered_map<std::string, double> costs;
    std::unordered_map<std::string, std::string> parents;
    std::unordered_set<std::string> closed;
    NavPriorityQueue open;
    costs[startCell.nodeStr()] = 0;
    open.insert(IsoVec::dist2DSqr(startCell, goalCell), startCell);

    int examined = 0;
    while (open.length() > 0) {
        const NavIsoStrPairVO best = *open.getBestFscore();
        const std::string& key = best.str();
        const IsoVec& pos = best.isoVec();
        if (hasArrived(key, pos, goalKey, goalCell, options.distThresh)) {
            // Arriving by distance can leave the goal cell without a parent, so it is linked to
            // the cell reached. A parent it already has is kept. If the search starts on the goal
            // cell, that cell becomes its own parent and the path is just the goal.
            parents.try_emplace(goalKey, key);
            Debug::log("Nav: total tile lookups=" + std::to_string(s_TileLookUpCnt), 1);
            return buildPath(goalKey, parents, goal);
        }
        // Closed before its neighbours are made, so the start cell does not get a parent from
        // them.
        closed.insert(key);
        for (const Neighbor& neighbor : getNodeNeighbors(pos, closed, ignoreMoby)) {
            // Counts neighbours over the whole search, not cells taken from the queue.
            if (++examined > maxIterations) {
                Debug::log("Nav: too many iterations, aborting.");
                return {};
            }
            if (s_TileLookUpCnt > maxLookups) {
                Debug::log("Nav: too many tile lookups, aborting.");
                return {};
            }
            // Costs are squared ground distances: 1 for a straight step, 2 for a diagonal one. The
            // estimate is squared too, so a goal 5 cells away counts 25, which pulls the search
            // towards it; the route need not be the shortest.
            const double tentative = costs[key] + IsoVec::dist2DSqr(pos, *neighbor.pos);
            const bool isNew = !open.contains(neighbor.key);
            if (!isNew && tentative >= costs[neighbor.key]) continue;
            parents[neighbor.key] = key;
            costs[neighbor.key] = tentative;
            if (isNew) open.insert(tentative + IsoVec::dist2DSqr(*neighbor.pos, goalCell), *neighbor.pos);
        }
    }
    return {};
}

// Of the options, only playfield and distThresh matter here. A line of length 3 is sampled at 0.4,
// 1.2, 2.0 and 2.8. One too short for a sample, even of length 0, is judged by the height
// difference alone.
bool Nav::pointsAreWalkable(const IsoVec& p1, const IsoVec& p2, const Moby* ignoreMoby, const NavPathOptions& options) {
    clearCache();
    if (!takePlayfield(options)) return false;
    static constexpr std::array<std::array<double, 2>, 8> kProbes = {
        {{1, 0}, {1, 1}, {0, 1}, {-1, -1}, {-1, 0}, {0, -1}, {1, -1}, {-1, 1}}};

    std::unordered_set<std::string> tested{p1.nodeStr()};
    const IsoVec delta = IsoVec::subVecs(p2, p1);
    const double length = delta.length2D();
    IsoVec prev = p1;
    for (double t = kWalkSampleStart; t + options.distThresh < length; t += kWalkSampleStep) {
        IsoVec sample{p1.x + delta.x / length * t, p1.y + delta.y / length * t, p2.z};
        sample.z = getGroundZ(sample, {.useCache = true});
        if (std::abs(sample.z - prev.z) > kMaxStepHeight) return false;
        std::vector<std::string> keys;
        for (const auto& [px, py] : kProbes) {
            const IsoVec probe{sample.x + kWalkProbeReach * px, sample.y + kWalkProbeReach * py, 0};
            std::string key = probe.nodeStr();
            // Several probes often fall in one cell, which is then tested only once.
            if (!tested.contains(key) && std::find(keys.begin(), keys.end(), key) == keys.end()) keys.push_back(key);
        }
        for (const std::string& key : keys) {
            IsoVec cell = IsoVec::nodeStrToPos(key);
            if (isRamp(groundTileAt(cell))) cell.z = std::floor(cell.z);
            if (!isWalkable(cell, ignoreMoby)) return false;
            tested.insert(key);
        }
        prev = sample;
    }
    // Even when distThresh ends the sampling early, the last height is compared with that of p2.
    return std::abs(p2.z - prev.z) <= kMaxStepHeight;
}

// Adding 5 to 3, 5, 8 puts it before the old 5. Keys are kept as a set, so a caller checks
// contains first: with one key queued twice, removing either node would make contains deny the
// other.
void NavPriorityQueue::insert(double fScore, IsoVec& pos) {
    Node node{fScore, NavIsoStrPairVO(pos)};
    m_StrDict.insert(node.isoVecPair.str());
    const auto before =
        std::find_if(m_Nodes.begin(), m_Nodes.end(), [fScore](const Node& other) { return other.fScore >= fScore; });
    m_Nodes.insert(before, std::move(node));
}

std::optional<NavIsoStrPairVO> NavPriorityQueue::getBestFscore() {
    if (m_Nodes.empty()) return {};
    // Copied before pop_front destroys the node it lives in.
    NavIsoStrPairVO pair = m_Nodes.front().isoVecPair;
    m_Nodes.pop_front();
    m_StrDict.erase(pair.str());
    return pair;
}

bool NavPriorityQueue::contains(const std::string& key) const {
    return m_StrDict.contains(key);
}

}  // namespace driftkin
