#pragma once

#include "game/player/PaidFirst.h"
#include "game/player/SourceInfo.h"
#include "managers/missions/EventManager.h"
#include "platform/core/Core.h"

namespace driftkin {

namespace display {
class MovieClip;
}

class Player;
class StoreItemSaveData;
class Tile;
struct CostVO;
struct GameConditionVO;
struct RewardTag;
struct StoreIapVO;
struct StoreItemVO;
struct StoreTabVO;

/// The store, and the one place where the main player's prices are checked and paid.
class StoreManager {
public:
    // ---- Costs ----

    /// Opens no dialog. A stargem cost is checked only when it stands alone.
    static bool hasCosts(const std::vector<Ref<CostVO>>& costs, bool displayModal = false, int specificCount = -1);
    static bool hasCost(const CostVO& cost);
    /// How much of the cost the player holds.
    static int getCurrentCostStatus(const CostVO& cost);
    static int getCostRemainingValueNeeded(const CostVO& cost);
    /// The value of the first cost of that `CostVO::Type`, or 0.
    static int getCostByType(const std::vector<Ref<CostVO>>& costs, int costType);
    /// Does not check; awards the experience for spending.
    static void payCosts(const std::vector<Ref<CostVO>>& costs, const std::string& source, const SourceInfo& info = {});
    static void payCost(const CostVO& cost, const std::string& source, const SourceInfo& info = {});
    /// The experience that paying the cost brings: for lunar, for stargems from a level on, and for dust.
    static int experienceForPaying(const CostVO& cost);
    /// The stargems that skipping so much time costs; at least 1.
    static Ref<CostVO> timeToCost(int seconds);
    static Ref<display::MovieClip> getCostIconByType(int costType);
    /// Told of a failed check that asked for `displayModal`; shows nothing.
    static void buyMoreWindow(const CostVO& cost, int specificCount = -1);

    // Sales for stargems. Each tells the player when there are too few.
    static bool canBuyFuelRefill(double fuelAmount);
    static bool buyFuelRefill(double fuelAmount);
    static bool buyRemainingLunarFromStargems(int lunar, const StoreItemVO& item);
    static bool buyRemainingDustFromStargems(int dust, const StoreItemVO& item);

    // ---- Catalogue ----

    static constexpr char kStoreTypeMain[] = "Main";
    static constexpr char kStoreTypeChallenge[] = "Challenge";
    static constexpr char kTabBuildings[] = "buildings";
    static constexpr char kTabChallenge[] = "challenge store";
    static constexpr char kTabEggs[] = "eggs";

    /// Sub-tabs too.
    static inline std::vector<Ref<StoreTabVO>> s_Tabs;
    static inline int s_ChallengeStoreID = 0;

    static void registerClassAliases();
    static void init();
    /// The start-up step's test, which does not wait for billing.
    static bool inited0();
    /// The catalogue is final: billing has answered, or has been given up.
    static bool inited();
    static void onGameLoadComplete();

    static Ref<StoreItemVO> getItemById(int id);
    static Ref<StoreTabVO> getStoreTabByID(int id);
    static Ref<StoreItemVO> getStoreItemFromTile(const Tile& tile);
    static Ref<StoreItemVO> getStoreItemFromTileId(int tileId);
    /// Whether the store offers the player one more building of this type now: its card is not locked, and the player
    /// owns fewer of it than the store allows.
    static bool offersAnotherBuilding(const std::string& buildingType);
    static Ref<StoreItemVO> getStoreEggFromRarityAndElement(int rarityId, int elementId);
    static Ref<StoreItemVO> getBuyStarGemsItem();
    static Ref<StoreItemVO> getBuyLunarItem();
    static Ref<StoreItemVO> getBuyFuelRefillItem();
    static Ref<StoreItemVO> getBuyDustItem();
    static Ref<StoreItemVO> getBuyGiftUpgradeItem();
    /// The promotions that are not regular ones.
    static std::vector<Ref<StoreItemVO>> getPromotionStoreItems();
    static std::vector<int> getRegularPromotionStoreItemIds();

    static std::vector<Ref<CostVO>> getItemCosts(const StoreItemVO& item);
    static std::vector<Ref<CostVO>> getFillItemCosts(const StoreItemVO& item);
    /// What a fill item brings now: the room left, up to its share of the storage, less the lunar of a level that
    /// paying for it brings.
    static int getFillItemAmount(const StoreItemVO& item);
    /// The experience that paying the item's current price brings.
    static int experienceForBuying(const StoreItemVO& item);
    /// What paying the item's current price does before its rewards land: for the question about lunar or dust that
    /// the storage could not take.
    static PaidFirst paidFirst(const StoreItemVO& item);
    static std::vector<Ref<GameConditionVO>> getItemConditions(const StoreItemVO& item);
    static std::vector<Ref<GameConditionVO>> getItemMaximumConditions(const StoreItemVO& item);
    /// The stargems that the item grants.
    static int getCurrency2Value(const StoreItemVO& item);

    // ---- Unlock status ----

    enum Status : int {
        kStatusNotLive = -1,
        kStatusNone = 0,
        kStatusLocked = 1,
        kStatusUnlockedButUnseen = 2,
        kStatusUnlocked = 3
    };

    static void updateStoreItems(Player& player);
    /// Shows each item at the status that its saved record holds again, after a change of the save that was taken back
    /// (a raid's results that the server refused, and the level that they brought): an item that the change unlocked
    /// is locked again, and waits for its conditions. Those stand as they stood before the change, as `before` noted
    /// them (`noteConditions`), so that what the player did before it still counts; one not noted starts afresh.
    static void followSavedStatuses(const EventManager::ConditionStates& before = {});
    /// How the conditions of the store's items stand now, before a change of the save that may be taken back.
    static EventManager::ConditionStates noteConditions();
    static void updateStoreItemStatus(int id);
    static void forceSetStoreItemStatus(int id, Status status);
    static Status getStatus(int id);
    static Ref<StoreItemSaveData> getData(int id);
    static bool isUnlockedAndUnseen(int id);
    /// Unlocked and seen.
    static bool isUnlocked(int id);
    static void setSeenStoreItem(int id);
    /// Shows the eggs of that rarity as new again.
    static void resetEggsOfRarity(int rarityId);
    static int getMainStoreItemsUnlockedAndUnseenCount();
    static int getUnlockedAndUnseenCountFromTab(const StoreTabVO& tab);

    // ---- Buying ----

    enum StartPurchaseResult : int {
        kStartPurchaseResultSuccess = 0,            ///< for a tile, only that its placement has begun
        kStartPurchaseResultInsufficientFunds = 1,  ///< or a condition is not complete
        kStartPurchaseResultMaxTilesPerIsland = 2,
        kStartPurchaseResultIapFailure = 3,  ///< or the player cancelled
        kStartPurchaseResultIapCancel = 4,
    };
    using PurchaseCallback = Callback<void(StoreItemVO&, StartPurchaseResult)>;

    /// Where a building bought from the store could stand on the player's islands.
    enum class BuildingRoom {
        kClear,    ///< on a spot where it draws over no other building; also anything that is not a building
        kCrowded,  ///< only where it draws over another building, or another over it
        kNone,     ///< nowhere at all
    };
    /// Told before any payment is asked, so that the player pays for nothing that then cannot be placed.
    static BuildingRoom roomFor(const StoreItemVO& item);
    /// What makes room on the player's islands, in a sentence that holds for the player now: moving buildings, and an
    /// island expansion while one is left, with what the cheapest one asks: nothing more when the player holds its
    /// price, that much lunar when the storage can hold it, and a larger storage when it cannot.
    static std::string roomAdvice();
    /// The level, as the player sees it, that a habitat needs to house the rarest beast that an egg among the rewards
    /// hatches into, when none of the player's habitats can house that beast yet; nothing when each has a home.
    static std::optional<int> habitatLevelLackingForEggs(const std::vector<Ref<RewardTag>>& rewards);
    static void startPurchaseAsync(StoreItemVO& item, PurchaseCallback onComplete = {},
                                   const std::optional<IsoVec>& placementPos = {});
    static void buyTile(StoreItemVO& item, const IsoVec& pos);
    /// Whether the item was bought less than its purchase cooldown ago, so that it cannot be bought again yet.
    static bool isCoolingDown(const StoreItemVO& item);
    static void buyExpansion(StoreItemVO& item);
    /// Grants an item that has been paid for.
    static void buyOtherComplete(StoreItemVO& item);

    // ---- In-app purchases ----

    static constexpr char kPricesChanged[] = "priceChanged";
    static constexpr char kVipPromotionChange[] = "vip promotion change";
    static constexpr int kOnActivateMilliseconds = 20000;

    static bool isSupported();
    static bool isIapAvailable();
    /// Null until billing has reported the product.
    static Ref<StoreIapVO> getStoreIap(int iapId);
    static double getUsdByProductId(const std::string& productId);
    static double getUsdByStoreItem(const StoreItemVO& item);
    static double getPriceByStoreItem(const StoreItemVO& item);
    static std::string getPriceLocaleFromStoreItem(const StoreItemVO& item);
    /// The currency symbol of the item's price.
    static std::string getLocalizedCostString(const StoreItemVO& item);
    static void restoreTransactions();
    static void onActivate(std::int64_t millisAway);
    static void onPurchaseOrderWritten(const Value& reply);
    /// The catalogue takes no more changes but prices; billing's answers call it.
    static void finalizeCatalogue();
    static void dispatchPricesChanged();
    static bool getVipPromotionUnderway();
    static void setVipPromotionUnderway(bool underway);

    // ---- Events: the arguments are those of an `EventDispatcher` ----

    /// For `kPricesChanged`.
    template <class... Listener>
    static void addEventListener(const std::string& type, Listener... listener) {
        priceEvents().addEventListener(type, listener...);
    }
    template <class... Listener>
    static void removeEventListener(const std::string& type, Listener... listener) {
        priceEvents().removeEventListener(type, listener...);
    }
    /// For `kVipPromotionChange`.
    template <class... Listener>
    static void addGpuEventListener(const std::string& type, Listener... listener) {
        vipEvents().addEventListener(type, listener...);
    }
    template <class... Listener>
    static void removeGpuEventListener(const std::string& type, Listener... listener) {
        vipEvents().removeEventListener(type, listener...);
    }

private:
    // Loading: the catalogue is final once billing has answered or been given up.
    static void loadLocal();
    static void localizeTags();
    static void loadFinalize();
    /// False when the platform offers no billing.
    static bool startBilling();
    static void giveUpBilling();
    static void loadBillingInventory();

    static void buyOtherAsync(StoreItemVO& item, const PurchaseCallback& onComplete);
    /// The price has been checked and its first cost is real money.
    static void startIapPurchase(StoreItemVO& item, const PurchaseCallback& onComplete);

    static EventDispatcher& priceEvents();
    static EventDispatcher& vipEvents();
    static void finalizePurchase(StoreItemVO& item);
};

}  // namespace driftkin
