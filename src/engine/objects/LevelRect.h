#pragma once

#include "engine/objects/GameObj.h"

namespace driftkin {

/// What a level file says about one rectangle.
struct RectGameDataVO final : Object {
    static constexpr char ACTION_COLLISION[] = "collision";
    static constexpr char ACTION_TINT[] = "tint";
    static constexpr char ACTION_BOUNDINGBOX[] = "bounding box";

    double width = 1;
    double height = 1;
    std::string action;
    double tintR = 1;
    double tintG = 1;
    double tintB = 1;

    static void describe(Members<RectGameDataVO>& m);
};

struct RectInsideOptions {
    double margin = 0;
    double x1Ofs = 0;
    double x2Ofs = 0;
    double y1Ofs = 0;
    double y2Ofs = 0;
};

/// An invisible block of cells of a level, whose action gives it a meaning. Its `pos` is the front corner.
class LevelRect final : public GameObj {
public:
    LevelRect();

    /// The record in `gameData`, seen with its type.
    Ref<RectGameDataVO> rectGameData() const;
    /// The action.
    std::string type() const;
    bool isPointInside(const IsoVec& point, const RectInsideOptions& options = {}) const;
    /// Where the line from the middle of the outline to the stage point first crosses the outline.
    std::optional<Point> screenRectPointIntersection(Point point, double offset = 0) const;
};

}  // namespace driftkin
