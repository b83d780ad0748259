/*
 * Moves and scales the playfield under a fixed stage, and converts between stage points and grid
 * cells. A stage point is the Iso projection of a cell plus the playfield's own x and y, so moving
 * the camera means setting that position. Zoom requests, tweened or direct, end in
 * changeZoomLevel, which also resets the shared Iso scale, while timed pans end in autoPan. A
 * hitched object takes the camera over: until it is unhitched, autoPan and reboundCamera do
 * nothing. The m_AutoPanning and m_AutoZooming flags tell whether a tween is running and must be
 * cancelled before its next use.
 */
#include "engine/events/CustomEvent.h"
#include "engine/objects/LevelRect.h"
#include "engine/objects/Tile.h"
#include "engine/playfield/Iso.h"
#include "engine/playfield/Playfield.h"
#include "engine/tags/TileTag.h"
#include "game/Debug.h"
#include "game/Globals.h"
#include "game/player/Player.h"
#include "game/screen/Game.h"
#include "managers/network/TimeManager.h"
#include "platform/desktop/Application.h"
#include "platform/scene/Scene.h"
#include "platform/scene/Tween.h"

namespace driftkin {

namespace {

// A step in followed by a step out does not return to the same zoom: 1.1 times 0.9 leaves 0.99 of
// it.
constexpr double kZoomStepIn = 1.1;
constexpr double kZoomStepOut = 0.9;
constexpr char kBoundingBoxAction[] = "bounding box";
/// The outline of the camera's box runs along the outer edges of its border cells.
constexpr double kHalfCell = 0.5;

scene::Juggler& tweenRunner() {
    return Application::current().scene().juggler();
}

}  // namespace

// Zoom

double Playfield::zoomFactor() const {
    return m_ZoomFactor;
}

// The zoom tween drives this setter, so each of its steps is clamped and anchored at the default
// point like any other change.
void Playfield::setZoomFactor(double value) {
    changeZoomLevel(value);
}

// Keeps the cell under the anchor where it is on stage while the scale changes. If the anchor's x
// is 400 and that cell projects to 600 at the new scale, the playfield's x becomes -200.
void Playfield::changeZoomLevel(double zoom, std::optional<Point> anchorPoint) {
    zoom = std::min(std::max(zoom, kZoomMin), kZoomMax);
    // The comparison follows the clamp, so zooming further at either limit does nothing and sends
    // no event.
    if (zoom == m_ZoomFactor) return;
    const Point anchor = anchorPoint.value_or(Point{Globals::initStageWidth / 2.0, Globals::initStageHeight / 2.0});
    // This has to be read before the scale changes, because the conversion depends on the old
    // scale and the old position.
    const IsoVec underAnchor = screenToIso(toInt(anchor.x), toInt(anchor.y));
    const bool zoomingIn = zoom > m_ZoomFactor;
    m_ZoomFactor = zoom;
    Iso::setScale(zoom * Globals::s_PlayfieldScale);

    const Point projected = Iso::getScreenCoords(underAnchor);
    const Point offset{anchor.x - projected.x, anchor.y - projected.y};
    // During an automatic pan the tween is setting the position, so the anchor correction is left
    // out.
    if (!m_AutoPanning && (offset.x != x() || offset.y != y())) {
        setPosition(offset.x, offset.y);
        if (const Ref<Game> game = Game::getInstance()) game->updateBackgroundScrolling();
    }
    rederivePlacementPoint();
    qvRender();
    reboundCamera();
    if (const Ref<Game> game = Game::getInstance()) {
        game->dispatchEvent(CustomEvent(zoomingIn ? Game::EVENT_ZOOM_IN : Game::EVENT_ZOOM_OUT));
    }
}

// The given zoom is a factor on the current one: 2 at a zoom of 0.5 asks for 1.
void Playfield::multiplyZoom(double zoom, std::optional<Point> anchorPoint) {
    cancelAutoPan();
    cancelAutoZoom();
    changeZoomLevel(zoom * m_ZoomFactor, anchorPoint);
}

// Steps from the level nearest the current zoom, one level whatever the size of delta; zero counts
// as a step back. With levels 0.5, 1 and 2 and a zoom of 1.4, the nearest is 1, so a step forward
// goes to 2 and a step back to 0.5.
void Playfield::cycleZoom(int delta) {
    cancelAutoPan();
    cancelAutoZoom();
    std::size_t nearest = 0;
    for (std::size_t i = 1; i < m_ZoomCycle.size(); ++i) {
        if (std::abs(m_ZoomCycle[i] - m_ZoomFactor) < std::abs(m_ZoomCycle[nearest] - m_ZoomFactor)) nearest = i;
    }
    const int step = delta > 0 ? 1 : -1;
    const int last = static_cast<int>(m_ZoomCycle.size()) - 1;
    const int next = clampTo(static_cast<int>(nearest) + step, 0, last);
    // At either end of the cycle the clamp gives the same level again, and no tween starts.
    if (next != static_cast<int>(nearest)) autoZoom(m_ZoomCycle[static_cast<std::size_t>(next)], kZoomTweenTime);
}

void Playfield::autoZoom(double zoom, double durationSeconds) {
    // The same tween object is used for each zoom, so a running one leaves the juggler before it
    // is reset.
    cancelAutoZoom();
    m_ZoomTween->reset(this, durationSeconds, scene::Transition::kEaseOut);
    // The callback holds the playfield weakly: it does not keep it alive, and does nothing if it
    // is gone.
    m_ZoomTween->setOnComplete([weak = Weak<Playfield>(this)] {
        if (const Ref<Playfield> playfield = weak.lock()) onAutoZoomComplete(*playfield);
    });
    m_ZoomTween->animate(&Playfield::zoomFactor, &Playfield::setZoomFactor, zoom);
    tweenRunner().add(m_ZoomTween);
    m_AutoZooming = true;
}

// Leaves the zoom at whatever value the tween had reached.
void Playfield::cancelAutoZoom() {
    if (!m_AutoZooming) return;
    tweenRunner().remove(m_ZoomTween);
    m_AutoZooming = false;
}

void Playfield::onAutoZoomComplete(Playfield& playfield) {
    playfield.m_AutoZooming = false;
}

void Playfield::zoomIn() {
    if (zoomable) changeZoomLevel(m_ZoomFactor * kZoomStepIn);
}

void Playfield::zoomOut() {
    if (zoomable) changeZoomLevel(m_ZoomFactor * kZoomStepOut);
}

void Playfield::enableZoom() {
    zoomable = true;
}

// Holds back zoomIn and zoomOut; multiplyZoom, cycleZoom and autoZoom do not look at the flag.
void Playfield::disableZoom() {
    zoomable = false;
}

// Panning

void Playfield::autoPan(double targetX, double targetY, double durationSeconds,
                        std::optional<scene::Transition> transition) {
    // While hitched, a pan request is dropped, not kept for later.
    if (cameraHitchObject) return;
    cancelAutoPan();
    m_AutoPanning = true;
    m_PanTween->reset(this, durationSeconds, transition.value_or(scene::Transition::kEaseOut));
    m_PanTween->setOnComplete([weak = Weak<Playfield>(this)] {
        if (const Ref<Playfield> playfield = weak.lock()) onPanComplete(*playfield);
    });
    m_PanTween->moveTo(targetX, targetY);
    tweenRunner().add(m_PanTween);
}

void Playfield::cancelAutoPan() {
    if (!m_AutoPanning) return;
    tweenRunner().remove(m_PanTween);
    m_AutoPanning = false;
}

// Clearing the flag lets changeZoomLevel correct the position again.
void Playfield::onPanComplete(Playfield& playfield) {
    playfield.m_AutoPanning = false;
}

// Takes a point in the playfield's own coordinates, before its offset is added, and finds the
// offset that brings it to the middle of the stage. On a stage 800 wide, a point at x 1000 needs
// an offset of -600, which shows it at 400.
void Playfield::panToScreenPos(int screenX, int screenY, double seconds) {
    autoPan(-screenX + stageWidth() / 2.0, -screenY + stageHeight() / 2.0, seconds);
}

// Also records the position as the player's, even when the pan itself is dropped because the
// camera is hitched.
void Playfield::panToIsoPos(IsoVec pos, double seconds) {
    if (const Ref<Player> player = Player::getInstance()) player->setPlanetPos(pos.x, pos.y, pos.z);
    panToScreenPos(toInt(Iso::getX(pos)), toInt(Iso::getY(pos)), seconds);
}

void Playfield::panToGameObj(const GameObj& gameObj, double seconds) {
    panToIsoPos(gameObj.pos, seconds);
}

void Playfield::panToGameObjCenter(const GameObj& gameObj, double seconds) {
    if (const Ref<Player> player = Player::getInstance()) {
        player->setPlanetPos(gameObj.pos.x, gameObj.pos.y, gameObj.pos.z);
    }
    const double height = gameObj.height();
    // A height that is not a number counts as zero, which aims at the object's base; a height of
    // 80 aims 40 pixels above it.
    const double raise = std::isnan(height) ? 0 : height / 2;
    panToScreenPos(toInt(Iso::getX(gameObj.pos)), toInt(Iso::getY(gameObj.pos) - raise), seconds);
}

void Playfield::panToTileAt(IsoVec pos, double seconds) {
    if (const Ref<Tile> tile = getTileAt(pos, TileTag::ITEM_TYPE_BUILDING_OR_DECOR)) {
        panToGameObjCenter(*tile, seconds);
    } else {
        panToIsoPos(pos, seconds);
    }
}

// When a building or decor tile covers the player's position, the pan replaces that position with
// the tile's own.
void Playfield::panToPlayerPos(double seconds) {
    if (const Ref<Player> player = Player::getInstance()) panToTileAt(player->planetPos, seconds);
}

void Playfield::centerOnPlayerPos() {
    panToPlayerPos(0);
}

// A positive dx moves the playfield left, so the view travels right.
void Playfield::shiftPlayfield(double dx, double dy) {
    setPosition(x() - dx, y() - dy);
}

double Playfield::timeInSecsSinceLastUserPan() const {
    return TimeManager::getTimeInSecs() - lastUserDragTimeInSecs;
}

// Bounds

void Playfield::setCameraBounds() {
    // A rectangle placed in the current region for this purpose wins over measuring, and the first
    // is taken if there are several.
    const Rects boxes = getAllRects({.action = kBoundingBoxAction, .region = curRegion});
    if (!boxes.empty()) {
        m_CameraBounds = boxes.front();
        return;
    }
    measureCameraBounds();
}

// Builds the box from the foreground and background tiles of the current region. A single 2 by 2
// tile at column 5, row 5, height 0 gives columns 3 to 7 and rows 3 to 7, a box of 5 by 5 with its
// front at 7, 7.
void Playfield::measureCameraBounds() {
    double maxCol = std::numeric_limits<double>::lowest();
    double minCol = std::numeric_limits<double>::max();
    double maxRow = std::numeric_limits<double>::lowest();
    double minRow = std::numeric_limits<double>::max();
    double zMaxCol = 0;
    double zMinCol = 0;
    double zMaxRow = 0;
    double zMinRow = 0;
    bool any = false;
    for (const int layer : {LAYER_FOREGROUND, LAYER_BACKGROUND}) {
        for (const Ref<Tile>& tile : layerTiles[static_cast<std::size_t>(layer)]) {
            if (tile->region() != curRegion) continue;
            any = true;
            const IsoVec& p = tile->pos;
            const double xTiles = tile->xTiles();
            const double yTiles = tile->yTiles();
            // For the front edges a tile below height zero is compared as further back, while one
            // above gains nothing; the back edges below mirror this.
            if (maxCol + std::min(0.0, zMaxCol) < p.x + std::min(0.0, p.z) + xTiles) {
                maxCol = p.x + xTiles;
                zMaxCol = p.z;
            }
            if (minCol - std::max(0.0, zMinCol) > p.x - std::max(0.0, p.z) - xTiles) {
                minCol = p.x - xTiles;
                zMinCol = p.z;
            }
            if (maxRow + std::min(0.0, zMaxRow) < p.y + std::min(0.0, p.z) + yTiles) {
                maxRow = p.y + yTiles;
                zMaxRow = p.z;
            }
            if (minRow - std::max(0.0, zMinRow) > p.y - std::max(0.0, p.z) - yTiles) {
                minRow = p.y - yTiles;
                zMinRow = p.z;
            }
        }
    }
    // A region without tiles gets a box of one cell at the origin, not one at the ends of the number line.
    if (!any) maxCol = minCol = maxRow = minRow = 0;
    // Heights are folded into the column and row, since the box itself lies at height zero.
    const IsoVec front{maxCol + zMaxCol, maxRow + zMaxRow, 0};
    const Ref<LevelRect> box = refCast<LevelRect>(createGameplayObject(GameObj::CLASS_RECT, -1, front, 0));
    // Without a rectangle, the previous bounds stay in force.
    if (!box) return;
    const Ref<RectGameDataVO> data = box->rectGameData();
    data->action = kBoundingBoxAction;
    // One is added because both end cells belong to the box.
    data->width = std::abs(maxCol + zMaxCol - (minCol - zMinCol)) + 1;
    data->height = std::abs(maxRow + zMaxRow - (minRow - zMinRow)) + 1;
    m_CameraBounds = box;
}

std::vector<Point> Playfield::getCameraBoundsScreenCorners() const {
    if (!m_CameraBounds) return {};
    const std::array<Point, 4> corners = m_CameraBounds->asPoints(kHalfCell);
    return {corners.begin(), corners.end()};
}

// When the middle of the stage lies outside the bounds, shifts the playfield at once so that the
// point found on the box's outline lands on the screen centre. A crossing at x 250 with the centre
// at 400 adds 150 to x.
void Playfield::reboundCamera() {
    if (!m_CameraBounds || cameraHitchObject) return;
    const IsoVec centre = getIsoFromScreenCoords(stageWidth() / 2.0, stageHeight() / 2.0);
    if (m_CameraBounds->isPointInside(centre, {.x2Ofs = 1, .y2Ofs = 1})) return;
    const Point target = Globals::m_ScreenCenter;
    const std::optional<Point> crossing = m_CameraBounds->screenRectPointIntersection(target, kHalfCell);
    if (!crossing) return;
    setPosition(x() + target.x - crossing->x, y() + target.y - crossing->y);
}

// Hitching

void Playfield::hitchCamera(GameObj& gameObj) {
    // The first hitch holds: another object is ignored until unhitchCamera is called.
    if (cameraHitchObject) return;
    Debug::log("Playfield: hitched to " + gameObj.name);
    cameraHitchObject = &gameObj;
}

void Playfield::unhitchCamera() {
    if (!cameraHitchObject) return;
    // Cleared first, because reboundCamera returns early while an object is hitched.
    cameraHitchObject = nullptr;
    reboundCamera();
}

// Despite their names, the arguments are distances added to the current position.
void Playfield::updateHitchedCamera(double nextX, double nextY) {
    setPosition(x() + nextX, y() + nextY);
}

void Playfield::onResize() {
    // Only a hitched camera is centred again; otherwise the offset stays as it was.
    if (cameraHitchObject) {
        const Point projected = Iso::getScreenCoords(cameraHitchObject->pos);
        setPosition(stageWidth() / 2.0 - projected.x, stageHeight() / 2.0 - projected.y);
    }
    updateDisplayList();
}

// Between stage points and the grid

Point Playfield::getScreenCoords(int localX, int localY) const {
    return {localX + x(), localY + y()};
}

Point Playfield::getScreenCoordsFromIso(const IsoVec& pos) const {
    const Point projected = Iso::getScreenCoords(pos);
    return {projected.x + x(), projected.y + y()};
}

// Keeps fractions of a cell, which reboundCamera uses to test the exact middle of the stage.
IsoVec Playfield::getIsoFromScreenCoords(double mouseX, double mouseY) const {
    return Iso::screenToIso(mouseX - x(), mouseY - y(), false);
}

IsoVec Playfield::screenToIso(int sx, int sy, bool round) const {
    // Offsets are cut toward zero, not down: -3.7 becomes -3.
    return Iso::screenToIso(std::trunc(sx - x()), std::trunc(sy - y()), round);
}

double Playfield::screenX(const IsoVec& pos) const {
    return Iso::getX(pos) + x();
}

double Playfield::screenY(const IsoVec& pos) const {
    return Iso::getY(pos) + y();
}

}  // namespace driftkin
