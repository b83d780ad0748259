#pragma once

#include <map>

#include "engine/input/InputManager.h"
#include "engine/objects/DeferredLoadInfoVO.h"
#include "engine/objects/GameObj.h"

namespace driftkin {

namespace scene {
class Tween;
}

class BuildTimer;
class ExpansionFlag;
class Model;
class Player;
class TileDeco;
class TileSaveData;
class BuildingAppointmentDataVO;
class BuildingDataVO;
struct BuildingTagVO;
struct CostVO;
struct QuadTreeNodeVO;
struct TileGameDataVO;
struct TileTag;

/// One placed piece of the world, such as a floor, a building or a decoration, bound to its `TileTag`.
class Tile final : public GameObj {
public:
    static constexpr char kDefaultAnimationName[] = "idle";
    static constexpr double kTileAntiSeamingPixels = 0.625;
    static constexpr double kMovementTweenDuration = 0.1;
    static constexpr int kTileInfoWidth = 64;
    static constexpr int kTileInfoSpacing = 16;

    static constexpr char ACTION_GATE[] = "gate";
    static constexpr char ACTION_TELEPORT[] = "teleport";
    static constexpr char ACTION_EXPAND[] = "expand";
    static constexpr char ACTION_CONVEYOR[] = "conveyor";
    static constexpr char ACTION_SWITCH[] = "switch";
    static constexpr char ACTION_ARENA[] = "arena";
    static constexpr char ACTION_DUNGEON[] = "dungeon";
    static constexpr char ACTION_DUNGEON_EXIT[] = "dungeon exit";
    static constexpr char ACTION_MAILBOX[] = "mailbox";
    static constexpr char ACTION_DEBUG[] = "debug";
    static constexpr char SWITCH_TYPE_NORMAL[] = "normal";
    static constexpr char SWITCH_TYPE_PRESSURE[] = "pressure";

    enum State : int {
        STATE_UNDEFINED = -1,
        STATE_IDLE = 0,
        STATE_CLOSED = 0,
        STATE_OPEN = 1,
        STATE_SWITCH_OFF = 0,
        STATE_SWITCH_ON = 1,
    };
    enum PlayfieldMode : int {
        kPlayfieldModeDefault = 0,
        kPlayfieldModeMoving = 1,
        kPlayfieldModeChoosable = 2,
        kPlayfieldModeLocked = 3,
    };
    enum BuildingStage : int { kStageIdle = 0, kStageWorking = 1, kStageConstruction = 2 };

    Tile();
    ~Tile() override;
    void start() override;
    void cleanup() override;

    /// The tile of a save record, to which its tag and position are then written through.
    static Ref<Tile> io2Constructor(TileSaveData& data);
    static void describe(Members<Tile>& m);

    // Definition

    Ref<TileTag> tag() const;
    /// Null gives a bare definition of no item type.
    void setTag(const Ref<TileTag>& value);
    int id() const;
    int type() const;
    bool isType(int tileType) const;
    bool isABuilding() const;
    bool isMovable() const;
    Ref<TileGameDataVO> tileGameData() const;
    const std::vector<GameDataFormatEntry>& getGameDataFormatArray() const override;
    std::string toString() const;
    void traceDebugInfo() const override;

    // Art

    /// Does nothing while requests are in flight.
    void load();
    void unload();
    bool hasAnim(const std::string& animName) const;
    void playAnim(const std::string& animName);
    void gotoBuildingAnimation(int upgrade, BuildingStage stage);
    void setOverlayAnim(const std::string& animName);
    void setMainModel(const Ref<scene::DisplayObject>& model) override;

    // Position and drawing

    /// A rotation of -1 keeps the current one.
    void setPosition(double x, double y, double z, int rot = -1);
    void renderAt(double x, double y, double z, int rot = -1);
    /// A scale of 0 stands for the current zoom.
    void qvRender(double scale = 0) override;
    double getInstanceScale(double scale = 0) const;
    void setScale(double scaleX, double scaleY, int bakeDelayMs = 0);
    void setXY(double x, double y);
    int rot() const override;
    void setRot(int value) override;
    void rotate() override;
    void unrotate() override;
    double width() const override;
    double height() const override;
    double offsetX() const;
    double offsetY() const;
    void updateOffset();
    /// Whether the tile's box, in the playfield's pixels, overlaps that one.
    bool overlaps(double minX, double maxX, double minY, double maxY) const;
    bool hitTest(int globalX, int globalY) const override;
    PlayfieldMode getPlayfieldMode() const;
    void setPlayfieldMode(PlayfieldMode mode = kPlayfieldModeDefault);
    void onRemoveFromPlayfield() override;

    // Footprint

    int xTiles() const;
    int yTiles() const;
    std::vector<IsoVec> getPosGrid(const PosGridOptions& options = {}) const override;
    /// The footprint as of the last `onMove`.
    const std::vector<IsoVec>& getPosGridSimple() const;
    IsoVec getAdjustedTileSortPos(const IsoVec& position, const PosGridOptions& options = {}) const;
    IsoVec getCenterPoint() const;
    void onMove();

    // Gates, switches and other actions

    /// Applies the start state, unless the player holds a saved one.
    void init();
    void setState(int value, const SetStateOptions& options = {}) override;
    void update() override;
    void doAction();
    bool hasClickAction() const;
    bool hasAction() const;
    bool hasRollover() const;
    bool isPlayerStandingOnMe() const;
    std::vector<Ref<CostVO>> getGateCost() const;

    // Buildings

    Ref<BuildingTagVO> getBuildingTag() const;
    /// Null for a tile without an owner.
    Ref<BuildingDataVO> buildingData() const;
    void destroyBuildingData();
    Ref<Player> getTileOwner() const;
    /// Localized.
    std::string tileName() const;
    /// What the building is for, localized; empty for a tile without a description.
    std::string tileDescription() const;
    /// A level of -1 stands for the current one.
    int getCapacity(int upgrade = -1) const;
    int getBeastCapacity(int upgrade = -1) const;
    double getPerkMultiplier(int perkType) const;
    Ref<CostVO> getUpgradeCost() const;

    // What floats above the tile

    void setInfosByFilename(const std::vector<std::string>& infoNames = {}, bool hasBadBackdrop = false);
    void displayTimer(const Ref<BuildingAppointmentDataVO>& appointment);
    void endBuildTimer();
    /// The countdown of the job shown, while there is one.
    const Ref<BuildTimer>& buildTimer() const { return m_RemainingTimeObject; }
    /// The backdrops of the bubbles shown, one for each, in their order.
    std::vector<Ref<Model>> infoBackdrops() const;

    // Beasts that walk about on a habitat

    /// Null entries stand for empty slots.
    void setDecoGameObjs(const std::vector<Ref<GameObj>>& gameObjs);
    void sortDecos();
    /// Spots are relative to the tile's position. When none is free, one is shared.
    IsoVec reserveRandomDecoPosition(TileDeco& deco);
    std::optional<IsoVec> reserveDecoPosition(TileDeco& deco, int x, int y);
    /// Frees the spot from that holder, or from every holder when none is named.
    void unreserveDecoPosition(const IsoVec& spot, const TileDeco* holder = nullptr);
    /// The decorations in their drawing order.
    const std::vector<Ref<TileDeco>>& decos() const;

    /// The gate whose action last ran while it was closed.
    static inline Weak<Tile> gateTile;
    static inline int updateDisplayListMarkerValue = 0;

    Ref<TileSaveData> m_SaveData;
    /// The level file defines this tile.
    bool m_InWorldBuilderData = false;
    /// One per art record; null where it has not been requested.
    std::vector<Ref<Model>> models;
    std::string curAnimName;
    Weak<QuadTreeNodeVO> parentQuadTreeNode;
    int updateDisplayListMarker = 0;
    /// The runtime clock's deadline after which a switch may flip again; -1 for none.
    std::int64_t switchLockoutTimer = -1;

private:
    /// The rotation, with one outside 0 to 3 taken as 0.
    int validRotation() const;
    // Art
    void requestRecord(int index);
    Ref<Model> getModel(int rotation, const std::string& animName = "");
    /// The model made current, or null when the tile has none for its animation.
    Ref<Model> updateCurModelFromAnimAndRot();
    void setCurModel(Model& model);
    void setSignXY(double signX, double signY);
    void onModelLoaded(Model& model);
    void errorCallback(Model& model);
    void forgetAnimWithoutArt(const std::string& anim);
    /// Shows the art chosen now that no request is in flight, and reports the tile loaded.
    void finishRequests();
    void onLoadComplete();
    int recordIndexOf(const Model& model) const;
    void startOnFrame(Model& model);
    void endMovingMode();
    void createExpansionFlag();
    void destroyExpansionFlag();

    // Info icons
    void layoutInfos();
    /// The height on the tile at which the row of bubbles stands, for bubbles of that size.
    double infoRowCentreY(int bubbleSize) const;
    InputManager::Status onInfoInput(Event& event);

    // Actions
    void flipSwitch(bool off);
    void doSwitchTriggers();
    void playSwitchTriggerAnim();
    void updatePressureSwitch(TileGameDataVO& data);
    void updateSwitch(TileGameDataVO& data);
    void updateGate();
    void registerTutorialTargets();
    void removeTutorialTargets();

    // Decoration spots, by x and then y
    using DecoSpots = std::map<int, std::map<int, std::vector<Weak<TileDeco>>>>;
    DecoSpots& decoSpots();

    Ref<TileTag> _tag;
    Ref<BuildingTagVO> m_BuildingTag;
    std::vector<DeferredLoadInfoVO> m_DeferredLoadInfo;
    bool m_ModelsCreated = false;
    std::vector<std::string> animNameArray;
    int curAnimIndex = 0;
    std::optional<std::string> m_NextAnim;
    Ref<Model> m_NextModel;
    Ref<Model> m_OverlayAnimModel;
    std::optional<std::string> m_OverlayAnimName;
    int m_PendingModelLoads = 0;
    double _width = kNaN;
    double _height = kNaN;
    double _offsetX = kNaN;
    double _offsetY = kNaN;
    std::optional<double> _x;
    std::optional<double> _y;
    double signScaleX = 1;
    double signScaleY = 1;
    std::optional<std::vector<IsoVec>> m_SimplePosGrid;
    PlayfieldMode m_PlayfieldMode = kPlayfieldModeDefault;
    Ref<scene::Tween> m_MovementTween;
    double m_MovementTweenDuration = 0;
    Ref<ExpansionFlag> m_ExpansionFlag;
    std::vector<std::string> m_InfoIds;
    std::vector<Ref<Model>> m_InfoModels;
    std::vector<Ref<Model>> m_InfoBkgds;
    bool m_CleanedUp = false;

    std::vector<Ref<TileDeco>> m_Decos;
    std::optional<DecoSpots> m_DecoPossiblePositions;
    bool m_HaveActiveTimer = false;
    Ref<BuildTimer> m_RemainingTimeObject;
    mutable Ref<BuildingDataVO> _buildingData;
};

}  // namespace driftkin
