#pragma once

#include "platform/core/Core.h"

namespace driftkin {

namespace display {
class MovieClip;
}

class RewardSaveData;
class CrystalDataVO;
struct SpawnInfoVO;
class TalismanDataVO;
struct TimeLengthVO;

/// Something that the player receives, from whichever feature.
struct RewardTag : Object {
    /// Single bits, so that a handler can register for a mask of them.
    enum Type : int {
        kRewardTypeNone = 0,
        kRewardTypeLoot = 1,                ///< `count` of the loot item `id`
        kRewardTypeLootTable = 2,           ///< one roll on the loot table `id`
        kRewardTypeGameVar = 4,             ///< `value` added to `m_GameVar`
        kRewardTypeEgg = 8,                 ///< an egg of `m_SpawnInfoVO`
        kRewardTypeTile = 16,               ///< the tile `id`
        kRewardTypeExpansion = 32,          ///< the island expansion `id`
        kRewardTypeShield = 64,             ///< `m_ShieldTime`
        kRewardTypeInstant = 128,           ///< `m_InstantFunction` of `m_GameVar` to level `value`
        kRewardTypeFill = 256,              ///< `m_GameVar` filled by `value` percent of its cap
        kRewardTypeTileGroupUpgrade = 512,  ///< the tile group `id` to its member number `count`
        kRewardTypeBuildingUpgrade = 1024,  ///< buildings of `m_BuildingType` to level `value` - 1
        kRewardTypeCrystal = 2048,          ///< `m_CrystalData`
        kRewardTypeBeast = 4096,            ///< the species `id` at `m_MonsterLevel`
        kRewardTypeRecipe = 8192,           ///< the recipe `id`; with -1, a new one of rarity `value`
        kRewardTypeTalisman = 16384,        ///< `m_TalismanData`; without it, a random one of rarity `id`
        kRewardTypeFailedReward = 32768,    ///< a roll that missed its table's loot chance
    };

    static constexpr char kRewardTypeLootString[] = "loot item";
    static constexpr char kRewardTypeLootTableString[] = "loot table";
    static constexpr char kRewardTypeGameVarString[] = "game var";
    static constexpr char kRewardTypeEggString[] = "egg";
    static constexpr char kRewardTypeTileString[] = "tile";
    static constexpr char kRewardTypeExpansionString[] = "expansion";
    static constexpr char kRewardTypeShieldString[] = "shield";
    static constexpr char kRewardTypeInstantString[] = "instant";
    static constexpr char kRewardTypeFillString[] = "fill";
    static constexpr char kRewardTypeTileGroupUpgradeString[] = "tile group upgrade";
    static constexpr char kRewardTypeBuildingUpgradeString[] = "building upgrade";
    static constexpr char kRewardTypeCrystalString[] = "crystal";
    static constexpr char kRewardTypeBeastString[] = "beast";
    static constexpr char kRewardTypeRecipeString[] = "recipe";
    static constexpr char kRewardTypeTalismanString[] = "talisman";

    enum InstantFunction : int {
        kActionInstantNone = 0,
        kActionInstantUpgradeCap = 1,
        kActionInstantUpgradeSpeed = 2,  ///< lasts `count` minutes
        kActionInstantUpgradeGift = 4,
    };

    static constexpr char kActionInstantUpgradeCapString[] = "upgrade cap";
    static constexpr char kActionInstantUpgradeSpeedString[] = "upgrade speed";
    static constexpr char kActionInstantUpgradeGiftString[] = "upgrade gift";

    enum TileFlags : int {
        kRewardTileFlagsNone = 0,
        kRewardTileFlagsInstant = 1,  ///< granted finished, without construction
    };

    Type m_Type = kRewardTypeNone;
    std::string m_GameVar;
    int m_Id = 0;
    int m_Value = 1;
    int m_Count = 1;
    Ref<SpawnInfoVO> m_SpawnInfoVO;
    Ref<TimeLengthVO> m_ShieldTime;
    InstantFunction m_InstantFunction = kActionInstantNone;
    std::string m_BuildingType;
    /// 0 to 2 when the reward belongs to a star of a campaign battle.
    int m_StarReward = -1;
    int m_TileFlags = kRewardTileFlagsNone;
    int m_MonsterLevel = 1;
    bool m_MonsterIsSellable = true;
    Ref<CrystalDataVO> m_CrystalData;
    Ref<TalismanDataVO> m_TalismanData;

    int getId() const { return m_Id; }
    void setId(int id) { m_Id = id; }
    int getValue() const { return m_Value; }
    void setValue(int value) { m_Value = value; }
    int getCount() const { return m_Count; }
    void setCount(int count) { m_Count = count; }
    int getMonsterLevel() const { return m_MonsterLevel; }
    void setMonsterLevel(int level) { m_MonsterLevel = level; }
    bool getMonsterIsSellable() const { return m_MonsterIsSellable; }
    void setMonsterIsSellable(bool sellable) { m_MonsterIsSellable = sellable; }
    int getStarReward() const { return m_StarReward; }
    void setStarReward(int star) { m_StarReward = star; }
    int getBuildingUpgradeLevel() const { return m_Value - 1; }

    /// Whether the reward is an amount of stargems.
    static bool isCurrency2(const RewardTag& reward);

    Ref<RewardTag> clone() const;
    /// Takes over every field; the two rewards share no record afterwards.
    void copyFrom(const RewardTag& source);

    /// The save record has no room for the sellable flag, spawn information, instant function, building type, star
    /// and tile flags.
    void copyToSaveData(RewardSaveData& record) const;
    static Ref<RewardTag> newCopyFromSaveData(const RewardSaveData& record);

    /// Empty when the reward has no art of its own; `getIcon` may then have a symbol.
    std::string getIconPath() const;
    /// A new symbol for an amount of lunar, stargems, tokens or fuel; else null.
    Ref<display::MovieClip> getIcon() const;
    std::string describeReward() const;
    /// As `describeReward`, but with every figure labelled, for a box that shows the reward beside its picture: a
    /// crystal's element over its attack and its defense, which the short form gives bare.
    std::string describeWithFigures() const;

    static void describe(Members<RewardTag>& m);
};

}  // namespace driftkin
