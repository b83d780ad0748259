// The store's catalogue, the unlock status of its items and the lookups around them.

#include "managers/store/StoreManager.h"

#include <algorithm>

#include "engine/events/CustomEvent.h"
#include "engine/objects/Tile.h"
#include "engine/tags/LootTag.h"
#include "engine/tags/RewardTag.h"
#include "engine/tags/TileTag.h"
#include "engine/tags/VariantTable.h"
#include "engine/vo/CostVO.h"
#include "game/Globals.h"
#include "game/player/Player.h"
#include "generated/io2/StoreItemSaveData.h"
#include "managers/buildings/BuildingManager.h"
#include "managers/buildings/BuildingTagVO.h"
#include "managers/data/GlobalDataManager.h"
#include "managers/data/LocalizationManager.h"
#include "managers/data/RegisterClassAliases.h"
#include "managers/loot/LootManager.h"
#include "managers/missions/EventManager.h"
#include "managers/missions/GameConditionVO.h"
#include "managers/network/TimeManager.h"
#include "managers/store/StoreIapVO.h"
#include "managers/store/StoreItemVO.h"
#include "managers/store/StoreManagerState.h"
#include "managers/store/StoreTabVO.h"

namespace driftkin {
namespace {

constexpr char kTabsKey[] = "StoreManager.s_Tabs";
constexpr char kItemsKey[] = "StoreManager.s_Items";
constexpr char kProductsKey[] = "StoreManager.s_IapDozads";

// Empty from `init` until `loadFinalize` fills it, so `getItemById` has nothing to find in
// between. Methods that must see each record, in a tab or not, walk `store::state().items`
// instead.
VariantTable<StoreItemVO> s_Items;
std::unordered_map<int, Ref<StoreTabVO>> s_TabHash;
bool s_LevelUpListening = false;

bool hasIapCost(const std::vector<Ref<CostVO>>& costs) {
    return std::ranges::any_of(costs, [](const auto& cost) { return cost->m_Type == CostVO::kCostTypeIap; });
}

bool isSingleReward(const StoreItemVO& item, int rewardType) {
    return item.m_Rewards.size() == 1 && item.m_Rewards.front()->m_Type == rewardType;
}

/// The tier that applies to the next copy of a tile, or -1 for the base price and conditions.
int tierIndex(const StoreItemVO& item, std::size_t tiers) {
    // With three tiers, owning 1 copy gives min(0, 2) = 0, and owning 5 gives min(4, 2) = 2.
    // Owning none gives -1, which callers must test before they index with it.
    const int owned = item.getTileCount();
    if (owned == 0 || tiers == 0) return -1;
    return std::min(owned - 1, static_cast<int>(tiers) - 1);
}

bool allComplete(const std::vector<Ref<GameConditionVO>>& conditions) {
    return EventManager::checkConditionsComplete(conditions);
}

// Calls `visit` with the tab and the item's id. An entry that names a sub-tab is skipped, not
// descended into, because `s_Tabs` lists the sub-tabs themselves. An item that stands in two tabs
// is visited twice.
template <class Visit>
void forEachTabItemEntry(Visit visit) {
    for (const Ref<StoreTabVO>& tab : StoreManager::s_Tabs) {
        for (const Ref<StoreTabItemVO>& entry : tab->m_Items) {
            if (entry->m_Type == StoreTabItemVO::kTypeStoreItem) visit(*tab, entry->m_Id);
        }
    }
}

/// The egg sub-tabs, each with its items' ids.
template <class Visit>
void forEachEggSubTab(Visit visit) {
    for (const Ref<StoreTabVO>& tab : StoreManager::s_Tabs) {
        if (tab->m_UiLink != StoreManager::kTabEggs) continue;
        for (const Ref<StoreTabItemVO>& entry : tab->m_Items) {
            // For an entry of this type `m_Id` is the id of a tab, not of an item. One that
            // matches no tab is passed over.
            if (entry->m_Type != StoreTabItemVO::kTypeStoreTab) continue;
            if (const Ref<StoreTabVO> sub = StoreManager::getStoreTabByID(entry->m_Id)) visit(*sub);
        }
    }
}

Ref<LootTag> eggLootOf(int itemId) {
    const Ref<StoreItemVO> item = StoreManager::getItemById(itemId);
    // The first reward's id is taken as that of a loot tag. Callers must expect null.
    if (!item || item->m_Rewards.empty()) return nullptr;
    return LootManager::getTagById(item->m_Rewards.front()->m_Id);
}

void onUnlockedNewStoreItem(const CustomEvent* /*event*/, int itemId, EventManager::Progress progress,
                            const Ref<Object>& /*data*/) {
    // Progress short of completion is ignored, and the listener stays. On completion it is removed
    // before the status changes, so that later progress cannot show an item as new again once the
    // player has seen it.
    if (progress != EventManager::CONDITION_PROGRESS_COMPLETE) return;
    EventManager::removeConditionListener(&onUnlockedNewStoreItem, itemId);
    StoreManager::forceSetStoreItemStatus(itemId, StoreManager::kStatusUnlockedButUnseen);
}

void listenForUnlock(const StoreItemVO& item, bool replace) {
    // A locked item comes through here at each status update, such as each level gained. Without
    // the removal it would gather one more listener every time, and the older ones might wait on
    // the conditions of another tier.
    if (replace) EventManager::removeConditionListener(&onUnlockedNewStoreItem, item.id);
    EventManager::addConditionListener(&onUnlockedNewStoreItem, item.id, item.getMaximumConditions());
}

void setStatus(StoreItemVO& item, StoreManager::Status status) {
    if (item.m_ProgressStatus == status) return;
    StoreManager::forceSetStoreItemStatus(item.id, status);
    // `forceSetStoreItemStatus` returns early when there is no saved record, or when the record
    // already holds this status. The item must take the status in those cases too, since
    // `updateStoreItemStatus` decides by the item's own field.
    item.m_ProgressStatus = status;
}

void onLevelUp(Event& /*event*/) {
    forEachTabItemEntry([](const StoreTabVO&, int id) { StoreManager::updateStoreItemStatus(id); });
}

// Gives the first match in the order of the tabs and their entries, judged by the item's first
// reward alone. An item that stands in no tab is not found, and nothing is found before the
// catalogue is final.
template <class Matches>
Ref<StoreItemVO> findCommodity(Matches matches, bool mustBeLive) {
    if (!StoreManager::inited()) return nullptr;
    for (const Ref<StoreTabVO>& tab : StoreManager::s_Tabs) {
        for (const Ref<StoreTabItemVO>& entry : tab->m_Items) {
            if (entry->m_Type != StoreTabItemVO::kTypeStoreItem) continue;
            const Ref<StoreItemVO> item = StoreManager::getItemById(entry->m_Id);
            if (!item || item->m_Rewards.empty() || (mustBeLive && !item->m_Live)) continue;
            if (matches(*item->m_Rewards.front())) return item;
        }
    }
    return nullptr;
}

auto sellsGameVar(const std::string& gameVar) {
    return [gameVar](const RewardTag& reward) {
        // A plain grant of the variable and a fill of it both count, so whichever stands first in
        // the tabs is the one found.
        return (reward.m_Type == RewardTag::kRewardTypeGameVar || reward.m_Type == RewardTag::kRewardTypeFill) &&
               reward.m_GameVar == gameVar;
    };
}

}  // namespace

// ---- Start-up ----

void StoreManager::registerClassAliases() {
    RegisterClassAliases::add<StoreTabVO>("managers.vo.StoreTabVO");
    RegisterClassAliases::add<StoreItemVO>("managers.vo.StoreItemVO");
    RegisterClassAliases::add<GameConditionVO>("managers.vo.GameConditionVO");
    RegisterClassAliases::add<CostVectorVO>("managers.vo.CostVectorVO");
    RegisterClassAliases::add<GameConditionVectorVO>("managers.vo.GameConditionVectorVO");
    RegisterClassAliases::add<StoreItemDiscountVO>("managers.vo.StoreItemDiscountVO");
    RegisterClassAliases::add<StoreTabItemVO>("game.vo.StoreTabItemVO");
    RegisterClassAliases::add<StoreIapDozad>("managers.StoreManager.StoreIapDozad");
}

void StoreManager::init() {
    // Called for their effect alone: the first call of each constructs its dispatcher, so both
    // exist before loading begins.
    priceEvents();
    vipEvents();
    // A fresh start: the catalogue and billing of an earlier start are forgotten.
    store::state() = {};
    s_Items.load({});
    s_TabHash.clear();
    s_LevelUpListening = false;
    loadLocal();
    // Must follow `loadLocal`, which sets the lists of items and tabs that this walks.
    localizeTags();
}

bool StoreManager::inited0() {
    return true;
}

void StoreManager::loadLocal() {
    store::State& state = store::state();
    s_Tabs = GlobalDataManager::getList<StoreTabVO>(kTabsKey);
    state.items = GlobalDataManager::getList<StoreItemVO>(kItemsKey);
    state.products = GlobalDataManager::getList<StoreIapDozad>(kProductsKey);
    if (Globals::s_ProfileId == Globals::kProfileInternal) {
        // The records outlive a restart of the store: each is renamed once.
        static std::unordered_set<const Object*> s_Renamed;
        static std::vector<Ref<Object>> s_Held;  // so that no later record takes the address of one here
        for (const Ref<StoreIapDozad>& product : state.products) {
            // Without this test a second `init` would turn an id such as "gemsDev" into
            // "gemsDevDev".
            if (!s_Renamed.insert(product.get()).second) continue;
            s_Held.push_back(product);
            product->m_ProductId += "Dev";
        }
    }
    // When billing starts, the catalogue stays open until billing answers or `inited` gives it up.
    // The product ids must have their suffix by now. Without billing, the rest of this method
    // closes the catalogue at once.
    if (startBilling()) return;
    for (const Ref<StoreItemVO>& item : state.items) {
        // Nobody could pay such a price here. `updateStoreItemStatus` then gives the item
        // `kStatusNotLive`, and lookups that ask for a live item pass it over. One real-money cost
        // among several is enough.
        if (hasIapCost(item->m_Costs)) item->m_Live = false;
    }
    state.billingOffered = false;
    loadFinalize();
}

void StoreManager::localizeTags() {
    // The records outlive a restart of the store, and a text must not be looked up as a key.
    static std::unordered_set<const Object*> s_Localized;
    static std::vector<Ref<Object>> s_Held;  // so that no later record takes the address of one here
    const auto firstTime = [](const Ref<Object>& record) {
        if (!s_Localized.insert(record.get()).second) return false;
        s_Held.push_back(record);
        return true;
    };
    for (const Ref<StoreItemVO>& item : store::state().items) {
        if (!firstTime(item)) continue;
        item->name = LocalizationManager::msg(item->name);
        // An item without a description of its own borrows that of the tile it sells. The tile's
        // text is copied as it stands, not looked up as a key.
        if (!item->m_Description.empty()) {
            item->m_Description = LocalizationManager::msg(item->m_Description);
        } else if (const Ref<TileTag> tile = item->getItemTag()) {
            item->m_Description = tile->description;
        }
    }
    for (const Ref<StoreTabVO>& tab : s_Tabs) {
        if (firstTime(tab)) tab->name = LocalizationManager::msg(tab->name);
    }
}

void StoreManager::loadFinalize() {
    store::State& state = store::state();
    // The tables are built once for each `init`; later calls change nothing.
    if (state.finalized) return;
    s_Items.load(state.items);
    s_TabHash.clear();
    for (const Ref<StoreTabVO>& tab : s_Tabs) {
        s_TabHash[tab->id] = tab;
        // The challenge store is known by its link, not by a fixed id. When no tab has that link,
        // `s_ChallengeStoreID` keeps its earlier value.
        if (tab->m_UiLink == kTabChallenge) s_ChallengeStoreID = tab->id;
    }
    state.finalized = true;
}

bool StoreManager::inited() {
    store::State& state = store::state();
    // No timer watches for billing that stays silent: the wait ends when somebody asks here after
    // the limit has passed. `state` is a reference, so a catalogue that `giveUpBilling` closes is
    // reported as final by this same call.
    if (!state.finalized && TimeManager::timeSince(state.billingStartMs) > store::kBillingGiveUpMs) giveUpBilling();
    return state.finalized;
}

void StoreManager::onGameLoadComplete() {
    store::State& state = store::state();
    // A purchase left unfinished in this run, as when a reload drops the receipt's call on its way, is finished at
    // each load of the player's data; until then the platform would sell nothing more of that product.
    if (state.gameLoaded) return loadBillingInventory();
    // From here on `followSavedStatuses` does its work, and a further load goes straight to the
    // billing inventory.
    state.gameLoaded = true;
    updateStoreItems(*Player::player);
    loadBillingInventory();
    if (!s_LevelUpListening) {
        s_LevelUpListening = true;
        Player::player->addEventListener(Player::EVENT_LEVELED_UP, &onLevelUp);
    }
}

// ---- Lookups ----

Ref<StoreItemVO> StoreManager::getItemById(int id) {
    return s_Items.get(id);
}

Ref<StoreTabVO> StoreManager::getStoreTabByID(int id) {
    // The map is empty until `loadFinalize`, so the scan below answers for a tab that is asked for
    // earlier.
    if (const auto found = s_TabHash.find(id); found != s_TabHash.end()) return found->second;
    for (const Ref<StoreTabVO>& tab : s_Tabs) {
        if (tab->id == id) return tab;
    }
    return nullptr;
}

Ref<StoreItemVO> StoreManager::getStoreItemFromTile(const Tile& tile) {
    const Ref<TileTag> tag = tile.tag();
    return tag ? getStoreItemFromTileId(tag->id) : nullptr;
}

Ref<StoreItemVO> StoreManager::getStoreItemFromTileId(int tileId) {
    // Walks the whole catalogue, so an item that is in no tab is found too. When several items
    // sell the tile, the first one wins.
    for (const Ref<StoreItemVO>& item : store::state().items) {
        if (item->m_Rewards.empty()) continue;
        const RewardTag& first = *item->m_Rewards.front();
        if (first.m_Type == RewardTag::kRewardTypeTile && first.m_Id == tileId) return item;
    }
    return nullptr;
}

bool StoreManager::offersAnotherBuilding(const std::string& buildingType) {
    for (const Ref<StoreItemVO>& item : store::state().items) {
        const Ref<TileTag> tile = item->getItemTag();
        const Ref<BuildingTagVO> building = tile ? BuildingManager::getBuildingTagById(tile->buildingID) : nullptr;
        if (!building || building->type != buildingType) continue;
        const Status status = getStatus(item->id);
        // Reads the saved status and does not evaluate the conditions again, so the answer is as
        // recent as the last status update.
        if (status == kStatusUnlockedButUnseen || status == kStatusUnlocked) {
            // An item at its limit does not end the search, since another item may sell a building
            // of the same type.
            if (item->getTileCount() < item->maximumAvailable()) return true;
        }
    }
    return false;
}

Ref<StoreItemVO> StoreManager::getStoreEggFromRarityAndElement(int rarityId, int elementId) {
    Ref<StoreItemVO> found;
    forEachEggSubTab([&](const StoreTabVO& sub) {
        for (const Ref<StoreTabItemVO>& entry : sub.m_Items) {
            // The walk over the sub-tabs cannot be broken off, so once an egg is found the
            // remaining visits return at once and the first match stands.
            if (found) return;
            const Ref<LootTag> egg = eggLootOf(entry->m_Id);
            if (egg && egg->eggRarityTypeId == rarityId && egg->eggElementId == elementId) {
                found = getItemById(entry->m_Id);
            }
        }
    });
    return found;
}

Ref<StoreItemVO> StoreManager::getBuyStarGemsItem() {
    // Must be live: `loadLocal` takes items with a real-money price off sale when the platform has
    // no billing, and such an item must not be offered then.
    return findCommodity(sellsGameVar("currency2"), true);
}

Ref<StoreItemVO> StoreManager::getBuyLunarItem() {
    return findCommodity(sellsGameVar("currency"), false);
}

Ref<StoreItemVO> StoreManager::getBuyFuelRefillItem() {
    return findCommodity(sellsGameVar("fuel"), false);
}

Ref<StoreItemVO> StoreManager::getBuyDustItem() {
    return findCommodity(sellsGameVar("dust"), false);
}

Ref<StoreItemVO> StoreManager::getBuyGiftUpgradeItem() {
    return findCommodity(
        [](const RewardTag& reward) {
            return reward.m_Type == RewardTag::kRewardTypeInstant &&
                   reward.m_InstantFunction == RewardTag::kActionInstantUpgradeGift &&
                   reward.m_Value > Player::player->getGiftsUpgradeLevel();
        },
        true);
}

std::vector<Ref<StoreItemVO>> StoreManager::getPromotionStoreItems() {
    std::vector<Ref<StoreItemVO>> promotions;
    for (const Ref<StoreItemVO>& item : store::state().items) {
        if (item->m_IsPromotion && !item->m_IsRegularPromotion) promotions.push_back(item);
    }
    return promotions;
}

std::vector<int> StoreManager::getRegularPromotionStoreItemIds() {
    std::vector<int> ids;
    for (const Ref<StoreItemVO>& item : store::state().items) {
        if (item->m_IsPromotion && item->m_IsRegularPromotion) ids.push_back(item->id);
    }
    return ids;
}

// ---- What applies now ----

std::vector<Ref<CostVO>> StoreManager::getItemCosts(const StoreItemVO& item) {
    // The first rule that fits decides the price: promotion, discount, tile tier, building
    // upgrade, fill, and last the item's own costs. A promotion stops here, so neither discounts
    // nor tiers touch it.
    if (item.m_IsPromotion) return item.m_Costs;
    for (auto discount = item.m_DiscountedCosts.rbegin(); discount != item.m_DiscountedCosts.rend(); ++discount) {
        // A condition once complete stays so until it is reset. Without this a discount would go
        // on after its conditions had ceased to hold.
        EventManager::resetConditions((*discount)->m_Conditions);
        if (allComplete((*discount)->m_Conditions)) return (*discount)->m_Costs;
    }
    if (isSingleReward(item, RewardTag::kRewardTypeTile) && item.getItemTag()) {
        const int tier = tierIndex(item, item.m_TieredCosts.size());
        // With three tiers and 2 copies owned, the tier is 1, so the second entry is charged. With
        // no copy owned the tier is -1, and the base price holds.
        return tier < 0 ? item.m_Costs : item.m_TieredCosts[tier]->m_Costs;
    }
    if (isSingleReward(item, RewardTag::kRewardTypeBuildingUpgrade)) {
        const RewardTag& upgrade = *item.m_Rewards.front();
        // The price of an upgrade depends on the buildings that the player has, so it comes from
        // the player and not from the item.
        return Player::player->getCostsForBuildingsToUpgrade(upgrade.m_BuildingType, upgrade.getBuildingUpgradeLevel());
    }
    // A lone reward without a price is taken for a fill. For another type of reward
    // `getFillItemCosts` returns an empty list, which leaves the item without a cost.
    if (item.m_Rewards.size() == 1 && item.m_Costs.empty()) return getFillItemCosts(item);
    return item.m_Costs;
}

std::vector<Ref<CostVO>> StoreManager::getFillItemCosts(const StoreItemVO& item) {
    if (item.m_Rewards.empty() || item.m_Rewards.front()->m_Type != RewardTag::kRewardTypeFill) return {};
    const RewardTag& fill = *item.m_Rewards.front();
    // The price is worked out from the same amount that the item is said to bring, so the two must
    // go on sharing this method.
    const int amount = getFillItemAmount(item);
    return {make<CostVO>(CostVO::kCostTypeCurrency2, LootManager::gameVarToStarGems(fill.m_GameVar, amount))};
}

int StoreManager::getFillItemAmount(const StoreItemVO& item) {
    if (item.m_Rewards.empty() || item.m_Rewards.front()->m_Type != RewardTag::kRewardTypeFill) return 0;
    const RewardTag& fill = *item.m_Rewards.front();
    // `m_Value` is a percentage: 25 asks for a share of 0.25.
    const int amount = LootManager::getFillAmount(fill.m_GameVar, fill.m_Value / 100.0);
    if (fill.m_GameVar != Player::GAME_VAR_CURRENCY || amount <= 0) return amount;
    // The stargems paid bring experience, and a level that it makes pays its lunar before the fill is granted; the
    // fill then finds that much less room. It leaves that room, so that the level's lunar is kept and the price is
    // that of what the fill brings.
    const CostVO price(CostVO::kCostTypeCurrency2, LootManager::gameVarToStarGems(fill.m_GameVar, amount));
    const int payout = Player::player->levelPayoutFor(experienceForPaying(price));
    const int room = Player::player->getMaxCurrency() - Player::player->currency();
    // With a maximum of 1000 and 400 held, the room is 600. For an amount of 500, a payout of 200
    // leaves 400 to fill, a payout of 50 leaves the full 500, and a payout of 700 gives -100,
    // raised to 0. The early return above ensures that `amount` is positive, as `std::clamp` needs
    // its upper bound no lower than 0.
    return std::clamp(room - payout, 0, amount);
}

int StoreManager::experienceForBuying(const StoreItemVO& item) {
    int xp = 0;
    for (const Ref<CostVO>& cost : item.getCosts()) {
        if (cost) xp += experienceForPaying(*cost);
    }
    return xp;
}

PaidFirst StoreManager::paidFirst(const StoreItemVO& item) {
    // The experience is summed over all costs, while the lunar is that of the first lunar cost.
    return {.xp = experienceForBuying(item), .lunar = getCostByType(item.getCosts(), CostVO::kCostTypeCurrency)};
}

std::vector<Ref<GameConditionVO>> StoreManager::getItemConditions(const StoreItemVO& item) {
    if (!isSingleReward(item, RewardTag::kRewardTypeTile) || !item.getItemTag()) return item.m_Conditions;
    const int tier = tierIndex(item, item.m_TieredConditions.size());
    // Before the first copy, or where the tier's entry is null, the item's own conditions gate the
    // purchase.
    if (tier < 0 || !item.m_TieredConditions[tier]) return item.m_Conditions;
    return item.m_TieredConditions[tier]->m_Conditions;
}

std::vector<Ref<GameConditionVO>> StoreManager::getItemMaximumConditions(const StoreItemVO& item) {
    if (!isSingleReward(item, RewardTag::kRewardTypeTile) || item.m_TieredConditions.empty()) {
        return item.m_Conditions;
    }
    // Finds the first tier whose conditions are not complete, however many copies the player owns.
    // If tiers 0 and 1 are complete and tier 2 is not, those of tier 2 are returned. Each tier
    // looked at is reset and evaluated afresh, so the call changes the conditions' state.
    for (const Ref<GameConditionVectorVO>& tier : item.m_TieredConditions) {
        EventManager::resetConditions(tier->m_Conditions);
        if (!allComplete(tier->m_Conditions)) return tier->m_Conditions;
    }
    // Every tier is complete, so a caller that checks these finds the item unlocked. The list is
    // not empty: that case returned above.
    return item.m_TieredConditions.back()->m_Conditions;
}

int StoreManager::getCurrency2Value(const StoreItemVO& item) {
    int stargems = 0;
    for (const Ref<RewardTag>& reward : item.m_Rewards) stargems += LootManager::getCurrency2Value(*reward);
    return stargems;
}

// ---- Unlock status ----

void StoreManager::updateStoreItems(Player& player) {
    forEachTabItemEntry([&player](const StoreTabVO&, int id) {
        const Ref<StoreItemVO> item = getItemById(id);
        if (!item) return;
        // The saved status must be copied first, because `updateStoreItemStatus` starts from the
        // item's field and would otherwise judge by a stale one.
        item->m_ProgressStatus = player.addStoreItemData(id)->getState();
        updateStoreItemStatus(id);
    });
}

EventManager::ConditionStates StoreManager::noteConditions() {
    EventManager::ConditionStates states;
    forEachTabItemEntry([&states](const StoreTabVO&, int id) {
        const Ref<StoreItemVO> item = getItemById(id);
        if (!item) return;
        EventManager::noteConditions(item->m_Conditions, states);
        // All tiers are noted, not just the current one, since the change may complete a tier and
        // move `getMaximumConditions` on to the next.
        for (const Ref<GameConditionVectorVO>& tier : item->m_TieredConditions) {
            if (tier) EventManager::noteConditions(tier->m_Conditions, states);
        }
    });
    return states;
}

void StoreManager::followSavedStatuses(const EventManager::ConditionStates& before) {
    if (!Player::player || !store::state().gameLoaded) return;
    forEachTabItemEntry([&before](const StoreTabVO&, int id) {
        const Ref<StoreItemVO> item = getItemById(id);
        // A condition once complete stays so until it is reset, and what completed it went with the change; what the
        // player had done before the change stays.
        if (item && item->m_ProgressStatus > getStatus(id)) {
            EventManager::restoreConditions(item->getMaximumConditions(), before);
        }
    });
    // Must come after the loop: it copies the saved statuses over the items' own, and the
    // difference that the loop looks for would be gone.
    updateStoreItems(*Player::player);
    // The records came back without their setter: what counts the new items counts them again.
    Player::player->dispatchEvent(CustomEvent(Player::kEventStoreItemStatusChange));
}

void StoreManager::updateStoreItemStatus(int id) {
    const Ref<StoreItemVO> item = getItemById(id);
    if (!item) return;
    // Comes before all else: an item off sale loses its status whatever its conditions say. If it
    // is live again at a later update, the switch below judges it anew from `kStatusNotLive`.
    if (!item->m_Live) {
        setStatus(*item, kStatusNotLive);
        return;
    }
    switch (item->m_ProgressStatus) {
        case kStatusNotLive:
        case kStatusNone:
            // An item judged for the first time, or back on sale, is unlocked at once when it has
            // no conditions. Otherwise it is treated like a locked one.
            if (item->getMaximumConditions().empty()) {
                setStatus(*item, kStatusUnlockedButUnseen);
                return;
            }
            [[fallthrough]];
        case kStatusLocked:
            if (allComplete(item->getMaximumConditions())) {
                setStatus(*item, kStatusUnlockedButUnseen);
            } else {
                setStatus(*item, kStatusLocked);
                // Runs even when the item was locked already, so that the listener follows the
                // conditions that count now.
                listenForUnlock(*item, true);
            }
            return;
        case kStatusUnlockedButUnseen: {
            const std::vector<Ref<GameConditionVO>> conditions = item->getMaximumConditions();
            // An item not yet seen keeps its status although a tier is unfinished. It only
            // listens, so that if the player has seen it by the time the tier completes, it is
            // shown as new again.
            if (conditions.empty() || EventManager::getConditionsPercentage(conditions) >= 1) return;
            listenForUnlock(*item, true);
            return;
        }
        case kStatusUnlocked:
            if (allComplete(item->getMaximumConditions())) return;
            // For an item with tiers, this happens when a later tier is unfinished. The status
            // goes from 3 to 1, and to 2 once the listener hears that the conditions are complete.
            setStatus(*item, kStatusLocked);
            listenForUnlock(*item, false);
            return;
        // A value that is none of the known statuses is left as it is.
        default: return;
    }
}

void StoreManager::forceSetStoreItemStatus(int id, Status status) {
    const Ref<StoreItemVO> item = getItemById(id);
    const Ref<StoreItemSaveData> record = getData(id);
    // Setting the same status again sends no event. A record implies a player, so the dispatch
    // below needs no test of its own.
    if (!item || !record || record->getState() == status) return;
    record->setState(status);
    item->m_ProgressStatus = status;
    // Sent last, so that listeners find the new status both in the save and on the item.
    Player::player->dispatchEvent(CustomEvent(Player::kEventStoreItemStatusChange, id));
}

StoreManager::Status StoreManager::getStatus(int id) {
    // Reads the save, not the item's copy; `followSavedStatuses` relies on the two being able to
    // differ.
    const Ref<StoreItemSaveData> record = getData(id);
    return record ? static_cast<Status>(record->getState()) : kStatusNone;
}

Ref<StoreItemSaveData> StoreManager::getData(int id) {
    return Player::player ? Player::player->getStoreItemData(id) : nullptr;
}

bool StoreManager::isUnlockedAndUnseen(int id) {
    return getStatus(id) == kStatusUnlockedButUnseen;
}

bool StoreManager::isUnlocked(int id) {
    return getStatus(id) == kStatusUnlocked;
}

void StoreManager::setSeenStoreItem(int id) {
    const Ref<StoreItemVO> item = getItemById(id);
    // Only an unseen item moves on. Without this test, looking at a locked item would unlock it.
    if (item && item->m_ProgressStatus == kStatusUnlockedButUnseen) forceSetStoreItemStatus(id, kStatusUnlocked);
}

void StoreManager::resetEggsOfRarity(int rarityId) {
    forEachEggSubTab([rarityId](const StoreTabVO& sub) {
        if (sub.m_Items.empty()) return;
        // The first egg stands for its whole sub-tab, so a sub-tab must hold eggs of a single
        // rarity. Every entry is then set, even one that was locked.
        const Ref<LootTag> egg = eggLootOf(sub.m_Items.front()->m_Id);
        if (!egg || egg->eggRarityTypeId != rarityId) return;
        for (const Ref<StoreTabItemVO>& entry : sub.m_Items) {
            forceSetStoreItemStatus(entry->m_Id, kStatusUnlockedButUnseen);
        }
    });
}

int StoreManager::getMainStoreItemsUnlockedAndUnseenCount() {
    // The pages inside other pages have their own badges.
    std::unordered_set<int> subTabs;
    for (const Ref<StoreTabVO>& tab : s_Tabs) {
        for (const Ref<StoreTabItemVO>& entry : tab->m_Items) {
            if (entry->m_Type == StoreTabItemVO::kTypeStoreTab) subTabs.insert(entry->m_Id);
        }
    }
    int count = 0;
    // The set must be complete before this count, since a sub-tab may stand in the list ahead of
    // the tab that contains it.
    forEachTabItemEntry([&](const StoreTabVO& tab, int id) {
        if (tab.m_StoreType == kStoreTypeMain && !subTabs.contains(tab.id) && isUnlockedAndUnseen(id)) ++count;
    });
    return count;
}

int StoreManager::getUnlockedAndUnseenCountFromTab(const StoreTabVO& tab) {
    // Brings the statuses up to date before the count, so the call may change the save and send
    // events. `getMainStoreItemsUnlockedAndUnseenCount` counts them as they stand.
    for (const Ref<StoreTabItemVO>& entry : tab.m_Items) {
        if (entry->m_Type == StoreTabItemVO::kTypeStoreItem) updateStoreItemStatus(entry->m_Id);
    }
    int count = 0;
    for (const Ref<StoreTabItemVO>& entry : tab.m_Items) {
        if (isUnlockedAndUnseen(entry->m_Id)) ++count;
    }
    return count;
}

// ---- Events ----

EventDispatcher& StoreManager::priceEvents() {
    // Constructed at the first call and left alone by `init`, so listeners stay registered through
    // a restart of the store.
    static EventDispatcher dispatcher;
    return dispatcher;
}

EventDispatcher& StoreManager::vipEvents() {
    static EventDispatcher dispatcher;
    return dispatcher;
}

}  // namespace driftkin
