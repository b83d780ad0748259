// The building manager's start-up, its set of active tiles, its tick, the animation of a building and a tap on one.

#include <limits>

#include "engine/events/CustomEvent.h"
#include "engine/objects/Pet.h"
#include "engine/objects/Tile.h"
#include "engine/objects/TileDecoPet.h"
#include "engine/tags/MonsterTag.h"
#include "engine/vo/CostVO.h"
#include "game/hud/HudCreationManager.h"
#include "game/hud/homeworld/LunarAnimation.h"
#include "game/hud/main/MainHud.h"
#include "game/player/Player.h"
#include "game/screen/Game.h"
#include "game/tracked/CrystalDataVO.h"
#include "managers/alliances/AllianceManager.h"
#include "managers/beasts/BreedingManager.h"
#include "managers/beasts/EggDataVO.h"
#include "managers/beasts/MonsterManager.h"
#include "managers/beasts/PreviousPetStatsVO.h"
#include "managers/buildings/BuildingAppointmentDataVO.h"
#include "managers/buildings/BuildingDataVO.h"
#include "managers/buildings/BuildingManager.h"
#include "managers/buildings/BuildingManagerState.h"
#include "managers/buildings/BuildingTagVO.h"
#include "managers/data/LocalizationManager.h"
#include "managers/sound/SoundManager.h"
#include "managers/store/StoreItemVO.h"
#include "managers/store/StoreManager.h"
#include "managers/tutorial/TutorialManager.h"

namespace driftkin {
namespace {

// The two periods of the tick: bubbles and timers are refreshed every 5 s, while finished jobs and
// animations are checked each second.
constexpr int kDisplayPeriodMillis = 5000;
constexpr int kTilePeriodMillis = 1000;
// Stands for no incubator found yet. It is the largest int, so an ordinary wait in seconds is
// below it.
constexpr int kNoWait = std::numeric_limits<int>::max();
constexpr char kSourceInteraction[] = "building interaction";

// Compares by address, so it finds this very tile object. The pointer leads into the vector and
// must not be used after an entry has been added or removed.
buildings::ActiveTile* findActive(const Tile& tile) {
    auto& tiles = buildings::state().m_ActiveTiles;
    const auto found = std::ranges::find_if(tiles, [&](const auto& entry) { return entry.tile.get() == &tile; });
    return found == tiles.end() ? nullptr : &*found;
}

/// Gone tiles leave the set.
void pruneActive() {
    // An entry reads as null when its tile is gone, or when decActiveTile has cleared it on
    // purpose.
    std::erase_if(buildings::state().m_ActiveTiles, [](const auto& entry) { return !entry.tile.get(); });
}

void selectTile(Tile& tile) {
    const auto game = Game::getInstance();
    if (game && game->m_MainHud) game->m_MainHud->targetTile(tile);
}

void showInfo(const char* title, const char* text) {
    HudCreationManager::infoDialog(LocalizationManager::msg(title), LocalizationManager::msg(text));
}

/// The dust store grows with the cosmic forge: a player who has none yet is told to build one, as there is nothing
/// to upgrade.
const char* fullDustStoreAdvice(const Player& player) {
    return player.getBuildingTiles(BuildingConstants::kBuildingTypeCosmicForge).empty()
               ? "collect_max_dust_noforge_info"
               : "collect_max_dust_info";
}

}  // namespace

// Start-up

static_assert(BuildingConstants::kAppointmentTypesAll.size() == BuildingConstants::kAppointmentTypeCOUNT,
              "every appointment type is listed once");

// Loads the building data and empties the active set, so buildings have to be managed again after
// it for the tick to see them.
void BuildingManager::init() {
    buildings::loadCatalogue();
    buildings::state().m_ActiveTiles.clear();
    // The art of beasts dropped on tiles; the start-up runs this step after the UI manager's.
    TileDecoPet::cacheModels();
    buildings::state().m_Inited = true;
    LunarAnimation::loadExplosions();
}

bool BuildingManager::inited() {
    return buildings::state().m_Inited;
}

// Works once; later calls return early, so they neither restart the countdowns nor look the sounds
// up again.
void BuildingManager::onGameLoadComplete() {
    auto& state = buildings::state();
    if (state.m_OnGameLoadCompleteCalled) return;
    state.m_OnGameLoadCompleteCalled = true;
    s_TileSelectSoundId = SoundManager::getSoundId("building_select");
    s_ConstructionTileSelectSoundId = SoundManager::getSoundId("building_construction");
    // Both countdowns begin with a whole period, so the first check comes about a second later and
    // the first refresh of the bubbles after five.
    state.s_TileTimerTicks = kTilePeriodMillis;
    state.s_DisplayTimerTicks = kDisplayPeriodMillis;
}

// The active tiles

void BuildingManager::incUpdateTile(Tile& tile) {
    // Must come before findActive, because removing entries moves the others and would leave its
    // pointer wrong.
    pruneActive();
    if (auto* entry = findActive(tile)) {
        // The count is the number of scheduled appointments that keep the tile in the set. A
        // building with two running jobs has 2 and stays until both have been taken off.
        ++entry->count;
    } else {
        buildings::state().m_ActiveTiles.push_back({.tile = tile, .count = 1});
    }
}

// Takes off one appointment. A tile that is not in the set is ignored, so the count does not fall
// below zero for it.
void BuildingManager::decActiveTile(Tile& tile) {
    auto* entry = findActive(tile);
    if (!entry) return;
    // The entry is cleared rather than erased on the spot, and the pruning that follows removes it
    // with any others that are gone.
    if (--entry->count <= 0) entry->tile = nullptr;
    pruneActive();
}

// For a single appointment scheduled on a building that is already managed; manageBuilding counts
// those that exist when the building comes in.
void BuildingManager::countScheduledAppointment(Tile& tile) {
    incUpdateTile(tile);
}

// Adds one count for each appointment already scheduled, whatever its type, so that a building
// loaded with running jobs is ticked. A building with none does not enter the set, but is still
// refreshed once.
void BuildingManager::manageBuilding(Tile& tile) {
    for (const auto type : kAppointmentTypesAll) {
        for (std::size_t i = 0; i < getAppointmentDatas(tile, type, kAppointmentSlotScheduled).size(); ++i) {
            incUpdateTile(tile);
        }
    }
    if (buildings::isBuildingType(tile, kBuildingTypeCommTower) && Player::player) {
        // The communication tower's animation depends on the alliance, so it has to be redrawn
        // when fresh alliance data arrives.
        Player::player->addEventListener(Player::EVENT_ALLIANCE_REFRESH_COMPLETE, &onAllianceRefreshComplete);
    }
    refreshBuilding(tile);
}

// The mirror of manageBuilding. It takes off one count for each appointment scheduled at this
// moment, so it must run before these are cancelled and not in addition to their own decrements.
void BuildingManager::unmanageBuilding(Tile& tile) {
    for (const auto type : kAppointmentTypesAll) {
        for (std::size_t i = 0; i < getAppointmentDatas(tile, type, kAppointmentSlotScheduled).size(); ++i) {
            decActiveTile(tile);
        }
    }
    if (buildings::isBuildingType(tile, kBuildingTypeCommTower) && Player::player) {
        // Names the same function as the registration, which is how the listener is found again.
        Player::player->removeEventListener(Player::EVENT_ALLIANCE_REFRESH_COMPLETE, &onAllianceRefreshComplete);
    }
}

void BuildingManager::clearUpdateTiles() {
    buildings::state().m_ActiveTiles.clear();
}

// Goes over all the player's towers and not a particular one, as the event does not say which tile
// it concerns.
void BuildingManager::onAllianceRefreshComplete() {
    if (!Player::player) return;
    for (const auto& tile : Player::player->getBuildingTiles(kBuildingTypeCommTower)) refreshBuilding(*tile);
}

// The tick

void BuildingManager::update(int elapsedMillis) {
    auto& state = buildings::state();
    // The countdowns go down by the elapsed milliseconds and fire below zero. Adding the period,
    // instead of setting it, keeps the overshoot: 30 left minus 50 is -20, and the next period
    // starts at 4980.
    state.s_DisplayTimerTicks -= elapsedMillis;
    if (state.s_DisplayTimerTicks < 0) {
        state.s_DisplayTimerTicks += kDisplayPeriodMillis;
        updateBuildingInfos();
    }
    // Fires at most once per call. After a pause of 3 s the rest is made up one check at a time,
    // by the calls that follow.
    state.s_TileTimerTicks -= elapsedMillis;
    if (state.s_TileTimerTicks < 0) {
        state.s_TileTimerTicks += kTilePeriodMillis;
        checkTileUpdates();
    }
}

void BuildingManager::updateBuildingInfos() {
    for (const auto& tile : buildings::activeTiles()) updateBuildingInfo(*tile);
}

void BuildingManager::checkTileUpdates() {
    // Nothing completes by itself outside play mode. If there is no game object at all, the check
    // goes ahead.
    if (Game::getInstance() && Game::gameMode() != GameMode::GAME_MODE_PLAY) return;
    // Read once, so that all tiles in this pass are judged by the same moment.
    const double now = buildings::now();
    for (const auto& tile : buildings::activeTiles()) {
        bool completed = false;
        // Finished jobs of types outside this list are left in their slots, where a tap on the
        // building can hand them out.
        for (const auto type : kAppointmentTypesAutoComplete) {
            for (const auto& appointment : getAppointmentDatasForType(*tile, type)) {
                if (appointment->isFinished(now)) {
                    completeAppointment(*tile, type, appointment->getSlot());
                    completed = true;
                }
            }
        }
        // A tile on which something has just completed is passed over here and takes its turn at
        // the next check.
        if (!completed) updateBuildingAnimation(*tile);
    }
}

// Animation

void BuildingManager::updateBuildingAnimation(Tile& tile) {
    const auto data = tile.buildingData();
    if (!data || !tile.getBuildingTag()) return;
    const int upgrade = data->upgrade();
    // The order of these tests is the order of importance: construction, upgrade, the building's
    // own job, an alliance challenge for the tower, and last the idle stage.
    if (hasAppointment(tile, kAppointmentTypeConstruction, kAppointmentSlotWorking)) {
        tile.gotoBuildingAnimation(upgrade, Tile::kStageConstruction);
    } else if (hasAppointment(tile, kAppointmentTypeUpgrade, kAppointmentSlotWorking)) {
        // An upgrade shows the building site of the level to come: a building at upgrade 2 is
        // drawn with the construction stage of 3.
        tile.gotoBuildingAnimation(upgrade + 1, Tile::kStageConstruction);
    } else if (getAppointmentTypeDefaultForTile(tile) != kAppointmentTypeDefault &&
               hasAppointment(tile, kAppointmentTypeDefault, kAppointmentSlotWorking)) {
        // Reached only for a building that has a job type of its own. For one without, the lookup
        // answers kAppointmentTypeDefault and the working stage is not tried.
        tile.gotoBuildingAnimation(upgrade, Tile::kStageWorking);
    } else if (buildings::isBuildingType(tile, kBuildingTypeCommTower) && AllianceManager::isInAllianceChallenge()) {
        tile.gotoBuildingAnimation(upgrade, Tile::kStageWorking);
    } else {
        tile.gotoBuildingAnimation(upgrade, Tile::kStageIdle);
    }
}

// Brings animation, bubbles with timer, and beasts up to date together. The tick runs the first
// two at their own pace and leaves out the beasts.
void BuildingManager::refreshBuilding(Tile& tile) {
    updateBuildingAnimation(tile);
    updateBuildingInfo(tile);
    updateBuildingOverlays(tile);
}

// A tap on a building

namespace {

// Hatches the egg and shows the pet, but completes the appointment only when the dialog calls
// back. Until then the slot stays finished and a further tap comes through here again.
void tapIncubator(Tile& tile, const BuildingAppointmentDataVO& finished) {
    // attemptEggHatch writes to the appointment, storing the pet and resetting the egg, so the
    // const has to go.
    auto appointment = Ref<BuildingAppointmentDataVO>(const_cast<BuildingAppointmentDataVO*>(&finished));
    const auto egg = appointment->getEggData();
    Ref<MonsterTag> species;
    // An id of -1 means that the egg names no species. It may have hatched on an earlier tap, in
    // which case the pet stored in the appointment tells the species.
    if (egg->getMonsterId() != -1) {
        species = MonsterManager::getTagById(egg->getMonsterId());
    } else if (const auto hatched = Player::player->getPetByPetIndex(appointment->getPetIndex())) {
        species = hatched->tag;
    }
    const auto storeEgg =
        species ? StoreManager::getStoreEggFromRarityAndElement(species->rarityId, species->elementId) : nullptr;
    // The store price is noted before hatching, to be compared with the one afterwards. The
    // species, too, has to be known by now, since hatching resets the egg.
    const auto priceBefore = storeEgg && !storeEgg->getCosts().empty() ? storeEgg->getCosts().front()->value : 0.0;
    const auto pet = BuildingManager::attemptEggHatch(*appointment);
    if (!pet) return;
    Player::preloadSelectedPetImage(*pet);
    // Type and slot are copied so that the callback can complete the job without holding on to the
    // appointment.
    const auto type = appointment->getType();
    const int slot = appointment->getSlot();
    HudCreationManager::newPetDialog(*pet, kSourceInteraction, [tile = Ref<Tile>(tile), type, slot] {
        BuildingManager::completeAppointment(*tile, type, slot);
    });
    const auto priceAfter = storeEgg && !storeEgg->getCosts().empty() ? storeEgg->getCosts().front()->value : 0.0;
    // Store eggs of this rarity are reset only if the hatching moved the price: 100 before and 120
    // after does it, 100 and 100 does not.
    if (species && priceAfter != priceBefore) StoreManager::resetEggsOfRarity(species->rarityId);
}

void tapFusion(Tile& tile, BuildingAppointmentDataVO& fusion) {
    const auto base = Player::player->getPetByPetIndex(fusion.getBasePetIndex());
    // With no base pet there are no results to show, but the job is still completed, or the slot
    // would stay taken.
    if (!base) {
        BuildingManager::completeAppointment(tile, fusion.getType(), fusion.getSlot());
        return;
    }
    // The stats from before are copied now, because after completion the same pet object is read
    // again to work out the difference. Taking them later would leave nothing to compare.
    PreviousPetStatsVO stats(base->attack(), base->defense(), base->maxHealth(), base->speed(), 0, base->power());
    BuildingManager::completeAppointment(tile, fusion.getType(), fusion.getSlot());
    stats.SubtractDifference(base->attack(), base->defense(), base->maxHealth(), base->speed(), base->power());
    Player::player->increaseFusionCount();
    HudCreationManager::resultsDialogFusePets(*base, stats);
}

/// Hands out the finished job of the building's own type.
void collectFinished(Tile& tile, const BuildingTagVO& tag) {
    using BM = BuildingManager;
    const auto& kind = tag.type;
    if (kind == BM::kBuildingTypeBreeding) {
        // Breeding looks at slot 0 alone. The caller has already found the building's own job
        // finished, and the appointment is used without a null check.
        const auto breeding = BM::getAppointmentData(tile, BM::kAppointmentTypeDefault, 0);
        const auto type = breeding->getType();
        const int slot = breeding->getSlot();
        // The egg leaves the slot when the dialog calls back, not at the tap, so the egg data
        // handed to the dialog is still the appointment's own.
        HudCreationManager::newEggDialog(
            *breeding->getEggData(), kSourceInteraction,
            [tile = Ref<Tile>(tile), type, slot] { BM::completeAppointment(*tile, type, slot); }, tile);
    } else if (kind == BM::kBuildingTypeIncubation) {
        if (const auto incubation =
                BM::getAppointmentData(tile, BM::kAppointmentTypeIncubate, BM::kAppointmentSlotFinished)) {
            tapIncubator(tile, *incubation);
        }
    } else if (kind == BM::kBuildingTypeCrystallizer) {
        if (const auto crystallize =
                BM::getAppointmentData(tile, BM::kAppointmentTypeCrystallize, BM::kAppointmentSlotFinished)) {
            // The dialog opens after the slot has been completed, so it gets a copy of the crystal
            // and not the data held by the appointment.
            auto crystal = make<CrystalDataVO>();
            crystal->copy(*crystallize->getCrystalData());
            BM::completeAppointment(tile, crystallize->getType(), crystallize->getSlot());
            HudCreationManager::newCrystalDialog(*crystal);
        }
    } else if (kind == BM::kBuildingTypeFusion) {
        if (const auto fusion = BM::getAppointmentData(tile, BM::kAppointmentTypeFuse, BM::kAppointmentSlotFinished)) {
            tapFusion(tile, *fusion);
        }
    } else if (kind == BM::kBuildingTypeCosmicForge) {
        if (const auto craft =
                BM::getAppointmentData(tile, BM::kAppointmentTypeCraftRecipe, BM::kAppointmentSlotFinished)) {
            // The forge hands over its result at once, without a dialog of its own. One tap takes
            // one finished slot.
            BM::completeAppointment(tile, craft->getType(), craft->getSlot());
        }
    } else {
        // Types without a result to hand out by tapping, the laboratory among them, are just
        // selected.
        selectTile(tile);
    }
}

}  // namespace

void BuildingManager::handleBuildingClick(Tile& tile) {
    const auto data = tile.buildingData();
    const auto tag = tile.getBuildingTag();
    if (!data || !tag) return;
    auto& state = buildings::state();
    const auto player = Player::player;
    // Below 0 plays the general selection sound, 0 plays nothing, and a number above 0 plays that
    // sound.
    int sound = -1;
    if (tag->type == kBuildingTypeCommTower && data->upgrade() > 0 && !Player::sessionHasName()) {
        // Alliances need a player name, so it is asked for first and the alliance screen follows.
        // A player who has a name falls through to the ordinary selection below.
        HudCreationManager::setPlayerNameDialog([] { AllianceManager::displayAllianceUI(); });
    } else if (tag->type == kBuildingTypeArena && !TutorialManager::canAccessArena()) {
        showInfo("Arena", "arena_locked");
    } else if (tag->type == kBuildingTypeHabitat) {
        sound = tag->m_SoundId;
        // A tap harvests only when there is room in the store. Otherwise the farms would be
        // restarted and their lunar lost for nothing.
        if (isHabitatThresholdMet(tile) && player && !player->hasMaxCurrency()) {
            // No selection sound while lunar is being collected.
            sound = 0;
            harvestLunarFromTile(tile);
            tile.setPlayfieldMode(Tile::kPlayfieldModeDefault);
        } else {
            selectTile(tile);
            // If lunar is ready and the tap still came here, a full store is the usual reason. The
            // flag keeps the explanation from opening again at each tap.
            if (isHabitatThresholdMet(tile) && !state.m_maxLunarDialogShown) {
                state.m_maxLunarDialogShown = true;
                showInfo("collect_max_lunar_title", "collect_max_lunar_info");
            }
        }
    } else if (tag->type == kBuildingTypeCosmicDustCollector) {
        sound = tag->m_SoundId;
        if (isCosmicDustCollectorThresholdMet(tile) && player && !player->hasMaxDust()) {
            harvestDustFromTile(tile);
        } else {
            selectTile(tile);
            if (isCosmicDustCollectorThresholdMet(tile) && !state.m_maxDustDialogShown) {
                state.m_maxDustDialogShown = true;
                // Without a player the forge cannot be looked up, so the general advice is shown.
                showInfo("collect_max_dust_title", player ? fullDustStoreAdvice(*player) : "collect_max_dust_info");
            }
        }
    } else if (getAppointmentTypeDefaultForTile(tile) != kAppointmentTypeDefault && isAppointmentFinished(tile)) {
        sound = tag->m_SoundId;
        collectFinished(tile, *tag);
    } else {
        if (hasAppointment(tile, kAppointmentTypeConstruction, kAppointmentSlotWorking) ||
            hasAppointment(tile, kAppointmentTypeUpgrade, kAppointmentSlotWorking)) {
            sound = s_ConstructionTileSelectSoundId;
        }
        selectTile(tile);
    }
    // Runs after every branch, since the tap may have emptied a slot or a store and the bubbles
    // would otherwise wait for the next refresh.
    updateBuildingInfo(tile);
    if (sound > 0) {
        SoundManager::playById(sound);
    } else if (sound < 0) {
        SoundManager::playById(s_TileSelectSoundId);
    }
}

// Eggs and incubators

Ref<Pet> BuildingManager::attemptEggHatch(BuildingAppointmentDataVO& appointment) {
    // Gives the pet of a finished incubation and null for other jobs or ones still running. It may
    // be called again for the same appointment and then returns the same pet.
    if (appointment.getType() != kAppointmentTypeIncubate || !appointment.isFinished(buildings::now())) return nullptr;
    const auto player = Player::player;
    if (!player) return nullptr;
    const auto egg = appointment.getEggData();
    // An egg that is no longer valid has been hatched before, so the pet stored at that time is
    // returned and no second one is made.
    if (!egg->isValid()) return player->getPetByPetIndex(appointment.getPetIndex());
    const auto pet = BreedingManager::hatchEgg(*egg);
    if (!pet) return nullptr;
    pet->setInIncubation(true);
    // The index is the link between the slot and its pet once the egg has been reset; without it a
    // second call could not find the pet.
    appointment.setPetIndex(pet->getIndex());
    egg->reset();
    if (pet->tag) player->increaseIncubationCount(*pet->tag);
    return pet;
}

Ref<Tile> BuildingManager::getFirstIncubator() {
    if (!Player::player) return nullptr;
    const auto incubators = Player::player->getBuildingTiles(kBuildingTypeIncubation);
    return incubators.empty() ? nullptr : incubators.front();
}

// Returns the first incubator that would accept the egg now. If none does, it picks the one with
// the shortest wait, and null if there is nothing to wait for.
Ref<Tile> BuildingManager::getBestIncubator(const AppointmentOptions& options) {
    if (!Player::player) return nullptr;
    const double now = buildings::now();
    Ref<Tile> candidate;
    int bestWait = kNoWait;
    for (const auto& tile : Player::player->getBuildingTiles(kBuildingTypeIncubation)) {
        if (canScheduleAppointment(*tile, kAppointmentTypeIncubate, kAppointmentSlotIdle, options) ==
            kAppointmentErrorNone) {
            return tile;
        }
        const auto eggs = getAppointmentDatas(*tile, kAppointmentTypeIncubate, kAppointmentSlotAny,
                                              kAppointmentSortTimeCompleted, false);
        // An incubator that refuses the egg and holds none itself gives no time to wait for, and
        // the first entry below needs a list that is not empty.
        if (eggs.empty()) continue;
        const double left = eggs.front()->getFinishTime() - now;
        // Kept within the range of an int before the conversion. At time 1000, a finish at 1300 is
        // a wait of 300 and one at 980 is 0.
        const int wait = left <= 0 ? 0 : left >= kNoWait ? kNoWait : toInt(left);
        // Strictly less, so the earlier of two equal incubators wins, and one with a wait at the
        // limit is not chosen.
        if (wait < bestWait) {
            bestWait = wait;
            candidate = tile;
        }
    }
    return candidate;
}

void BuildingManager::deactivateBuilding(Tile& tile) {
    const auto data = tile.buildingData();
    if (!data) return;
    for (const auto type : kAppointmentTypesAll) {
        // A copy, since the getter returns a reference to the building's own list and cancelling
        // may change that list during the loop.
        const auto list = data->getAppointmentDatasForType(type);
        for (const auto& appointment : list) cancelAppointment(tile, type, appointment->getSlot());
    }
    // Last, because cancelling still works with the appointments of this record.
    data->destroy();
}

}  // namespace driftkin
