#pragma once

#include "engine/tags/GameObjTag.h"

namespace driftkin {

struct BattleItemUpgradeVO;
struct FilenameTagVO;

/// The definition of an item: an amount of a resource, or something kept in the inventory.
struct LootTag : GameObjTag {
    static constexpr char LOOT_TAG_TYPE_RESORCE[] = "resource";
    static constexpr char LOOT_TAG_TYPE_INVENTORY[] = "inventory";

    static constexpr char kInvenTypeEgg[] = "egg";
    static constexpr char kInvenTypeCrystal[] = "crystal";
    static constexpr char kInvenTypeRune[] = "rune";
    static constexpr char kInvenTypeRecipe[] = "recipe";
    static constexpr char kInvenTypeTalisman[] = "talisman";

    static constexpr char GAME_VAR_ENERGY[] = "energy";
    static constexpr char GAME_VAR_STAMINA[] = "stamina";
    static constexpr char GAME_VAR_HEALTH[] = "health";
    static constexpr char GAME_VAR_CURRENCY[] = "currency";
    static constexpr char GAME_VAR_CURRENCY2[] = "currency2";
    static constexpr char GAME_VAR_MINERALS[] = "minerals";

    std::string type;
    std::string invenType;
    int crystalElementId = -1;
    int eggRarityTypeId = -1;
    int eggElementId = -1;
    /// The egg that breeding gives for its rarity and element.
    bool eggBreeding = false;
    std::string nameTag;
    std::string develName;
    double scale = 1;
    std::string gameVar;
    /// The amount of a drop that names none.
    int value = 0;
    int value2 = 0;
    int rangeMin = 0;
    int rangeMax = 0;
    bool shareable = false;
    bool stealable = false;
    std::string sharedVia;
    std::string pickupSound;
    /// The text of `descTag`, filled by `LootManager`.
    std::string description;
    std::string descTag;
    int m_ItemRarityId = 0;
    int m_ItemElementId = 0;
    int m_RecipeId = 0;
    /// The levels of a battle item.
    std::vector<Ref<BattleItemUpgradeVO>> battleUpgradeInfo;
    double invenCap = 0;
    /// The first entry is the icon.
    std::vector<Ref<FilenameTagVO>> filenames;

    using GameObjTag::GameObjTag;

    std::string localizedName() const;
    /// The icon's path, or empty.
    std::string getFilename() const;

    static void registerClassAliases();
    static void describe(Members<LootTag>& m);
};

}  // namespace driftkin
