/*
 * Converts between tile coordinates and screen pixels at the current zoom, and orders a
 * container's children by depth so that nearer objects draw over farther ones. The projections and
 * their inverses read one shared zoom and tile size, so results computed before a zoom change no
 * longer match those after it. Sorting refreshes each object's depth, sorts a list beside the
 * container by one of two methods, then writes the resulting order back as child indexes.
 */
#include "engine/playfield/Iso.h"

#include "engine/objects/GameObj.h"
#include "platform/scene/Container.h"

namespace driftkin {

namespace {

/// The zoom and the tile size on screen that it gives; written only by `Iso::setScale`.
double m_Scale = 1;
double m_InvScale = 1;
double tileW = Iso::TILE_W;
double tileH = Iso::TILE_H;

constexpr double kDefaultMultiplier = 0.5;
/// The running minimum of the full depth sort starts here, so nothing deeper is ever moved forward.
constexpr int kDepthSortCeiling = 9999999;
/// The share of moved objects above which the whole container is sorted again.
constexpr double kFullSortShare = 0.01;

struct DepthEntry {
    Ref<GameObj> obj;
    Ref<scene::DisplayObject> model;
};

// Selection sort that also clears each object's moved flag as its slot is settled. Its cost grows
// with the square of the list, whatever order the list starts in.
void fullDepthSort(std::vector<DepthEntry>& list) {
    for (std::size_t i = 0; i < list.size(); ++i) {
        int minDepth = kDepthSortCeiling;
        std::size_t minIndex = i;
        for (std::size_t j = i; j < list.size(); ++j) {
            if (list[j].obj->depth < minDepth) {
                minDepth = list[j].obj->depth;
                minIndex = j;
            }
        }
        if (minIndex != i) std::swap(list[i], list[minIndex]);
        list[i].obj->clearPosUpdated();
    }
}

// `to` counts positions after the entry has been taken out, which is why a forward move can name
// the index of the last entry it passes.
void moveEntry(std::vector<DepthEntry>& list, std::size_t from, std::size_t to) {
    DepthEntry entry = std::move(list[from]);
    list.erase(list.begin() + static_cast<std::ptrdiff_t>(from));
    list.insert(list.begin() + static_cast<std::ptrdiff_t>(to), std::move(entry));
}

/// Moves one object to its place by ascending depth: backwards in front of equals, forwards behind them.
void reinsert(std::vector<DepthEntry>& list, std::size_t index) {
    // With depths 10, 30, 50, 20 the last entry scans back to 10 and goes to index 1. With 40, 10,
    // 30, 50 the first scans on to 50 and goes to index 2, just before it.
    const int depth = list[index].obj->depth;
    if (index > 0 && !(list[index - 1].obj->depth < depth)) {
        std::size_t target = 0;
        for (std::size_t k = index; k-- > 0;) {
            if (list[k].obj->depth < depth) {
                target = k + 1;
                break;
            }
        }
        moveEntry(list, index, target);
    } else if (index + 1 < list.size() && !(list[index + 1].obj->depth > depth)) {
        std::size_t target = list.size() - 1;
        for (std::size_t k = index + 1; k < list.size(); ++k) {
            if (list[k].obj->depth > depth) {
                target = k - 1;
                break;
            }
        }
        moveEntry(list, index, target);
    }
}

// Collects the moved objects first, because each reinsertion shifts positions in the list; each
// one is then found again by identity. Objects that have not moved are never picked up themselves.
void incrementalDepthSort(std::vector<DepthEntry>& list) {
    std::vector<Ref<GameObj>> moved;
    for (const DepthEntry& entry : list) {
        if (entry.obj->wasPosUpdated()) moved.push_back(entry.obj);
    }
    for (const Ref<GameObj>& obj : moved) {
        obj->clearPosUpdated();
        for (std::size_t i = 0; i < list.size(); ++i) {
            if (list[i].obj.get() == obj.get()) {
                reinsert(list, i);
                break;
            }
        }
    }
}

}  // namespace

// The scale must not be zero: its inverse is stored here, and the inverse projections divide by
// the tile size.
void Iso::setScale(double scale) {
    m_Scale = scale;
    m_InvScale = 1 / scale;
    tileW = TILE_W * scale;
    tileH = TILE_H * scale;
}

double Iso::getScale() {
    return m_Scale;
}

double Iso::getInvScale() {
    return m_InvScale;
}

double Iso::getTileWidth() {
    return tileW;
}

double Iso::getTileHeight() {
    return tileH;
}

double Iso::widthOnScreen(double tileUnits) {
    return tileW * tileUnits;
}

double Iso::heightOnScreen(double tileUnits) {
    return tileH * tileUnits;
}

double Iso::screenX(double col, double row, double z, const IsoProjectionOptions& options) {
    return screenXSimple(col, row, z, options.tileWidth.value_or(tileW), options.multiplier);
}

double Iso::screenY(double col, double row, double z, const IsoProjectionOptions& options) {
    return screenYSimple(col, row, z, options.tileHeight.value_or(tileH), options.multiplier);
}

double Iso::screenXSimple(double col, double row, double /*z*/, double tileWidth, double multiplier) {
    return (col - row) * tileWidth * multiplier;
}

// At multiplier 0.5 a step in column or row lowers the point by half a tile, while a unit of z
// raises it by a whole one: column 3, row 1, z 1 gives 2 - 1 = 1 tile height.
double Iso::screenYSimple(double col, double row, double z, double tileHeight, double multiplier) {
    return (col + row) * tileHeight * multiplier - z * tileHeight;
}

double Iso::getX(const IsoVec& pos) {
    return getXSimple(pos);
}

double Iso::getY(const IsoVec& pos) {
    return getYSimple(pos);
}

double Iso::getXSimple(const IsoVec& pos) {
    return screenXSimple(pos.x, pos.y, pos.z, tileW, kDefaultMultiplier);
}

double Iso::getYSimple(const IsoVec& pos) {
    return screenYSimple(pos.x, pos.y, pos.z, tileH, kDefaultMultiplier);
}

Point Iso::getScreenCoords(const IsoVec& pos) {
    return {getXSimple(pos), getYSimple(pos)};
}

void Iso::getScreenCoordsWithDest(Point& dest, const IsoVec& pos) {
    dest.x = getXSimple(pos);
    dest.y = getYSimple(pos);
}

// Undoes the projection for z 0 and multiplier 0.5: `a` is column minus row and `b` is column plus
// row. With a = 2 and b = 4, the column is 3 and the row 1.
double Iso::getCol(double x, double y, bool round) {
    const double a = x / (tileW / 2);
    const double b = y / (tileH / 2);
    const double col = (b + a) / 2;
    return round ? roundHalfUp(col) : col;
}

double Iso::getRow(double x, double y, bool round) {
    const double a = x / (tileW / 2);
    const double b = y / (tileH / 2);
    const double row = (b - a) / 2;
    return round ? roundHalfUp(row) : row;
}

IsoVec Iso::screenToIso(double x, double y, bool round) {
    return {getCol(x, y, round), getRow(x, y, round), 0};
}

IsoVec Iso::getPosWithWalls(double x, double y) {
    const double col = getCol(x, y);
    const double row = getRow(x, y);
    if (col >= 0 && row >= 0) return {col, row, 0};
    // Off the floor, only x decides the spot, and the side it falls on picks the wall: a = -2.5
    // gives column -1, row 2, and a = 2.5 gives column 2, row -1.
    const double a = x / (tileW / 2);
    if (a < 0) return {-1, std::trunc(-a), 0};
    return {std::trunc(a), -1, 0};
}

// Row weighs slightly more than column, which breaks ties along a screen row: column 0, row 1
// gives 3020, and column 1, row 0 gives 3010. The added 1 keeps wall positions at -1 from going
// negative.
int Iso::getDepth(int col, int row) {
    return (101 * (row + 1) + 100 * (col + 1)) * 10;
}

void Iso::sortChildrenByDepth(scene::Container& container, const DepthSortOptions& options) {
    std::vector<DepthEntry> list;
    int movedCount = 0;
    for (const Ref<scene::DisplayObject>& child : std::vector(container.children())) {
        const Ref<GameObj> obj = GameObj::modelToGameObj(*child);
        // Children without a game object stay out of the list and end up after the sorted ones,
        // which take the indexes from 0.
        if (!obj) continue;
        obj->setDepth();
        if (obj->wasPosUpdated()) ++movedCount;
        list.push_back({obj, child});
    }
    if (list.empty()) return;
    // One moved object among 50 is a share of 0.02 and sorts everything; one among 200 is 0.005
    // and is only reinserted.
    const double share = static_cast<double>(movedCount) / static_cast<double>(list.size());
    if (options.forceSort || share > kFullSortShare) {
        fullDepthSort(list);
    } else {
        incrementalDepthSort(list);
    }
    for (std::size_t i = 0; i < list.size(); ++i) {
        const int index = static_cast<int>(i);
        // Slots before this one are already final, so moving a child here cannot disturb them.
        if (container.getChildIndex(list[i].model) != index) container.setChildIndex(list[i].model, index);
    }
}

}  // namespace driftkin
