// What appointments cost and how long they take, and finishing them early for stargems.

#include <limits>

#include "engine/objects/MonsterDescription.h"
#include "engine/objects/Pet.h"
#include "engine/objects/Tile.h"
#include "engine/tags/MonsterTag.h"
#include "engine/tags/TalismanRecipeTag.h"
#include "engine/vo/CostVO.h"
#include "engine/vo/TimeLengthVO.h"
#include "game/Debug.h"
#include "game/player/Player.h"
#include "generated/io2/ItemSaveData.h"
#include "managers/beasts/BreedingManager.h"
#include "managers/beasts/EggDataVO.h"
#include "managers/beasts/MonsterManager.h"
#include "managers/beasts/MonsterRarityTagVO.h"
#include "managers/buildings/BuildingAppointmentDataVO.h"
#include "managers/buildings/BuildingDataVO.h"
#include "managers/buildings/BuildingItemVO.h"
#include "managers/buildings/BuildingManager.h"
#include "managers/buildings/BuildingManagerState.h"
#include "managers/buildings/BuildingTagVO.h"
#include "managers/buildings/BuildingUpgradeVO.h"
#include "managers/sound/SoundManager.h"
#include "managers/store/StoreManager.h"

namespace driftkin {
namespace {

using Costs = std::vector<Ref<CostVO>>;

/// Farms, cryo storage and the dust run never end.
constexpr int kNeverEnding = std::numeric_limits<int>::max();
// Labels handed to the store with each payment, telling what the currency was spent on.
constexpr char kSourceUpgrade[] = "building upgrade";
constexpr char kSourceInteraction[] = "building interaction";

// Without a player or an upgrade record the item counts as level 0, so a never-upgraded item still
// gets a build time and cost.
int itemLevel(int lootId) {
    const auto record = Player::player ? Player::player->getItemUpgradeData(lootId) : nullptr;
    return record ? record->getUpgradeLevel() : 0;
}

// A level given in the options wins over the tile's current one. Time and cost both go through
// here, so they always describe the same upgrade step.
int upgradeFrom(const Tile& tile, const AppointmentOptions& options) {
    return options.fromLevel.value_or(BuildingManager::getUpgradeLevel(tile));
}

// Null when the building has no current upgrade; an upgrade may also carry no charge, so callers
// must test the result.
Ref<BuildingChargeVO> currentCharge(const Tile& tile) {
    const auto upgrade = BuildingManager::getCurrentUpgrade(tile.getBuildingTag(), tile.buildingData());
    return upgrade ? upgrade->m_Charge : nullptr;
}

/// Seconds before the perk, or a negative error.
double baseSeconds(const Tile& tile, BuildingConstants::AppointmentType type, const AppointmentOptions& options) {
    // May be null. Each case that needs the tag checks it or passes it on as it is.
    const auto tag = tile.getBuildingTag();
    // An option the caller left out gives MissingOptions, one that finds nothing gives
    // InvalidOptions. Crystallizing knows only the second, since it tests the beast found and not
    // the index. Data without a configured time gives 0, which is a valid length and no error.
    switch (type) {
        case BuildingConstants::kAppointmentTypeBreed:
            if (!options.parentOnePet || !options.parentTwoPet)
                return BuildingConstants::kAppointmentErrorMissingOptions;
            return BreedingManager::getBreedingTimeSeconds(*options.parentOnePet->tag, *options.parentTwoPet->tag);
        case BuildingConstants::kAppointmentTypeIncubate: {
            if (!options.eggData) return BuildingConstants::kAppointmentErrorMissingOptions;
            const auto species = MonsterManager::getTagById(options.eggData->getMonsterId());
            const auto rarity = species ? species->rarity() : nullptr;
            // An egg whose species, rarity or incubation time cannot be found gets length 0.
            return rarity && rarity->m_IncubationTime ? rarity->m_IncubationTime->getTotalSeconds() : 0;
        }
        case BuildingConstants::kAppointmentTypeFarm:
        case BuildingConstants::kAppointmentTypeFreeze:
        case BuildingConstants::kAppointmentTypeDust: return kNeverEnding;
        case BuildingConstants::kAppointmentTypeUpgrade: {
            const auto time = BuildingManager::upgradeTime(tag, tile.buildingData(), upgradeFrom(tile, options));
            return time ? time->getTotalSeconds() : 0;
        }
        case BuildingConstants::kAppointmentTypeCraftItem:
        case BuildingConstants::kAppointmentTypeUpgradeItem: {
            // -1 stands for no item chosen.
            if (options.lootId == -1) return BuildingConstants::kAppointmentErrorMissingOptions;
            const auto item = tag ? BuildingManager::getBuildingItemFromLootId(*tag, options.lootId) : nullptr;
            if (!item) return BuildingConstants::kAppointmentErrorInvalidOptions;
            // The item's present level selects the time, for crafting as well as for upgrading.
            const int level = itemLevel(options.lootId);
            return type == BuildingConstants::kAppointmentTypeCraftItem ? item->getBuildTimeInSeconds(level)
                                                                        : item->getUpgradeTimeInSeconds(level);
        }
        case BuildingConstants::kAppointmentTypeFuse: {
            if (!options.basePet || !options.feederPet) return BuildingConstants::kAppointmentErrorMissingOptions;
            // The same description supplies the lunar cost in getCostsForAppointment, so the time
            // and price of a fusion come from one source.
            const auto fusion = Monster::describeFusion(*options.basePet, *options.feederPet);
            return fusion && fusion->costs ? fusion->costs->seconds : 0;
        }
        case BuildingConstants::kAppointmentTypeCrystallize: {
            const auto pet = Player::player ? Player::player->getPetByPetIndex(options.petIndex) : nullptr;
            if (!pet) return BuildingConstants::kAppointmentErrorInvalidOptions;
            return pet->calcCrystallizationTime();
        }
        case BuildingConstants::kAppointmentTypeConstruction: return tag ? tag->getConstructionTimeSeconds() : 0;
        case BuildingConstants::kAppointmentTypeQuantumLunarBoost: {
            const auto charge = currentCharge(tile);
            return charge && charge->m_DurationTime ? charge->m_DurationTime->getTotalSeconds() : 0;
        }
        case BuildingConstants::kAppointmentTypeCraftRecipe:
            if (!options.recipe) return BuildingConstants::kAppointmentErrorMissingOptions;
            return options.recipe->getConstructionTimeInSeconds();
        default: return 0;
    }
}

}  // namespace

// The first entry with this loot id wins; null if the building does not offer the item.
Ref<BuildingItemVO> BuildingManager::getBuildingItemFromLootId(const BuildingTagVO& tag, int lootId) {
    for (const auto& item : tag.items) {
        if (item->getItemId() == lootId) return item;
    }
    return nullptr;
}

// Building work counts as an upgrade, every other job as an interaction, upgrading an item
// included.
std::string BuildingManager::getSpendSourceForAppointmentType(AppointmentType type) {
    return type == kAppointmentTypeConstruction || type == kAppointmentTypeUpgrade ? kSourceUpgrade
                                                                                   : kSourceInteraction;
}

std::string BuildingManager::getGainSourceForAppointmentType(AppointmentType type) {
    return getSpendSourceForAppointmentType(type);
}

// The result is either a length in seconds, capped at the largest int, or a negative
// AppointmentError. Callers must test the sign before using it as a time.
int BuildingManager::appointmentTime(const Tile& tile, AppointmentType type, const AppointmentOptions& options) {
    const auto defaultType = getAppointmentTypeDefaultForTile(tile);
    const auto resolved = type == kAppointmentTypeDefault ? defaultType : type;
    double seconds = baseSeconds(tile, resolved, options);
    // Errors must leave before the perk is applied: -4 for invalid options times 0.5 would become
    // -2, the code for a busy slot.
    if (seconds < 0) return toInt(seconds);
    // The perk speeds up only the job the building is for. With a multiplier of 0.5, its own 600
    // second job takes 300, while upgrading the same building for 600 seconds still takes 600.
    if (resolved == defaultType) seconds *= tile.getPerkMultiplier(kBuildingPerkSpeedUpTime);
    // A perk above 1 must not wrap a never-ending job around to a negative length.
    return seconds >= kNeverEnding ? kNeverEnding : toInt(seconds);
}

// The slot has no influence on the price, hence the unnamed parameter. An empty list means there
// is nothing to pay, and it also comes back when options are missing; reporting those is left to
// the duration. The default type is not resolved here, so pass the concrete one.
std::vector<Ref<CostVO>> BuildingManager::getCostsForAppointment(const Tile& tile, AppointmentType type, int,
                                                                 const AppointmentOptions& options) {
    const auto tag = tile.getBuildingTag();
    switch (type) {
        case kAppointmentTypeUpgrade: {
            const auto upgrade = getUpgrade(tag, tile.buildingData(), upgradeFrom(tile, options));
            return upgrade ? upgrade->costs : Costs{};
        }
        case kAppointmentTypeCraftItem:
        case kAppointmentTypeUpgradeItem: {
            const auto item = tag && options.lootId >= 0 ? getBuildingItemFromLootId(*tag, options.lootId) : nullptr;
            if (!item) return {};
            const int level = itemLevel(options.lootId);
            // Uses the same item level as the duration, so price and time belong to the same step.
            return type == kAppointmentTypeCraftItem ? item->getBuildCost(level) : item->getUpgradeCost(level);
        }
        case kAppointmentTypeFuse: {
            if (!options.basePet || !options.feederPet) return {};
            const auto fusion = Monster::describeFusion(*options.basePet, *options.feederPet);
            const int lunar = fusion && fusion->costs ? fusion->costs->lunar : 0;
            // A fusion without a lunar price gives an empty list instead of a cost of 0, so the
            // store is not called for it.
            return lunar != 0 ? Costs{make<CostVO>(CostVO::kCostTypeCurrency, lunar)} : Costs{};
        }
        case kAppointmentTypeQuantumLunarBoost: {
            const auto charge = currentCharge(tile);
            return charge ? charge->m_Costs : Costs{};
        }
        case kAppointmentTypeCraftRecipe: {
            if (!options.recipe || options.recipe->m_Costs.empty()) return {};
            const auto& first = options.recipe->m_Costs.front();
            // Only the first cost counts, and only if it is dust. A recipe listing 50 dust and
            // then something else costs 50 dust.
            return first && first->m_Type == CostVO::kCostTypeDust ? Costs{first} : Costs{};
        }
        default: return {};
    }
}

// An empty cost list passes without asking the store.
bool BuildingManager::checkCostsForAppointment(const Tile& tile, AppointmentType type, int slot,
                                               const AppointmentOptions& options) {
    if (options.flags & kSchedulingFlagIgnoreCosts) return true;
    const auto costs = getCostsForAppointment(tile, type, slot, options);
    return costs.empty() || StoreManager::hasCosts(costs, false);
}

// Charges without checking, so checkCostsForAppointment has to come first. The costs are worked
// out again here; nothing that affects them, such as the tile's upgrade level, may change in
// between.
void BuildingManager::payCostsForAppointment(const Tile& tile, AppointmentType type, int slot,
                                             const AppointmentOptions& options) {
    const auto costs = getCostsForAppointment(tile, type, slot, options);
    if (!costs.empty()) StoreManager::payCosts(costs, getSpendSourceForAppointmentType(type));
}

// The list holds exactly one cost, priced by the time left at this moment, so it differs from one
// call to the next as the job runs. A missing appointment is priced as 0 seconds.
std::vector<Ref<CostVO>> BuildingManager::getCostsForSpeedUpAppointment(const Tile& tile, AppointmentType type,
                                                                        int slot) {
    const auto appointment = getAppointmentData(tile, type, slot);
    const int seconds = appointment ? toInt(appointment->getTimeRemaining(buildings::now())) : 0;
    return {StoreManager::timeToCost(seconds)};
}

// Taking the front relies on the list above having its one entry.
int BuildingManager::getStargemCostForSpeedUpAppointment(const Tile& tile, AppointmentType type, int slot) {
    return toInt(getCostsForSpeedUpAppointment(tile, type, slot).front()->value);
}

bool BuildingManager::checkCostsForSpeedUpAppointment(const Tile& tile, AppointmentType type, int slot) {
    return StoreManager::hasCosts(getCostsForSpeedUpAppointment(tile, type, slot), false);
}

// Prices the job anew at the moment of payment, so the charge can differ from an amount displayed
// earlier.
void BuildingManager::payCostsForSpeedUpAppointment(const Tile& tile, AppointmentType type, int slot) {
    StoreManager::payCosts(getCostsForSpeedUpAppointment(tile, type, slot), getSpendSourceForAppointmentType(type));
}

// The two checks come before anything changes, so an error costs the player nothing.
BuildingManager::AppointmentError BuildingManager::payForAndSpeedUpAppointment(Tile& tile, AppointmentType type,
                                                                               int slot) {
    if (!hasAppointment(tile, type, slot)) {
        Debug::log("payForAndSpeedUpAppointment - error - no such slot");
        return kAppointmentErrorNoSuchSlot;
    }
    if (!checkCostsForSpeedUpAppointment(tile, type, slot)) {
        Debug::log("payForAndSpeedUpAppointment - error - cannot afford to speed up appointment");
        return kAppointmentErrorInsufficientFunds;
    }
    // Payment has to precede the speed-up: the price depends on the time remaining, and a job
    // already finished has none left to charge for.
    payCostsForSpeedUpAppointment(tile, type, slot);
    speedUpAppointment(tile, type, slot);
    return kAppointmentErrorNone;
}

// Finishes the job without charging; payForAndSpeedUpAppointment is the way that takes payment.
// Does nothing if the slot holds no appointment.
void BuildingManager::speedUpAppointment(Tile& tile, AppointmentType type, int slot) {
    const auto appointment = getAppointmentData(tile, type, slot);
    if (!appointment) return;
    // The queue is advanced first, while this appointment still has its old finish time.
    advanceQueuedAppointments(tile, *appointment);
    // Read once, so both arguments of finishAt are the same instant.
    const double now = buildings::now();
    appointment->finishAt(now, now);
    SoundManager::play("speed_up_contract");
    // Comes last so that the building is refreshed with the job already finished.
    refreshBuilding(tile);
}

}  // namespace driftkin
