#pragma once

#include <array>

#include "engine/playfield/IsoVec.h"

namespace driftkin {

namespace scene {
class ColorMatrixFilter;
class Juggler;
class DisplayObject;
class Container;
}  // namespace scene

class CustomTileClass;
struct GameDataFormatEntry;

struct SetStateOptions {
    /// -1 gives none.
    int subState = -1;
    bool initFromSave = false;
};

struct PosGridOptions {
    /// Gives the ground cell that is seen at the same screen point.
    bool flattenZ = false;
    bool zeroZ = false;
    // Only tiles read these.
    bool applyDepthAdjust = false;
    bool noRound = false;
    bool edgesOnly = false;

    bool operator==(const PosGridOptions&) const = default;
};

struct TintOptions {
    bool updateTintStr = true;
    double rOfs = 0;
    double gOfs = 0;
    double bOfs = 0;
};

/// The base of everything that stands on the playfield: a grid position, a state and a sprite.
class GameObj : public EventDispatcher {
public:
    enum ClassType : int {
        CLASS_UNDEFINED = -1,
        CLASS_MONSTER = 0,
        CLASS_PET = 2,
        CLASS_TILE = 3,
        CLASS_LOOT = 4,
        CLASS_RECT = 5,
        CLASS_PATHNODE = 6,
        TOTAL_CLASSES = 8,
    };
    enum CollisionType : int {
        COLL_TYPE_NONE = 0,
        COLL_TYPE_SOLID = 1,
        COLL_TYPE_LEFT_RAMP = 2,
        COLL_TYPE_RIGHT_RAMP = 3,
        COLL_TYPE_FLOOR = 4,
    };
    enum Facing : int { FRONT_RIGHT = 0, BACK_RIGHT = 1, BACK_LEFT = 2, FRONT_LEFT = 3 };
    enum UpdateState : int { UPDATE_NEVER = -1, UPDATE_NORMAL = 0, UPDATE_ALWAYS = 2 };
    enum PlayState : int { PLAY_STATE_UNSET = -1, STOPPED = 0, PLAYING = 1 };

    static constexpr int MAX_ANGLES = 4;
    static constexpr int DEPTH_PUSH_STEP = 500;
    /// Ids above this belong to objects that the player built.
    static constexpr int LUID_BUILD_OFFSET = 1073741824;

    GameObj();
    ~GameObj() override;
    void start() override;

    static void describe(Members<GameObj>& m);

    // Level-unique ids

    static void initLevelUIDs();
    static void setHighestLevelUID(int luid);
    static int highestLuid();
    static int getNewLevelUID();
    static int getNewBuildUID();
    static bool isBuildUID(int luid);
    int luid() const;
    /// Also lifts the counter, so that later ids lie above this one.
    void setLuid(int value);

    // Place and facing

    static int rotToDegrees(int rot);
    static int compareBySortIndex(const GameObj& a, const GameObj& b);
    int row() const;
    void setRow(double value);
    int col() const;
    void setCol(double value);
    int region() const;
    void setRegion(int value);
    virtual int rot() const;
    virtual void setRot(int value);
    virtual void rotate();
    virtual void unrotate();
    /// The cells that the object covers.
    virtual std::vector<IsoVec> getPosGrid(const PosGridOptions& options = {}) const;
    /// Recomputes `depth`; the sorters call it just before they compare.
    void setDepth();
    bool wasPosUpdated() const;
    void clearPosUpdated();

    // State and life cycle

    virtual void setState(int value, const SetStateOptions& options = {});
    /// Another name for `state`. Writing it leaves the trigger flag alone.
    int action() const;
    void setAction(int value);
    void trigger();
    bool isTriggered() const;
    void clearTrigger();
    /// Rectangles and path nodes, which are never shown or updated.
    bool isEditorClassType() const;
    void preUpdate();
    virtual void update();
    void postUpdate();
    virtual void onAddToPlayfield();
    virtual void onRemoveFromPlayfield();
    virtual void cleanup();
    virtual void traceDebugInfo() const;

    // Display

    /// The clock of the GPU scene's tweens; null before the scene exists.
    static scene::Juggler* animationClock();
    /// The object whose `m_Model` that is, or null.
    static Ref<GameObj> modelToGameObj(const scene::DisplayObject& model);
    void addToModelDictionary();
    void removeFromModelDictionary();
    virtual void qvRender(double scale = 1);
    virtual bool hitTest(int globalX, int globalY) const;
    double x() const;
    void setX(double value);
    double y() const;
    void setY(double value);
    double alpha() const;
    void setAlpha(double value);
    bool visible() const;
    void setVisible(bool value);
    virtual double width() const;
    virtual double height() const;
    Ref<scene::DisplayObject> getMainModel() const;
    /// Null puts the placeholder back.
    virtual void setMainModel(const Ref<scene::DisplayObject>& model);

    /// A negative index counts from the top: -1 appends.
    void addOverlay(scene::DisplayObject& child, int index = -1);
    void addUnderlay(scene::DisplayObject& child, int index = -1);
    /// Shows the child in the playfield's hud layer, where it follows the object.
    void addHudOverlay(scene::DisplayObject& child, int index = -1);
    void removeOverlay(scene::DisplayObject& child, bool dispose = false);
    void removeUnderlay(scene::DisplayObject& child, bool dispose = false);
    void removeHudOverlay(scene::DisplayObject& child, bool dispose = false);

    // Tint and selection

    virtual void setTint(double rMul, double gMul, double bMul, const TintOptions& options = {});
    void setTintWithStr(const std::string& text);
    std::array<double, 3> getTint() const;
    /// Moves each channel towards its target by at most `speed`, leaving `tintStr` alone.
    void lerpTint(double r, double g, double b, double speed);
    static void setSelectionTint(double rMul, double gMul, double bMul, double rOfs = 0, double gOfs = 0,
                                 double bOfs = 0);
    void select();
    void deselect();
    void toggleSelect();

    // Level authoring

    virtual const std::vector<GameDataFormatEntry>& getGameDataFormatArray() const;
    /// Null when the field has no entry or its condition fails.
    const GameDataFormatEntry* getGameDataFormatObj(const std::string& field) const;
    bool formatObjConditionValid(const GameDataFormatEntry& entry) const;
    bool formatObjFieldVisible(const GameDataFormatEntry& entry) const;
    std::string getGameDataFieldDefaultVal(const std::string& field) const;
    void setGameDataField(const std::string& field, const std::string& value);

    IsoVec pos;
    int levelID = 0;
    ClassType classType = CLASS_UNDEFINED;
    /// A `CollisionType`.
    int collision = COLL_TYPE_NONE;
    /// The cells under which the collision grid has filed the object.
    std::vector<IsoVec> collPosGrid;
    int layer = 0;

    /// Larger draws in front.
    int depth = 0;
    int depthAdj = 0;
    int depthPush = 0;
    int sortIndex = 0;
    int m_DepthSortKey = 0;
    bool positionUpdated = true;

    UpdateState updateState = UPDATE_NORMAL;
    int state = 0;
    int subState = 0;
    bool inactive = false;
    int animCycles = 0;
    PlayState isPlaying = PLAY_STATE_UNSET;
    bool wasOnScreen = false;
    bool selected = false;
    /// The sprite's position before the current update.
    double lastX = 0;
    double lastY = 0;

    // From the level file.
    std::string name;
    std::string group;
    int loot = -1;
    double respawn = 0;
    double _scale = 1;
    std::string tintStr;
    /// The record of the object's class, such as a `TileGameDataVO`.
    Ref<Object> gameData;

    Ref<CustomTileClass> customClassInstance;
    /// The display root, which the playfield puts into its layers. Null after `cleanup`.
    Ref<scene::Container> m_Model;

protected:
    int _rot = FRONT_RIGHT;
    Ref<scene::DisplayObject> m_MainModel;
    Ref<scene::Container> m_NullMainModel;
    Ref<scene::Container> m_UnderlayContainer;
    Ref<scene::Container> m_OverlayContainer;
    Ref<scene::Container> m_HudOverlayContainer;
    Ref<scene::ColorMatrixFilter> tintFilter;

private:
    /// The colours of the last tint that was not white.
    struct ColorTransform {
        double rMul = 1, gMul = 1, bMul = 1, aMul = 1;
        double rOfs = 0, gOfs = 0, bOfs = 0, aOfs = 0;
    };

    IsoVec m_LastPos;
    std::optional<ColorTransform> m_ColorTransform;
    Ref<scene::ColorMatrixFilter> m_SelectionFilter;
    /// -1 once released.
    int m_InstanceCount = -1;
    int _region = 0;
    int _luid = 0;
    bool _trigger = false;
};

}  // namespace driftkin
