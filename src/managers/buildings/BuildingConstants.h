/*
 * Gives the building code one shared set of type names, tag ids and numeric codes, with no state
 * or behavior of its own. The appointment types and slot numbers meet in the save records: a type
 * is stored as its number, while the negative slot codes only select among existing slots. Error
 * codes are negative too, so one return value can carry either a duration or a failure.
 */
#pragma once

#include <array>

#include "platform/core/Core.h"

namespace driftkin {

/// The vocabulary of buildings and their appointments, reached as `BuildingManager::kAppointmentTypeBreed`.
struct BuildingConstants {
    // These strings are lookup keys, passed for example to the player's getBuildingTiles, so
    // spelling and spaces must match the game data exactly.
    static constexpr char kBuildingTypeBreeding[] = "breeding";
    static constexpr char kBuildingTypeCryo[] = "cryo";
    static constexpr char kBuildingTypeCrystallizer[] = "crystallizer";
    static constexpr char kBuildingTypeFusion[] = "fusion";
    static constexpr char kBuildingTypeHabitat[] = "habitat";
    static constexpr char kBuildingTypeIncubation[] = "incubation";
    static constexpr char kBuildingTypeLaboratory[] = "laboratory";
    static constexpr char kBuildingTypeSpaceShip[] = "space ship";
    static constexpr char kBuildingTypeCommTower[] = "comm tower";
    static constexpr char kBuildingTypeQuantum[] = "quantum lunar booster";
    static constexpr char kBuildingTypeArena[] = "arena";
    static constexpr char kBuildingTypeCosmicDustCollector[] = "cosmic dust collector";
    static constexpr char kBuildingTypeCosmicForge[] = "cosmic forge";

    static constexpr int kBuildingTagIdSpaceship = 36;
    static constexpr int kBuildingTagIdCommTower = 412;
    // The forge has both a building tag id and a tile tag id. They are different numbers and
    // cannot stand in for each other.
    static constexpr int kBuildingTagIdCosmicForge = 5;
    static constexpr int kTileTagIdCosmicForge = 313;

    // The speed-up perk is a factor on a job's seconds and applies only to the building's default
    // job, see appointmentTime.
    enum BuildingPerk : int {
        kBuildingPerkNone,
        kBuildingPerkSpeedUpTime,
        kBuildingPerkBreedVariants,
        kBuildingPerkLunarBoost
    };
    enum BuildingAnimation : int { kBuildingAnimationIdle, kBuildingAnimationWorking, kBuildingAnimationConstruction };

    static constexpr char kRewardTypeGameVar[] = "game var";
    static constexpr char kRewardTypeLootItem[] = "loot item";
    static constexpr char kRewardTypeMonster[] = "monster";
    static constexpr char kRewardTypeLootTable[] = "loot table";
    static constexpr char kBuildItemTypeLootItem[] = "loot item";

    // Save records hold these numbers, so existing ones must not be renumbered or reused. Zero is
    // a request, not a job: appointmentTime resolves it to the tile's own type, and a save record
    // carrying it is rejected on loading.
    enum AppointmentType : int {
        kAppointmentTypeDefault = 0,  ///< whichever job the building is for
        kAppointmentTypeBreed = 1,
        kAppointmentTypeIncubate = 2,
        kAppointmentTypeFarm = 3,  ///< a beast lives in a habitat
        kAppointmentTypeUpgrade = 4,
        kAppointmentTypeCraftItem = 5,
        kAppointmentTypeUpgradeItem = 6,
        kAppointmentTypeFuse = 7,
        kAppointmentTypeFreeze = 8,  ///< a beast lies in cryo storage
        kAppointmentTypeCrystalEnhance = 9,
        kAppointmentTypeCrystalStorage = 10,
        kAppointmentTypeCrystallize = 11,
        kAppointmentTypeConstruction = 12,
        kAppointmentTypeQuantumLunarBoost = 13,
        kAppointmentTypeDust = 14,
        kAppointmentTypeCraftRecipe = 15,
    };
    /// The default type is not counted.
    static constexpr int kAppointmentTypeCOUNT = 15;
    // The count is both the array size and the highest valid number. A new type must take 16,
    // raise the count to 16 and be listed here. With the count raised alone, the last element
    // would silently become the default type; with the count left at 15, records of the new type
    // would be dropped on loading.
    static constexpr std::array<AppointmentType, kAppointmentTypeCOUNT> kAppointmentTypesAll = {
        kAppointmentTypeBreed,
        kAppointmentTypeIncubate,
        kAppointmentTypeFarm,
        kAppointmentTypeUpgrade,
        kAppointmentTypeCraftItem,
        kAppointmentTypeUpgradeItem,
        kAppointmentTypeFuse,
        kAppointmentTypeFreeze,
        kAppointmentTypeCrystalEnhance,
        kAppointmentTypeCrystalStorage,
        kAppointmentTypeCrystallize,
        kAppointmentTypeConstruction,
        kAppointmentTypeQuantumLunarBoost,
        kAppointmentTypeDust,
        kAppointmentTypeCraftRecipe};
    /// These complete by themselves; the others wait for the player.
    static constexpr std::array<AppointmentType, 4> kAppointmentTypesAutoComplete = {
        kAppointmentTypeConstruction, kAppointmentTypeUpgrade, kAppointmentTypeUpgradeItem,
        kAppointmentTypeQuantumLunarBoost};

    /// Stands in for a slot number, to pick slots by their state.
    enum AppointmentSlot : int {
        // Real slot numbers start at 0, so negative values can share the same int parameter
        // without clashing.
        kAppointmentSlotAny = -1,
        kAppointmentSlotIdle = -2,
        kAppointmentSlotScheduled = -3,
        kAppointmentSlotUnstarted = -4,  ///< idle ones too
        kAppointmentSlotWorking = -5,
        kAppointmentSlotPaused = -6,  ///< only those that had started
        kAppointmentSlotUnfinished = -7,
        kAppointmentSlotFinished = -8,
    };

    enum AppointmentSort : int {
        kAppointmentSortNone,
        kAppointmentSortStartTime,
        kAppointmentSortFinishTime,
        kAppointmentSortTimeRequired,
        kAppointmentSortTimeCompleted,
        kAppointmentSortTimeRemaining
    };

    // Failures must stay below zero: appointmentTime returns -3 for missing options through the
    // same int as a length in seconds, and callers tell them apart by the sign.
    enum AppointmentError : int {
        kAppointmentErrorNone = 0,
        kAppointmentErrorNoSuchSlot = -1,  ///< also when every slot is busy
        kAppointmentErrorSlotBusy = -2,
        kAppointmentErrorMissingOptions = -3,
        kAppointmentErrorInvalidOptions = -4,
        kAppointmentErrorInsufficientFunds = -5,
        kAppointmentErrorInsufficientQuality = -6,  ///< the beast is too rare for the building
        kAppointmentErrorBuildingUpgrading = -7,
        kAppointmentErrorInsufficientStorage = -8,
        kAppointmentErrorIncompatibleOptions = -9,
        kAppointmentErrorLimitReached = -10,
    };

    // Tested as a bit, so a further flag needs a free bit such as 2 or 4. When set,
    // checkCostsForAppointment passes without looking up any cost.
    static constexpr int kSchedulingFlagIgnoreCosts = 1;
};

}  // namespace driftkin
