/*
 * Registers a store item's fields and getters by name, and works out its price text, picture and
 * stock. Costs and conditions come from StoreManager, counts of owned tiles from the current
 * player. Much hangs on getItemTag: an item has a stock to count only if its single reward is a
 * tile, and getTileCount, maximumAvailable, amountAvailable and the limit check in
 * getStoreItemCost build on that.
 */
#include "managers/store/StoreItemVO.h"

#include <cmath>
#include <stdexcept>

#include "engine/tags/MonsterTag.h"
#include "engine/tags/RewardTag.h"
#include "engine/tags/TileTag.h"
#include "engine/util/Utils.h"
#include "engine/vo/CostVO.h"
#include "engine/vo/FilenameTagVO.h"
#include "engine/vo/TimeLengthVO.h"
#include "game/player/Player.h"
#include "managers/beasts/MonsterManager.h"
#include "managers/missions/EventManager.h"
#include "managers/missions/GameConditionVO.h"
#include "managers/store/StoreIapVO.h"
#include "managers/store/StoreManager.h"

namespace driftkin {
namespace {

/// The icon that stands for a game variable; empty for one that has none. Other pictures are named by the items.
std::string gameVarIcon(const std::string& gameVar) {
    // Variable names and picture names differ, so currency gives art/icons/lunar.png; a new
    // variable shows no icon until it has an entry here.
    static const std::map<std::string, std::string, std::less<>> icons{
        {"currency", "lunar"}, {"currency2", "stargem"}, {"fuel", "fuel"}};
    const auto found = icons.find(gameVar);
    return found == icons.end() ? "" : "art/icons/" + found->second + ".png";
}

Ref<RewardTag> firstReward(const StoreItemVO& item) {
    return item.m_Rewards.empty() ? nullptr : item.m_Rewards.front();
}

/// A price with cents, as short as it can be written: 4.99, 4.5 or 10.
std::string shortDecimal(double price) {
    // Rounds to whole cents first, because 4.35 * 100 comes out just under 435 and cutting it off
    // would lose a cent.
    const auto cents = static_cast<std::int64_t>(std::llround(price * 100));
    std::string text = std::to_string(cents / 100);
    if (const std::int64_t rest = std::abs(cents % 100); rest != 0) {
        text += '.';
        // The first digit is written even when it is 0, the second only when it is not: 4.05
        // leaves a rest of 5 and gives 4.05, while 4.5 leaves 50 and gives 4.5.
        text += static_cast<char>('0' + rest / 10);
        if (rest % 10 != 0) text += static_cast<char>('0' + rest % 10);
    }
    return text;
}

bool conditionsComplete(const std::vector<Ref<GameConditionVO>>& conditions) {
    // Progress is a fraction with 1 as complete; an empty list counts as complete without asking
    // EventManager.
    return conditions.empty() || EventManager::getConditionsPercentage(conditions) >= 1;
}

}  // namespace

void CostVectorVO::describe(Members<CostVectorVO>& m) {
    m.field("m_Costs", &CostVectorVO::m_Costs);
}

void StoreItemDiscountVO::describe(Members<StoreItemDiscountVO>& m) {
    m.field("m_Costs", &StoreItemDiscountVO::m_Costs).field("m_Conditions", &StoreItemDiscountVO::m_Conditions);
}

void StoreItemVO::describe(Members<StoreItemVO>& m) {
    m.include<DefsTag>()
        .field("m_Filename", &StoreItemVO::m_Filename)
        .field("m_Rewards", &StoreItemVO::m_Rewards)
        .field("m_Limit", &StoreItemVO::m_Limit)
        .field("m_PurchaseCooldown", &StoreItemVO::m_PurchaseCooldown)
        .field("m_Costs", &StoreItemVO::m_Costs)
        .field("m_Conditions", &StoreItemVO::m_Conditions)
        .field("m_ProgressStatus", &StoreItemVO::m_ProgressStatus)
        .field("m_PurchaseMessageTag", &StoreItemVO::m_PurchaseMessageTag)
        .field("m_PurchaseMessageTitleTag", &StoreItemVO::m_PurchaseMessageTitleTag)
        .field("m_Description", &StoreItemVO::m_Description)
        .field("m_IsPromotion", &StoreItemVO::m_IsPromotion)
        .field("m_IsRegularPromotion", &StoreItemVO::m_IsRegularPromotion)
        .field("m_ParentPromotionId", &StoreItemVO::m_ParentPromotionId)
        .field("m_DiscountPercent", &StoreItemVO::m_DiscountPercent)
        .field("m_TieredCosts", &StoreItemVO::m_TieredCosts)
        .field("m_TieredConditions", &StoreItemVO::m_TieredConditions)
        .field("m_ShowIfLocked", &StoreItemVO::m_ShowIfLocked)
        .field("m_ShowIfAtLimit", &StoreItemVO::m_ShowIfAtLimit)
        .field("m_DiscountedCosts", &StoreItemVO::m_DiscountedCosts)
        .field("m_Live", &StoreItemVO::m_Live)
        .field("m_PrioritySortKey", &StoreItemVO::m_PrioritySortKey)
        .field("m_DependentPromotionIds", &StoreItemVO::m_DependentPromotionIds)
        .field("m_DependentPromotionScheduleDaysMin", &StoreItemVO::m_DependentPromotionScheduleDaysMin)
        .field("m_DependentPromotionScheduleDaysMax", &StoreItemVO::m_DependentPromotionScheduleDaysMax)
        .field("m_PromotionRecurrenceDaysMin", &StoreItemVO::m_PromotionRecurrenceDaysMin)
        .field("m_PromotionRecurrenceDaysMax", &StoreItemVO::m_PromotionRecurrenceDaysMax)
        .field("m_PromotionAvailableTimeHours", &StoreItemVO::m_PromotionAvailableTimeHours)
        .getter("getConditions", &StoreItemVO::getConditions)
        .getter("getMaximumConditions", &StoreItemVO::getMaximumConditions)
        .getter("getCosts", &StoreItemVO::getCosts)
        .getter("getStoreItemCost", &StoreItemVO::getStoreItemCost)
        .getter("getStoreItemCostType", &StoreItemVO::getStoreItemCostType)
        .getter("getLocName", &StoreItemVO::getLocName)
        .getter("getDescription", &StoreItemVO::getDescription)
        .getter("getFilename", &StoreItemVO::getFilename)
        .getter("getItemTag", &StoreItemVO::getItemTag)
        .getter("getTileCount", &StoreItemVO::getTileCount)
        .getter("maximumAvailable", &StoreItemVO::maximumAvailable)
        .getter("amountAvailable", &StoreItemVO::amountAvailable);
}

std::vector<Ref<GameConditionVO>> StoreItemVO::getConditions() const {
    std::vector<Ref<GameConditionVO>> conditions = StoreManager::getItemConditions(*this);
    // The conditions are reset before they are handed out; getMaximumConditions returns its list
    // without this step.
    if (!conditions.empty()) EventManager::resetConditions(conditions);
    return conditions;
}

std::vector<Ref<GameConditionVO>> StoreItemVO::getMaximumConditions() const {
    return StoreManager::getItemMaximumConditions(*this);
}

std::vector<Ref<CostVO>> StoreItemVO::getCosts() const {
    return StoreManager::getItemCosts(*this);
}

std::string StoreItemVO::getStoreItemCost() const {
    const Ref<RewardTag> first = firstReward(*this);
    // A limit of -1 means unlimited. The tile is checked first because getTileCount gives 0
    // without one, and an item with limit 0 would then read as being at its limit.
    if (getItemTag() && m_Limit != -1 && getTileCount() >= m_Limit) return kAtLimitStoreItemCost;
    // An expansion or building upgrade that the player already has is shown the same way as a
    // reached limit. Only the first reward is looked at.
    if (first && Player::player) {
        if (first->m_Type == RewardTag::kRewardTypeExpansion && Player::player->hasHomeworldExpansion(id)) {
            return kAtLimitStoreItemCost;
        }
        if (first->m_Type == RewardTag::kRewardTypeBuildingUpgrade &&
            Player::player->hasBuildingUpgradeAlready(first->m_BuildingType, first->getBuildingUpgradeLevel(), true)) {
            return kAtLimitStoreItemCost;
        }
    }
    // The first cost with a type that can be shown decides; others are passed over, and an item
    // with none of them gives the unknown text.
    for (const Ref<CostVO>& cost : getCosts()) {
        switch (cost->m_Type) {
            case CostVO::kCostTypeCurrency:
            case CostVO::kCostTypeCurrency2:
            case CostVO::kCostTypeChallengeToken: return Utils::numberWithCommas(cost->value);
            case CostVO::kCostTypeIap:
                return StoreManager::getLocalizedCostString(*this) + " " + shortDecimal(cost->value);
            default: break;
        }
    }
    return kUnknownStoreItemCost;
}

int StoreItemVO::getStoreItemCostType() const {
    const std::vector<Ref<CostVO>> costs = getCosts();
    return costs.empty() ? CostVO::kCostTypeNone : costs.front()->m_Type;
}

std::string StoreItemVO::getLocName() const {
    return name;
}

std::string StoreItemVO::getDescription() const {
    return m_Description;
}

std::string StoreItemVO::getFilename() const {
    if (m_Filename) return m_Filename->getFilename();
    // With no picture of its own, the item takes that of the first reward that yields one: a tile
    // with an icon path or a beast whose tag is found.
    for (const Ref<RewardTag>& reward : m_Rewards) {
        if (reward->m_Type == RewardTag::kRewardTypeTile) {
            const Ref<TileTag> tile = TileTag::getTagByID(reward->m_Id);
            if (tile && !tile->getIconPath().empty()) return tile->getIconPath();
        } else if (reward->m_Type == RewardTag::kRewardTypeBeast) {
            if (const Ref<MonsterTag> species = MonsterManager::getTagById(reward->m_Id)) {
                return species->getHudFilenameFullBody(0, 0);
            }
        }
    }
    // From here on only a single reward can stand for the whole item; a bundle whose rewards gave
    // no picture gets an empty name.
    if (m_Rewards.size() != 1) return "";
    const RewardTag& only = *m_Rewards.front();
    if (only.m_Type == RewardTag::kRewardTypeGameVar) return gameVarIcon(only.m_GameVar);
    const Ref<TileTag> tile = TileTag::getTagByID(only.m_Id);
    return tile ? tile->getIconPath() : "";
}

std::string StoreItemVO::toString() const {
    // Calling this is an error in itself; it throws for every item.
    throw std::logic_error("Error!");
}

// Null for a bundle, an empty reward list or a reward of another kind; the callers here take null
// to mean that there is no stock to count.
Ref<TileTag> StoreItemVO::getItemTag() const {
    if (m_Rewards.size() != 1 || m_Rewards.front()->m_Type != RewardTag::kRewardTypeTile) return nullptr;
    return TileTag::getTagByID(m_Rewards.front()->m_Id);
}

int StoreItemVO::getTileCount() const {
    const Ref<TileTag> tile = getItemTag();
    if (!tile || !Player::player) return 0;
    // Tiles of one group share their count, so owning another tile of the group also uses up the
    // limit.
    return tile->tileGroup > 0 ? Player::player->getGroupedTileCount(tile->tileGroup)
                               : Player::player->buildTableCount(tile->id);
}

int StoreItemVO::maximumAvailable() const {
    const bool hasTiers = !m_TieredConditions.empty();
    // With no unlock ladder every copy up to the limit is on offer at once, so the limit is the maximum; only an
    // unlimited item falls back to one.
    if (m_Conditions.empty() && !hasTiers) return m_Limit > 0 ? m_Limit : 1;
    // Without a tile nothing can be counted against the conditions, so the answer is 0.
    if (!getItemTag()) return 0;
    // Conditions without a ladder open every copy up to the limit at once, as the purchase allows them.
    if (!hasTiers) return conditionsComplete(m_Conditions) ? (m_Limit > 0 ? m_Limit : 1) : 0;
    // Each complete step of the unlock ladder allows one more copy, up to the limit.
    int count = !m_Conditions.empty() && conditionsComplete(m_Conditions) ? 1 : 0;
    // With the base conditions and the first two of three tiers complete, count goes from 1 to 3,
    // and a limit of 2 cuts that to 2. The first incomplete tier ends the count, even if a later
    // one is complete.
    for (const Ref<GameConditionVectorVO>& tier : m_TieredConditions) {
        if (!tier || !conditionsComplete(tier->m_Conditions)) break;
        ++count;
    }
    return m_Limit > 0 ? std::min(count, m_Limit) : count;
}

std::string StoreItemVO::amountAvailable() const {
    if (!getItemTag()) return "";
    // Nothing caps a tile that has no limit and no unlock ladder, so there is no maximum to show.
    if (m_Limit == -1 && m_Conditions.empty() && m_TieredConditions.empty()) return "";
    const int owned = getTileCount();
    const int most = maximumAvailable();
    // Nothing is shown for a locked item or for a player who owns more than is open now, so 0/0 or
    // 3/2 cannot appear; two owned of three give 2/3.
    if (most == 0 || most < owned) return "";
    return std::to_string(owned) + "/" + std::to_string(most);
}

}  // namespace driftkin
