#pragma once

#include <map>

#include "engine/tags/GameObjTag.h"

namespace driftkin {

struct CollectVO;
struct FilenameTagVO;
struct TileCustomColorVO;
struct TileLimitVO;
struct TileUpgradeVO;

/// The definition of one kind of object on the playfield, and the table of them all.
struct TileTag : GameObjTag {
    enum ItemType : int {
        // Only for queries, see `isType`.
        ITEM_TYPE_BUILDING_OR_DECOR = -5,
        ITEM_TYPE_BACKGROUND = -4,
        ITEM_TYPE_FLOORS_AND_RAMPS = -3,
        ITEM_TYPE_NON_FLOOR_AND_WALL = -2,
        ITEM_TYPE_ANY = -1,

        ITEM_TYPE_FLOOR = 0,
        ITEM_TYPE_LWALL = 1,
        ITEM_TYPE_RWALL = 2,
        ITEM_TYPE_NATURAL = 3,
        ITEM_TYPE_BUILDING = 4,
        ITEM_TYPE_PICKUP = 5,
        ITEM_TYPE_RESOURCE = 6,
        ITEM_TYPE_MISC = 7,
        ITEM_TYPE_TOOL = 8,
        ITEM_TYPE_LRAMP = 9,
        ITEM_TYPE_RRAMP = 10,
        ITEM_TYPE_DECOR = 11,
    };
    static constexpr int TOTAL_ITEM_TYPES = 12;

    enum GroundType : int {
        GROUND_TYPE_ANY = -1,
        GROUND_TYPE_NORMAL = 0,
        GROUND_TYPE_GRASS = 1,
    };

    static constexpr char ENVIRONMENT_TYPE_ANY[] = "any";
    static constexpr char ENVIRONMENT_TYPE_ANCIENTS[] = "ancients";
    static constexpr char ENVIRONMENT_TYPE_CAVE[] = "cave";
    static constexpr char ENVIRONMENT_TYPE_GRASSY[] = "grassy";
    static constexpr char ENVIRONMENT_TYPE_DESERT[] = "desert";
    static constexpr char ENVIRONMENT_TYPE_JUNGLE[] = "jungle";
    static constexpr char ENVIRONMENT_TYPE_UNDERWATER[] = "underwater";
    static constexpr char ENVIRONMENT_TYPE_LAVA[] = "lava";
    static constexpr char ENVIRONMENT_TYPE_ICE[] = "ice";
    static constexpr char ENVIRONMENT_TYPE_ISLAND[] = "island";
    static constexpr char ENVIRONMENT_TYPE_FOUNDRY[] = "foundry";
    static constexpr char ENVIRONMENT_TYPE_ICE_ISLE[] = "ice_isle";

    static constexpr char TILE_POS_CENTER[] = "center";
    static constexpr char TILE_POS_BOT_RIGHT_EDGE[] = "bot right edge";
    static constexpr char TILE_POS_BOT_LEFT_EDGE[] = "bot left edge";
    static constexpr char TILE_POS_BOT_CORNER[] = "bot corner";
    static constexpr char TILE_POS_TOP_CORNER[] = "top corner";
    static constexpr char TILE_POS_LEFT_CORNER[] = "left corner";
    static constexpr char TILE_POS_TOP_LEFT_EDGE[] = "top left edge";
    static constexpr char TILE_POS_TOP_RIGHT_EDGE[] = "top right edge";
    static constexpr char TILE_POS_RIGHT_CORNER[] = "right corner";
    static constexpr char TILE_POS_MULTI[] = "multi";

    static constexpr char ANIMATION_ANY[] = "";
    static constexpr char ANIMATION_INTERACT[] = "interact";
    static constexpr char ANIMATION_CUT[] = "cut";
    static constexpr char ANIMATION_DIG[] = "dig";
    static constexpr char ANIMATION_SMASH[] = "smash";

    std::string debugName;
    std::string group;
    double count = 0;
    double scale = 1;
    /// Moves the tile back in the depth sort, in grid units.
    double depthPush = 0;
    /// A localization key in the file, like `name`; its text after `init`.
    std::string description;
    std::string customClassName;
    /// When set, makes the `CustomTileClass` object of a placed tile. Never stored.
    Callback<Ref<Object>()> customClass;
    /// Tiles of one group are the successive forms of one object; -1 for none.
    int tileGroup = -1;
    int groupIndex = -1;
    /// When not empty, the tile can be clicked.
    std::string action;
    int svRecharge = 0;
    std::vector<Ref<CollectVO>> collectibles;
    bool playerSpeedUp = false;
    int askFriendRequest = 0;
    double xp = 0;
    double energy = 0;
    int lootTable = 0;
    int visitorLootTable = 0;
    /// In hours.
    double _respawn = 0;
    bool autoPickup = false;
    std::vector<Ref<TileCustomColorVO>> customColors;
    /// 0 or -1 when no building stands behind the tile.
    int buildingID = 0;
    std::string tileset;
    std::string tilePos;
    int groundType = GROUND_TYPE_NORMAL;
    std::string environmentType;
    int collision = 0;
    bool mouseEnabled = false;
    int xTiles = 1;
    int yTiles = 1;
    bool animated = false;
    /// One entry per animation and rotation.
    std::vector<Ref<FilenameTagVO>> filenames;
    int m_ModelOffsetX = 0;
    int m_ModelOffsetY = 0;
    Ref<FilenameTagVO> m_StoreIconPath;
    int stock = 0;
    /// An `ItemType`.
    int itemType = ITEM_TYPE_FLOOR;
    /// No other tile uses this art, so its source can be released once the models have loaded.
    bool m_IsUnique = false;
    /// Art and icon by upgrade level of the building.
    std::vector<Ref<TileUpgradeVO>> upgrades;
    ValueList tileCoords;
    ValueList iTileCoords;

    using GameObjTag::GameObjTag;

    // One definition

    bool equals(const Ref<TileTag>& other) const;
    /// Also understands the negative query types.
    bool isType(int type) const;
    bool isFloorOrWall() const;
    bool isFloorOrRamp() const;
    bool isRamp() const;
    bool isBuildingOrDecor() const;
    bool isMovable() const;

    /// The tile's own art for the rotation, else that of its first upgrade level that has some, else empty.
    std::string getFilename(int rotation = 0) const;
    /// The store icon for -1, else the still image of that upgrade level; empty when there is none.
    std::string getIconPath(int upgradeLevel = -1) const;
    bool hasAnim(const std::string& animName) const;

    int recharge() const { return svRecharge; }
    void setRecharge(int value) { svRecharge = value; }
    double respawn() const { return _respawn; }
    void setRespawn(double hours) { _respawn = hours; }
    /// A negative respawn time stays as it is.
    double respawnInSecs() const;
    /// Whether the tile stays in the player's build table even when it cannot be moved.
    bool getForceBuildTable() const;

    // The table

    static void registerClassAliases();
    static void init();
    static bool inited();
    static bool tagsLoaded();

    static const std::vector<Ref<TileTag>>& allTags();
    static const std::vector<Ref<TileLimitVO>>& limitArray();
    /// The frame at which a creature's work takes effect, by animation name.
    static const std::map<std::string, int>& animReactionFrameDict();

    /// Names are those in the file, not the translated ones. An unknown key gives null.
    static Ref<TileTag> getTag(int tagId);
    static Ref<TileTag> getTag(const std::string& storedName);
    static Ref<TileTag> getTagByID(int tagId);
    static Ref<TileTag> getTagByName(const std::string& storedName);
    static Ref<TileTag> getTagByTypeAndID(int type, int tagId);
    static Ref<TileTag> getTagByGroupAndIndex(int groupId, int index);
    /// A bare definition outside the table.
    static Ref<TileTag> newTileTag(int type, int tagId = kDefaultId);
    static Ref<TileLimitVO> getLimitByTile(const TileTag& tag);
    static std::string getGroupName(int groupId);

    static std::string itemTypeName(int type);
    static int getItemTypeByName(const std::string& typeName);
    static int getGroundTypeByName(const std::string& typeName);

    static void describe(Members<TileTag>& m);
};

}  // namespace driftkin
