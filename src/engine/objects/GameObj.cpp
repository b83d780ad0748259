/*
 * Gives playfield objects their common base: a level-unique id, a grid position with a draw depth,
 * a state, and a small tree of sprites. `start` builds that tree around an empty placeholder and
 * `cleanup` takes it down, after which getters such as `x` and `alpha` fall back to fixed values.
 * `preUpdate` and `postUpdate` bracket an update to record where the sprite was and whether the
 * grid position moved. Tint and selection share the main model's single filter slot, so each
 * checks whose filter is in place before removing its own. Level data is read and written by field
 * name, steered by format entries that a subclass can supply.
 */
#include "engine/objects/GameObj.h"

#include <cmath>
#include <unordered_map>

#include "engine/display/GpuUtils.h"
#include "engine/objects/CustomTileClass.h"
#include "engine/objects/GameDataFormat.h"
#include "engine/playfield/Iso.h"
#include "engine/playfield/Playfield.h"
#include "engine/util/MathUtils.h"
#include "engine/util/Profiler.h"
#include "game/Debug.h"
#include "game/screen/Game.h"
#include "platform/scene/Filter.h"
#include "platform/scene/Scene.h"

namespace driftkin {

namespace {

constexpr char kProfilerType[] = "GameObj";
constexpr char kUnderlayName[] = "underlayContainer";
constexpr char kOverlayName[] = "overlayContainer";
constexpr char kHudOverlayName[] = "hudOverlayContainer";
/// More than 0.1 cell, squared.
constexpr double kPosUpdatedDistSqr = 0.01;
constexpr int kDepthScreenFactor = 10;
constexpr int kDepthHeightFactor = 1000;

// Colour-matrix entries: the multipliers of red, green, blue and alpha, and the offsets of red, green and blue.
constexpr int kMatR = 0;
// The matrix has rows of five entries, so the multiplier of row r lies at 6 * r and its offset at
// 5 * r + 4. For blue, row 2, that gives 12 and 14.
constexpr int kMatG = 6;
constexpr int kMatB = 12;
constexpr int kMatA = 18;
constexpr int kMatROfs = 4;
constexpr int kMatGOfs = 9;
constexpr int kMatBOfs = 14;

// Counts level ids and build ids together, the latter without their offset. `getNewLevelUID`
// raises it before returning it, so the first id after a reset is 2.
int s_HighestLuid = 1;

// One setting shared by all objects. `select` copies it into a new filter, so a change shows only
// on objects selected afterwards.
struct SelectionTint {
    double rMul = 0.8, gMul = 1.2, bMul = 0.8, rOfs = 0.5, gOfs = 0, bOfs = 0;
};
SelectionTint s_SelectionTint;

/// Keyed by address; an entry counts only while its object still owns that model.
std::unordered_map<const scene::DisplayObject*, Weak<GameObj>>& modelDictionary() {
    // The weak references keep the dictionary from holding objects alive. An address can be reused
    // by a later sprite, which is why a hit has to be checked against the object's current
    // `m_Model`.
    static std::unordered_map<const scene::DisplayObject*, Weak<GameObj>> dictionary;
    return dictionary;
}

// Starts from the identity, so the entries that would mix one channel into another stay zero.
scene::ColorMatrix tintMatrix(double r, double g, double b, double a, double rOfs, double gOfs, double bOfs) {
    scene::ColorMatrix matrix = scene::ColorMatrixFilter::kIdentity;
    matrix[kMatR] = r;
    matrix[kMatG] = g;
    matrix[kMatB] = b;
    matrix[kMatA] = a;
    matrix[kMatROfs] = rOfs;
    matrix[kMatGOfs] = gOfs;
    matrix[kMatBOfs] = bOfs;
    return matrix;
}

int insertionIndex(const scene::Container& container, int index) {
    // With three children, -1 becomes 3, which appends, and -2 becomes 2, just below the topmost
    // child. An index of zero or more passes through unchanged.
    return index < 0 ? container.numChildren() + index + 1 : index;
}

std::vector<std::string> splitWords(const std::string& text) {
    std::vector<std::string> words;
    std::istringstream stream(text);
    for (std::string word; stream >> word;) words.push_back(word);
    return words;
}

/// "field=value" holds unless it splits into a field and a value and the record's field differs.
bool conditionHolds(const Ref<Object>& gameData, const std::string& condition) {
    const std::size_t equals = condition.find('=');
    // What can't be tested counts as true: an empty condition, one without an equals sign, a
    // missing record, or below, a field that is unknown or unreadable. Only a definite mismatch
    // makes an entry fail.
    if (condition.empty() || equals == std::string::npos || !gameData) return true;
    const Member* member = gameData->classInfo().find(condition.substr(0, equals));
    if (!member || !member->get) return true;
    const Value value = member->get(*gameData);
    const std::string wanted = condition.substr(equals + 1);
    // Both sides go through the same number formatting, so a wanted "1.0" matches a stored 1.
    // Other values must match as exact text.
    if (value.isNumber()) return numberToText(value.asNumber()) == numberToText(parseNumber(wanted));
    return value.asText() == wanted;
}

}  // namespace

GameObj::GameObj() = default;

GameObj::~GameObj() = default;

// A subclass that overrides this has to call it before using `m_Model`, which doesn't exist until
// here.
void GameObj::start() {
    m_InstanceCount = Profiler::addInstanceCountByType(kProfilerType);
    m_Model = make<scene::Container>();
    m_NullMainModel = make<scene::Container>();
    // The placeholder fills the main slot until a real sprite arrives, so `setMainModel` has a
    // child whose index it can take over.
    m_MainModel = m_NullMainModel;
    m_Model->addChild(m_NullMainModel);
    levelID = Game::getCurLevel();
    if (const Ref<Playfield> playfield = Playfield::getInstance()) _region = playfield->curRegion;
}

void GameObj::describe(Members<GameObj>& m) {
    m.getter("luid", &GameObj::luid)
        .getter("region", &GameObj::region)
        .getter("rot", &GameObj::rot)
        .field("name", &GameObj::name)
        .field("group", &GameObj::group)
        .field("state", &GameObj::state)
        .field("subState", &GameObj::subState);
}

// Level-unique ids

void GameObj::initLevelUIDs() {
    s_HighestLuid = 1;
}

void GameObj::setHighestLevelUID(int luid) {
    // Overwrites the counter even with a lower value, unlike `setLuid`, so ids above the new value
    // can be handed out again.
    s_HighestLuid = luid;
}

int GameObj::highestLuid() {
    return s_HighestLuid;
}

int GameObj::getNewLevelUID() {
    return ++s_HighestLuid;
}

int GameObj::getNewBuildUID() {
    // Draws on the same counter as level ids. With the counter at 7, it moves to 8 and the result
    // is 1073741832.
    return getNewLevelUID() + LUID_BUILD_OFFSET;
}

bool GameObj::isBuildUID(int luid) {
    return luid > LUID_BUILD_OFFSET;
}

int GameObj::luid() const {
    return _luid;
}

void GameObj::setLuid(int value) {
    _luid = value;
    // The offset is taken off before the comparison. Loading build id 1073741832 lifts the counter
    // to 8 at least; without this step the counter itself would pass the offset and plain level
    // ids would count as build ids.
    const int counted = isBuildUID(value) ? value - LUID_BUILD_OFFSET : value;
    s_HighestLuid = std::max(s_HighestLuid, counted);
}

// Place and facing

int GameObj::rotToDegrees(int rot) {
    static constexpr std::array<int, MAX_ANGLES> kDegrees = {0, 270, 180, 90};
    // Out-of-range facings are clamped rather than wrapped: 5 is read as 3 and gives 90, and -1 is
    // read as 0.
    return kDegrees[clampTo(rot, 0, MAX_ANGLES - 1)];
}

int GameObj::compareBySortIndex(const GameObj& a, const GameObj& b) {
    return a.sortIndex - b.sortIndex;
}

int GameObj::row() const {
    // Cells are centred on whole numbers: 3.4 lies in row 3 and 3.5 in row 4.
    return toInt(roundHalfUp(pos.y));
}

void GameObj::setRow(double value) {
    pos.y = value;
}

int GameObj::col() const {
    return toInt(roundHalfUp(pos.x));
}

void GameObj::setCol(double value) {
    pos.x = value;
}

int GameObj::region() const {
    return _region;
}

void GameObj::setRegion(int value) {
    _region = value;
}

int GameObj::rot() const {
    return _rot;
}

void GameObj::setRot(int value) {
    _rot = value;
}

void GameObj::rotate() {}

void GameObj::unrotate() {}

std::vector<IsoVec> GameObj::getPosGrid(const PosGridOptions& options) const {
    IsoVec cell = pos;
    if (options.flattenZ) {
        // One step up in z shifts the screen position as much as one step back in both x and y.
        // Cell (5, 5, 2) therefore becomes (3, 3, 0). x and y must be changed before z is cleared.
        cell.x -= cell.z;
        cell.y -= cell.z;
        cell.z = 0;
    }
    // Used alone, this drops the height without moving x and y, so the result is the cell directly
    // below and not the one seen at the same point.
    if (options.zeroZ) cell.z = 0;
    return {cell};
}

void GameObj::setDepth() {
    const double tileHeight = Iso::TILE_H * Iso::getScale();
    const double cx = roundHalfUp(pos.x);
    const double cy = roundHalfUp(pos.y);
    const double cz = roundHalfUp(pos.z);
    // Uses rounded cells, so an object keeps its screen term while it moves within one cell.
    const double screenY = (cx + cy) * tileHeight / 2 - cz * tileHeight;
    // Screen position decides first between objects on the same level, while the height term lifts
    // higher ones forward. With a `tileHeight` of 20, cell (3, 4, 0) has a `screenY` of 70 and a
    // depth of 700; a `depthPush` of 1 makes that 1200. This term takes z unrounded, so depth
    // changes smoothly during a rise or fall.
    depth = toInt(screenY * kDepthScreenFactor + depthAdj + depthPush * DEPTH_PUSH_STEP + kDepthHeightFactor * pos.z);
}

bool GameObj::wasPosUpdated() const {
    return positionUpdated;
}

void GameObj::clearPosUpdated() {
    positionUpdated = false;
}

// State and life cycle

void GameObj::setState(int value, const SetStateOptions& options) {
    // A `subState` of -1 asks for no particular one. Repeating the current state that way changes
    // nothing and leaves both the old `subState` and the trigger as they are.
    const bool newSubState = options.subState != -1 && options.subState != subState;
    if (state == value && !newSubState) return;
    state = value;
    // On a real change of state, -1 turns into 0, so the `subState` of the previous state isn't
    // carried over.
    subState = std::max(options.subState, 0);
    _trigger = false;
}

int GameObj::action() const {
    return state;
}

void GameObj::setAction(int value) {
    state = value;
}

void GameObj::trigger() {
    _trigger = true;
}

bool GameObj::isTriggered() const {
    return _trigger;
}

void GameObj::clearTrigger() {
    _trigger = false;
}

bool GameObj::isEditorClassType() const {
    return classType == CLASS_RECT || classType == CLASS_PATHNODE;
}

void GameObj::preUpdate() {
    // Takes the sprite's coordinates, not the grid position that `postUpdate` compares.
    lastX = x();
    lastY = y();
}

void GameObj::update() {
    // The base has no work to do per update, so it opts out after the first call. An override that
    // needs further updates has to leave `updateState` alone.
    updateState = UPDATE_NEVER;
}

void GameObj::postUpdate() {
    const double dx = pos.x - m_LastPos.x;
    const double dy = pos.y - m_LastPos.y;
    positionUpdated = dx * dx + dy * dy > kPosUpdatedDistSqr;
    // The reference point moves only when the threshold is passed, so slow movement adds up. At
    // 0.04 cell per update, the third one reaches 0.12, whose square 0.0144 exceeds 0.01, and
    // reports a move. Height plays no part.
    if (positionUpdated) m_LastPos = pos;
}

void GameObj::onAddToPlayfield() {}

void GameObj::onRemoveFromPlayfield() {}

void GameObj::cleanup() {
    // The -1 marker keeps a second call from lowering the profiler's count twice.
    if (m_InstanceCount != -1) {
        Profiler::removeInstanceCountByType(kProfilerType);
        m_InstanceCount = -1;
    }
    // Once a real sprite has replaced it, the placeholder no longer hangs under `m_Model`, so it
    // needs its own disposal.
    if (m_NullMainModel && m_NullMainModel != m_MainModel) m_NullMainModel->dispose();
    if (m_Model) {
        // Must come before `m_Model` is cleared, because the dictionary entry is found by its
        // address.
        removeFromModelDictionary();
        m_Model->removeFromParent();
        m_Model->dispose();
        m_Model = nullptr;
    }
    m_MainModel = nullptr;
    m_NullMainModel = nullptr;
    m_UnderlayContainer = nullptr;
    m_OverlayContainer = nullptr;
    m_HudOverlayContainer = nullptr;
    m_ColorTransform.reset();
}

void GameObj::traceDebugInfo() const {
    Debug::log("    luid: " + std::to_string(_luid));
    Debug::log("    region: " + std::to_string(_region));
    Debug::log("    pos: (" + numberToText(MathUtils::round(pos.x, 1)) + "," + numberToText(roundHalfUp(pos.y)) + "," +
               numberToText(roundHalfUp(pos.z)) + ")");
    Debug::log("    rot: " + std::to_string(rot()));
    Debug::log("    sortIndex: " + std::to_string(sortIndex));
    Debug::log("    state: " + std::to_string(state));
    Debug::log("    subState: " + std::to_string(subState));
}

// Display

scene::Juggler* GameObj::animationClock() {
    return GpuUtils::scene ? &GpuUtils::scene->juggler() : nullptr;
}

Ref<GameObj> GameObj::modelToGameObj(const scene::DisplayObject& model) {
    auto& dictionary = modelDictionary();
    const auto found = dictionary.find(&model);
    if (found == dictionary.end()) return nullptr;
    Ref<GameObj> object = found->second;
    // Rejects an entry whose object is gone, or whose object has since let go of this sprite.
    if (!object || object->m_Model.get() != &model) return nullptr;
    return object;
}

void GameObj::addToModelDictionary() {
    if (m_Model) modelDictionary()[m_Model.get()] = Weak<GameObj>(this);
}

void GameObj::removeFromModelDictionary() {
    if (!m_Model) return;
    auto& dictionary = modelDictionary();
    const auto found = dictionary.find(m_Model.get());
    // Erases the entry only if it still points to this object, so one that another object
    // registered under the same address survives.
    if (found != dictionary.end() && found->second.get() == this) dictionary.erase(found);
}

void GameObj::qvRender(double /*scale*/) {}

bool GameObj::hitTest(int globalX, int globalY) const {
    if (!m_MainModel) return false;
    const Point local = m_MainModel->globalToLocal(Point{static_cast<double>(globalX), static_cast<double>(globalY)});
    return static_cast<bool>(m_MainModel->hitTest(local, true));
}

double GameObj::x() const {
    return m_Model ? m_Model->x() : 0;
}

void GameObj::setX(double value) {
    if (m_Model) m_Model->setX(value);
    // The hud container is shown in the playfield's own layer and not under `m_Model`, so it
    // doesn't inherit the movement and has to be placed separately.
    if (m_HudOverlayContainer) m_HudOverlayContainer->setX(value);
}

double GameObj::y() const {
    return m_Model ? m_Model->y() : 0;
}

void GameObj::setY(double value) {
    if (m_Model) m_Model->setY(value);
    if (m_HudOverlayContainer) m_HudOverlayContainer->setY(value);
}

double GameObj::alpha() const {
    // Without a model this gives 1, so a tint matrix built at that time stays opaque.
    return m_Model ? m_Model->alpha() : 1;
}

void GameObj::setAlpha(double value) {
    if (m_Model) m_Model->setAlpha(value);
}

bool GameObj::visible() const {
    return m_Model && m_Model->visible();
}

void GameObj::setVisible(bool value) {
    if (m_Model) m_Model->setVisible(value);
}

double GameObj::width() const {
    return m_Model ? m_Model->width() : 0;
}

double GameObj::height() const {
    return m_Model ? m_Model->height() : 0;
}

Ref<scene::DisplayObject> GameObj::getMainModel() const {
    return m_MainModel;
}

void GameObj::setMainModel(const Ref<scene::DisplayObject>& model) {
    if (!m_Model) return;
    const Ref<scene::DisplayObject> next = model ? model : Ref<scene::DisplayObject>(m_NullMainModel);
    if (next == m_MainModel) return;
    // The new sprite takes the old one's index and so stays between underlay and overlay. With
    // underlay, main and overlay as children, the index is 1, both before the removal and for the
    // insertion after it.
    int index = m_MainModel ? m_Model->getChildIndex(m_MainModel) : -1;
    // Reached when the old sprite is no longer a child of `m_Model`. The new one then goes right
    // above the underlay, or to the bottom if there is none.
    if (index < 0) index = m_UnderlayContainer && m_UnderlayContainer->parent() == m_Model ? 1 : 0;
    if (m_MainModel) m_MainModel->removeFromParent();
    m_MainModel = next;
    m_Model->addChildAt(next, std::min(index, m_Model->numChildren()));
}

void GameObj::addOverlay(scene::DisplayObject& child, int index) {
    if (!m_Model) return;
    if (!m_OverlayContainer) {
        m_OverlayContainer = make<scene::Container>();
        m_OverlayContainer->setName(kOverlayName);
        m_Model->addChild(m_OverlayContainer);
    }
    m_OverlayContainer->addChildAt(child, insertionIndex(*m_OverlayContainer, index));
}

void GameObj::addUnderlay(scene::DisplayObject& child, int index) {
    if (!m_Model) return;
    if (!m_UnderlayContainer) {
        m_UnderlayContainer = make<scene::Container>();
        m_UnderlayContainer->setName(kUnderlayName);
        // Index 0 puts the underlay beneath the main model. That moves the main model up by one,
        // which is why `setMainModel` looks the index up each time.
        m_Model->addChildAt(m_UnderlayContainer, 0);
    }
    m_UnderlayContainer->addChildAt(child, insertionIndex(*m_UnderlayContainer, index));
}

void GameObj::addHudOverlay(scene::DisplayObject& child, int index) {
    if (!m_HudOverlayContainer) {
        m_HudOverlayContainer = make<scene::Container>();
        m_HudOverlayContainer->setName(kHudOverlayName);
        m_HudOverlayContainer->setPosition(x(), y());
    }
    m_HudOverlayContainer->addChildAt(child, insertionIndex(*m_HudOverlayContainer, index));
    const Ref<Playfield> playfield = Playfield::getInstance();
    // Only the first child registers the container with the playfield. The container outlives its
    // children, so this happens again when one is added after `removeHudOverlay` has emptied it.
    if (playfield && m_HudOverlayContainer->numChildren() == 1) playfield->addHud(*m_HudOverlayContainer);
}

namespace {

void removeFrom(const Ref<scene::Container>& container, scene::DisplayObject& child, bool dispose) {
    // A child that isn't in the container is ignored, and `dispose` then has no effect on it.
    if (!container || container->getChildIndex(child) < 0) return;
    container->removeChild(child, dispose);
}

}  // namespace

void GameObj::removeOverlay(scene::DisplayObject& child, bool dispose) {
    removeFrom(m_OverlayContainer, child, dispose);
}

void GameObj::removeUnderlay(scene::DisplayObject& child, bool dispose) {
    removeFrom(m_UnderlayContainer, child, dispose);
}

void GameObj::removeHudOverlay(scene::DisplayObject& child, bool dispose) {
    if (!m_HudOverlayContainer || m_HudOverlayContainer->getChildIndex(child) < 0) return;
    m_HudOverlayContainer->removeChild(child, dispose);
    const Ref<Playfield> playfield = Playfield::getInstance();
    if (playfield && m_HudOverlayContainer->numChildren() == 0) playfield->removeHud(*m_HudOverlayContainer);
}

// Tint and selection

void GameObj::setTint(double rMul, double gMul, double bMul, const TintOptions& options) {
    if (options.updateTintStr) {
        tintStr = numberToText(MathUtils::round(rMul, 2)) + " " + numberToText(MathUtils::round(gMul, 2)) + " " +
                  numberToText(MathUtils::round(bMul, 2));
    }
    const bool white =
        rMul == 1 && gMul == 1 && bMul == 1 && options.rOfs == 0 && options.gOfs == 0 && options.bOfs == 0;
    if (white) {
        if (tintFilter) {
            // Plain white needs no filter. Another filter in the slot, such as the selection's, is
            // left in place.
            if (m_MainModel && m_MainModel->filter() == tintFilter) m_MainModel->setFilter(nullptr);
            tintFilter = nullptr;
        }
        return;
    }
    if (!tintFilter) tintFilter = make<scene::ColorMatrixFilter>();
    // The object's alpha is baked into the matrix here, so a later `setAlpha` doesn't change this
    // entry until the next tint.
    const double a = alpha();
    tintFilter->setMatrix(tintMatrix(rMul, gMul, bMul, a, options.rOfs, options.gOfs, options.bOfs));
    if (m_MainModel) m_MainModel->setFilter(tintFilter);
    m_ColorTransform = ColorTransform{rMul, gMul, bMul, a, options.rOfs, options.gOfs, options.bOfs, 0};
}

void GameObj::setTintWithStr(const std::string& text) {
    tintStr = text;
    std::vector<double> channels;
    // One number serves all three channels, so "0.5" darkens evenly, and three numbers set red,
    // green and blue. With two, or more than three, the text is stored but the tint stays as it
    // was.
    for (const std::string& word : splitWords(text)) channels.push_back(parseNumber(word));
    if (channels.empty()) {
        setTint(1, 1, 1);
    } else if (channels.size() == 1) {
        setTint(channels[0], channels[0], channels[0], {.updateTintStr = false});
    } else if (channels.size() == 3) {
        setTint(channels[0], channels[1], channels[2], {.updateTintStr = false});
    }
}

std::array<double, 3> GameObj::getTint() const {
    if (!m_ColorTransform) return {1, 1, 1};
    return {m_ColorTransform->rMul, m_ColorTransform->gMul, m_ColorTransform->bMul};
}

void GameObj::lerpTint(double r, double g, double b, double speed) {
    const std::array<double, 3> current = getTint();
    // Limiting the difference prevents overshoot. From 1 towards 0.4 at a speed of 0.25, the
    // values are 0.75, 0.5 and 0.4. `speed` must not be negative.
    const auto step = [speed](double from, double to) { return from + MathUtils::clamp(to - from, -speed, speed); };
    setTint(step(current[0], r), step(current[1], g), step(current[2], b), {.updateTintStr = false});
}

void GameObj::setSelectionTint(double rMul, double gMul, double bMul, double rOfs, double gOfs, double bOfs) {
    s_SelectionTint = {rMul, gMul, bMul, rOfs, gOfs, bOfs};
}

void GameObj::select() {
    const SelectionTint& tint = s_SelectionTint;
    m_SelectionFilter =
        make<scene::ColorMatrixFilter>(tintMatrix(tint.rMul, tint.gMul, tint.bMul, 1, tint.rOfs, tint.gOfs, tint.bOfs));
    if (m_MainModel) m_MainModel->setFilter(m_SelectionFilter);
    selected = true;
}

void GameObj::deselect() {
    // If a tint was set during the selection, its filter has already taken the slot and stays.
    // Otherwise the tint filter returns, or none if it is null.
    if (m_MainModel && m_SelectionFilter && m_MainModel->filter() == m_SelectionFilter)
        m_MainModel->setFilter(tintFilter);
    m_SelectionFilter = nullptr;
    selected = false;
}

void GameObj::toggleSelect() {
    if (selected) {
        deselect();
    } else {
        select();
    }
}

// Level authoring

const std::vector<GameDataFormatEntry>& GameObj::getGameDataFormatArray() const {
    static const std::vector<GameDataFormatEntry> kNone;
    return kNone;
}

const GameDataFormatEntry* GameObj::getGameDataFormatObj(const std::string& field) const {
    for (const GameDataFormatEntry& entry : getGameDataFormatArray()) {
        // The first entry for the field decides; if its condition fails, the search doesn't go on
        // to a later one.
        if (entry.field == field) return formatObjConditionValid(entry) ? &entry : nullptr;
    }
    return nullptr;
}

bool GameObj::formatObjConditionValid(const GameDataFormatEntry& entry) const {
    return conditionHolds(gameData, entry.condition);
}

bool GameObj::formatObjFieldVisible(const GameDataFormatEntry& entry) const {
    return conditionHolds(gameData, entry.visCon);
}

std::string GameObj::getGameDataFieldDefaultVal(const std::string& field) const {
    const GameDataFormatEntry* entry = getGameDataFormatObj(field);
    if (!entry) return "";
    // An explicit default wins over the one implied by the type.
    if (entry->defaultVal) return *entry->defaultVal;
    const bool numeric = entry->type == GameDataFormatEntry::kInt || entry->type == GameDataFormatEntry::kNumber;
    return numeric ? "0" : "";
}

void GameObj::setGameDataField(const std::string& field, const std::string& value) {
    if (!gameData) return;
    const Member* member = gameData->classInfo().find(field);
    // Unknown fields and fields without a setter are skipped silently.
    if (!member || !member->set) return;
    const GameDataFormatEntry* entry = getGameDataFormatObj(field);
    // Empty input means the default only where a valid entry exists. For an integer entry without
    // an explicit default, "" becomes "0" and is stored as the number 0.
    const std::string text = entry && value.empty() ? getGameDataFieldDefaultVal(field) : value;
    const bool entryNumeric =
        entry && (entry->type == GameDataFormatEntry::kInt || entry->type == GameDataFormatEntry::kNumber);
    const bool fieldNumeric =
        member->type && (member->type->kind == TypeInfo::kInt || member->type->kind == TypeInfo::kUint ||
                         member->type->kind == TypeInfo::kReal);
    // Either the format entry or the record's own type is enough to make the field numeric.
    if (!entryNumeric && !fieldNumeric) {
        member->set(*gameData, Value(text));
        return;
    }
    const double number = parseNumber(text);
    // Text that doesn't parse leaves the old value in the record.
    if (std::isnan(number)) {
        Debug::warning("Not a number for game data field " + field + ": " + text);
        return;
    }
    member->set(*gameData, Value(number));
}

}  // namespace driftkin
