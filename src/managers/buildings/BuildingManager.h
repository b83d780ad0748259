#pragma once

#include "engine/playfield/PlayfieldOptions.h"
#include "managers/buildings/AppointmentOptions.h"
#include "managers/buildings/BuildingConstants.h"

namespace driftkin {

class BuildingAppointmentDataVO;
class BuildingDataVO;
class Player;
class TalismanDataVO;
class Tile;
struct BuildingItemVO;
struct BuildingTagVO;
struct BuildingUpgradeVO;
struct CostVO;
struct MonsterRarityTagVO;
struct TimeLengthVO;

/// How the laboratory's rules report back to the dialog that asked.
struct LaboratoryCallbacks {
    /// `result` tells an ordinary craft from one finished at once for stargems.
    Callback<void(int slot, int lootId, int result)> onCraftStarted = {};
    Callback<void(int slot)> onSpeedUpCraftingItem = {};
    Callback<void(int queueIndex)> onCancelCraftingItem = {};
    Callback<void()> updateDisplay = {};
};

/// The buildings of the homeworld and the timed jobs, called appointments, that run in their slots. Wherever a slot is
/// asked for, an `AppointmentSlot` may stand in for its number.
class BuildingManager : public BuildingConstants {
public:
    using Appointments = std::vector<Ref<BuildingAppointmentDataVO>>;

    // ---- Catalogue ----

    static void registerClassAliases();
    static void init();
    static bool inited();
    static const std::vector<Ref<BuildingTagVO>>& getAllTags();
    static Ref<BuildingTagVO> getTag(int id);
    static Ref<BuildingTagVO> getBuildingTagById(int id);

    // ---- Building records: a level id of -1 means the current level, and a null player its owner ----

    static Ref<BuildingDataVO> getBuildingDataForTile(int luid, int levelId = -1, const Ref<Player>& player = nullptr);
    /// The tile's record, made when missing; null for a tile that is no building.
    static Ref<BuildingDataVO> createBuildingDataFromTile(const Ref<Tile>& tile);
    static Ref<BuildingDataVO> createBuildingData(int luid, int levelId, const Ref<Player>& player = nullptr);
    static void destroyBuildingDataFromTile(Tile& tile);
    /// Forgets the record, but leaves it in the save.
    static bool removeTileData(int luid, int levelId = -1);
    static int currentUpgradeLevel(int luid, int levelId, const Ref<Player>& player = nullptr);

    // ---- Upgrade levels: -1 means the building's current one ----

    /// How many of the main player's buildings of that tile are at that upgrade level or above.
    static int getBuildingsAtLevel(int tileId, int upgrade);
    static int getMaxBuildingUpgradeLevel(int tileId);
    static int getUpgradeLevel(const Tile& tile);
    /// A further level exists.
    static bool hasUpgrade(const Tile& tile, int fromLevel = -1);
    static Ref<BuildingUpgradeVO> getUpgrade(const Ref<BuildingTagVO>& tag, const Ref<BuildingDataVO>& data,
                                             int upgrade = -1);
    static Ref<BuildingUpgradeVO> getCurrentUpgrade(const Ref<BuildingTagVO>& tag, const Ref<BuildingDataVO>& data);
    static Ref<BuildingUpgradeVO> nextUpgrade(const Ref<BuildingTagVO>& tag, const Ref<BuildingDataVO>& data);
    /// The price of the step from that level to the next.
    static std::vector<Ref<CostVO>> upgradeCost(const Ref<BuildingTagVO>& tag, const Ref<BuildingDataVO>& data,
                                                int upgrade = -1);
    static Ref<TimeLengthVO> upgradeTime(const Ref<BuildingTagVO>& tag, const Ref<BuildingDataVO>& data,
                                         int upgrade = -1);
    static std::string upgradeName(const Ref<BuildingTagVO>& tag, const Ref<BuildingDataVO>& data, int upgrade = -1);
    /// Sets the level, or raises it by one for -1, and returns it.
    static int upgradeBuilding(const BuildingTagVO& tag, const Ref<BuildingDataVO>& data, int upgrade = -1);

    // ---- Lifecycle and taps ----

    /// Sound ids of "building_select" and "building_construction", looked up at the first game load.
    static inline int s_TileSelectSoundId = -1;
    static inline int s_ConstructionTileSelectSoundId = -1;

    static void onGameLoadComplete();
    static void update(int elapsedMillis);
    /// Completes the finished jobs that need no tap.
    static void checkTileUpdates();
    static void manageBuilding(Tile& tile);
    static void unmanageBuilding(Tile& tile);
    static void clearUpdateTiles();
    /// Cancels every job and deletes the record.
    static void deactivateBuilding(Tile& tile);
    static void handleBuildingClick(Tile& tile);
    /// Refreshes the bubbles and the timer above the building.
    static void updateBuildingInfo(Tile& tile);
    /// Picks the building's animation from its working appointments.
    static void updateBuildingAnimation(Tile& tile);
    /// Shows a habitat's beasts on it.
    static void updateBuildingOverlays(Tile& tile);
    /// The beast of a finished incubation, hatched by the first call; null for any other appointment.
    static Ref<Pet> attemptEggHatch(BuildingAppointmentDataVO& appointment);
    static Ref<Tile> getFirstIncubator();
    /// The first that can take the egg, else the one that is free soonest.
    static Ref<Tile> getBestIncubator(const AppointmentOptions& options);

    // ---- Slots ----

    /// Every slot of the type, after growing the list to the building's capacity.
    static Appointments getAppointmentDatasForType(const Tile& tile, AppointmentType type = kAppointmentTypeDefault);
    static Appointments getAppointmentDatas(const Tile& tile, AppointmentType type = kAppointmentTypeDefault,
                                            int slot = kAppointmentSlotAny,
                                            AppointmentSort sorting = kAppointmentSortNone, bool ascending = true);
    static Ref<BuildingAppointmentDataVO> getAppointmentData(const Tile& tile,
                                                             AppointmentType type = kAppointmentTypeDefault,
                                                             int slot = 0);
    static int getAppointmentCapacity(const Tile& tile, AppointmentType type = kAppointmentTypeDefault);
    static int getAppointmentCapacityMax(const Tile& tile, AppointmentType type = kAppointmentTypeDefault);
    /// By default this asks only whether the type has a slot, whatever its state.
    static bool hasAppointment(const Tile& tile, AppointmentType type = kAppointmentTypeDefault,
                               int slot = kAppointmentSlotAny);
    static bool isAppointmentScheduled(const Tile& tile, AppointmentType type = kAppointmentTypeDefault,
                                       int slot = kAppointmentSlotAny);
    static bool isAppointmentFinished(const Tile& tile, AppointmentType type = kAppointmentTypeDefault,
                                      int slot = kAppointmentSlotAny);
    static bool isBuildingIdle(const Tile& tile);
    /// The slot of the match that starts last.
    static int getAppointmentMostRecent(const Tile& tile, AppointmentType type = kAppointmentTypeDefault,
                                        int slot = kAppointmentSlotScheduled);
    /// The working jobs of that type in every building.
    static Appointments getAppointmentsByType(AppointmentType type);
    static bool doesAppointmentDataMatchSlotType(const BuildingAppointmentDataVO& appointment, int slot = 0);
    /// The difference of the two sort keys.
    static double appointmentDataCompare(const BuildingAppointmentDataVO& a, const BuildingAppointmentDataVO& b,
                                         AppointmentSort sorting, bool ascending = true);

    // ---- Rules ----

    static AppointmentType getAppointmentTypeDefaultForTile(const Tile& tile);
    /// The types behind which this one waits its turn.
    static std::vector<AppointmentType> getAppointmentTypeQueueingForTile(const Tile& tile, AppointmentType type);
    static std::vector<AppointmentType> getAppointmentTypesInterruptedBy(const Tile& tile, AppointmentType type);
    static std::vector<AppointmentType> getAppointmentTypesThatInterrupt(const Tile& tile, AppointmentType type);
    /// Moves the jobs queued behind this one up by its remaining time.
    static void advanceQueuedAppointments(Tile& tile, const BuildingAppointmentDataVO& appointment);
    /// The rarest beasts that the building works with.
    static Ref<MonsterRarityTagVO> getCurrentQuality(const Ref<Tile>& tile, int upgrade = -1);
    static std::string getAppointmentErrorString(int error);

    // ---- Costs, durations and speed-up ----

    static std::string getSpendSourceForAppointmentType(AppointmentType type);
    static std::string getGainSourceForAppointmentType(AppointmentType type);
    /// Whole seconds, or a negative `AppointmentError`.
    static int appointmentTime(const Tile& tile, AppointmentType type = kAppointmentTypeDefault,
                               const AppointmentOptions& options = {});
    /// The default type is not resolved here, and costs nothing.
    static std::vector<Ref<CostVO>> getCostsForAppointment(const Tile& tile,
                                                           AppointmentType type = kAppointmentTypeDefault,
                                                           int slot = kAppointmentSlotIdle,
                                                           const AppointmentOptions& options = {});
    static bool checkCostsForAppointment(const Tile& tile, AppointmentType type = kAppointmentTypeDefault,
                                         int slot = kAppointmentSlotIdle, const AppointmentOptions& options = {});
    static void payCostsForAppointment(const Tile& tile, AppointmentType type = kAppointmentTypeDefault,
                                       int slot = kAppointmentSlotIdle, const AppointmentOptions& options = {});

    static std::vector<Ref<CostVO>> getCostsForSpeedUpAppointment(const Tile& tile,
                                                                  AppointmentType type = kAppointmentTypeDefault,
                                                                  int slot = kAppointmentSlotScheduled);
    static int getStargemCostForSpeedUpAppointment(const Tile& tile, AppointmentType type = kAppointmentTypeDefault,
                                                   int slot = kAppointmentSlotScheduled);
    static bool checkCostsForSpeedUpAppointment(const Tile& tile, AppointmentType type = kAppointmentTypeDefault,
                                                int slot = kAppointmentSlotScheduled);
    static void payCostsForSpeedUpAppointment(const Tile& tile, AppointmentType type = kAppointmentTypeDefault,
                                              int slot = kAppointmentSlotScheduled);
    static AppointmentError payForAndSpeedUpAppointment(Tile& tile, AppointmentType type = kAppointmentTypeDefault,
                                                        int slot = kAppointmentSlotScheduled);
    /// Makes the job finished, free of charge, but does not complete it.
    static void speedUpAppointment(Tile& tile, AppointmentType type = kAppointmentTypeDefault,
                                   int slot = kAppointmentSlotScheduled);

    // ---- Scheduling: compare results with `kAppointmentErrorNone`, which is 0 ----

    static AppointmentError canScheduleAppointment(const Tile& tile, AppointmentType type = kAppointmentTypeDefault,
                                                   int slot = kAppointmentSlotIdle,
                                                   const AppointmentOptions& options = {});
    /// Checks the price, but pays nothing.
    static AppointmentError scheduleAppointment(Tile& tile, AppointmentType type = kAppointmentTypeDefault,
                                                int slot = kAppointmentSlotIdle,
                                                const AppointmentOptions& options = {});
    static AppointmentError payForAndScheduleAppointment(Tile& tile, AppointmentType type = kAppointmentTypeDefault,
                                                         int slot = kAppointmentSlotIdle,
                                                         const AppointmentOptions& options = {});
    /// Hands out the result and frees the slot.
    static void completeAppointment(Tile& tile, AppointmentType type = kAppointmentTypeDefault,
                                    int slot = kAppointmentSlotScheduled);
    /// Refunds nothing.
    static AppointmentError cancelAppointment(Tile& tile, AppointmentType type = kAppointmentTypeDefault,
                                              int slot = kAppointmentSlotScheduled);
    static void cleanupAppointmentData(Tile& tile, const Ref<BuildingAppointmentDataVO>& appointment);
    /// Counts a job that was scheduled straight on its record, so that the tile stays active.
    static void countScheduledAppointment(Tile& tile);
    static void cancelAppointmentsUsingPet(int petIndex);

    // ---- Harvest of lunar and dust ----

    /// What a habitat or a dust collector holds. `execute` pays it out; `biasHarvest` cuts it to the player's room.
    static int getBuildingHarvest(Tile& tile, bool execute = false, bool biasHarvest = false);
    static int getBuildingHarvestMax(const Tile& tile);
    /// Each collects with its animation, and returns the amount paid.
    static int harvestLunarFromTile(Tile& tile);
    static int harvestDustFromTile(Tile& tile);
    /// Enough time has passed for a tap to collect.
    static bool isHabitatThresholdMet(Tile& tile);
    static bool isCosmicDustCollectorThresholdMet(Tile& tile);
    /// Each sets a habitat's lunar as of a server time.
    static void setBuildingHarvestPercent(Tile& tile, double fraction, int time);
    static void setBuildingHarvestByAmount(Tile& tile, double amount, int time);

    // ---- Homes of eggs and beasts: `onPlaced` does not run when the choice is cancelled; `onCancelled` does ----

    /// With `autoComplete`, the best incubator is taken without asking.
    static void startEggPlacement(EggDataVO& egg, const std::string& source, Callback<void()> onPlaced,
                                  bool autoComplete = true);
    /// For a beast just hatched.
    static void startNewPetPlacement(int petIndex, const std::string& source, Callback<void()> onPlaced,
                                     const TileSelectOptions& options = {}, Callback<void()> onCancelled = {});
    static void startPetPlacement(int petIndex, Callback<void()> onPlaced, const TileSelectOptions& options = {},
                                  Callback<void()> onCancelled = {});
    /// For a bought or gifted beast, which becomes the player's only once it is housed.
    static void startNewMonsterPlacement(Monster& monster, const std::string& source, Callback<void()> onPlaced,
                                         const TileSelectOptions& options = {});
    static TileSelectResult validPetPlacementLocation(int petIndex, const Tile& tile);
    static TileSelectResult validPetPlacementLocation(Monster& monster, const Tile& tile);
    /// Tells the player why the building refuses `beast`.
    static void invalidPetLocation(const Tile& tile, const Monster& beast);
    /// The level, counted from 1 as the player sees it, from which a habitat houses beasts of the rarity.
    static int habitatLevelHousing(int rarityId);
    /// Moves a housed beast.
    static void finalizePlacePet(Tile& fromTile, BuildingAppointmentDataVO& home, Tile& toTile);
    static bool hasValidPetLocation(const Pet& pet);
    static Ref<BuildingAppointmentDataVO> getPetHome(const Pet& pet);
    static void findHomesForWaywardPets();

    // ---- Answers of the beast and recipe confirmations: `result` is the confirmation dialog's code ----

    static void sellPetConfirmation(int result, Pet& pet, const Callback<void()>& closeDialog);
    static void sellCryoPetConfirmation(int result, Pet& pet, const Callback<void()>& updatePetList);
    static void crystalizePetConfirmation(int result, Pet& pet, const Callback<void()>& closeDialog,
                                          Tile& crystallizer);
    /// The one-time lesson that a young beast gives a weak crystal, shown as the player first asks to crystallize
    /// one, before any question: true when it showed, and the crystallization waits for the next press.
    static bool showYoungBeastCrystalLesson(const Pet& pet);
    static void fuseTwoPetsConfirmation(int result, Pet& base, Pet& feeder, const Callback<void()>& closeDialog,
                                        Tile& fusionBuilding);
    /// `talismans` are the materials that the recipe uses up.
    static void craftRecipeConfirmation(const std::vector<Ref<TalismanDataVO>>& talismans, TalismanRecipeTag& recipe,
                                        const Callback<void()>& closeDialog, int result);

    // ---- Laboratory ----

    static void beginCraftingItemConfirmation(Tile& tile, BuildingItemVO& item, const LaboratoryCallbacks& dialog,
                                              int upgradeLevel, int result);
    static void beginUpgradingItemConfirmation(Tile& tile, BuildingItemVO& item, const LaboratoryCallbacks& dialog,
                                               int result);
    /// The lunar that cancelling a craft gives back: half of its price.
    static int craftRefund(const Tile& tile, const BuildingAppointmentDataVO& appointment);
    /// Refunds half the price.
    static void cancelItemCraftingCallBack(int result, Tile& tile, BuildingAppointmentDataVO& appointment,
                                           const LaboratoryCallbacks& dialog, int queueIndex);
    static void speedUpCraftItemCallBack(int result, Tile& tile, BuildingAppointmentDataVO& appointment,
                                         const LaboratoryCallbacks& dialog);
    static void speedUpUpgradeItemCallBack(int result, Tile& tile, BuildingItemVO& item,
                                           const LaboratoryCallbacks& dialog);
    static Ref<BuildingAppointmentDataVO> getUpgradeItemAppointmentById(const Tile& tile, int lootId);
    /// The craft of that item that finishes last.
    static Ref<BuildingAppointmentDataVO> getCraftItemAppointmentById(const Tile& tile, int lootId);
    /// The first item of the tag that makes that loot.
    static Ref<BuildingItemVO> getBuildingItemFromLootId(const BuildingTagVO& tag, int lootId);
    /// The finished crafts, then the running and waiting ones, then the idle slots.
    static Appointments getLaboratoryCraftAppointmentsInOrder(const Tile& tile, bool withIdle = true);

private:
    /// Animation, info bubble and overlays.
    static void refreshBuilding(Tile& tile);
    static void updateBuildingInfos();
    static void onAllianceRefreshComplete();
    static void completeEggLocation(EggDataVO& egg, const std::string& source, const Callback<void()>& onPlaced,
                                    bool selectTile, Tile& tile);
    static void completePetPlacement(int petIndex, const Callback<void()>& onPlaced, Tile& tile);
    static void completeNewPetPlacement(int petIndex, const std::string& source, const Callback<void()>& onPlaced);
    static void startMonsterPlacement(Monster& monster, Callback<void(Tile&)> onPlaced,
                                      const TileSelectOptions& options);
    static void completeMonsterPlacement(Monster& monster, const Callback<void(Tile&)>& onPlaced, Tile& tile);
    static void completeNewMonsterPlacement(Monster& monster, const std::string& source,
                                            const Callback<void()>& onPlaced, Tile& tile);
    static void incUpdateTile(Tile& tile);
    static void decActiveTile(Tile& tile);
};

}  // namespace driftkin
