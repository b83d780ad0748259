#pragma once

#include <array>

#include "engine/objects/GameObj.h"
#include "engine/objects/RectGameDataVO.h"

namespace driftkin {

struct RectGameDataVO;

struct RectInsideOptions {
    double margin = 0;
    double x1Ofs = 0;
    double x2Ofs = 0;
    double y1Ofs = 0;
    double y2Ofs = 0;
};

/// An invisible block of cells of a level whose action gives it a meaning: collision, tint or the camera's bounds.
/// Its position is its front corner, the cell with the largest column and row.
class LevelRect final : public GameObj {
public:
    LevelRect();
    ~LevelRect() override;
    void start() override;

    static void describe(Members<LevelRect>& m);

    /// The record in `gameData`, never a copy.
    Ref<RectGameDataVO> rectGameData() const;
    double rectWidth() const;
    double rectHeight() const;
    double area() const;
    /// The record's action.
    std::string type() const;

    bool isPointInside(const IsoVec& point, const RectInsideOptions& options = {}) const;
    IsoVec getCenterPoint() const;
    IsoVec getRandomPointInside() const;
    std::vector<IsoVec> getPosGrid(const PosGridOptions& options = {}) const override;
    std::array<IsoVec, 4> asIsoPoints(double offset = 0) const;
    /// In stage pixels.
    std::array<Point, 4> asPoints(double offset = 0) const;
    std::optional<Point> screenRectPointIntersection(Point point, double offset = 0) const;
    double screenWidth() const;
    double screenHeight() const;

    /// Stores the tint of a tint area; changes nothing shown.
    void setTint(double rMul, double gMul, double bMul, const TintOptions& options = {}) override;
    void qvRender(double scale = 1) override;
    const std::vector<GameDataFormatEntry>& getGameDataFormatArray() const override;
};

}  // namespace driftkin
