/*
 * Describes a rectangular area of a level, anchored at the cell with the highest x and y and, when
 * not rotated, reaching towards lower ones. Size, action and tint live in the data record, which
 * the geometry methods read through `rectGameData` on each call, so edits to the record take
 * effect at once. Grid corners from `asIsoPoints` pass through `asPoints` to the screen, where the
 * size and intersection methods rely on their order.
 */
#include "engine/objects/LevelRect.h"

#include <cmath>

#include "engine/objects/RectGameDataVO.h"
#include "engine/playfield/Iso.h"
#include "engine/playfield/Playfield.h"
#include "engine/util/MathUtils.h"

namespace driftkin {

namespace {

constexpr double kHalfCell = 0.5;
/// Random points keep this far inside the front edges.
constexpr double kRandomInset = 0.45;

}  // namespace

LevelRect::LevelRect() = default;

LevelRect::~LevelRect() = default;

// The base must run first: it creates `m_Model`, without which `addToModelDictionary` does
// nothing.
void LevelRect::start() {
    GameObj::start();
    classType = CLASS_RECT;
    gameData = make<RectGameDataVO>();
    addToModelDictionary();
}

void LevelRect::describe(Members<LevelRect>& m) {
    m.include<GameObj>().getter("type", &LevelRect::type).getter("area", &LevelRect::area);
}

Ref<RectGameDataVO> LevelRect::rectGameData() const {
    // The cast also gives null for a record of another class. The fallback below is shared by all
    // rectangles, so callers must not write to it.
    Ref<RectGameDataVO> data = refCast<RectGameDataVO>(gameData);
    if (!data) {
        // A level entry without its record behaves as a default 1 x 1 rectangle without an action.
        static const Ref<RectGameDataVO> kDefault = make<RectGameDataVO>();
        return kDefault;
    }
    return data;
}

double LevelRect::rectWidth() const {
    return rectGameData()->width;
}

double LevelRect::rectHeight() const {
    return rectGameData()->height;
}

double LevelRect::area() const {
    return rectWidth() * rectHeight();
}

std::string LevelRect::type() const {
    return rectGameData()->action;
}

bool LevelRect::isPointInside(const IsoVec& point, const RectInsideOptions& options) const {
    // Cells are centred on whole numbers, so half a cell is added to reach their outer edges. With
    // x at 10 and a width of 3, the range is 7.5 to 10.5, covering cells 8 to 10. The edges
    // themselves count as inside, and z is ignored.
    const double h = kHalfCell + options.margin;
    const double x1 = pos.x + h + options.x1Ofs;
    const double x2 = pos.x - (rectWidth() - 1) - h + options.x2Ofs;
    const double y1 = pos.y + h + options.y1Ofs;
    const double y2 = pos.y - (rectHeight() - 1) - h + options.y2Ofs;
    // Sorting each pair keeps the test meaningful when a negative margin or the offsets make the
    // edges swap sides.
    return std::min(x1, x2) <= point.x && point.x <= std::max(x1, x2) && std::min(y1, y2) <= point.y &&
           point.y <= std::max(y1, y2);
}

IsoVec LevelRect::getCenterPoint() const {
    IsoVec center = pos;
    center.x -= rectWidth() / 2;
    center.y -= rectHeight() / 2;
    return center;
}

IsoVec LevelRect::getRandomPointInside() const {
    IsoVec point = pos;
    point.x += MathUtils::randInRange(-rectWidth() + kRandomInset, kRandomInset);
    point.y += MathUtils::randInRange(-rectHeight() + kRandomInset, kRandomInset);
    return point;
}

std::vector<IsoVec> LevelRect::getPosGrid(const PosGridOptions& options) const {
    const auto flatten = [&options](IsoVec cell) {
        if (options.flattenZ) {
            cell.x -= cell.z;
            cell.y -= cell.z;
            cell.z = 0;
        }
        return cell;
    };
    const double width = rectWidth();
    const double height = rectHeight();
    if (width <= 1 && height <= 1) return {flatten(pos)};
    std::vector<IsoVec> cells;
    // A facing outside 0 to 3 is treated as 0.
    const int facing = rot() < 0 || rot() >= MAX_ANGLES ? 0 : rot();
    // A fractional size is rounded up by the loops: a width of 2.5 runs i through 0, 1 and 2.
    for (int i = 0; i < width; ++i) {
        for (int j = 0; j < height; ++j) {
            IsoVec cell = pos;
            // The anchor stays in place while the area turns around it. Width runs along x for
            // facings 0 and 2, and along y for the others. For facing 1, a 2 x 1 area at (5, 5)
            // covers (5, 5) and (5, 6).
            switch (facing) {
                case 0: cell.x -= i, cell.y -= j; break;
                case 1: cell.x -= j, cell.y += i; break;
                case 2: cell.x += i, cell.y += j; break;
                default: cell.x += j, cell.y -= i; break;
            }
            cells.push_back(flatten(cell));
        }
    }
    return cells;
}

std::array<IsoVec, 4> LevelRect::asIsoPoints(double offset) const {
    const double x = pos.x;
    const double y = pos.y;
    // The + 1 is there because the anchor cell counts towards the width. With x at 10, a width of
    // 3 and an offset of 0.5, this gives 7.5.
    const double left = x - rectWidth() + 1 - offset;
    const double back = y - rectHeight() + 1 - offset;
    std::array<IsoVec, 4> corners;
    // The corners go round the outline, starting at the highest x and y. `screenWidth` and
    // `screenHeight` subtract opposite corners by index, so this order must not change.
    corners[0].setFromScalars(x + offset, y + offset, 0);
    corners[1].setFromScalars(left, y + offset, 0);
    corners[2].setFromScalars(left, back, 0);
    corners[3].setFromScalars(x + offset, back, 0);
    return corners;
}

std::array<Point, 4> LevelRect::asPoints(double offset) const {
    std::array<Point, 4> points;
    const Ref<Playfield> playfield = Playfield::getInstance();
    const std::array<IsoVec, 4> corners = asIsoPoints(offset);
    for (int k = 0; k < 4; ++k) {
        Point local{Iso::getX(corners[k]), Iso::getY(corners[k])};
        // Without a playfield, the points stay in its local coordinates.
        points[k] = playfield ? playfield->localToGlobal(local) : local;
    }
    return points;
}

std::optional<Point> LevelRect::screenRectPointIntersection(Point point, double offset) const {
    const std::array<Point, 4> corners = asPoints(offset);
    const std::vector<Point> outline(corners.begin(), corners.end());
    const Point center = MathUtils::centerOfPolygon(outline);
    const std::vector<Point> crossings = MathUtils::linePolyIntersectionPoints(center, point, outline);
    // No crossing means that there is no edge point to return; if there are several, the first one
    // reported is used.
    if (crossings.empty()) return std::nullopt;
    return crossings.front();
}

double LevelRect::screenWidth() const {
    const std::array<Point, 4> points = asPoints(kHalfCell);
    return std::abs(points[3].x - points[1].x);
}

double LevelRect::screenHeight() const {
    const std::array<Point, 4> points = asPoints(kHalfCell);
    return std::abs(points[0].y - points[2].y);
}

void LevelRect::setTint(double rMul, double gMul, double bMul, const TintOptions& /*options*/) {
    // Stores the colour in the record instead of filtering a sprite, and only for a tint
    // rectangle. The check also protects the shared default record, which has no action.
    if (type() != RectGameDataVO::ACTION_TINT) return;
    const Ref<RectGameDataVO> data = rectGameData();
    data->tintR = rMul;
    data->tintG = gMul;
    data->tintB = bMul;
}

void LevelRect::qvRender(double /*scale*/) {}

const std::vector<GameDataFormatEntry>& LevelRect::getGameDataFormatArray() const {
    return RectGameDataVO::formatArray();
}

}  // namespace driftkin
