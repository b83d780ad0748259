#pragma once

#include <array>

#include "engine/playfield/BitSet.h"

namespace driftkin {

class QuadTree;
class Tile;

/// One square of a region's quad tree, holding the tiles whose boxes fit in it but in none of its quarters.
/// Coordinates are unscaled playfield pixels, so that the tree holds at every zoom.
struct QuadTreeNodeVO final : Object {
    static constexpr int LOWER_LEFT = 0;
    static constexpr int LOWER_RIGHT = 1;
    static constexpr int UPPER_LEFT = 2;
    static constexpr int UPPER_RIGHT = 3;
    static constexpr int RIGHT_BIT = 1;
    static constexpr int UPPER_BIT = 2;
    static constexpr double MIN_NEXT_EXTENT = 4;

    QuadTreeNodeVO(QuadTree& tree, double centreX, double centreY, double nodeExtent, int nodeGeneration);

    bool add(Tile& tile, double boxX, double boxY, double boxW, double boxH);
    bool remove(Tile& tile, double boxX, double boxY, double boxW, double boxH);
    /// An unscaled box; note the order of the arguments.
    std::vector<Ref<Tile>> find(double findMinX, double findMaxX, double findMinY, double findMaxY, int layer) const;
    /// Hands back this node's id and those of its children.
    void release();

    std::array<Ref<QuadTreeNodeVO>, 4> childNodes;
    std::vector<Ref<Tile>> foregroundData;
    std::vector<Ref<Tile>> backgroundData;
    double x;
    double y;
    double extent;
    double minX;
    double maxX;
    double minY;
    double maxY;
    double nextExtent;
    int generation;
    /// -1 when the tree had no id left.
    int index;
    Weak<QuadTree> parent;
    int numChildren = 0;

private:
    bool holds(double boxX, double boxY, double boxW, double boxH) const;
    bool fitsInChild(double boxW, double boxH) const;
    int slotOf(double boxX, double boxY) const;
    void find(double findMinX, double findMaxX, double findMinY, double findMaxY, int layer,
              std::vector<Ref<Tile>>& found) const;
};

/// The tiles of one region filed by their screen boxes, so that culling tests only those near the view.
class QuadTree final : public Object {
public:
    static constexpr int MAX_CHILDREN = 1280;

    QuadTree(int region, double centreX, double centreY, double extent);
    void start() override;

    /// False when the root's square cannot hold the tile's box; the tree then keeps it aside, still found by `find`.
    bool addTile(Tile& tile);
    bool removeTile(Tile& tile);
    /// The tiles of the layer whose boxes overlap this box of the playfield's pixels at the current zoom.
    std::vector<Ref<Tile>> find(double findMinX, double findMinY, double findMaxX, double findMaxY, int layer) const;
    int allocateIndex();
    void deallocateIndex(int index);
    void dump() const;

    static inline int generationIncrement = 0;
    BitSet nodeAllocator{MAX_CHILDREN};
    int generation;
    Ref<QuadTreeNodeVO> root;
    int region;

private:
    /// Forgets a node of an older tree, and tells whether the tile is filed in this one.
    bool isFiledHere(Tile& tile) const;
    /// The tiles whose boxes the root's square cannot hold (moved or added beyond it after the tree was made): no
    /// node files them, so every query tests them one by one, and they are shown all the same.
    std::vector<Ref<Tile>> m_Outside;
    double m_CentreX;
    double m_CentreY;
    double m_Extent;
};

/// A tile's box in unscaled playfield pixels.
struct UnscaledBox {
    double x = 0;
    double y = 0;
    double width = 0;
    double height = 0;
};

UnscaledBox unscaledBoxOf(const Tile& tile);

}  // namespace driftkin
