/*
 * Holds the core of a placed tile: its definition, position, drawing, footprint, playfield mode
 * and release. A position set with setPosition is only stored; qvRender turns it into screen
 * coordinates, hands them to setXY and sizes the art, and renderAt does both in one go. While the
 * tile is in moving mode, setXY glides to the new place with a tween that setPlayfieldMode creates
 * and endMovingMode finishes. Outside that mode, positions are also written to the save record, if
 * the tile has one. cleanup releases everything and relies on unload for the art and icons.
 */
#include "engine/objects/Tile.h"

#include <cmath>

#include "engine/models/Model.h"
#include "engine/models/ModelManager.h"
#include "engine/objects/CustomTileClass.h"
#include "engine/objects/TileDeco.h"
#include "engine/objects/TileGameDataVO.h"
#include "engine/playfield/Iso.h"
#include "engine/playfield/Playfield.h"
#include "engine/tags/TileTag.h"
#include "engine/vo/CostVO.h"
#include "engine/vo/FilenameTagVO.h"
#include "engine/vo/TileRecords.h"
#include "game/Debug.h"
#include "game/hud/main/BuildTimer.h"
#include "game/hud/main/ExpansionFlag.h"
#include "generated/io2/TileSaveData.h"
#include "managers/CursorManager.h"
#include "managers/buildings/BuildingDataVO.h"
#include "managers/buildings/BuildingManager.h"
#include "managers/buildings/BuildingTagVO.h"
#include "platform/core/Random.h"
#include "platform/scene/Juggler.h"
#include "platform/scene/Tween.h"

namespace driftkin {

namespace {

constexpr int kStartRotation = 1;
// Passed along on each redraw from qvRender, while a direct setScale call defaults to no delay.
constexpr int kBakeDelayMs = 1;

}  // namespace

Tile::Tile() = default;

Tile::~Tile() = default;

void Tile::start() {
    GameObj::start();
    layer = Playfield::LAYER_FOREGROUND;
    _rot = kStartRotation;
    gameData = make<TileGameDataVO>();
    classType = CLASS_TILE;
}

// The order matters: the tag is set before m_SaveData is attached, so loading does not write the
// tag id back. The position is set afterwards and does pass through to the record, in whole
// numbers.
Ref<Tile> Tile::io2Constructor(TileSaveData& data) {
    Ref<Tile> tile = make<Tile>();
    tile->setTag(TileTag::getTagByID(data.getTagId()));
    // Assigned directly rather than through setRot, which would also try to update the art and its
    // offset.
    tile->_rot = 0;
    tile->setLuid(data.getLuid());
    tile->m_SaveData = data;
    tile->setPosition(data.getX(), data.getY(), data.getZ());
    return tile;
}

void Tile::describe(Members<Tile>& m) {
    m.include<GameObj>()
        .getter("id", &Tile::id)
        .getter("type", &Tile::type)
        .getter("tileName", &Tile::tileName)
        .getter("tileDescription", &Tile::tileDescription)
        .getter("isABuilding", &Tile::isABuilding)
        .getter("getUpgradeCost", &Tile::getUpgradeCost)
        .getter("buildingData", &Tile::buildingData);
}
// Definition

Ref<TileTag> Tile::tag() const {
    return _tag;
}

// Changing the definition also refreshes what is derived from it: the collision type, the building
// tag, and the tile id held by the save record and the building data. Assigning _tag alone would
// leave those behind. After this call _tag is not null, but before it the tag may be, hence the
// null checks throughout the class.
void Tile::setTag(const Ref<TileTag>& value) {
    _tag = value ? value : TileTag::newTileTag(TileTag::ITEM_TYPE_ANY);
    collision = _tag->collision;
    if (_tag->customClass) {
        customClassInstance = refCast<CustomTileClass>(_tag->customClass());
        // The custom class already sees the new tag and collision here, but the building tag is
        // only looked up afterwards.
        if (customClassInstance) customClassInstance->init(*this);
    }
    m_BuildingTag = BuildingManager::getTag(_tag->buildingID);
    if (m_SaveData) m_SaveData->setTagId(_tag->id);
    if (_buildingData) _buildingData->setTileId(_tag->id);
}

int Tile::id() const {
    return _tag ? _tag->id : 0;
}

int Tile::type() const {
    return _tag ? _tag->itemType : TileTag::ITEM_TYPE_ANY;
}

bool Tile::isType(int tileType) const {
    return _tag && _tag->isType(tileType);
}

bool Tile::isABuilding() const {
    return _tag && _tag->itemType == TileTag::ITEM_TYPE_BUILDING;
}

// Both the definition and the tile's own data must allow a move. Without game data the definition
// decides alone; with it, homeworldMove is text and only the exact string "true" counts.
bool Tile::isMovable() const {
    const Ref<TileGameDataVO> data = tileGameData();
    return _tag && _tag->isMovable() && (!data || data->homeworldMove == "true");
}

// Gives null when gameData is unset, as it is after cleanup, so callers check the result.
Ref<TileGameDataVO> Tile::tileGameData() const {
    return refCast<TileGameDataVO>(gameData);
}

const std::vector<GameDataFormatEntry>& Tile::getGameDataFormatArray() const {
    return TileGameDataVO::formatArray();
}

std::string Tile::toString() const {
    return "[Tile " + (_tag ? _tag->name : std::string()) + " " + std::to_string(id()) + "]";
}

void Tile::traceDebugInfo() const {
    Debug::log("TILE INFO:");
    Debug::log("  name: " + (_tag ? _tag->name : std::string()));
    Debug::log("  id: " + std::to_string(id()));
    GameObj::traceDebugInfo();
}

// Position and drawing

void Tile::renderAt(double x, double y, double z, int rot) {
    setPosition(x, y, z, rot);
    qvRender();
}

// Stores the position without drawing it; the picture moves at the next qvRender.
void Tile::setPosition(double x, double y, double z, int rot) {
    // Compared before pos is overwritten, so that only a real change of place arms the glide.
    // setXY uses this duration once and sets it back to 0.
    if (m_PlayfieldMode == kPlayfieldModeMoving && (x != pos.x || y != pos.y || z != pos.z))
        m_MovementTweenDuration = kMovementTweenDuration;
    pos.setFromScalars(x, y, z);
    // Places passed through while moving are not saved. The final place reaches the record only
    // through a setPosition call made outside moving mode.
    if (m_PlayfieldMode != kPlayfieldModeMoving && m_SaveData) {
        m_SaveData->setX(toInt(x));
        m_SaveData->setY(toInt(y));
        m_SaveData->setZ(toInt(z));
    }
    if (rot != -1) setRot(rot);
}

// Redraws the tile and what hangs on it from the stored position and the zoom. Art that was loaded
// on demand brings its own width and height factors, which are combined with the tile's scale.
void Tile::qvRender(double scale) {
    const Ref<Model> main = refCast<Model>(m_MainModel);
    const int index = main ? recordIndexOf(*main) : -1;
    const DeferredLoadInfoVO* onDemand =
        index >= 0 && m_DeferredLoadInfo.at(index).m_OnDemand ? &m_DeferredLoadInfo[index] : nullptr;
    const double s = getInstanceScale(scale);
    double sx = s;
    double sy = s;
    if (onDemand) {
        // Unique art takes the load factors into the model itself. Other art has them multiplied
        // into the scale: with an instance scale of 0.5 and a width factor of 2, sx becomes 1.
        if (_tag && _tag->m_IsUnique) {
            main->setDynamicScale(onDemand->m_WidthScale, onDemand->m_HeightScale);
        } else {
            sx *= onDemand->m_WidthScale;
            sy *= onDemand->m_HeightScale;
        }
    }
    setXY(Iso::getX(pos), Iso::getY(pos));
    setScale(sx, sy, kBakeDelayMs);
    if (m_ExpansionFlag) m_ExpansionFlag->qvRender();
    if (m_HaveActiveTimer && m_RemainingTimeObject) m_RemainingTimeObject->qvRender();
    layoutInfos();
    // Walks a copy, so a decoration that changes m_Decos while drawing does not break the loop.
    for (const Ref<TileDeco>& deco : std::vector(m_Decos)) deco->qvRender();
}

// Multiplies zoom, definition scale and the tile's own scale: a zoom of 0.5, a tag scale of 2 and
// an own scale of 1.5 give 1.5.
double Tile::getInstanceScale(double scale) const {
    const double zoom = scale == 0 ? Iso::getScale() : scale;
    return zoom * (_tag ? _tag->scale : 1) * _scale;
}

// Mirroring is kept apart in signScaleX and signScaleY and applied to models here, so callers pass
// unsigned scales. A main picture that is not a Model is scaled without mirroring.
void Tile::setScale(double scaleX, double scaleY, int bakeDelayMs) {
    if (const Ref<Model> main = refCast<Model>(m_MainModel)) {
        main->setScaleWithBakeDelay(scaleX * signScaleX, scaleY * signScaleY, bakeDelayMs);
    } else if (m_MainModel) {
        m_MainModel->setScaleX(scaleX);
        m_MainModel->setScaleY(scaleY);
    }
    if (m_OverlayAnimModel)
        m_OverlayAnimModel->setScaleWithBakeDelay(scaleX * signScaleX, scaleY * signScaleY, bakeDelayMs);
    // Measured after scaling, because width, height and overlaps work from these cached sizes.
    if (m_MainModel) {
        _width = m_MainModel->width();
        _height = m_MainModel->height();
    }
}

void Tile::setXY(double x, double y) {
    // _x and _y hold the last requested target, not where a running tween has got to. They start
    // empty, so the first call is not skipped.
    if (_x == x && _y == y) return;
    _x = x;
    _y = y;
    if (m_MovementTween && m_MovementTweenDuration > 0) {
        m_MovementTween->reset(Ref<Object>(this), m_MovementTweenDuration, scene::Transition::kEaseInOut);
        m_MovementTween->animate(&GameObj::x, &GameObj::setX, x);
        m_MovementTween->animate(&GameObj::y, &GameObj::setY, y);
        m_MovementTweenDuration = 0;
        if (scene::Juggler* clock = animationClock()) {
            clock->add(m_MovementTween);
            return;
        }
        // Without a clock nobody would advance the tween, so it is run to its end at once and the
        // tile lands on its target.
        m_MovementTween->advanceTime(m_MovementTween->totalTime());
        return;
    }
    setX(x);
    setY(y);
}

int Tile::validRotation() const {
    return _rot < 0 || _rot >= MAX_ANGLES ? 0 : _rot;
}

int Tile::rot() const {
    return _rot;
}

// The model is chosen first, since updateOffset measures the picture now showing.
void Tile::setRot(int value) {
    _rot = value;
    updateCurModelFromAnimAndRot();
    updateOffset();
}

// Adding 3 modulo the four angles steps back by one without going negative: 0 becomes 3, and 3
// becomes 2. unrotate steps the other way.
void Tile::rotate() {
    setRot((validRotation() + 3) % MAX_ANGLES);
}

void Tile::unrotate() {
    setRot((validRotation() + 1) % MAX_ANGLES);
}

double Tile::width() const {
    return _width;
}

double Tile::height() const {
    return _height;
}

double Tile::offsetX() const {
    return _offsetX * Iso::getScale();
}

double Tile::offsetY() const {
    return _offsetY * Iso::getScale();
}

// Stores the offset of the picture's top left corner with the zoom divided out; offsetX and
// offsetY multiply the current zoom back in, so a zoom change needs no new measurement. For a
// mirrored picture the opposite edge leads: bounds from -30 to 50 give -50 rather than -30.
void Tile::updateOffset() {
    if (!m_MainModel || !m_Model) return;
    const Rect bounds = m_MainModel->getBounds(m_Model.get());
    _offsetX = (m_MainModel->scaleX() < 0 ? -bounds.right() : bounds.left()) * Iso::getInvScale();
    _offsetY = (m_MainModel->scaleY() < 0 ? -bounds.bottom() : bounds.top()) * Iso::getInvScale();
}

// Boxes that only touch do not overlap. Before any art is measured the sizes are NaN, which makes
// the comparisons false. The argument order of std::min and std::max matters for this: they return
// the first argument when a comparison with NaN fails.
bool Tile::overlaps(double minX, double maxX, double minY, double maxY) const {
    const double left = x() + offsetX();
    const double top = y() + offsetY();
    const double right = left + _width;
    const double bottom = top + _height;
    return std::min(right, maxX) > std::max(left, minX) && std::min(bottom, maxY) > std::max(top, minY);
}

bool Tile::hitTest(int globalX, int globalY) const {
    const Ref<Playfield> playfield = Playfield::getInstance();
    if (!playfield) return false;
    const IsoVec point = playfield->screenToIso(globalX, globalY);
    // A cheap test that rejects points past the tile's cell on either axis before the model itself
    // is asked.
    if (point.x > pos.x + 0.5 || point.y > pos.y + 0.5) return false;
    const Ref<Model> main = refCast<Model>(m_MainModel);
    return main && main->hitTestModel(globalX, globalY);
}

// Footprint

int Tile::xTiles() const {
    if (!_tag) return 1;
    const double size = validRotation() == 3 ? _tag->yTiles : _tag->xTiles;
    return toInt(roundHalfUp(size * _scale));
}

int Tile::yTiles() const {
    if (!_tag) return 1;
    const double size = validRotation() == 3 ? _tag->xTiles : _tag->yTiles;
    return toInt(roundHalfUp(size * _scale));
}

// Lists the cells the tile covers. With default options the grid cached by onMove is returned, so
// after a move it stays at the old cells until onMove runs again.
std::vector<IsoVec> Tile::getPosGrid(const PosGridOptions& options) const {
    if (options == PosGridOptions{} && m_SimplePosGrid) return *m_SimplePosGrid;
    const int nx = _tag ? toInt(roundHalfUp(_tag->xTiles * _scale)) : 1;
    const int ny = _tag ? toInt(roundHalfUp(_tag->yTiles * _scale)) : 1;
    const auto finish = [this, &options](IsoVec cell) {
        // Folds height into the ground plane: (6, 5, 2) becomes (4, 3, 0).
        if (options.flattenZ) {
            cell.x -= cell.z;
            cell.y -= cell.z;
            cell.z = 0;
        }
        return options.applyDepthAdjust ? getAdjustedTileSortPos(cell, options) : cell;
    };
    // A footprint that rounds to a single cell gives that cell whatever the rotation, rounded
    // unless noRound is set. Larger footprints keep the fractions of pos, unless the depth
    // adjustment rounds them.
    if (nx <= 1.5 && ny <= 1.5) {
        IsoVec cell = pos;
        if (!options.noRound) cell.setFromScalars(roundHalfUp(pos.x), roundHalfUp(pos.y), roundHalfUp(pos.z));
        return {finish(cell)};
    }
    std::vector<IsoVec> cells;
    for (int i = 0; i < nx; ++i) {
        for (int j = 0; j < ny; ++j) {
            // A 4 by 3 footprint has 10 edge cells out of 12.
            const bool edge = i == 0 || j == 0 || i == nx - 1 || j == ny - 1;
            if (options.edgesOnly && !edge) continue;
            IsoVec cell = pos;
            // The rotation decides which way the cells run from pos. For a 2 by 3 tile at (10,
            // 10), rotation 0 covers x 9 to 10 and y 8 to 10, while rotation 1 swaps the axes and
            // covers x 10 to 12 and y 10 to 11.
            switch (validRotation()) {
                case 0: cell.x -= i, cell.y -= j; break;
                case 1: cell.x += j, cell.y += i; break;
                case 2: cell.x += i, cell.y += j; break;
                default: cell.x -= j, cell.y -= i; break;
            }
            cells.push_back(finish(cell));
        }
    }
    return cells;
}

const std::vector<IsoVec>& Tile::getPosGridSimple() const {
    static const std::vector<IsoVec> kNone;
    return m_SimplePosGrid ? *m_SimplePosGrid : kNone;
}

// Moves a cell along both axes for depth sorting only. The pushes count by size, whatever their
// sign: a floor at (5, 3) with a tag push of -1 and no push of its own shifts by 5, to (0, -2).
IsoVec Tile::getAdjustedTileSortPos(const IsoVec& position, const PosGridOptions& options) const {
    IsoVec cell;
    cell.setFromScalars(roundHalfUp(position.x), roundHalfUp(position.y), roundHalfUp(position.z));
    if (options.flattenZ) {
        cell.x -= cell.z;
        cell.y -= cell.z;
        cell.z = 0;
    }
    static constexpr int kBackgroundShift = 4;
    const bool background = _tag && (_tag->isFloorOrWall() || _tag->isRamp());
    const double shift =
        (background ? kBackgroundShift : 0) + std::abs(_tag ? _tag->depthPush : 0) + std::abs(depthPush);
    cell.x -= shift;
    cell.y -= shift;
    return cell;
}

// Works from the tag's plain size, without scale or rotation. A 3 by 2 tile at (10, 10) has its
// centre at (9, 9.5).
IsoVec Tile::getCenterPoint() const {
    IsoVec center = pos;
    if (!_tag) return center;
    center.x -= std::max(_tag->xTiles - 1, 0) * 0.5;
    center.y -= std::max(_tag->yTiles - 1, 0) * 0.5;
    return center;
}

void Tile::onMove() {
    // Must be emptied first, or getPosGrid would hand back the old cells.
    m_SimplePosGrid.reset();
    m_SimplePosGrid = getPosGrid();
}

// Playfield modes

Tile::PlayfieldMode Tile::getPlayfieldMode() const {
    return m_PlayfieldMode;
}

// Undoes what the old mode set up, then enters the new one. Setting the current mode again does
// nothing, so the tween and flag are not built twice.
void Tile::setPlayfieldMode(PlayfieldMode mode) {
    if (mode == m_PlayfieldMode) return;
    if (m_PlayfieldMode == kPlayfieldModeMoving) endMovingMode();
    if (m_PlayfieldMode == kPlayfieldModeLocked) {
        // Locked tiles show their second art record, if that is "working"; this puts back the
        // first, if that is "idle". Tiles with other art keep their animation.
        if (_tag && !_tag->filenames.empty() && _tag->filenames[0] && _tag->filenames[0]->animName == "idle")
            playAnim("idle");
        destroyExpansionFlag();
    }
    m_PlayfieldMode = mode;
    if (mode == kPlayfieldModeMoving) {
        // Created with no duration; setXY resets it with a real one for each step.
        m_MovementTween = make<scene::Tween>(Ref<Object>(this), 0, scene::Transition::kEaseInOut);
    } else if (mode == kPlayfieldModeLocked) {
        if (_tag && _tag->filenames.size() >= 2 && _tag->filenames[1] && _tag->filenames[1]->animName == "working")
            playAnim("working");
        const Ref<TileGameDataVO> data = tileGameData();
        // Only a tile with a store item gets a flag when locked.
        if (data && data->storeItemId != 0) createExpansionFlag();
    }
    BuildingManager::updateBuildingInfo(*this);
}

void Tile::endMovingMode() {
    if (!m_MovementTween) return;
    // Runs the glide to its end so that the tile stands on its last target rather than partway,
    // then takes the tween off the clock.
    m_MovementTween->advanceTime(m_MovementTween->totalTime());
    if (scene::Juggler* clock = animationClock()) clock->remove(m_MovementTween);
    m_MovementTween = nullptr;
    m_MovementTweenDuration = 0;
}

void Tile::createExpansionFlag() {
    destroyExpansionFlag();
    m_ExpansionFlag = make<ExpansionFlag>(*this);
    addHudOverlay(*m_ExpansionFlag);
}

void Tile::destroyExpansionFlag() {
    if (!m_ExpansionFlag) return;
    const Ref<ExpansionFlag> flag = m_ExpansionFlag;
    // The member is cleared before the flag is taken down, so code called from there finds no
    // flag. The local reference keeps the object alive until the end.
    m_ExpansionFlag = nullptr;
    flag->cleanup();
    removeHudOverlay(*flag);
}

void Tile::onRemoveFromPlayfield() {
    CursorManager::dropTemp(CursorManager::CUSTOM_HAND);
}

// Releasing

void Tile::unload() {
    for (const Ref<Model>& model : models) {
        if (model) model->cleanup();
    }
    models.clear();
    // Checked before m_InfoIds is cleared, since a filled list is the sign that an input handler
    // is to be removed.
    if (!m_InfoIds.empty()) InputManager::removeHandler(this);
    m_InfoIds.clear();
    for (const Ref<Model>& icon : m_InfoModels) {
        if (!icon) continue;
        removeHudOverlay(*icon);
        icon->cleanup();
    }
    for (const Ref<Model>& backdrop : m_InfoBkgds) {
        if (!backdrop) continue;
        removeHudOverlay(*backdrop);
        backdrop->cleanup();
    }
    m_InfoModels.clear();
    m_InfoBkgds.clear();
    // The playfield counts tiles still loading. Dropping the requests without telling it would
    // leave this tile in that count.
    if (m_PendingModelLoads > 0) {
        m_PendingModelLoads = 0;
        if (const Ref<Playfield> playfield = Playfield::getInstance()) playfield->decPendingTileLoads(*this);
    }
    curAnimIndex = 0;
    curAnimName.clear();
    m_NextModel = nullptr;
    m_NextAnim.reset();
    if (m_OverlayAnimModel) removeOverlay(*m_OverlayAnimModel);
    m_OverlayAnimModel = nullptr;
    m_OverlayAnimName.reset();
    // Calls the base version by name, which bypasses Tile's own override.
    GameObj::setMainModel(nullptr);
}

// Releases the tile once; later calls return at the guard. Tutorial targets go first, as they are
// removed by m_Model, before unload lets go of the art.
void Tile::cleanup() {
    if (m_CleanedUp) return;
    removeTutorialTargets();
    // Each decoration is disposed from a copy of the list, so it may take itself out of m_Decos
    // meanwhile.
    for (const Ref<TileDeco>& deco : std::vector(m_Decos)) deco->dispose();
    m_Decos.clear();
    unload();
    endMovingMode();
    endBuildTimer();
    destroyExpansionFlag();
    GameObj::cleanup();
    m_CleanedUp = true;
    models.clear();
    parentQuadTreeNode = nullptr;
    gameData = nullptr;
    collPosGrid.clear();
    m_DeferredLoadInfo.clear();
    m_SimplePosGrid.reset();
    _buildingData = nullptr;
}

}  // namespace driftkin
