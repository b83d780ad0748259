// Homes for eggs and beasts: the flows in which the player picks a building, and the repair of beasts without one.

#include <stdexcept>

#include "engine/events/CustomEvent.h"
#include "engine/objects/Pet.h"
#include "engine/objects/Tile.h"
#include "engine/playfield/Playfield.h"
#include "engine/tags/MonsterTag.h"
#include "game/Debug.h"
#include "game/hud/HudCreationManager.h"
#include "game/player/Player.h"
#include "managers/beasts/EggDataVO.h"
#include "managers/beasts/MonsterRarityManager.h"
#include "managers/buildings/BuildingAppointmentDataVO.h"
#include "managers/buildings/BuildingDataVO.h"
#include "managers/buildings/BuildingManager.h"
#include "managers/buildings/BuildingManagerState.h"
#include "managers/buildings/BuildingTagVO.h"
#include "managers/data/LocalizationManager.h"
#include "managers/sound/SoundManager.h"
#include "managers/store/StoreManager.h"
#include "managers/telemetry/StatsManager.h"
#include "managers/tutorial/TutorialManager.h"

namespace driftkin {
namespace {

using BM = BuildingManager;

constexpr int kBeastPowerTutorialDialog = 37;
// The limit is inclusive: with three pets on the player's list a new beast still joins the party,
// with four it does not.
constexpr std::size_t kFewBeasts = 3;

// Marks the beast's id at its current evolution stage as owned, and writes only when that pair is
// not marked yet. Without a player it does nothing.
void recordOwned(const Monster& monster) {
    const auto player = Player::player;
    if (player && !player->hasOwnedMonsterByIdAndEvolution(monster.id(), monster.getEvolutionStage())) {
        player->setMonsterEncounterDataOwned(monster.id(), monster.getEvolutionStage());
    }
}

/// A new beast joins the party while the player has few, and the ship's size may call for a word.
void welcomeNewBeast(int petIndex) {
    // The player must exist by now. Both callers, completeNewPetPlacement and
    // completeNewMonsterPlacement, have already used it when they get here.
    const auto player = Player::player;
    const auto pet = player->getPetByPetIndex(petIndex);
    // An index that finds no pet skips this event and the party, but the tutorial below is still
    // considered.
    if (pet) player->dispatchEvent(CustomEvent(Player::kPlaceNewPet, pet->id()));
    // The party grew without the party editor, which is what otherwise announces a new size: missions that count
    // the party's beasts must hear of it now, not at the next start.
    if (pet && player->pets.size() <= kFewBeasts && !pet->inCryo() && player->autoPlacePetInParty(petIndex) >= 0) {
        // The call to autoPlacePetInParty does the placing and stands last in the condition, so a
        // beast in cryo or one too many never reaches it. A negative result means that the party
        // did not change, and then nothing is announced.
        player->dispatchEvent(CustomEvent(Player::kEventPartySizeChanged));
    }
    if (TutorialManager::showBeastPowerDialog()) {
        TutorialManager::showTutorialDialog(kBeastPowerTutorialDialog);
        TutorialManager::setTutorialDialogViewed(kBeastPowerTutorialDialog);
    }
}

void showInfo(const char* title, const char* text) {
    HudCreationManager::infoDialog(LocalizationManager::msg(title), LocalizationManager::msg(text));
}

/// Whether the building, other than `refusing`, would take the beast now.
bool anotherTakes(const Tile& refusing, const Monster& beast, const char* type) {
    // An owned beast is judged by its index, which brings in the rule on putting the player's
    // beasts into a vault. A beast not owned yet has no index and is judged as a monster.
    const auto* pet = dynamic_cast<const Pet*>(&beast);
    for (const Ref<Tile>& tile : Player::player->getBuildingTiles(type)) {
        if (tile.get() == &refusing) continue;
        const TileSelectResult verdict = pet ? BM::validPetPlacementLocation(pet->getIndex(), *tile)
                                             : BM::validPetPlacementLocation(const_cast<Monster&>(beast), *tile);
        // Only a plain yes counts. kTileSelectInvalidButPossible is a refusal too, and advice
        // built on it would send the player to another building that turns the beast away.
        if (verdict == kTileSelectValid) return true;
    }
    return false;
}

/// What the player can do about a habitat that refuses a beast, in sentences that hold for the player's buildings
/// and store as they are now: the upgrade of this habitat (or when upgrades open), when `upgradeHelps` and the notice
/// does not name it already; another habitat with room, or one to buy for a beast that a new habitat houses; a Cryo
/// Vault to keep the beast meanwhile; and, for a beast that waits in its incubator, a second incubator.
std::string roomAdvice(const Tile& habitat, const Monster& beast, bool upgradeHelps, bool upgradeNamed) {
    std::vector<std::string> advice;
    const auto say = [&](const char* key) { advice.push_back(LocalizationManager::msg(key)); };
    // This case comes first on purpose: even when the notice has named the upgrade, the player
    // must hear that upgrades are not open yet.
    if (upgradeHelps && !TutorialManager::canUpgradeBuilding()) {
        say("room_advice_upgrade_later");
    } else if (upgradeHelps && !upgradeNamed) {
        say("room_advice_upgrade");
    }
    // A purchase is advised only when the shop button is shown as well as the store having another
    // such building to offer.
    const auto storeSells = [](const char* type) {
        return TutorialManager::showShopButton() && StoreManager::offersAnotherBuilding(type);
    };
    // A new habitat stands at level 1, so only a beast that level 1 houses can move into it. A
    // rarity of order 0 gives 0 + 1 = 1 and passes; order 2 gives 3 and does not. A beast without
    // a tag passes.
    const bool newHabitatHouses = !beast.tag || BuildingManager::habitatLevelHousing(beast.tag->rarityId) <= 1;
    // Room that exists now goes before a purchase, so at most one of the two habitat sentences
    // appears.
    if (anotherTakes(habitat, beast, BM::kBuildingTypeHabitat)) {
        say("room_advice_other_habitat");
    } else if (newHabitatHouses && storeSells(BM::kBuildingTypeHabitat)) {
        say("room_advice_build_habitat");
    }
    // Buying a vault is advised only to a player who has none. If there are vaults but none takes
    // the beast, nothing is said about cryo.
    if (anotherTakes(habitat, beast, BM::kBuildingTypeCryo)) {
        say("room_advice_cryo");
    } else if (Player::player->getBuildingTiles(BM::kBuildingTypeCryo).empty() && storeSells(BM::kBuildingTypeCryo)) {
        say("room_advice_buy_cryo");
    }
    const auto* pet = dynamic_cast<const Pet*>(&beast);
    // A beast not owned yet fails the cast and gets no incubator sentence.
    if (pet && pet->inIncubation()) {
        const bool onlyIncubator = Player::player->getBuildingTiles(BM::kBuildingTypeIncubation).size() == 1;
        // The second incubator is suggested only to a player with exactly one and a store that
        // sells another; otherwise the sentence is the one about the waiting incubator.
        say(onlyIncubator && storeSells(BM::kBuildingTypeIncubation) ? "room_advice_second_incubator"
                                                                     : "room_advice_incubator_waits");
    }
    std::string text;
    // Each sentence brings its own leading space, so the result can be appended straight to a
    // notice, and no advice gives an empty string that changes nothing.
    for (const std::string& sentence : advice) text += " " + sentence;
    return text;
}

/// The notice of a full habitat. Its upgrade dialog lists no room for beasts, so the notice says whether an
/// upgrade makes room: the first levels each house one more beast, the later ones none.
std::string fullHabitatAdvice(const Tile& habitat, const Monster& beast) {
    // The building record is read without a check, so the habitat passed in must have one.
    const int level = habitat.buildingData()->upgrade();
    // Compares this level with the next. If level 2 held two beasts and level 3 three, the upgrade
    // would make room; with equal capacities the player is told that no more room comes.
    const bool upgradeMakesRoom = habitat.getBeastCapacity(level + 1) > habitat.getBeastCapacity(level);
    // The last argument is false because this notice leaves the upgrade for roomAdvice to mention.
    return LocalizationManager::msg(upgradeMakesRoom ? "infodialog_3_info" : "habitat_full_no_more_room_info") +
           roomAdvice(habitat, beast, upgradeMakesRoom, false);
}

// Searches the tiles in the given order and returns the first scheduled appointment of this type
// that holds the pet, or nullptr. Idle slots are not looked at.
Ref<BuildingAppointmentDataVO> homeIn(const std::vector<Ref<Tile>>& tiles, BM::AppointmentType type, int petIndex) {
    for (const auto& tile : tiles) {
        for (const auto& home : BM::getAppointmentDatas(*tile, type, BM::kAppointmentSlotScheduled)) {
            if (home->getPetIndex() == petIndex) return home;
        }
    }
    return nullptr;
}

// Judges a tile for one beast, given either as an owned pet or as a monster; if both came, the pet
// would count. A refusing habitat or vault yields kTileSelectInvalidButPossible, while other
// buildings that cannot take the beast yield kTileSelectInvalid.
TileSelectResult verdict(const Ref<Pet>& pet, const Ref<Monster>& monster, const Tile& tile) {
    if (!pet && !monster) return kTileSelectInvalid;
    if (!tile.buildingData()) return kTileSelectInvalid;
    const bool cryo = buildings::isBuildingType(tile, BM::kBuildingTypeCryo);
    // Asked before the slots, so even a vault with room refuses a beast that the player cannot
    // spare. A pet already in cryo is exempt, since moving it between vaults takes nothing away.
    if (pet && !pet->inCryo() && cryo && !Player::player->canRemovePet()) return kTileSelectInvalidButPossible;
    // Exactly one of the two fields identifies the beast: a pet goes by its index with no monster,
    // a monster goes with the index -1.
    const AppointmentOptions options{.petIndex = pet ? pet->getIndex() : -1, .monster = pet ? nullptr : monster};
    // A habitat takes a beast as a farm job and a vault as a freeze job, so success with either
    // type is enough and the building's kind need not be known here.
    if (BM::canScheduleAppointment(tile, BM::kAppointmentTypeFarm, BM::kAppointmentSlotIdle, options) ==
            BM::kAppointmentErrorNone ||
        BM::canScheduleAppointment(tile, BM::kAppointmentTypeFreeze, BM::kAppointmentSlotIdle, options) ==
            BM::kAppointmentErrorNone) {
        return kTileSelectValid;
    }
    if (cryo || buildings::isBuildingType(tile, BM::kBuildingTypeHabitat)) return kTileSelectInvalidButPossible;
    return kTileSelectInvalid;
}

/// A building that takes the beast as a farm or a freeze.
bool validPetLocation(const Pet& pet, const Tile& tile) {
    if (!tile.buildingData()) return false;
    // Unlike verdict, this does not ask canRemovePet; it tells only whether the building itself
    // would accept the pet.
    const AppointmentOptions options{.petIndex = pet.getIndex()};
    return BM::canScheduleAppointment(tile, BM::kAppointmentTypeFarm, BM::kAppointmentSlotIdle, options) ==
               BM::kAppointmentErrorNone ||
           BM::canScheduleAppointment(tile, BM::kAppointmentTypeFreeze, BM::kAppointmentSlotIdle, options) ==
               BM::kAppointmentErrorNone;
}

/// An incubator that can take the egg now.
TileSelectResult validEggLocation(const Ref<EggDataVO>& egg, const Tile& tile) {
    // The record is tested first, so a tile without one is refused before any scheduling question.
    // Every refusal is a plain invalid, with no middle verdict as beasts have.
    return tile.buildingData() &&
                   BM::canScheduleAppointment(tile, BM::kAppointmentTypeIncubate, BM::kAppointmentSlotIdle,
                                              {.eggData = egg}) == BM::kAppointmentErrorNone
               ? kTileSelectValid
               : kTileSelectInvalid;
}

}  // namespace

// Eggs

void BuildingManager::startEggPlacement(EggDataVO& egg, const std::string& source, Callback<void()> onPlaced,
                                        bool autoComplete) {
    // The selection may end long after this call returns, so the callbacks hold the egg by this
    // reference instead of the parameter.
    auto held = Ref<EggDataVO>(egg);
    if (autoComplete) {
        // The automatic path opens no tile selection. Without a suitable incubator it ends
        // quietly: nothing is paid and onPlaced is not called.
        if (const auto incubator = getBestIncubator({.eggData = held})) {
            completeEggLocation(egg, source, onPlaced, true, *incubator);
        }
        return;
    }
    const auto playfield = Playfield::getInstance();
    if (!playfield) return;
    // The first callback judges tiles and the second finishes with the chosen one. The egg flow
    // passes no callbacks for a cancelled selection or a refused tile.
    playfield->startTileSelect(
        [held](Tile& tile) { return validEggLocation(held, tile); },
        [held, source, onPlaced](Tile& tile) { completeEggLocation(*held, source, onPlaced, false, tile); });
}

void BuildingManager::completeEggLocation(EggDataVO& egg, const std::string& source, const Callback<void()>& onPlaced,
                                          bool selectTile, Tile& tile) {
    const AppointmentOptions options{.eggData = Ref<EggDataVO>(egg)};
    // Asked again at the moment of placement, because the tile may have changed since it was
    // judged. A refusal leaves the egg unplaced without payment, statistics or callback.
    if (canScheduleAppointment(tile, kAppointmentTypeIncubate, kAppointmentSlotIdle, options) !=
        kAppointmentErrorNone) {
        return;
    }
    // Incubation goes through the paying call, while homes for beasts are scheduled without
    // payment.
    payForAndScheduleAppointment(tile, kAppointmentTypeIncubate, kAppointmentSlotIdle, options);
    StatsManager::event("new_egg", {{"funnel", "keep"}, {"source", source}, {"monster", egg.getMonsterId()}});
    if (onPlaced) onPlaced();
    // Comes after onPlaced, so the caller has finished its own work before the building reacts to
    // the click. Only the automatic path asks for this, as there the player has clicked no tile.
    if (selectTile) handleBuildingClick(tile);
}

// Beasts the player owns

void BuildingManager::startNewPetPlacement(int petIndex, const std::string& source, Callback<void()> onPlaced,
                                           const TileSelectOptions& options, Callback<void()> onCancelled) {
    // Wraps the caller's callback: the beast gets its home first, then completeNewPetPlacement
    // reports it, calls onPlaced and welcomes the beast.
    startPetPlacement(
        petIndex, [petIndex, source, onPlaced] { completeNewPetPlacement(petIndex, source, onPlaced); }, options,
        std::move(onCancelled));
}

void BuildingManager::startPetPlacement(int petIndex, Callback<void()> onPlaced, const TileSelectOptions& options,
                                        Callback<void()> onCancelled) {
    const auto playfield = Playfield::getInstance();
    if (!playfield) return;
    // The callbacks keep the index, not the pet, and look the pet up each time, so a pet that is
    // gone by then gives an invalid verdict instead of a stale object.
    playfield->startTileSelect([petIndex](Tile& tile) { return validPetPlacementLocation(petIndex, tile); },
                               [petIndex, onPlaced](Tile& tile) { completePetPlacement(petIndex, onPlaced, tile); },
                               std::move(onCancelled),
                               [petIndex](Tile& tile) {
                                   // Explains a refused tile, but only while the pet can still be
                                   // found.
                                   if (const auto pet = Player::player->getPetByPetIndex(petIndex)) {
                                       invalidPetLocation(tile, *pet);
                                   }
                               },
                               Playfield::LAYER_FOREGROUND, options);
}

void BuildingManager::completePetPlacement(int petIndex, const Callback<void()>& onPlaced, Tile& tile) {
    const AppointmentOptions options{.petIndex = petIndex};
    // Habitats and vaults share this path, so the default type is passed in place of farm or
    // freeze. The check repeats the earlier verdict because the tile may have changed during the
    // selection.
    if (canScheduleAppointment(tile, kAppointmentTypeDefault, kAppointmentSlotIdle, options) != kAppointmentErrorNone) {
        return;
    }
    scheduleAppointment(tile, kAppointmentTypeDefault, kAppointmentSlotIdle, options);
    SoundManager::play("habitat_selected");
    // Ownership is recorded before onPlaced, so the callback already finds the beast marked as
    // owned.
    if (const auto pet = Player::player->getPetByPetIndex(petIndex)) recordOwned(*pet);
    if (onPlaced) onPlaced();
}

void BuildingManager::completeNewPetPlacement(int petIndex, const std::string& source,
                                              const Callback<void()>& onPlaced) {
    const auto pet = Player::player->getPetByPetIndex(petIndex);
    // The statistics are sent even if the pet cannot be found, with -1 as its id.
    StatsManager::event("new_pet", {{"funnel", "keep"}, {"source", source}, {"monster", pet ? pet->id() : -1}});
    // The caller's callback runs before the welcome, which may place the beast in the party and
    // open a tutorial dialog.
    if (onPlaced) onPlaced();
    welcomeNewBeast(petIndex);
}

// Beasts the player does not own yet

void BuildingManager::startNewMonsterPlacement(Monster& monster, const std::string& source, Callback<void()> onPlaced,
                                               const TileSelectOptions& options) {
    auto held = Ref<Monster>(monster);
    // The pet is made only in this callback, after a tile has accepted the monster. A selection
    // that the player abandons therefore leaves no new pet behind.
    startMonsterPlacement(
        monster, [held, source, onPlaced](Tile& tile) { completeNewMonsterPlacement(*held, source, onPlaced, tile); },
        options);
}

void BuildingManager::startMonsterPlacement(Monster& monster, Callback<void(Tile&)> onPlaced,
                                            const TileSelectOptions& options) {
    const auto playfield = Playfield::getInstance();
    if (!playfield) return;
    // Keeps the monster for the callbacks, which run after this function has returned.
    auto held = Ref<Monster>(monster);
    playfield->startTileSelect([held](Tile& tile) { return validPetPlacementLocation(*held, tile); },
                               [held, onPlaced](Tile& tile) { completeMonsterPlacement(*held, onPlaced, tile); }, {},
                               [held](Tile& tile) { invalidPetLocation(tile, *held); }, Playfield::LAYER_FOREGROUND,
                               options);
}

// Confirms the tile and hands it to onPlaced, but schedules nothing itself: the monster has no pet
// index yet, so the callback must make the pet and book the slot.
void BuildingManager::completeMonsterPlacement(Monster& monster, const Callback<void(Tile&)>& onPlaced, Tile& tile) {
    if (canScheduleAppointment(tile, kAppointmentTypeDefault, kAppointmentSlotIdle,
                               {.monster = Ref<Monster>(monster)}) != kAppointmentErrorNone) {
        return;
    }
    SoundManager::play("habitat_selected");
    recordOwned(monster);
    if (onPlaced) onPlaced(tile);
}

void BuildingManager::completeNewMonsterPlacement(Monster& monster, const std::string& source,
                                                  const Callback<void()>& onPlaced, Tile& tile) {
    // Only the id, the level and the source pass from the monster to the new pet.
    const auto pet = Player::player->newPetById(monster.id(), monster.level(), source);
    // Without a pet there is nothing to house, so the slot stays free and neither the statistics
    // nor onPlaced follow.
    if (!pet) return;
    // completeMonsterPlacement has just checked this tile for the monster; the booking needs the
    // index of the pet made above.
    scheduleAppointment(tile, kAppointmentTypeDefault, kAppointmentSlotIdle, {.petIndex = pet->getIndex()});
    StatsManager::event("new_pet", {{"funnel", "keep"}, {"source", source}, {"monster", monster.id()}});
    if (onPlaced) onPlaced();
    welcomeNewBeast(pet->getIndex());
}

// Verdicts

TileSelectResult BuildingManager::validPetPlacementLocation(int petIndex, const Tile& tile) {
    // A missing player or an unknown index both become a null pet, which verdict answers with
    // kTileSelectInvalid.
    const auto pet = Player::player ? Player::player->getPetByPetIndex(petIndex) : nullptr;
    return verdict(pet, nullptr, tile);
}

TileSelectResult BuildingManager::validPetPlacementLocation(Monster& monster, const Tile& tile) {
    // With no pet passed, the rule about sparing a beast for the vault does not apply: the player
    // does not own this one yet.
    return verdict(nullptr, Ref<Monster>(monster), tile);
}

// Turns a rarity into the lowest habitat level that houses it: order 0 gives level 1, order 3
// gives level 4.
int BuildingManager::habitatLevelHousing(int rarityId) {
    // A habitat's quality is the rarity whose place in the order is its upgrade level, and levels count from 1.
    return MonsterRarityManager::getRarityOrder(rarityId) + 1;
}

// Picks the notice for a refused tile by its kind and the reason, with construction tested before
// anything else. Tiles that are neither vault nor habitat get no notice.
void BuildingManager::invalidPetLocation(const Tile& tile, const Monster& beast) {
    const bool constructing = isAppointmentScheduled(tile, kAppointmentTypeConstruction);
    if (buildings::isBuildingType(tile, kBuildingTypeCryo)) {
        if (constructing) {
            showInfo("infodialog_23_title", "infodialog_57_info");
        } else if (Player::player && Player::player->canRemovePet()) {
            showInfo("infodialog_23_title", "infodialog_2_info");
        } else {
            showInfo("infodialog_23_title", "infodialog_39_info");
        }
    } else if (buildings::isBuildingType(tile, kBuildingTypeHabitat)) {
        if (constructing) {
            showInfo("infodialog_23_title", "infodialog_57_info");
        } else if (getAppointmentDatas(tile, kAppointmentTypeFarm, kAppointmentSlotIdle).empty()) {
            // No idle farm slot means that the habitat is full, whatever the beast's rarity, so
            // the advice is about room.
            HudCreationManager::infoDialog(LocalizationManager::msg("infodialog_23_title"),
                                           fullHabitatAdvice(tile, beast));
        } else {
            // A slot is free here, so the refusal concerns the beast and not the room. A rarity of
            // order 2 makes the notice name level 3; a beast without a tag falls back to level 1.
            const int level = beast.tag ? habitatLevelHousing(beast.tag->rarityId) : 1;
            // The notice names the level that houses the beast, which the habitat's upgrades reach.
            HudCreationManager::infoDialog(LocalizationManager::msg("infodialog_1_title"),
                                           LocalizationManager::msg("infodialog_1_info", {std::to_string(level)}) +
                                               roomAdvice(tile, beast, BM::hasUpgrade(tile), true));
        }
    }
}

void BuildingManager::finalizePlacePet(Tile& fromTile, BuildingAppointmentDataVO& home, Tile& toTile) {
    // Read before the cancellation below, so that the move does not depend on what the cancelled
    // appointment still holds.
    const int petIndex = home.getPetIndex();
    const AppointmentOptions options{.petIndex = petIndex};
    // The new home is tested before the old one is given up; a refusal leaves the beast where it
    // is.
    if (canScheduleAppointment(toTile, kAppointmentTypeDefault, kAppointmentSlotIdle, options) !=
        kAppointmentErrorNone) {
        return;
    }
    cancelAppointment(fromTile, home.getType(), home.getSlot());
    // The old home is already cancelled, so a failure here would leave the beast with none. It is
    // treated as a broken rule of the program, not as an ordinary refusal.
    if (scheduleAppointment(toTile, kAppointmentTypeDefault, kAppointmentSlotIdle, options) != kAppointmentErrorNone) {
        throw std::logic_error(
            "BuildingManager.scheduleAppointment() failed after canScheduleAppointment() "
            "succeeded, wtf?");
    }
}

bool BuildingManager::hasValidPetLocation(const Pet& pet) {
    if (!Player::player) return false;
    const auto tiles = Player::player->getBuildingTiles();
    // One accepting building among all the player's tiles is enough. The search stops there and
    // books nothing.
    return std::ranges::any_of(tiles, [&](const auto& tile) { return validPetLocation(pet, *tile); });
}

// Homes

Ref<BuildingAppointmentDataVO> BuildingManager::getPetHome(const Pet& pet) {
    if (!Player::player) return nullptr;
    // Habitats are searched as farms, then vaults as freezes. A pet in neither, such as one still
    // in its incubator, yields nullptr.
    if (auto home =
            homeIn(Player::player->getBuildingTiles(kBuildingTypeHabitat), kAppointmentTypeFarm, pet.getIndex())) {
        return home;
    }
    return homeIn(Player::player->getBuildingTiles(kBuildingTypeCryo), kAppointmentTypeFreeze, pet.getIndex());
}

void BuildingManager::findHomesForWaywardPets() {
    const auto player = Player::player;
    if (!player) return;
    // The order of this list is the order of preference: a wayward beast goes to a vault only when
    // no habitat accepts it.
    auto candidates = player->getBuildingTiles(kBuildingTypeHabitat);
    const auto cryo = player->getBuildingTiles(kBuildingTypeCryo);
    candidates.insert(candidates.end(), cryo.begin(), cryo.end());
    // Must come before the search. With no candidate every beast would look homeless, and its jobs
    // would be cancelled for nothing.
    if (candidates.empty()) return;
    // Homeless beasts are gathered first and moved afterwards, so cancelling and booking do not
    // interfere with the walk over the player's pets.
    std::vector<int> homeless;
    for (const auto& pet : player->pets) {
        // Beasts in incubation and feeders in a fusion rightly have no habitat or vault; treating
        // them as wayward would cancel those jobs.
        if (pet->inIncubation() || pet->inFusionAsFeeder()) continue;
        const bool housed = std::ranges::any_of(candidates, [&](const auto& tile) {
            const auto slots = getAppointmentDatasForType(*tile, kAppointmentTypeDefault);
            return std::ranges::any_of(
                slots, [&](const auto& slot) { return slot->isScheduled() && slot->getPetIndex() == pet->getIndex(); });
        });
        if (!housed) homeless.push_back(pet->getIndex());
    }
    for (const int index : homeless) {
        Debug::log("Pet (index:" + std::to_string(index) + ") has no home.");
        // Clears whatever job still holds the index before a home is booked, so an old booking
        // cannot stand beside the new one.
        cancelAppointmentsUsingPet(index);
        if (const auto pet = player->getPetByPetIndex(index)) recordOwned(*pet);
        for (const auto& tile : candidates) {
            // Scheduling serves as the test as well: an error means that this tile refuses and the
            // next is tried. A beast that all tiles refuse stays without a home.
            if (scheduleAppointment(*tile, kAppointmentTypeDefault, kAppointmentSlotIdle, {.petIndex = index}) ==
                kAppointmentErrorNone) {
                Debug::log("Placed wayward pet (index:" + std::to_string(index) + ") in " +
                           tile->getBuildingTag()->name);
                // Stops at the first success; going on could book a second home for the same
                // beast.
                break;
            }
        }
    }
}

void BuildingManager::cancelAppointmentsUsingPet(int petIndex) {
    // An index of -1 is what every job without a second beast holds.
    if (petIndex < 0) return;
    // Covers active tiles of every building type, not just homes, because a beast may be held by
    // any kind of job.
    for (const auto& tile : buildings::activeTiles()) {
        for (const auto type : kAppointmentTypesAll) {
            for (const auto& appointment : getAppointmentDatas(*tile, type, kAppointmentSlotScheduled)) {
                // A job can hold two beasts. One with pet 4 and feeder 7 is cancelled for either
                // index.
                if (appointment->getPetIndex() == petIndex || appointment->getFeederPetIndex() == petIndex) {
                    cancelAppointment(*tile, type, appointment->getSlot());
                }
            }
        }
    }
}

}  // namespace driftkin
