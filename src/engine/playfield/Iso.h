#pragma once

#include "engine/playfield/IsoVec.h"

namespace driftkin {

namespace scene {
class Container;
}

struct IsoProjectionOptions {
    /// The current tile size when absent.
    std::optional<double> tileWidth = {};
    std::optional<double> tileHeight = {};
    double multiplier = 0.5;
};

struct DepthSortOptions {
    bool forceSort = false;
};

/// The isometric projection between grid positions and the playfield's local pixels, at the current zoom.
class Iso {
public:
    static constexpr double TILE_W = 116;
    static constexpr double TILE_H = 58;

    Iso() = delete;

    static void setScale(double scale);
    static double getScale();
    static double getInvScale();
    static double getTileWidth();
    static double getTileHeight();
    static double widthOnScreen(double tileUnits);
    static double heightOnScreen(double tileUnits);

    static double screenX(double col, double row, double z = 0, const IsoProjectionOptions& options = {});
    static double screenY(double col, double row, double z = 0, const IsoProjectionOptions& options = {});
    static double screenXSimple(double col, double row, double z, double tileWidth, double multiplier);
    static double screenYSimple(double col, double row, double z, double tileHeight, double multiplier);
    static double getX(const IsoVec& pos);
    static double getY(const IsoVec& pos);
    static double getXSimple(const IsoVec& pos);
    static double getYSimple(const IsoVec& pos);
    static Point getScreenCoords(const IsoVec& pos);
    static void getScreenCoordsWithDest(Point& dest, const IsoVec& pos);

    /// The inverse projection takes every point to lie at height 0.
    static double getCol(double x, double y, bool round = true);
    static double getRow(double x, double y, bool round = true);
    static IsoVec screenToIso(double x, double y, bool round);
    /// The cell under a point, or the place on one of the two back walls (column or row -1).
    static IsoVec getPosWithWalls(double x, double y);

    /// A depth for a cell that does not depend on the zoom.
    static int getDepth(int col, int row);
    /// Orders the world objects among the children from back to front.
    static void sortChildrenByDepth(scene::Container& container, const DepthSortOptions& options = {});
};

}  // namespace driftkin
