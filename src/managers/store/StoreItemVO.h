#pragma once

#include <limits>

#include "engine/tags/DefsTag.h"

namespace driftkin {

struct CostVO;
struct FilenameTagVO;
struct GameConditionVO;
struct GameConditionVectorVO;
struct RewardTag;
struct TileTag;
struct TimeLengthVO;

/// One tier of prices.
struct CostVectorVO : Object {
    std::vector<Ref<CostVO>> m_Costs;

    static void describe(Members<CostVectorVO>& m);
};

/// A price that replaces an item's own while its conditions are complete.
struct StoreItemDiscountVO : Object {
    std::vector<Ref<CostVO>> m_Costs;
    std::vector<Ref<GameConditionVO>> m_Conditions;

    static void describe(Members<StoreItemDiscountVO>& m);
};

/// Something that the store sells: what it grants, what it costs and when it is offered.
struct StoreItemVO final : DefsTag {
    static constexpr char kAtLimitStoreItemCost[] = "- -";
    static constexpr char kUnknownStoreItemCost[] = "?";

    Ref<FilenameTagVO> m_Filename;
    std::vector<Ref<RewardTag>> m_Rewards;
    /// The most copies of a tile that the player may own; -1 means no limit.
    int m_Limit = 0;
    Ref<TimeLengthVO> m_PurchaseCooldown;
    std::vector<Ref<CostVO>> m_Costs;
    std::vector<Ref<GameConditionVO>> m_Conditions;
    /// A `StoreManager::Status`, mirrored from the save.
    int m_ProgressStatus = 0;
    std::string m_PurchaseMessageTag;
    std::string m_PurchaseMessageTitleTag;
    /// A localization key in the file, like `name`; `StoreManager` replaces both by their texts.
    std::string m_Description;
    bool m_IsPromotion = false;
    bool m_IsRegularPromotion = false;
    /// A promotion that must have run out before this one is offered.
    int m_ParentPromotionId = 0;
    double m_DiscountPercent = std::numeric_limits<double>::quiet_NaN();
    // Tier k applies while the player owns k + 1 copies, and the last tier from there on.
    std::vector<Ref<CostVectorVO>> m_TieredCosts;
    std::vector<Ref<GameConditionVectorVO>> m_TieredConditions;
    bool m_ShowIfLocked = false;
    bool m_ShowIfAtLimit = false;
    /// The last one that applies wins.
    std::vector<Ref<StoreItemDiscountVO>> m_DiscountedCosts;
    bool m_Live = true;
    /// Lower comes first.
    int m_PrioritySortKey = std::numeric_limits<int>::max();
    /// Scheduled when this promotion is first offered.
    std::vector<int> m_DependentPromotionIds;
    int m_DependentPromotionScheduleDaysMin = 0;
    int m_DependentPromotionScheduleDaysMax = 0;
    int m_PromotionRecurrenceDaysMin = 0;
    /// 0 or less: never offered again.
    int m_PromotionRecurrenceDaysMax = 0;
    int m_PromotionAvailableTimeHours = 0;

    /// Those that gate a purchase now, reset so that the next check evaluates them afresh.
    std::vector<Ref<GameConditionVO>> getConditions() const;
    /// Those that decide the unlock status.
    std::vector<Ref<GameConditionVO>> getMaximumConditions() const;
    /// What a purchase charges now.
    std::vector<Ref<CostVO>> getCosts() const;
    /// The price as text.
    std::string getStoreItemCost() const;
    /// The `CostVO::Type` of the first cost.
    int getStoreItemCostType() const;

    std::string getLocName() const;
    std::string getDescription() const;
    std::string getFilename() const;
    /// Throws: show `getLocName` instead.
    std::string toString() const;

    /// Null unless the only reward is a tile.
    Ref<TileTag> getItemTag() const;
    int getTileCount() const;
    int maximumAvailable() const;
    /// Owned and maximum, as "2/3".
    std::string amountAvailable() const;

    static void describe(Members<StoreItemVO>& m);
};

}  // namespace driftkin
