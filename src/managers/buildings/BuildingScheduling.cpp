// The life of an appointment: the checks before it starts, what starting it does, its result, and its end.

#include <limits>

#include "engine/events/CustomEvent.h"
#include "engine/objects/Pet.h"
#include "engine/objects/Tile.h"
#include "engine/tags/MonsterTag.h"
#include "engine/tags/TalismanRecipeTag.h"
#include "engine/vo/CostVO.h"
#include "game/Debug.h"
#include "game/hud/HudCreationManager.h"
#include "game/hud/main/MainHud.h"
#include "game/player/Player.h"
#include "game/screen/Game.h"
#include "game/tracked/CrystalDataVO.h"
#include "generated/io2/ItemSaveData.h"
#include "managers/battle/ElementManager.h"
#include "managers/beasts/BreedingManager.h"
#include "managers/beasts/EggDataVO.h"
#include "managers/beasts/MonsterRarityManager.h"
#include "managers/beasts/MonsterRarityTagVO.h"
#include "managers/buildings/BuildingAppointmentDataVO.h"
#include "managers/buildings/BuildingDataVO.h"
#include "managers/buildings/BuildingManager.h"
#include "managers/buildings/BuildingManagerState.h"
#include "managers/buildings/BuildingTagVO.h"
#include "managers/buildings/LaboratoryItemDataVO.h"
#include "managers/data/Macro.h"
#include "managers/sound/SoundManager.h"
#include "managers/store/StoreManager.h"
#include "managers/talismans/TalismanManager.h"
#include "managers/tutorial/TutorialManager.h"

namespace driftkin {
namespace {

using Error = BuildingConstants::AppointmentError;
using Type = BuildingConstants::AppointmentType;

// Ceiling for an item's upgrade level: finishing an upgrade at level 3 gives 4, and at 4 it stays
// 4.
constexpr int kMaxItemLevel = 4;
constexpr int kCrystalFromMaxBeastLevel = 25;
constexpr int kDustTutorialDialog = 328;
// The largest int held as a double, so a start time plus this duration is still an ordinary finite
// number and can be compared like any other finish time.
constexpr double kNeverEnding = std::numeric_limits<int>::max();

// Turns an index kept in a slot or in the options back into a pet of the player. A negative index
// or a missing player gives null without a lookup.
Ref<Pet> petOf(int petIndex) {
    return Player::player && petIndex >= 0 ? Player::player->getPetByPetIndex(petIndex) : nullptr;
}

// Compares addresses, not indices or contents: only the very object held in the player's list
// passes, so a copy of an owned beast is refused. Without a player the answer is false.
bool isPlayersPet(const Pet& pet) {
    return Player::player && std::ranges::find(Player::player->pets, &pet, [](const auto& p) { return p.get(); }) !=
                                 Player::player->pets.end();
}

/// A beast rarer than the building accepts.
bool aboveQuality(const Ref<MonsterRarityTagVO>& rarity, const Ref<MonsterRarityTagVO>& quality) {
    // A null on either side means that no limit applies. The comparison is strict: a beast equal
    // to the building's quality is accepted, and only one above it is refused.
    return rarity && quality && MonsterRarityManager::rarityCompare(*rarity, *quality) > 0;
}

Ref<MonsterRarityTagVO> rarityOf(const Monster& monster) {
    return monster.tag ? monster.tag->rarity() : nullptr;
}

// A beast without a tag falls back to order 0, so the callers that count by rarity have a number
// to pass.
int rarityOrderOf(const Monster& monster) {
    return monster.tag ? MonsterRarityManager::getRarityOrder(monster.tag->rarityId) : 0;
}

// Events travel through the player object. Without a player the event is dropped and the caller
// carries on as if it had been sent.
void dispatch(CustomEvent&& event) {
    if (Player::player) Player::player->dispatchEvent(std::move(event));
}

/// The checks of a farm, a freeze and the like: the beast by index, or one that the player does not own yet.
Error checkHousedBeast(const AppointmentOptions& options, Ref<Monster>& beast) {
    // Giving neither an index nor a beast counts as missing input. An index that finds nothing,
    // with no beast to fall back on, counts as invalid input: index 7 without such a pet ends
    // there unless options.monster is set.
    if (options.petIndex < 0 && !options.monster) return BuildingConstants::kAppointmentErrorMissingOptions;
    if (options.petIndex >= 0) beast = petOf(options.petIndex);
    // A pet found by index wins over options.monster. On success the out parameter is non-null,
    // which lets the callers dereference it right after the error test.
    if (!beast) beast = options.monster;
    return beast ? BuildingConstants::kAppointmentErrorNone : BuildingConstants::kAppointmentErrorInvalidOptions;
}

// Holds the demands that each job type makes on its options. Absent input is reported before
// unusable input, so the error tells the caller which of the two it was. The quality limit is
// tested after both, because it needs a beast that was really found. Types without a case of their
// own, such as construction or dust, demand nothing and pass.
Error checkByType(const Tile& tile, Type type, const AppointmentOptions& options,
                  const Ref<MonsterRarityTagVO>& quality) {
    using BM = BuildingManager;
    // Only fusion, crystallizing and recipe crafting are refused because of a running upgrade. The
    // other types may be scheduled during one, and scheduleAppointment then pauses them if the
    // upgrade interrupts their type.
    const bool upgrading = BM::isAppointmentScheduled(tile, BM::kAppointmentTypeUpgrade);
    switch (type) {
        case BM::kAppointmentTypeBreed: {
            const auto& one = options.parentOnePet;
            const auto& two = options.parentTwoPet;
            if (!one || !two) return BM::kAppointmentErrorMissingOptions;
            // One beast cannot fill both parent roles. Ownership is tested because the options
            // carry the pets themselves, while the slot later stores only their indices, and petOf
            // resolves those through the player's own list.
            if (one.get() == two.get() || one->canBreed() != Pet::kPetStatusOk ||
                two->canBreed() != Pet::kPetStatusOk || !isPlayersPet(*one) || !isPlayersPet(*two)) {
                return BM::kAppointmentErrorInvalidOptions;
            }
            return BM::kAppointmentErrorNone;
        }
        case BM::kAppointmentTypeIncubate:
            return options.eggData ? BM::kAppointmentErrorNone : BM::kAppointmentErrorMissingOptions;
        case BM::kAppointmentTypeFarm: {
            Ref<Monster> beast;
            // This form relies on the no-error code being zero: every other code is true and is
            // returned at once. Past this line the beast is non-null.
            if (const auto error = checkHousedBeast(options, beast)) return error;
            return aboveQuality(rarityOf(*beast), quality) ? BM::kAppointmentErrorInsufficientQuality
                                                           : BM::kAppointmentErrorNone;
        }
        case BM::kAppointmentTypeUpgrade: {
            // A caller may state the level it believes the building has. A request made at level 1
            // is refused once the building stands at 2, so it cannot trigger a second upgrade.
            // Without a stated level the current one is used and the next test passes by itself.
            const int from = options.fromLevel.value_or(BM::getUpgradeLevel(tile));
            if (from != BM::getUpgradeLevel(tile)) return BM::kAppointmentErrorInvalidOptions;
            return BM::hasUpgrade(tile, from) ? BM::kAppointmentErrorNone : BM::kAppointmentErrorLimitReached;
        }
        case BM::kAppointmentTypeCraftItem:
        case BM::kAppointmentTypeUpgradeItem:
            return options.lootId == -1 ? BM::kAppointmentErrorMissingOptions : BM::kAppointmentErrorNone;
        case BM::kAppointmentTypeFuse: {
            if (upgrading) return BM::kAppointmentErrorBuildingUpgrading;
            const auto& base = options.basePet;
            const auto& feeder = options.feederPet;
            if (!base || !feeder) return BM::kAppointmentErrorMissingOptions;
            if (!base->canFuseAsBase() || !feeder->canFuseAsFeederTo(base) || !isPlayersPet(*base) ||
                !isPlayersPet(*feeder)) {
                return BM::kAppointmentErrorInvalidOptions;
            }
            // Both beasts must fit the building's quality; a common base does not excuse a feeder
            // that is too rare.
            if (aboveQuality(rarityOf(*base), quality) || aboveQuality(rarityOf(*feeder), quality)) {
                return BM::kAppointmentErrorInsufficientQuality;
            }
            return BM::kAppointmentErrorNone;
        }
        case BM::kAppointmentTypeFreeze: {
            Ref<Monster> beast;
            if (const auto error = checkHousedBeast(options, beast)) return error;
            // The freeze status exists only on Pet. When the cast yields none, as for a plain
            // monster handed in through the options, that rule is skipped and the job is accepted.
            const auto pet = refCast<Pet>(beast);
            return pet && pet->canFreeze() != Pet::kPetStatusOk ? BM::kAppointmentErrorInvalidOptions
                                                                : BM::kAppointmentErrorNone;
        }
        case BM::kAppointmentTypeCrystalEnhance: {
            if (options.petIndex < 0 || !options.crystalData) return BM::kAppointmentErrorMissingOptions;
            const auto pet = petOf(options.petIndex);
            if (!pet || pet->canFuseCrystal() != Pet::kPetStatusOk || !options.crystalData->isValid()) {
                return BM::kAppointmentErrorInvalidOptions;
            }
            const int element = options.crystalData->getElementId();
            // A wild-card crystal suits a beast of any element. Any other crystal must have
            // exactly the beast's element.
            if (pet->getElementId() != element && element != ElementManager::kWildCardElementId) {
                return BM::kAppointmentErrorIncompatibleOptions;
            }
            return aboveQuality(rarityOf(*pet), quality) ? BM::kAppointmentErrorInsufficientQuality
                                                         : BM::kAppointmentErrorNone;
        }
        case BM::kAppointmentTypeCrystalStorage:
            if (!options.crystalData) return BM::kAppointmentErrorMissingOptions;
            return options.crystalData->isValid() ? BM::kAppointmentErrorNone : BM::kAppointmentErrorInvalidOptions;
        case BM::kAppointmentTypeCrystallize: {
            if (upgrading) return BM::kAppointmentErrorBuildingUpgrading;
            if (options.petIndex < 0) return BM::kAppointmentErrorMissingOptions;
            const auto pet = petOf(options.petIndex);
            if (!pet || pet->canCrystallize() != Pet::kPetStatusOk) return BM::kAppointmentErrorInvalidOptions;
            if (aboveQuality(rarityOf(*pet), quality)) return BM::kAppointmentErrorInsufficientQuality;
            // The finished crystal needs somewhere to go, so an idle storage slot must exist
            // before the beast is given up. completeAppointment later puts the crystal into the
            // first idle one.
            return BM::hasAppointment(tile, BM::kAppointmentTypeCrystalStorage, BM::kAppointmentSlotIdle)
                       ? BM::kAppointmentErrorNone
                       : BM::kAppointmentErrorInsufficientStorage;
        }
        case BM::kAppointmentTypeCraftRecipe:
            if (upgrading) return BM::kAppointmentErrorBuildingUpgrading;
            return options.recipe ? BM::kAppointmentErrorNone : BM::kAppointmentErrorMissingOptions;
        default: return BM::kAppointmentErrorNone;
    }
}

/// The habitat tile of a beast that lives on a farm, looked up in its owner's build table.
Ref<Tile> farmTileOf(const BuildingAppointmentDataVO& home) {
    if (home.getType() != BuildingConstants::kAppointmentTypeFarm || !Player::player) return nullptr;
    return Player::player->getTileFromBuildTable(home.getTileLuid());
}

/// A beast that breeds or grows by fusion stops producing: its habitat is collected and its home paused.
void pauseFarmHome(Pet& pet, double now) {
    const auto home = BuildingManager::getPetHome(pet);
    if (!home || home->getType() != BuildingConstants::kAppointmentTypeFarm) return;
    // A habitat tile that cannot be found skips only the harvest. The pause is added all the same,
    // so that resumeFarmHome has one to take off later.
    if (const auto habitat = farmTileOf(*home)) BuildingManager::harvestLunarFromTile(*habitat);
    home->addPause(now);
}

// Counterpart of pauseFarmHome, called by releaseBeasts when breeding or fusion ends, whether
// completed or cancelled. Keep the two in step: each pause added for a beast needs one removal.
void resumeFarmHome(Pet& pet, double now) {
    const auto home = BuildingManager::getPetHome(pet);
    if (home && home->getType() == BuildingConstants::kAppointmentTypeFarm) home->removePause(now);
}

/// The moment the queue ahead of a new job is through. A paused job's finish time stands for never, so its
/// finish is taken as if its clock ran from now; the new job is paused with it by the same interruption.
double queueEnd(const Tile& tile, Type type, double now) {
    // Starting from now keeps the result out of the past. With now at 100 and running jobs that
    // finish at 160 and 220 the answer is 220; with no queued job it is 100.
    double end = now;
    // Only incubation and item crafting queue, each behind jobs of its own type. For the other
    // types this list is empty and the new job starts at once, however many slots are busy.
    for (const auto queueType : BuildingManager::getAppointmentTypeQueueingForTile(tile, type)) {
        for (const auto& queued :
             BuildingManager::getAppointmentDatas(tile, queueType, BuildingConstants::kAppointmentSlotScheduled)) {
            const double finish =
                queued->isPaused() ? queued->getStartTime() + now + queued->getDuration() : queued->getFinishTime();
            end = std::max(end, finish);
        }
    }
    return end;
}

}  // namespace

// Tells whether a job could start, without starting it or taking money. The order of the tests
// decides which error the caller sees: the slot first, then construction, then the rules of the
// type, and funds last. scheduleAppointment builds on a clean answer, since its later steps
// dereference the options that were tested here.
BuildingManager::AppointmentError BuildingManager::canScheduleAppointment(const Tile& tile, AppointmentType type,
                                                                          int slot, const AppointmentOptions& options) {
    const auto resolved = type == kAppointmentTypeDefault ? getAppointmentTypeDefaultForTile(tile) : type;
    // The slot may be a number or a selector. Asking for an idle slot in a full building finds
    // nothing and reports a missing slot, while naming a busy slot by number reports it as busy.
    const auto appointment = getAppointmentData(tile, resolved, slot);
    if (!appointment) return kAppointmentErrorNoSuchSlot;
    if (appointment->isScheduled()) return kAppointmentErrorSlotBusy;
    // A building still under construction takes no other job. The construction job itself is
    // exempt from this test.
    if (appointment->getType() != kAppointmentTypeConstruction &&
        isAppointmentScheduled(tile, kAppointmentTypeConstruction)) {
        return kAppointmentErrorBuildingUpgrading;
    }
    // The cast serves only the parameter type; getCurrentQuality reads the tile and does not
    // change it.
    const auto quality = getCurrentQuality(Ref<Tile>(const_cast<Tile*>(&tile)));
    if (const auto error = checkByType(tile, appointment->getType(), options, quality)) return error;
    // Funds are compared here but not taken; payForAndScheduleAppointment does that once the job
    // is running.
    if (!checkCostsForAppointment(tile, appointment->getType(), slot, options)) {
        return kAppointmentErrorInsufficientFunds;
    }
    return kAppointmentErrorNone;
}

namespace {

/// What a job does to its beasts, eggs, crystals and items before its clock starts.
Error prepare(Tile& tile, BuildingAppointmentDataVO& slot, const AppointmentOptions& options, double now) {
    using BM = BuildingManager;
    // Relies on canScheduleAppointment having passed, since several cases dereference options or
    // pets without a further test. Some of these effects, such as deleting a beast, cannot be
    // taken back, so the checks belong ahead of this step.
    switch (slot.getType()) {
        case BM::kAppointmentTypeBreed: {
            auto& one = *options.parentOnePet;
            auto& two = *options.parentTwoPet;
            pauseFarmHome(one, now);
            pauseFarmHome(two, now);
            // Both flags are set before the event goes out, so listeners find both parents busy.
            // They stay set until releaseBeasts clears them.
            one.setInBreeding(true);
            two.setInBreeding(true);
            dispatch(CustomEvent(Player::EVENT_SWAP_INVENTORY_CRITTER));
            slot.setParentOnePetIndex(one.getIndex());
            slot.setParentTwoPetIndex(two.getIndex());
            // The egg is decided when breeding starts, not when it ends: it is written into the
            // slot from the spawn data of both parents, and completion merely reads it.
            BreedingManager::makeEgg(*slot.getEggData(), *one.createSpawnInfo(), *two.createSpawnInfo());
            slot.getEggData()->setVariantChance(tile.getPerkMultiplier(BM::kBuildingPerkBreedVariants));
            break;
        }
        // The slot fills its own egg object from the caller's, instead of holding on to the one in
        // the options.
        case BM::kAppointmentTypeIncubate: slot.getEggData()->copy(*options.eggData); break;
        case BM::kAppointmentTypeFarm: slot.setPetIndex(options.petIndex); break;
        case BM::kAppointmentTypeUpgrade:
        case BM::kAppointmentTypeConstruction:
            if (!buildings::isBuildingType(tile, BM::kBuildingTypeHabitat)) SoundManager::play("building_construction");
            break;
        case BM::kAppointmentTypeCraftItem:
        case BM::kAppointmentTypeUpgradeItem:
            if (options.lootId == -1) return BM::kAppointmentErrorMissingOptions;
            slot.getLaboratoryItemData()->setLootId(options.lootId);
            break;
        case BM::kAppointmentTypeFuse: {
            auto& base = *options.basePet;
            auto& feeder = *options.feederPet;
            feeder.removeFromParty(0);
            feeder.removeTalisman();
            // Cancelling releases the feeder from other jobs that hold it, and such a release
            // clears breeding and fusion flags. The fusion flags are therefore set afterwards. The
            // slot also receives the feeder's index only at the end, so this new job is not yet
            // tied to the beast while the others are cancelled.
            BM::cancelAppointmentsUsingPet(feeder.getIndex());
            feeder.setInFusion(true);
            feeder.setInFusionAsFeeder(true);
            // The base survives the fusion, so it keeps its farm home and that home is merely
            // paused.
            pauseFarmHome(base, now);
            base.setInFusion(true);
            dispatch(CustomEvent(Player::EVENT_SWAP_INVENTORY_CRITTER));
            slot.setBasePetIndex(base.getIndex());
            slot.setFeederPetIndex(feeder.getIndex());
            break;
        }
        case BM::kAppointmentTypeFreeze: {
            const auto pet = petOf(options.petIndex);
            // A beast that the player does not own has no party or cryo state to change. Its index
            // is stored as given, which is negative when only options.monster was passed.
            if (pet) {
                pet->removeFromParty(0);
                pet->setInCryo(true);
            }
            slot.setPetIndex(options.petIndex);
            break;
        }
        case BM::kAppointmentTypeCrystalEnhance:
            slot.setPetIndex(options.petIndex);
            slot.getCrystalData()->copy(*options.crystalData);
            break;
        case BM::kAppointmentTypeCrystalStorage: slot.getCrystalData()->copy(*options.crystalData); break;
        case BM::kAppointmentTypeCrystallize: {
            const auto pet = petOf(options.petIndex);
            // The rarity order, the crystal's contents and the beast's level are all taken while
            // the beast still exists, so deletePet has to stay last. The beast is gone from the
            // start of the job, and releaseBeasts has nothing to free for this type.
            const int order = rarityOrderOf(*pet);
            pet->populateCrystal(*slot.getCrystalData());
            Player::player->increaseCreateCrystalCount(*slot.getCrystalData(), order);
            if (pet->level() >= kCrystalFromMaxBeastLevel) Player::player->increaseTotalCrystalsFromMaxBeast(order);
            Player::player->deletePet(*pet);
            break;
        }
        case BM::kAppointmentTypeCraftRecipe:
            if (!options.recipe) return BM::kAppointmentErrorMissingOptions;
            slot.setRecipeId(options.recipe->id);
            break;
        default: break;
    }
    return BM::kAppointmentErrorNone;
}

}  // namespace

// Starts a job without charging for it. Checks and duration come first, then the effects on beasts
// and items, then the start time, the pauses and the clock. An error from the first two steps
// leaves the beasts, the slot and the other jobs as they were.
BuildingManager::AppointmentError BuildingManager::scheduleAppointment(Tile& tile, AppointmentType type, int slot,
                                                                       const AppointmentOptions& options) {
    if (const auto error = canScheduleAppointment(tile, type, slot, options)) return error;
    const auto resolved = type == kAppointmentTypeDefault ? getAppointmentTypeDefaultForTile(tile) : type;
    const auto appointment = getAppointmentData(tile, resolved, slot);
    const int duration = appointmentTime(tile, appointment->getType(), options);
    // A negative duration is an error code carried in the same int. Returning it before prepare
    // means that no beast has been touched yet.
    if (duration < 0) return static_cast<AppointmentError>(duration);
    const double now = buildings::now();
    if (const auto error = prepare(tile, *appointment, options, now)) return error;
    // Measured before this job is scheduled, because afterwards its own finish would be part of
    // the queue. If an egg incubates until 160, an egg added at 100 starts at 160.
    const double start = queueEnd(tile, appointment->getType(), now);
    for (const auto interrupted : getAppointmentTypesInterruptedBy(tile, appointment->getType())) {
        for (const auto& paused : getAppointmentDatas(tile, interrupted, kAppointmentSlotScheduled)) {
            // An upgrade or construction adds one pause to the jobs it interrupts, and
            // cleanupAppointmentData removes one again when it ends.
            paused->addPause(now);
        }
    }
    appointment->schedule(start, duration);
    incUpdateTile(tile);
    for (const auto interrupting : getAppointmentTypesThatInterrupt(tile, appointment->getType())) {
        // The new job takes one pause for each interrupting job already scheduled, since each of
        // those removes one when it is cleaned up. An item started in a laboratory during an
        // upgrade thus begins with a single pause.
        for (int i = 0; i < static_cast<int>(getAppointmentDatas(tile, interrupting, kAppointmentSlotScheduled).size());
             ++i) {
            appointment->addPause(now);
        }
    }
    refreshBuilding(tile);
    dispatch(CustomEvent(Player::kEventScheduleAppointment, appointment));
    return kAppointmentErrorNone;
}

BuildingManager::AppointmentError BuildingManager::payForAndScheduleAppointment(Tile& tile, AppointmentType type,
                                                                                int slot,
                                                                                const AppointmentOptions& options) {
    const auto resolved = type == kAppointmentTypeDefault ? getAppointmentTypeDefaultForTile(tile) : type;
    // The costs are worked out before scheduling, because prepare may delete or alter the beasts
    // that the options refer to. They are paid only after success, so a refused job costs nothing.
    const auto costs = getCostsForAppointment(tile, resolved, slot, options);
    const auto result = scheduleAppointment(tile, resolved, slot, options);
    if (result != kAppointmentErrorNone) {
        Debug::log("payForAndStartAppointment - error - " + getAppointmentErrorString(result));
    } else if (!costs.empty()) {
        StoreManager::payCosts(costs, getSpendSourceForAppointmentType(resolved));
    }
    return result;
}

namespace {

/// The first collector or forge opens dust; each starts its own run, paused like its other work until the
/// construction that started it has been cleaned up, and counted among the tile's scheduled jobs.
void openDust(Tile& tile, double now) {
    const auto player = Player::player;
    // A dust value of -1 marks dust as not yet opened. Setting it to 0 makes the display update
    // and the dialog happen once per player, not once per building.
    if (player && player->getDust() == -1) {
        player->setDust(0);
        const auto game = Game::getInstance();
        if (game && game->m_MainHud) game->m_MainHud->updateDisplay();
        TutorialManager::showTutorialDialog(kDustTutorialDialog);
        TutorialManager::setTutorialDialogViewed(kDustTutorialDialog);
    }
    const auto run = BuildingManager::getAppointmentData(tile, BuildingConstants::kAppointmentTypeDust, 0);
    // A tile without a dust slot ends here. So does a run that is already scheduled, which must be
    // neither restarted nor counted twice.
    if (!run || run->isScheduled()) return;
    run->schedule(now, kNeverEnding);
    // completeAppointment goes on to clean up the construction, which removes one pause from jobs
    // of the building's default type. For a collector that type is dust, and this pause is the one
    // taken off.
    run->addPause(now);
    BuildingManager::countScheduledAppointment(tile);
}

void completeConstruction(Tile& tile, double now) {
    if (buildings::isBuildingType(tile, BuildingConstants::kBuildingTypeCosmicDustCollector)) {
        openDust(tile, now);
    } else if (buildings::isBuildingType(tile, BuildingConstants::kBuildingTypeCosmicForge)) {
        // The forge brings a first recipe of the default rarity. If no recipe comes back, only the
        // dialog and the ownership are skipped, and dust is opened regardless.
        const auto recipe = TalismanManager::getNewRandomRecipeTagByRarity(MonsterRarityManager::getDefaultRarityId());
        if (recipe) {
            HudCreationManager::talismanRecipeDialog(*recipe);
            TalismanManager::ownRecipe(recipe->id);
        }
        openDust(tile, now);
    }
}

// Must run before the cleanup, while the slot still holds the parents' indices and the egg. A
// parent that is no longer found is left out of the rarity counts and travels as null in the
// event. Two parents of the same rarity raise that count twice.
void completeBreeding(BuildingAppointmentDataVO& appointment) {
    const auto player = Player::player;
    const auto one = petOf(appointment.getParentOnePetIndex());
    const auto two = petOf(appointment.getParentTwoPetIndex());
    player->increaseBreedCount(*appointment.getEggData());
    if (one) player->increaseBreedCountByRarity(rarityOrderOf(*one));
    if (two) player->increaseBreedCountByRarity(rarityOrderOf(*two));
    auto parents = make<BreedingParents>();
    parents->parentOnePet = one;
    parents->parentTwoPet = two;
    dispatch(CustomEvent(Player::kEventStartBreeding, parents));
    player->setNewLastBredPetIds(appointment.getParentTwoPetIndex(), appointment.getParentOnePetIndex());
}

}  // namespace

// Ends a job with its result. The result, the experience and the use count come before the
// cleanup, because that step resets the slot they read from. Whether the time is up is not tested
// here, so the caller has to know it. Farm and freeze jobs return before any reward.
void BuildingManager::completeAppointment(Tile& tile, AppointmentType type, int slot) {
    const auto appointment = getAppointmentData(tile, type, slot);
    if (!appointment) return;
    const auto resolved = type == kAppointmentTypeDefault ? getAppointmentTypeDefaultForTile(tile) : type;
    const double now = buildings::now();
    switch (resolved) {
        case kAppointmentTypeFarm:
            Debug::error(
                "BuildingManager::completeAppointment() - Farm appointments cannot be completed... use "
                "cancelAppointment() instead");
            return;
        case kAppointmentTypeFreeze:
            Debug::error(
                "BuildingManager::completeAppointment() - Freeze appointments cannot be completed... use "
                "cancelAppointment() instead");
            return;
        case kAppointmentTypeBreed: completeBreeding(*appointment); break;
        case kAppointmentTypeUpgrade:
            // After this the building may have no further upgrade, and then the capacity for
            // upgrade jobs drops to 0 and the slot can no longer be looked up. The cleanup below
            // still reaches it through the reference held here.
            if (const auto tag = tile.getBuildingTag()) upgradeBuilding(*tag, tile.buildingData());
            break;
        case kAppointmentTypeCraftItem:
            // What the item does is left to the listeners of this event, which receive the slot's
            // own item data.
            dispatch(CustomEvent(Player::kEventUseLabItem, appointment->getLaboratoryItemData()));
            Debug::log("completeAppointment kAppointmentTypeCraftItem");
            break;
        case kAppointmentTypeUpgradeItem: {
            const int lootId = appointment->getLaboratoryItemData()->getLootId();
            const auto record = Player::player ? Player::player->getItemUpgradeData(lootId) : nullptr;
            if (record) record->setUpgradeLevel(std::min(record->getUpgradeLevel() + 1, kMaxItemLevel));
            break;
        }
        case kAppointmentTypeFuse: {
            const auto base = petOf(appointment->getBasePetIndex());
            const auto feeder = petOf(appointment->getFeederPetIndex());
            // With the index cleared, releaseBeasts skips the feeder, since petOf(-1) is null, and
            // frees only the base. A cancelled fusion keeps the index and so frees both beasts.
            appointment->setFeederPetIndex(-1);
            if (base && feeder) Monster::fuse(*base, *feeder);
            break;
        }
        case kAppointmentTypeCrystalEnhance:
            if (const auto pet = petOf(appointment->getPetIndex())) pet->fuseCrystal(*appointment->getCrystalData());
            break;
        case kAppointmentTypeCrystallize: {
            // The crystal moves on as a storage job of its own and is copied into that slot before
            // this one is reset. The nested call goes through all the usual checks. If it is
            // refused, the error is logged and the present job still ends.
            const auto stored = scheduleAppointment(tile, kAppointmentTypeCrystalStorage, kAppointmentSlotIdle,
                                                    {.crystalData = appointment->getCrystalData()});
            if (stored != kAppointmentErrorNone) {
                Debug::error("BuildingManager::completeAppointment() - error " + std::to_string(stored) +
                             " storing new crystal.");
            }
            break;
        }
        case kAppointmentTypeConstruction: completeConstruction(tile, now); break;
        case kAppointmentTypeCraftRecipe:
            // Without a talisman there is nothing to add or show, but the job still earns
            // experience and counts as a use.
            if (const auto talisman = TalismanManager::createTalismanDataFromRecipe(appointment->getRecipeId(), true)) {
                Player::player->addTalismanData(*talisman);
                HudCreationManager::talismanDialog(*talisman);
            }
            break;
        default: break;
    }
    const auto player = Player::player;
    if (player) {
        // Experience follows from the length of the job and the player's level, and a result of
        // zero or less grants none. The duration must be read before the reset.
        const int xp = toInt(Macro::getXpForAppointmentTime(appointment->getDuration(), player->getLevel()));
        if (xp > 0) player->incXP(xp, getGainSourceForAppointmentType(resolved));
    }
    // Upgrades and construction count as uses too, not only the building's regular work.
    if (const auto data = tile.buildingData()) data->setTimesUsed(data->timesUsed() + 1);
    // Listeners of this event still get the filled slot. The closing event carries no appointment,
    // because the slot has been reset by then.
    dispatch(CustomEvent(Player::kEventPreCompleteAppointment, appointment));
    cleanupAppointmentData(tile, appointment);
    dispatch(CustomEvent(Player::kEventCompleteAppointment));
}

// Ends a job without a result, experience or refund. This is how farm and freeze jobs end, since
// completeAppointment turns them away.
BuildingManager::AppointmentError BuildingManager::cancelAppointment(Tile& tile, AppointmentType type, int slot) {
    const auto appointment = getAppointmentData(tile, type, slot);
    if (!appointment) return kAppointmentErrorNoSuchSlot;
    // Has to come before the cleanup, whose reset would lose the start and remaining time by which
    // the queue is moved up.
    advanceQueuedAppointments(tile, *appointment);
    cleanupAppointmentData(tile, appointment);
    refreshBuilding(tile);
    return kAppointmentErrorNone;
}

namespace {

/// Frees the beasts that the job held; answers whether any was freed for the inventory.
bool releaseBeasts(BuildingAppointmentDataVO& appointment, Tile& tile, double now) {
    switch (appointment.getType()) {
        case BuildingConstants::kAppointmentTypeBreed:
            // The same release serves completed and cancelled breeding. A parent that cannot be
            // found is skipped and the other is still freed.
            for (const int index : {appointment.getParentOnePetIndex(), appointment.getParentTwoPetIndex()}) {
                if (const auto pet = petOf(index)) {
                    pet->setInBreeding(false);
                    resumeFarmHome(*pet, now);
                }
            }
            return true;
        case BuildingConstants::kAppointmentTypeIncubate:
            if (const auto pet = petOf(appointment.getPetIndex())) pet->setInIncubation(false);
            return true;
        case BuildingConstants::kAppointmentTypeFarm:
            // Collects what the habitat has produced while the beast is still entered in the slot.
            if (petOf(appointment.getPetIndex())) BuildingManager::harvestLunarFromTile(tile);
            return false;
        case BuildingConstants::kAppointmentTypeFuse:
            if (const auto base = petOf(appointment.getBasePetIndex())) {
                base->setInFusion(false);
                base->setInFusionAsFeeder(false);
                resumeFarmHome(*base, now);
            }
            if (const auto feeder = petOf(appointment.getFeederPetIndex())) {
                feeder->setInFusion(false);
                feeder->setInFusionAsFeeder(false);
            }
            return true;
        case BuildingConstants::kAppointmentTypeFreeze:
            if (const auto pet = petOf(appointment.getPetIndex())) pet->setInCryo(false);
            return true;
        default: return false;
    }
}

bool isAutoComplete(Type type) {
    return std::ranges::find(BuildingConstants::kAppointmentTypesAutoComplete, type) !=
           BuildingConstants::kAppointmentTypesAutoComplete.end();
}

}  // namespace

void BuildingManager::cleanupAppointmentData(Tile& tile, const Ref<BuildingAppointmentDataVO>& appointment) {
    if (!appointment) return;
    const double now = buildings::now();
    // An idle slot that is cancelled (a building torn down cancels them all) was never counted and paused nothing.
    const bool wasScheduled = appointment->isScheduled();
    // The beasts are found through indices stored in the slot, so they are freed before the reset.
    if (releaseBeasts(*appointment, tile, now)) dispatch(CustomEvent(Player::EVENT_SWAP_INVENTORY_CRITTER));
    if (wasScheduled) {
        // A job that completes by itself may be handled some time after it finished. The jobs it
        // held up then resume from its finish, not from now: with a finish at 1000 handled at
        // 1600, they resume as of 1000. In every other case they resume now.
        const double resumeAt =
            isAutoComplete(appointment->getType()) && appointment->isFinished(now) ? appointment->getFinishTime() : now;
        for (const auto interrupted : getAppointmentTypesInterruptedBy(tile, appointment->getType())) {
            for (const auto& paused : getAppointmentDatas(tile, interrupted, kAppointmentSlotScheduled)) {
                paused->removePause(resumeAt);
            }
        }
    }
    // The type and times read above are needed until here, so the reset follows them. The tile's
    // active count is lowered last, and only for a job that had been scheduled.
    appointment->reset();
    refreshBuilding(tile);
    if (wasScheduled) decActiveTile(tile);
}

}  // namespace driftkin
