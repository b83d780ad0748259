#pragma once

#include <array>
#include <limits>
#include <set>

#include "engine/objects/GameObjStateVO.h"
#include "engine/playfield/IsoVec.h"
#include "game/player/PaidFirst.h"
#include "game/player/PlayerEvents.h"
#include "game/player/SourceInfo.h"
#include "platform/core/Core.h"

namespace driftkin {

class BuildingAppointmentDataVO;
class BuildingDataVO;
class CampaignPlanetProgressSaveData;
class CrystalDataVO;
class CustomEvent;
class EggDataVO;
class EncounterSaveData;
class EvoItemSaveData;
class ItemRecipeSaveData;
class ItemSaveData;
class MPTournamentSaveData;
class Monster;
class Pet;
class PlayerSaveData;
class PromotionSaveData;
class PurchaseOrderSaveData;
class ReplayData;
class SkillPointSaveData;
class SpecialEventSaveData;
class StoreItemSaveData;
class TalismanDataVO;
class TalismanSaveData;
class Tile;
class TournamentSaveData;
struct BattleLogRecordVO;
struct CampaignBattleTag;
struct CampaignPlanetTag;
struct CostVO;
struct GameConditionListDataVO;
struct GameplayTipDataVO;
struct GiftVO;
struct LevelDataVO;
struct LootTag;
struct MonsterTag;
struct PlayerInfoVO;
struct ReferralRewardTag;
struct RewardTag;
struct StoreItemVO;
struct TileTag;
struct UnclaimedRewardVO;

/// Lunar and dust that a grant would bring beyond the storage caps, with the room that each storage has left.
struct StorageOverflow {
    int lunarLost = 0;
    int lunarRoom = 0;
    int dustLost = 0;
    int dustRoom = 0;

    bool any() const { return lunarLost > 0 || dustLost > 0; }
};

/// Whose records a new player object stands for, and how they are fetched.
struct PlayerOptions {
    bool mainPlayer = false;
    bool leaderboardPlayer = false;
    bool loadBlobData = true;
    /// Ignored for the main player.
    std::int64_t playerID = 0;
};

/// How a reward gift is listed in the inbox.
struct RewardGiftOptions {
    /// Server time; now when not given.
    std::optional<int> timeAdded = {};
    int subsortOrder = 0;
    std::string giverName = {};
    std::int64_t otherPlayerId = -1;
    bool populateGifts = true;
};

/// How many of the matching journal entries the player owns.
struct JournalProgressVO {
    int m_CountedProgress = 0;
    int m_TotalCount = 0;
};

/// The state and actions of one player over that player's save records. The main player is also the game's event bus,
/// and is replaced when its data is reloaded: read `Player::player` anew instead of keeping it.
class Player final : public EventDispatcher, public PlayerEvents {
public:
    // ---- Instances and lifecycle ----

    enum PlayerType : int { kPlayerTypeAdmin = 2, kPlayerTypeMod = 3 };

    static inline Ref<Player> player;
    static inline std::vector<Ref<Player>> allInstances;

    std::int64_t playerID = -1;
    /// Read-only unless this is the main player; null once detached or cleaned up.
    Ref<PlayerSaveData> m_PlayerSaveData;
    bool m_PlayerDataLoaded = false;
    bool m_Destroyed = false;
    int m_PlayerType = 0;

    explicit Player(const PlayerOptions& options = {});
    void start() override;
    static void describe(Members<Player>& m);

    /// Creates the main player and starts loading it.
    static void init();
    /// `init` has run and the main player has finished loading.
    static bool inited();
    /// The registered player with that id, else a new one that starts loading. An id of -1 means the main player.
    static Ref<Player> createInstance(std::int64_t playerId = -1, const PlayerOptions& options = {});
    static Ref<Player> getInstance(std::int64_t playerId = -1);
    /// Whether this run has loaded the main player's save of that id before, as its last main save: a load that is
    /// not one is the first of the run, whose memory holds nothing of that save.
    static bool loadedInThisRun(std::int64_t playerId);
    static int getPlayerIndex(std::int64_t playerId = -1);
    static void addInstance(Player& instance);
    static void removeInstance(Player& instance);
    static void purgeNonMainPlayers(const std::vector<std::int64_t>& exceptionIds = {});
    static void onEventStatTracker(CustomEvent& event);

    bool isMainPlayer() const;
    bool isAdmin() const;
    bool isMod() const;
    /// Lets go of the ticks and the save records, so that a reloaded player can take them.
    void detach();
    /// Takes over the listeners, HUD bindings, ticks and reward handlers of the player that this one replaces.
    void migratePlayerEventHandlers(Player& oldPlayer);
    /// The first half of a reload: a fresh main player on empty records takes the old one's place and everything
    /// subscribed to it. The caller then applies the records and calls `loadPlayerHandler`.
    static void replaceMainPlayer();
    /// Subscribes to the one-second and five-second ticks.
    void startTicks();
    void update();
    void cleanup();

    // ---- Loading ----

    double m_PlayerDataLoadedServerTime = std::numeric_limits<double>::quiet_NaN();
    bool m_FirstSession = false;
    int m_LastLoggedInTime = 0;
    double m_LastActiveSTS = 0;
    bool m_WaitingOnLastActiveSTS = false;
    int glowBugColorIndex = -1;

    /// Builds the in-memory state from the applied records, then announces `EVENT_PLAYER_DATA_LOADED`.
    void loadPlayerHandler();
    void initFirstTimePlayerData();
    /// True as well while the save has not been loaded.
    bool getFirstTimePlayer() const;
    static void onGameLoadComplete();
    static void checkForNoPets();
    static void reloadSaveData();
    void updateLastActive();
    void setServerField(const std::string& field, const Value& value);
    void assignGlowbugColor();

    // ---- Game variables ----

    enum GameVar : int {
        kGameVarNone,
        kGameVarCurrency,
        kGameVarCurrency2,
        kGameVarFood,
        kGameVarNectar,
        kGameVarXp,
        kGameVarFuel,
        kGameVarMetals,
        kGameVarGlowbugs,
        kGameVarBattlePoints,
    };

    static constexpr char GAME_VAR_NONE[] = "";
    static constexpr char GAME_VAR_CURRENCY[] = "currency";    ///< lunar
    static constexpr char GAME_VAR_CURRENCY2[] = "currency2";  ///< stargems
    static constexpr char GAME_VAR_CURRENCY_TOKEN[] = "token";
    static constexpr char GAME_VAR_FOOD[] = "food";
    static constexpr char GAME_VAR_NECTAR[] = "nectar";
    static constexpr char GAME_VAR_XP[] = "xp";
    static constexpr char GAME_VAR_FUEL[] = "fuel";
    static constexpr char GAME_VAR_METALS[] = "metals";
    static constexpr char GAME_VAR_GLOWBUGS[] = "glowbugs";
    static constexpr char GAME_VAR_BATTLE_POINTS[] = "battle points";
    static constexpr char kGameVarDust[] = "dust";
    static constexpr const char* GAME_VAR_TABLE[] = {
        GAME_VAR_CURRENCY, GAME_VAR_CURRENCY2, GAME_VAR_CURRENCY_TOKEN, GAME_VAR_FOOD,     GAME_VAR_NECTAR,
        GAME_VAR_XP,       GAME_VAR_FUEL,      GAME_VAR_METALS,         GAME_VAR_GLOWBUGS, GAME_VAR_BATTLE_POINTS};

    /// -1 for a name that has no storage.
    int getGameVar(const std::string& name) const;
    void setGameVar(const std::string& name, int value);
    /// The one way gameplay changes a game variable; `source` must not be empty. Returns the sum before any clamp.
    int adjustGameVar(const std::string& name, int delta, const std::string& source, const SourceInfo& info = {});
    bool hasEnoughGameVar(const std::string& name, int amount) const;
    /// The localized name; empty for a variable that has none.
    static std::string getGameVarName(const std::string& name);
    int getCurrencyByType(const std::string& name) const;
    int adjustCurrencyByType(const std::string& name, int delta, const std::string& source);
    bool hasEnoughCurrency(const std::string& name, int amount) const;
    int getGameVarByCostType(int costType) const;
    int getCurrencyByCostType(int costType) const;
    int adjustGameVarByCostType(int costType, int delta, const std::string& source, const SourceInfo& info = {});
    int getGameVarCapUpgrade(int gameVar) const;
    int getGameVarSpeedUpgrade(int gameVar) const;

    int currency() const;
    void setCurrency(int value);
    int getMaxCurrency() const;
    bool hasMaxCurrency() const;
    int getCurrency2() const;
    void setCurrency2(int value);
    int getTotalCurrency2Bought() const;
    void setTotalCurrency2Earned(int value);
    void setTotalCurrency2Spent(int value);
    /// -1 until dust is unlocked.
    int getDust() const;
    void setDust(int value);
    int getMaxDust() const;
    bool hasMaxDust() const;
    int food() const;
    void setFood(int value);
    int nectar() const;
    void setNectar(int value);
    int battlePoints() const;
    void setBattlePoints(int value);
    int skillPoints() const;
    void setSkillPoints(int value);
    int livePvpWins() const;
    void setLivePvpWins(int value);
    int getMedals() const;
    std::string getMedalsText() const;
    void adjustMedals(int delta);
    /// Announces the figures that screens show of the save (lunar, stargems, dust, experience and the level beside
    /// it, medals, the missions' count, the inbox's reward gifts), for a change that wrote the records without their
    /// setters, as taking back a raid's results does: what shows them reads them again at once, and a gift whose
    /// record went with the change can no longer be opened.
    void announceFigures();
    /// Registers the fields that a raid changes in the save of a player who is playing (lunar, medals), with how the
    /// player's own change adds to the server's when the server forces a reload
    /// (`SaveDataManager::addServerChangeMerge`).
    static void registerServerChangeMerges();

    // ---- Experience ----

    static constexpr int kMaxPlayerLevel = 100;

    /// Server time of the last level-up in this run.
    double levelUpSTS = 0;

    int level() const;
    int getLevel() const;
    void setLevel(int value);
    int getXp() const;
    void setXp(int total);
    int getXpTowardNextLevel() const;
    void setXpTowardNextLevel(int progress);
    void incXP(int xp, const std::string& source, const SourceInfo& info = {});
    void incLevel(int xpGain = 0);
    /// The part of the last level's lunar that a full storage could not take, which the level-up shows.
    int lastLevelPayoutLost() const { return m_LastLevelPayoutLost; }
    /// The total experience at which a level begins.
    static int calcXpForLevel(int level);
    /// The experience that it takes to reach a level from the one before.
    static int calcXpDeltaForLevel(int level);
    int calcXpForCurrentLevel() const;
    int getXPToGoBeforeLevelingUp() const;
    /// The lunar that the levels which `xp` more experience would bring pay out.
    int levelPayoutFor(int xp) const;

    // ---- Fuel, battle costs, tokens and the shield ----

    /// Worked out from the stored amount and the time since it was stored.
    double getFuel() const;
    int getFuelInt() const;
    void setFuel(double value);
    double getMaxFuel() const;
    double getFuelReplenishRatePerSecond() const;
    int getFuelSpeedUpgrade() const;
    /// Listens to the one-second tick.
    void updateRechargables();

    int getPvpBattleCost() const;
    int getPvpSearchCost() const;
    /// The fuel cost of the selected campaign battle; -1 when none is selected.
    int getFuelCampaignCost() const;
    bool canPvpBattle() const;
    bool canPayFuel(int cost) const;
    bool payFuel(int cost, const std::string& source);
    bool payBattleCosts(int cost);
    bool paySearchBattle(int cost);
    void refundBattleCosts(int cost);

    double getChallengeFuelMax() const;
    double getChallengeFuel() const;
    int getChallengeFuelInt() const;
    /// Seconds from the stored amount up to `goal`, or up to the maximum.
    double getChallengeFuelRegenTimeRemaining(std::optional<double> goal = {}) const;
    void initializeChallengeFuel(double challengeStartTime);
    void addChallengeFuel(double amount);
    void consumeChallengeFuel(double amount);
    int getChallengeTokens() const;
    void setChallengeTokens(int tokens);
    int getMaxChallengeToken() const;

    bool hasShield() const;
    int getShieldEndTime() const;
    void addShieldTime(int seconds);
    void clearShieldTime();

    // ---- Reward handlers: each answers whether it took the reward ----

    void registerLootHandler();
    bool onGameVarRewardHandler(UnclaimedRewardVO& reward);
    bool onLootRewardHandler(UnclaimedRewardVO& reward);
    bool onMiscRewardHandler(UnclaimedRewardVO& reward);
    /// `adjustGameVar` for a gain: lunar or dust beyond the storage cap, or fuel beyond the tank's, is lost, and the
    /// player is told how much of what came was kept and how much lost. Returns the amount lost.
    int grantGameVar(const std::string& name, int amount, const std::string& source, const SourceInfo& info = {});
    /// What a list of rewards would bring beyond the storage caps of lunar and dust, were it given now, after its price
    /// is paid. Experience among them, and that which the price brings, count with the lunar of the levels they make;
    /// the lunar that the price takes leaves that much more room.
    StorageOverflow overflowOf(const std::vector<Ref<RewardTag>>& rewards, PaidFirst paid = {}) const;
    /// While held, what grants bring and lose beyond the cap adds up, and the player hears of it once, when the hold
    /// ends.
    void holdOverCapNotices();
    void releaseOverCapNotices();
    /// The lunar that grants have lost beyond the cap since the hold began.
    int heldLunarLost() const { return m_LunarOverCap.lost; }
    /// Ends a hold as `releaseOverCapNotices` does, but without a word: for a granting that an error cut short.
    void dropOverCapNotices() noexcept;

    // ---- Administrator actions ----

    static constexpr int kMaxAdminCurrency2Amount = 10000;
    static constexpr char kCrmReasonTypeRedemption[] = "redemption";

    static void refreshAdminActions();
    static void receiveAdminActions(const Value& reply);
    static void applyAdminActions();

    // ---- Purchases, offers and promotions ----

    enum SpecialOffer : int { kSpecialOfferNone, kSpecialOfferLapsedPlayer };
    static constexpr char kSpecialOfferNoneString[] = "none";
    static constexpr char kSpecialOfferLapsedPlayerString[] = "lapsed player";

    /// Asks the server for purchases that have not been granted yet, and for the special offers.
    void getPurchases();
    static void getPurchasesCallback(const Value& reply);
    /// False when that transaction has been granted before.
    bool addProcessedFinancialTransactionId(const std::string& transactionId, int storeItemId);
    bool hasInvokedPurchaseCallback() const;
    std::uint32_t getLastTransactionSts() const;
    double getUsdBought() const;
    bool getHasMonetized() const;
    static void setHasMonetized();
    void getSpecialOffersCallback(const Value& reply);
    bool hasSpecialOffer(int offerId) const;
    /// Listens to the five-second tick.
    void testVipEligibilityEvent();
    std::uint32_t getVipExpires() const;
    int lastFeaturedItem() const;
    void setLastFeaturedItem(int storeItemId);

    int getRegularPromotionId() const;
    void setRegularPromotionId(int id);
    std::uint32_t getRegularStartSts() const;
    void setRegularStartSts(std::uint32_t time);
    std::uint32_t getRegularNextSts() const;
    void setRegularNextSts(std::uint32_t time);
    Ref<PromotionSaveData> getPromotionSaveData(int id) const;
    Ref<PromotionSaveData> addPromotionSaveData(int id);
    void removePromotionSaveData(int id);
    /// The ids of the promotions that have been bought or have run out.
    std::vector<int> getIneligiblePromotions() const;
    int getLastPromotionLevel() const;
    int getLastPromotionPurchased() const;
    void setLastPromotionPurchased(int promotionLevel);
    std::uint32_t getLastPromotionPurchasedSts() const;
    void setLastPromotionPurchasedSts(std::uint32_t time);

    std::vector<Ref<SpecialEventSaveData>> getSpecialEventSaveDatas() const;
    Ref<SpecialEventSaveData> getSpecialEventSaveData(int eventId) const;
    Ref<SpecialEventSaveData> addSpecialEventSaveData(int eventId);
    void removeSpecialEventSaveData(int eventId);

    Ref<StoreItemSaveData> addStoreItemData(int storeItemId);
    Ref<StoreItemSaveData> getStoreItemData(int storeItemId) const;
    int getUnlockedAndUnseenStoreItems() const;
    /// The store items that reaching this level unlocks.
    std::vector<Ref<StoreItemVO>> getStoreItemsByLevel(int level) const;

    Ref<PurchaseOrderSaveData> addPurchaseOrderSaveData(const std::string& productId, int storeItemId);
    Ref<PurchaseOrderSaveData> getPurchaseOrderSaveDataByProductId(const std::string& productId) const;
    void removePurchaseSaveData(PurchaseOrderSaveData& order);
    bool hasPurchaseOrders() const;

    std::string getRateAppLastVersion() const;
    void setNewRateAppLastVersion(const std::string& buildId);
    bool canViewRateAppDialog() const;

    // ---- Homeworld tiles ----

    static constexpr char TILE_INTERACTION_USE[] = "use";

    std::vector<Ref<Tile>> buildTable;
    /// Store item ids, in purchase order.
    std::vector<int> homeworldExpansions;

    Ref<Tile> addNewTile(TileTag& tag, const IsoVec& pos);
    void deleteTile(Tile& tile);
    /// Makes the tile with its records, but loads no art and leaves the playfield alone.
    Ref<Tile> newBuildTableTile(TileTag& tag, int luid, const IsoVec& pos);
    void deleteBuildTableTile(Tile& tile);
    /// Drops a tile that does not belong in the build table; answers whether it was there.
    bool removeTileFromBuildTable(Tile& tile);
    Ref<Tile> getTileFromBuildTable(int luid) const;
    bool inBuildTable(const Tile& tile) const;
    /// Records which of the player's tiles come from the level file.
    void setBuildTableTileLuids(const std::vector<int>& luids);
    bool shouldIgnoreTileFromLevelDef(int luid) const;
    bool isTileFromLevelDef(const Tile& tile) const;
    void registerTileInteraction(const Ref<Tile>& tile, const std::string& kind);

    int getTileCount(int tileTagId) const;
    int buildTableCount(int tileTagId) const;
    int constructionCompleteCount(int tileTagId) const;
    int getGroupedTileCount(int group) const;
    std::vector<Ref<Tile>> getGroupedTiles(int group) const;
    int getGroupConstructionCompleteCount(int group) const;
    Ref<TileTag> getHighestGroupUpgrade(int group) const;
    void upgradeGroupedTiles(int group);
    void upgradeGroup(TileTag& tag);

    bool hasHomeworldExpansion(int storeItemId) const;
    int getHomeworldExpansionCount() const;
    /// The save has room for one more expansion.
    bool canAddHomeworldExpansion() const;
    void setHomeworldExpansion(int storeItemId);

    // ---- Buildings ----

    enum UpgradeBuildingsFlag : int { kFlagUpgradeBuildingsNone = 0, kFlagUpgradeBuildingsInstant = 1 };
    enum HabitatPetExclude : int {
        kHabitatPetExcludeNone = 0,
        kHabitatPetExcludeBreeding = 1,
        kHabitatPetExcludeFusion = 2,
        kHabitatPetExcludeCanBreed = 4,  ///< leaves out the beasts that cannot breed now
    };

    std::vector<Ref<BuildingDataVO>> buildingTable;

    /// Every building when no type is given.
    std::vector<Ref<Tile>> getBuildingTiles(const std::string& buildingType = {}) const;
    Ref<BuildingDataVO> createBuildingData(int luid, int levelId);
    Ref<BuildingDataVO> getBuildingData(int luid, int levelId) const;
    void destroyBuildingData(int luid);
    Ref<Tile> getBuildingToUpgrade(const std::string& buildingType, int targetUpgrade) const;
    bool hasBuildingToUpgrade(const std::string& buildingType, int targetUpgrade) const;
    Ref<Tile> getBuildingAtUpgrade(const std::string& buildingType, int upgrade) const;
    bool hasBuildingAtUpgrade(const std::string& buildingType, int upgrade) const;
    bool hasBuildingUpgradeAlready(const std::string& buildingType, int targetUpgrade, bool countInProgress) const;
    std::vector<Ref<CostVO>> getCostsForBuildingsToUpgrade(const std::string& buildingType, int targetUpgrade) const;
    void upgradeBuildings(const std::string& buildingType, int targetUpgrade, int flags = kFlagUpgradeBuildingsNone);
    void checkBuildingStatus();

    int getShipUpgrade() const;
    /// The saved copy of the ship's upgrade level, good on any level.
    int getSpaceshipLevel() const;
    void setSpaceshipLevel(int upgrade);
    /// The party capacity in ship slots; -1 asks for the current upgrade.
    int getTotalSpaceShipSize(int upgrade = -1) const;
    Ref<Tile> getCosmicForge() const;
    int getCosmicForgeUpgrade() const;

    Ref<ItemSaveData> getItemUpgradeData(int lootId) const;
    Ref<ItemSaveData> createItemUpgradeData(int lootId, int upgradeLevel);
    void checkTileItemUpgradeDatas(int tileTagId);
    /// The finished crafting jobs of every laboratory.
    std::vector<Ref<BuildingAppointmentDataVO>> getAllBattleItems() const;
    std::vector<Ref<BuildingAppointmentDataVO>> getAllAppointmentDataByBuildingType(
        const std::string& buildingType) const;
    Ref<BuildingAppointmentDataVO> getFreeCrystalizerAppointment() const;

    std::vector<Ref<Pet>> getBuildingPets(const std::string& buildingType, int exclude = kHabitatPetExcludeNone) const;
    std::vector<Ref<Pet>> getHabitatPets(int exclude = kHabitatPetExcludeNone) const;
    std::vector<Ref<Pet>> getCryoPets(int exclude = kHabitatPetExcludeNone) const;
    std::vector<Ref<Pet>> getHabitatAndCryoPets(int exclude = kHabitatPetExcludeNone) const;

    // ---- Perks: nothing grants one, so every answer is neutral ----

    double getTilePerkMultiplier(const Ref<Object>& affected, int perkType,
                                 const std::string& buildingClass = {}) const;
    int getHealItemMultiplier() const;
    int getStaminaItemMultiplier() const;
    int getFuelCostReduction() const;
    int getStarmapFuelCostReduction() const;
    double getBuildingSpeedupMultipler(const std::string& buildingClass) const;
    double getLootCountMultipler() const;
    double getLootRarityMultipler() const;
    double getXpMultipler() const;
    double getPetXpMultipler(const Ref<Pet>& pet = nullptr) const;
    double getOpponentDamageReductionByType(int attackType) const;
    double getPetDamageIncreaseByType(const Monster& beast) const;
    double getMoveSpeedMultiplier() const;
    double getMonsterAwarenessReductionMultiplier(const Monster& beast) const;
    double getPetStatIncrease(int stat, const Monster& beast) const;
    double getPetStatMultiplier(int stat, const Monster& beast) const;
    double getInvestmentMultipler() const;
    double getInvestmentIncrease(const std::string& buildingClass = {}) const;
    bool getStatusEffectImmunity(int statusEffect) const;
    /// New records; the given ones are left as they are.
    std::vector<Ref<CostVO>> getPerkAdjustedCosts(const std::vector<Ref<CostVO>>& costs) const;

    // ---- Production and raids ----

    int getHabitatLunar() const;
    int getHabitatLunarMax() const;
    /// Fills every habitat to `fraction` of its capacity as of a server time; -1 means now.
    void setHabitatPercent(double fraction, double time = -1);
    /// Lunar per hour.
    int getHabitatEarnRate() const;
    /// The factor on a raid's haul when this player, the defender, has been away long.
    double idlePercentage() const;
    int getStorageLunarJackAmount(double offset = 0) const;
    int getHabitatLunarJackAmount(double offset = 0) const;
    /// The lunar that this player can take from the defender.
    int getLunarJackAmount(const Player& defender) const;
    static double jackOffset(const Player& attacker, const Player& defender);
    static double jackOffsetByPower(int attackerPower, int defenderPower);
    static double jackOffsetByLevel(int attackerLevel, int defenderLevel);

    int getPartyPower(int partyId = kPartyIdDefault) const;
    bool isTopBeast(const Pet& pet, int count) const;
    double calcPartyPetValue(int partyId = kPartyIdDefault) const;
    double totalPetValue() const;
    void setTotalPetValue(double value);

    // ---- Beasts ----

    std::vector<Ref<Pet>> pets;

    int newPetIndex();
    void updateMaxPetIndex(int petIndex);
    /// Adds a beast of the same species and level. Finding it a home is up to the caller.
    Ref<Pet> newPet(const Monster& monster, const std::string& source = {}, const SourceInfo& info = {});
    /// Null for an unknown species.
    Ref<Pet> newPetById(int monsterId, int level = 1, const std::string& source = {}, const SourceInfo& info = {});
    void addPetFromLoot(int monsterId, int level = 1, const std::optional<IsoVec>& pos = {});
    bool deletePet(Pet& pet);
    void sellPet(Pet& pet);
    Ref<Pet> getPetByPetIndex(int petIndex) const;
    int getPetCount(int monsterId, int minLevel = 0) const;
    bool isPlayerPet(const Monster& beast) const;
    Ref<Pet> getHighestLevelPet(bool partyOnly = false) const;
    bool canSellPet() const;
    /// Enough beasts would stay at work without this one.
    bool canRemovePet(const Ref<Pet>& pet = nullptr) const;
    /// The beasts that must stay in the habitats and incubators when one is given up.
    static constexpr int kPetsKeptAtWork = 3;
    /// Unless `strict`, the first beast stands in when no starter species is owned.
    Ref<Pet> getStarterPet(bool strict = false) const;
    std::string starterPetName() const;
    std::string starterPetType() const;
    std::string starterPetStrongAgainstType() const;

    static void preloadPetImages();
    static void preloadSelectedPetImage(Pet& pet);
    static void unloadSelectedPetImage(Pet& pet);

    // ---- Encounters, runes and breeding history ----

    enum Encounter : int { kEncounterSeen, kEncounterSeenAndOwn };

    void setMonsterEncounterDataSeen(int monsterId, int stage);
    void setMonsterEncounterDataOwned(int monsterId, int stage);
    bool hasSeenMonsterByIdAndEvolution(int monsterId, int stage) const;
    bool hasOwnedMonsterByIdAndEvolution(int monsterId, int stage) const;
    bool hasSeenMonsterId(int monsterId) const;
    bool hasOwnedMonsterById(int monsterId) const;
    void resetMonsterEncounterData();
    /// A new page of encounters, for when every slot of the others is taken.
    Ref<EncounterSaveData> addMonsterEncounterData();
    /// An empty name matches every rarity or element.
    JournalProgressVO getBeastJournalProgress(const std::string& rarityName, const std::string& elementName,
                                              bool perStage) const;

    Ref<EvoItemSaveData> getEvoItem(int itemId, bool create = false);
    int getEvoItemCount(int itemId) const;
    void incEvoItemCount(int itemId, int amount = 1);
    void decEvoItemCount(int itemId, int amount = 1);

    void setNewLastBredPetIds(int firstPetIndex, int secondPetIndex);
    Ref<Pet> getLastBredFirstPetFromStack() const;
    Ref<Pet> getLastBredSecondPetFromStack() const;
    void removeLastBredPair();
    void markElementAsSeenInBreeding(int childElementId, int parentOneElementId, int parentTwoElementId);
    /// One bit for each child element seen from that pair; -1 for an unknown element.
    int getElementsSeenInBreeding(int elementOneId, int elementTwoId) const;
    static bool hasThisElementBeenSeenInThisData(int elementId, int seenBits);
    static std::string elementPositionInSeenBreedingListToName(int bit);

    // ---- Parties ----

    static constexpr int kMaxPetsInParty = 6;
    enum PartyId : int {
        kPartyIdDefault,
        kPartyIdAllianceChallenge,
        kPartyIdChallenge,
        kPartyIdTournament,
        kPartyIdCOUNT
    };
    enum BattleStyle : int { kBattleStyleNormal, kBattleStyleAuto, kBattleStyleTotalControl, kBattleStyleCOUNT };

    /// The pet index in each slot of the battle grid; -1 for an empty slot.
    using PartyIds = std::array<int, kMaxPetsInParty>;
    static constexpr PartyIds s_AutoFillOrder = {4, 5, 3, 1, 2, 0};

    void setPartySlot(int slot, int petIndex, int partyId = kPartyIdDefault);
    void clearParty(int partyId = kPartyIdDefault);
    void removeFromParty(int petIndex, int partyId = kPartyIdDefault);
    /// The slot taken, or -1.
    int autoPlacePetInParty(int petIndex, int partyId = kPartyIdDefault);
    bool petInParty(int petIndex, int partyId = kPartyIdDefault) const;
    Ref<Pet> getPetFromPartySlot(int slot, int partyId = kPartyIdDefault) const;
    int getPartySlotFromPet(int petIndex, int partyId = kPartyIdDefault) const;
    int getNumPetsInParty(int partyId = kPartyIdDefault) const;
    /// Counts occupied slots only.
    Ref<Pet> getPartyPetByPartyIndex(int partyIndex, int partyId = kPartyIdDefault) const;
    int calculatePartyLength(int partyId = kPartyIdDefault);
    const PartyIds& getPartyIds(int partyId = kPartyIdDefault) const;

    /// One entry for each slot, null where no beast can fight. `includeBuilding` keeps the default party's breeding and
    /// fusing beasts.
    std::vector<Ref<Pet>> createPartyablePetsFromIndices(const PartyIds& petIndices, bool includeBuilding = false,
                                                         int partyId = kPartyIdDefault) const;
    /// With an event id, the tournament party is first loaded from that tournament's saved team.
    std::vector<Ref<Pet>> createPartyAsPets(bool includeBuilding = false, int partyId = kPartyIdDefault,
                                            int eventId = -1);
    std::vector<Ref<Monster>> createPartyAsMonsters(bool includeBuilding = false, int partyId = kPartyIdDefault) const;
    bool partyMonsterInBreeding(int partyId = kPartyIdDefault) const;
    bool partyCanBattle(int partyId = kPartyIdDefault) const;
    int getCurrentSpaceShipSize(int partyId = kPartyIdDefault) const;

    void setTournamentParty(int slot, int petIndex, int eventId);
    /// Also copies the team into the tournament party.
    PartyIds getTournamentPartyIds(int eventId);
    /// The beasts locked in running tournaments, with -1 for empty slots.
    std::vector<int> getAllTournamentPetIds() const;

    int getBattleStyle() const;
    void setBattleStyle(int style);
    void toggleBattleStyle();
    bool getAutoBattleToggle() const;
    void updateAutoBattleToggle(bool toggled);

    // ---- Eggs and crystals won in battle ----

    /// Entries of both queues are freed and reused, never removed.
    std::vector<Ref<EggDataVO>> m_BattleEggQueue;
    std::vector<Ref<CrystalDataVO>> m_BattleCrystalQueue;

    Ref<EggDataVO> addEggToBattleEggQueue(int monsterId);
    Ref<EggDataVO> getFirstEggData() const;
    /// Offers the waiting egg in a dialog; false when there is none. `afterKeeping` runs when the player keeps it in
    /// the cargo.
    bool checkBattleEggQueue(Callback<void()> afterKeeping = {});
    bool checkBattleEggQueueWithoutWindow() const;
    bool hasBattleEgg() const;
    void removeEggFromBattleEggQueue(EggDataVO& egg);
    bool canSellEgg() const;
    void sellEgg(const EggDataVO& egg);
    void sellEggByMonsterTag(const Ref<MonsterTag>& species);

    Ref<CrystalDataVO> addCrystalToBattleQueue(const CrystalDataVO& crystal);
    Ref<CrystalDataVO> getFirstCrystalData() const;
    /// Offers the waiting crystal in a dialog; false when there is none. `afterKeeping` runs when the player keeps it
    /// in the cargo.
    bool checkBattleCrystalQueue(Callback<void()> afterKeeping = {});
    bool isCrystalInQueue(const CrystalDataVO& crystal) const;
    bool hasBattleCrystal() const;
    void removeCrystalFromBattleEggQueue(CrystalDataVO& crystal);

    // ---- Lifetime counters: a getter given the rarity order -1 sums all rarities ----

    int getTotalLogins() const;
    int getDaysPlayed() const;
    int getConsecutiveDaysPlayed() const;
    bool getFirstSession() const;
    void updateTimeStats(double serverTime);

    void increaseBreedCount(EggDataVO& egg);
    void increaseBreedCountByRarity(int rarityOrder);
    int getBreedCountByElement(const std::string& elementName) const;
    int getBreedCountByRarity(int rarityOrder) const;
    int getTotalBreedCount() const;
    void increaseIncubationCount(MonsterTag& species);
    int getHatchCountByRarity(const std::string& rarityName) const;
    int getTotalHatchCount() const;
    void updateHighestRarityHatched(int rarityOrder);
    int getHighestRarityHatched() const;
    void addToTotalPetsReachedMaxLevel(int rarityOrder);
    int getTotalPetsReachedMaxLevel(int rarityOrder) const;
    void increaseCreateCrystalCount(CrystalDataVO& crystal, int rarityOrder);
    int getTotalCrystalsCreated(int rarityOrder) const;
    void increaseTotalCrystalsFromMaxBeast(int rarityOrder);
    int getTotalMaxLevelBeastCrystallized(int rarityOrder) const;
    void increaseFuseCrystalCount(Pet& pet);
    int getTotalCrystalsUsed(int rarityOrder) const;
    void increaseFusionCount();
    int getTotalFuses() const;

    void increasePvpWinsCount();
    void setPvpWinsCount(int count);
    int getTotalPvpBattlesWon() const;
    void increasePvpLoseCount();
    int getTotalPvpBattlesLost() const;
    void increaseChallengeWinsCount();
    int getTotalChallengeBattlesWon() const;
    void addLunarJackedToTotal(double amount);
    void nukeTotalLunarJacked();
    double getTotalLunarJacked() const;
    void increaseSeenBattleRune(const LootTag& rune);
    int getSeenBattleRuneCountByLootItem(const Ref<LootTag>& rune) const;
    int getSeenBattleRuneCountByRarityAndElement(int rarityId, int elementId) const;

    void increaseDailyBonusCount();
    int getDailyBonusCount() const;
    void setLastDailyBonusGiven(int time);
    bool isDifferentNews(std::uint32_t crc) const;
    void setNewsCrc(std::uint32_t crc);

    // ---- Campaign progress: a star mask is -1 before the first fight, else one bit for each of three stars ----

    Ref<CampaignPlanetProgressSaveData> getPlanetProgressSaveData(int planetId) const;
    Ref<CampaignPlanetProgressSaveData> addPlanetProgressSaveData(int planetId);
    void setCampaignProgress(const CampaignPlanetTag& planet, const CampaignBattleTag& battle, int starMask);
    int getCampaignProgressStarRating(const CampaignPlanetTag& planet, const CampaignBattleTag& battle) const;
    int getCampaignProgressSaveDataStarRating(const CampaignPlanetProgressSaveData& record, int battleId) const;
    /// The number of stars won on a planet.
    int getStarRating(const CampaignPlanetTag& planet) const;
    int getTotalStarRating() const;
    int getTotalCampaignBattlesWon() const;
    void nukeCampaignProgress();

    // ---- Missions, recipes and talismans ----

    void addSkillPointProgress(int skillPointId);
    Ref<SkillPointSaveData> getSkillPointProgress(int skillPointId) const;
    void deleteSkillPointProgress(int skillPointId);
    void nukeSkillPointProgress();
    int getUnlockedAndCompleteAchievements() const;
    int getRecentlyUnlockedAchievements() const;
    int getCompleteAchievementsCount() const;
    int getCompletedAndCollectedAchievementsCount() const;
    /// Kept condition states by owner. Nothing is saved here: conditions keep their states on their own records.
    std::vector<Ref<GameConditionListDataVO>> conditionTable;

    void addItemRecipeProgress(int recipeId);
    Ref<ItemRecipeSaveData> getItemRecipeProgress(int recipeId) const;
    void deleteItemRecipeProgress(int recipeId);

    /// A new record with the next talisman index; the caller fills it in.
    Ref<TalismanSaveData> addNewTalismanData();
    void addTalismanData(TalismanDataVO& talisman);
    void deleteTalismanDataByIndex(int index);
    void deleteTalismanDataByData(TalismanDataVO& talisman);
    /// The list itself, which the talisman manager sorts in place.
    std::vector<Ref<TalismanDataVO>>& getTalismansList();
    Ref<TalismanDataVO> getTalismanByIndex(int index) const;

    // ---- Tutorials, options and onboarding ----

    std::vector<Ref<GameplayTipDataVO>> gameplayTipTable;
    /// The featured items already viewed.
    std::vector<int> featuredTable;

    int getTutorialIndex() const;
    void setTutorialIndex(int index);
    int getTutorialId() const;
    void setTutorialId(int id);
    int getTutorialLastId() const;
    void setTutorialLastId(int id);
    std::uint32_t getTutorialDialogs() const;
    void setTutorialDialogs(std::uint32_t mask);
    /// Tallies stargems spent during the tutorial, for `returnTutorialStargems` to refund.
    void addTutorialStargems(int amount);
    void returnTutorialStargems();
    /// Asking marks the tip as seen.
    bool hasSeenAdvanceTip(std::uint32_t bit);
    void setAdvanceTipsFlag(std::uint32_t mask);
    /// Puts the daily bonus into the inbox when it is due.
    void handleDailyEvent();

    bool getMutedMusic() const;
    void setMutedMusic(bool muted);
    bool getMutedSound() const;
    void setMutedSound(bool muted);

    bool shouldShowCoins() const;
    void setShouldShowCoins(bool show);
    bool shouldShowStarGems() const;
    void setShouldShowStarGems(bool show);
    bool shouldShowXP() const;
    void setShouldShowXP(bool show);
    bool shouldShowGlowbugs() const;
    void setShouldShowGlowbugs(bool show);
    bool showFleeButton() const;
    void setShowFleeButton(bool show);
    bool showGameplayTips() const;
    void setShowGameplayTips(bool show);
    bool skipAllOnboarding() const;
    void setSkipAllOnboarding(bool skip);
    void skipOnboarding();
    /// Fixed: `setGender` ignores its value.
    int gender() const;
    void setGender(int value);

    // ---- Name, alliance and chat ----

    static constexpr int kMinNameLength = 2;
    static constexpr int kMaxNameLength = 16;
    /// Whether the session's name (`Globals::playerName`) counts as a name: at least `kMinNameLength` characters,
    /// counted as characters rather than bytes.
    static bool sessionHasName();

    /// The public profile of another player; null for the main player.
    Ref<PlayerInfoVO> m_PlayerInfo;
    double m_AllianceMessageChecksum = 0;

    std::string getPlayerName() const;
    /// `onAccepted` runs only when the server takes the name.
    void setPlayerName(const std::string& name, Callback<void()> onAccepted = {});

    int getLastAllianceId() const;
    void setLastAllianceId(int id);
    int getLastAllianceRank() const;
    void setLastAllianceRank(int rank);
    double getLastAllianceMsgViewTime() const;
    void setLastAllianceMsgViewTime(double time);
    int getNewChatMessages() const;

    bool isPlayerMuted(std::int64_t playerId) const;
    void mutePlayer(std::int64_t playerId);
    void unmutePlayer(std::int64_t playerId);
    bool canReportGlobalChatMessage(int messageId) const;
    void reportGlobalChatMessage(int messageId, Callback<void(const Value&)> onReply = {});

    // ---- Referrals and gifts ----

    static constexpr int kReferringPlayerIdUnset = -1;
    static constexpr int kReferringPlayerIdWindowOpen = -2;
    static constexpr int kReferringPlayerIdWindowClosed = -3;

    /// Gifts from other players that wait to be opened.
    int m_GiftCount = 0;

    bool getReferralWindowOpen() const;
    void setReferralWindowOpen();
    void setReferralWindowClosed();
    std::int64_t getReferringPlayerId() const;
    void setReferringPlayerId(std::int64_t playerId);
    bool getWasReferred() const;
    void addReferredReward(const ReferralRewardTag& tag);
    void addReferringReward(const ReferralRewardTag& tag, std::int64_t referredPlayerId = -1);
    void addRewardGift(int giftSource, const RewardTag& reward, const RewardGiftOptions& options = {});
    void removeRewardGift(const std::string& uniqueId);

    /// Also starts a new gifting period once the last one is over.
    bool canGiveGift(std::int64_t friendId = -1);
    bool hasSentGiftToPlayer(std::int64_t receiverId) const;
    void addGivenGiftToPlayer(std::int64_t receiverId);
    void removeGivenGiftToPlayer(std::int64_t receiverId);
    void wipeSavedGivenGifts();
    int getTotalGiftsLeftToGive() const;
    int getTotalGiftsGiven() const;
    int getGiftsUpgradeLevel() const;
    /// How many received gifts one poll may bring.
    static int getGiftsToRecieveCount();
    static void onLoadGiftsToClaimCountCalculated(const std::vector<Ref<GiftVO>>& gifts);
    /// Everything that waits in the inbox: players' gifts, reward gifts and the daily bonus.
    int getGiftsReceievedCount() const;
    void unboxOneGift();
    bool hasReceivedMaxStargemsFromGifts() const;
    void addReceivedStargemsFromGiftsCount(int amount);
    void resetReceivedStargemsFromGiftsCount();

    // ---- Raids, challenges and tournaments ----

    using BattleRecords = std::vector<Ref<BattleLogRecordVO>>;

    int m_UnseenReplaysCount = 0;
    /// The medals that a raid never finished (its game closed during the battle, or left it) cost when a load counted
    /// it lost at once, as it does the raid of an older save, which marks no device; the homeworld then tells the
    /// player of it. -1 when there was no such raid. A raid whose loss the server takes is told by
    /// `PvpManager::tellOfRaidLosses`.
    int m_UnfinishedRaidMedalsLost = -1;

    bool canPvP() const;
    /// The medals lost at the next load if the raid under way is never finished.
    void setPvpMedalRisk(int medals);
    /// Whether a raid or revenge battle is under way, so that the next load tells of one never finished; the save
    /// notes beside it which device fights it, and since when.
    void setPvpBattleOpen(bool open);
    void addOffensiveRecord(int battleId);
    /// The server registered the raid under way with that id: the save notes it beside the raid, so that whichever
    /// device counts the raid lost reports that battle.
    void noteRaidRegistered(int battleId);
    void reportUnfinishedRaid();
    /// Charges what the loss of that raid costs (`risk`, 0 or less) and clears the save's mark of it, if it still
    /// stands; gives the medals taken.
    int settleRaidCountedLost(const std::string& raid, int risk);
    /// The server counted that raid lost and charged `charge` (0 or less) in the stored save itself, in a step that
    /// this game did not upload: the medals follow it as the server's, and the save notes the loss beside them, as for
    /// a loss that this device reported. Gives the medals taken.
    int takeRaidCountedLostByTheServer(const std::string& raid, int charge);
    /// The same charge, heard while this device's own loss of that raid, charged already, is still on its way: what the
    /// game knows the server to hold follows it at once, and the medals, which hold this device's charge, stay.
    void noteRaidChargedByTheServer(int charge);
    /// Once that loss was refused as counted and its charge taken back: the medals take the server's charge that
    /// waited, and the save names the loss beside it.
    void chargeRaidCountedLostByTheServer(const std::string& raid, int charge);
    /// Names the loss of the raid that the server counted itself in the save, beside the charge that the game took.
    void nameRaidLossCountedByTheServer(const std::string& raid);
    /// The player's own raids, newest first, fetched where needed.
    void getOffensiveRecords(Callback<void(const BattleRecords&)> onLoaded);
    Ref<BattleLogRecordVO> getOffensiveRecord(int battleId) const;
    void markReplayRevenge(int battleId);
    bool isReplayRevenged(int battleId) const;
    void clearReplay(int battleId);
    int getUnseenReplaysCount() const;

    int getLastChallengeId() const;
    void setLastChallengeId(int id);
    std::uint32_t getLastTournamentSignupNotifyT() const;
    void setLastTournamentSignupNotifyT(std::uint32_t time);
    std::uint32_t getLastTournamentStartNotifyT() const;
    void setLastTournamentStartNotifyT(std::uint32_t time);

    Ref<TournamentSaveData> addTournamentData(int trialId);
    Ref<TournamentSaveData> getTournamentData(int trialId) const;
    void nukeTournamentData();
    Ref<MPTournamentSaveData> addMPTournamentData(int eventId);
    Ref<MPTournamentSaveData> getMPTournamentData(int eventId) const;
    /// Drops the entries of tournaments that are no longer current.
    void cleanMPTournamentData();
    void nukeMPTournamentData();

    bool isLosingChallenge() const;
    bool isLosingAllianceChallenge() const;
    bool isLosingTournament() const;

    // ---- Planets ----

    static constexpr int kHomeLevelId = 244;

    int homeLevelID = kHomeLevelId;
    /// The level that the player is on.
    int planetID = -1;
    /// The last level other than home that the player entered.
    int activePlanetID = 0;
    int prevPlanetID = -1;
    int planetLUID = -1;
    IsoVec planetPos;
    int planetRot = 0;
    int m_PlanetRegion = 0;
    std::vector<Ref<LevelDataVO>> levelTable;
    std::vector<GameObjStateVO> gameObjStateTable;

    void setActivePlanet(int levelId);
    void setPrevLevelData();
    bool loadPrevLevel();
    void resetLevel(int levelId);
    void resetLevelTable();
    int getCurBattleAreaID() const;
    void setPlanetPos(double x, double y, double z = 0);

private:
    // Lifecycle
    void stopTicks();
    void releaseSaveData();

    // Loading
    void loadSavedData();
    void loadPartyAndQueues();
    void loadTalismans();
    void loadTiles();
    void loadPets();
    void restoreFuelAndHabitats();
    void repairPetStates();
    void cancelBrokenAppointments();
    void restoreDollarTotal();
    void createDefaultPet();
    void updateLastActiveHandler(const Value& reply);

    // Game variables
    void doGameVarChangeEffects(const std::string& name, int delta);
    void countStargems(int delta, const std::string& source);
    void incTotalCurrency2Bought(int amount);
    void incTotalCurrency2Crm(int amount);
    void incTotalCurrency2Earned(int amount);
    void incTotalCurrency2Spent(int amount);

    // Fuel
    int getFuelCapUpgrade() const;
    void setFuelCapUpgrade(int upgrade);
    /// A duration of 0 never ends.
    void setFuelSpeedUpgrade(int upgrade, int durationSeconds);
    /// A lasting upgrade, which a better timed one in force outlasts until its end.
    void raiseLastingFuelSpeed(int upgrade);
    void updateRechargablesDisplay();
    void updateLastPlayTime();

    // Rewards
    void grantInstant(const RewardTag& reward);

    // Purchases
    void incUsdBought(double dollars);
    void setVipExpires(std::uint32_t time);
    bool testVipEligibility();

    // Power
    int getAllianceChallengePower() const;
    int getTopTenAverageMonsterPower() const;
    /// The strongest beasts, weakest first.
    std::vector<Ref<Pet>> getTopPets(int count) const;

    // Social records
    void onSetPlayerNameComplete(const Value& reply, const std::string& previousName,
                                 const Callback<void()>& onAccepted);
    void populateRewardGifts();
    /// The inbox's reward gifts become the save's again: those whose records have gone leave it.
    void followSavedRewardGifts();
    void increaseGiftCountStat();

    // Raids
    void onRecordsLoaded(const BattleRecords& records);
    void onOffensiveFriendInfoLoaded();
    Ref<ReplayData> getReplay(int battleId) const;
    Ref<ReplayData> getBlankReplayData();
    Ref<ReplayData> createReplayData();

    PlayerOptions m_Options;

    int m_Food = 0;
    int m_Nectar = 0;
    int m_BattlePoints = 0;
    int m_SkillPoints = 0;
    int m_LivePvpWins = 0;
    double m_TotalPetValue = 0;

    int m_OldFuelValue = 0;
    int m_OldMaxFuelValue = 0;
    int m_LastBattleCost = 0;

    int m_GameVarHandlerId = -1;
    int m_EvoRuneHandlerId = -1;
    int m_MiscHandlerId = -1;
    int m_OverCapHolds = 0;
    /// What grants brought while the notices are held, and what of it the storage could not take.
    struct OverCapTally {
        int brought = 0;
        int lost = 0;
    };
    OverCapTally m_LunarOverCap;
    OverCapTally m_DustOverCap;
    OverCapTally m_FuelOverCap;
    int m_LastLevelPayoutLost = 0;

    int m_LastPromotionPurchased = 0;
    int m_LastFeaturedItem = -1;
    bool m_InvokedPurchaseCallbackOnce = false;
    std::set<int> m_SpecialOffers;

    std::vector<int> m_BuildTableTileLuidsFromLevelDef;
    std::array<PartyIds, kPartyIdCOUNT> m_PartyPetIds = {};
    std::vector<Ref<TalismanDataVO>> m_Talismans;

    bool m_ShouldShowCoins = false;
    bool m_ShouldShowStarGems = false;
    bool m_ShouldShowXP = false;
    bool m_ShouldShowGlowbugs = false;
    bool m_ShowFleeButton = false;
    bool m_ShowGameplayTips = false;
    bool m_SkipAllOnboarding = false;

    BattleRecords m_OffensiveRecords;
    Callback<void(const BattleRecords&)> m_OffensiveSearchCallback;
};

}  // namespace driftkin
