/*
 * Plays the beast side of a journey through the game's own screens and reads the outcome back from
 * the server's records. A save only collects wishes through its chained setters; `prepare` carries
 * them out in up to two earlier starts of the game, with the edits of stored records between them.
 * The egg steps run from the breeding building to the incubator and end in `chooseBuildingFor`,
 * which needs the game to be asking for a building already. The game's own placement check decides
 * which building takes a beast, both here and while a save is made.
 */
#include "support/game/Journey.h"

#include "engine/objects/Pet.h"
#include "engine/objects/Tile.h"
#include "engine/playfield/Playfield.h"
#include "engine/tags/MonsterTag.h"
#include "game/Globals.h"
#include "game/hud/beasts/PetListVerticalCenterSelect.h"
#include "game/hud/beasts/PetSelectorInfo.h"
#include "game/hud/dialog/beasts/NewPetDialog.h"
#include "game/hud/dialog/beasts/breeding/NewEggDialog.h"
#include "game/hud/dialog/beasts/breeding/StartBreedingDialog.h"
#include "game/player/Player.h"
#include "managers/beasts/MonsterRarityTagVO.h"
#include "managers/buildings/BuildingManager.h"
#include "support/game/FirstTutorial.h"
#include "support/game/JourneyScreen.h"

// The driver's steps with beasts, the beasts that the server holds, and the saves that journeys start from.

namespace driftkin::test {
namespace {

using namespace journey;

constexpr int kHabitatStoreItem = 24;
// How many habitats the store sells.
constexpr std::size_t kHabitatStoreLimit = 3;

// A null value gives the fallback and is never converted, so a field that holds nothing reads as
// its default.
int intOr(const Value& value, int fallback) {
    return value.isNull() ? fallback : value.asInt();
}

bool boolOr(const Value& value) {
    return !value.isNull() && value.asBool();
}

/// A habitat with room for the beast, or null.
Ref<Tile> habitatFor(const Pet& pet) {
    // The game's check takes the beast by its index, so the beast must belong to the player before
    // this is asked.
    for (const auto& habitat : Player::player->getBuildingTiles(BuildingManager::kBuildingTypeHabitat)) {
        if (BuildingManager::validPetPlacementLocation(pet.getIndex(), *habitat) == kTileSelectValid) return habitat;
    }
    return nullptr;
}

/// Makes room for one more beast: a habitat bought in the store while it sells them, else one upgraded.
void addHabitatRoom(Journey& journey) {
    // With two habitats a third is bought; with three, the first that still has an upgrade is
    // upgraded. When none has one, nothing happens here, and `raiseKin` throws as its second
    // search finds no place.
    const auto habitats = Player::player->getBuildingTiles(BuildingManager::kBuildingTypeHabitat);
    if (habitats.size() < kHabitatStoreLimit) return void(journey.buyBuilding(kHabitatStoreItem));
    for (const auto& habitat : habitats) {
        if (BuildingManager::hasUpgrade(*habitat)) return void(journey.upgradeBuilding(*habitat));
    }
}

/// Beasts of the starter's species, each made as an egg's beast is and housed; while the habitats are full, another
/// is bought in the store, or one is upgraded once the store sells no more.
void raiseKin(Journey& journey, int count, int level) {
    // The species comes from the first beast the player owns, so the list must not be empty; a
    // played tutorial sees to that.
    const int species = Player::player->pets.front()->id();
    for (int kin = 0; kin < count; ++kin) {
        const Ref<Pet> pet = Player::player->newPetById(species, level, "egg");
        if (!habitatFor(*pet)) addHabitatRoom(journey);
        // Searched afresh, because the habitat that was just bought or upgraded is the one
        // expected to answer now. Room is made at most once for each beast.
        const Ref<Tile> habitat = habitatFor(*pet);
        if (!habitat) throw std::runtime_error("no habitat takes the beast");
        // Living in a habitat is an appointment of the farm type that carries the beast's index;
        // `savedBeasts` finds a beast's habitat by the same type.
        BuildingManager::scheduleAppointment(*habitat, BuildingManager::kAppointmentTypeFarm,
                                             BuildingManager::kAppointmentSlotIdle, {.petIndex = pet->getIndex()});
    }
}

}  // namespace

// The starter also marks that there is an earlier start to play: without it `prepare` returns at
// once, and lunar, fuel or kin set on the save have no effect.
Save Save::afterTutorial(int starter) {
    Save save;
    save.m_Starter = starter;
    return save;
}

// Callable only on a temporary or a moved save, as in `Save::afterTutorial().withLunar(500)`. The
// result is returned by value, so it outlives the temporary it was moved from.
Save Save::withLunar(int amount) && {
    m_Lunar = amount;
    return std::move(*this);
}

Save Save::withStargems(int amount) && {
    m_Stargems = amount;
    return std::move(*this);
}

Save Save::withFuel(int amount) && {
    m_Fuel = amount;
    return std::move(*this);
}

Save Save::withStarterKin(int count, int level) && {
    m_KinCount = count;
    m_KinLevel = level;
    return std::move(*this);
}

void Save::prepare(Journey& journey) const {
    if (!m_Starter) return;
    // The session runs in a copy of this process, so nothing it sets in memory comes back; the
    // player's id returns as text.
    const std::string left = journey.playEarlierStart([this] {
        playTheFirstTutorial(*m_Starter);
        Journey::runFor(2000);
        // Closing waits until the game has sent what it holds, so the records are on the server
        // before they are edited below.
        Journey::closeTheWindow();
        return std::to_string(Globals::playerID);
    });
    const std::int64_t playerId = left.empty() ? 0 : std::stoll(left);
    if (playerId <= 0) throw std::runtime_error("the earlier start made no player");
    ValueMap fields;
    // Only the facts that were asked for are written; the others stay as the tutorial left them.
    if (m_Lunar) fields.set("currency", *m_Lunar);
    if (m_Stargems) fields.set("currency2", *m_Stargems);
    if (m_Fuel) fields.set("fuel", *m_Fuel);
    if (!fields.empty()) {
        journey.onServer([&](server::Context& context) { context.saves.setFields(playerId, {}, fields); });
    }
    if (m_KinCount == 0) return;
    // This start comes after the edits, so that it loads the new lunar and can pay for habitats
    // with it. `start` gets its default save, which has no starter and so leads to no further
    // earlier start.
    journey.playEarlierStart([this, &journey] {
        journey.start();
        raiseKin(journey, m_KinCount, m_KinLevel);
        Journey::runFor(2000);
        Journey::closeTheWindow();
        return std::string();
    });
}

Journey& Journey::pickFromList(const std::string& listName, int index) {
    const Ref<Dialog> dialog = DialogManager::getActive();
    if (!dialog) throw std::runtime_error(fmt::format("no dialog shows the list {}", listName));
    const auto list = dialog->findChild<PetListVerticalCenterSelect>(listName);
    if (!list || !shown(*list->getDisplay())) {
        throw std::runtime_error(fmt::format("no list {} shown on {}", listName, frontName()));
    }
    if (index < 0 || index >= std::ssize(list->entries())) {
        throw std::runtime_error(fmt::format("the list {} has no entry {}", listName, index));
    }
    // The loop compares the beast itself, not its place in the list. An entry that is already
    // selected needs no drag.
    const Ref<Pet> wanted = list->entries()[index]->getTargetPet();
    const Rect window = list->getMaskRectangle();
    for (int drag = 0; list->selectedPet() != wanted; ++drag) {
        if (drag == kMostDrags) throw std::runtime_error(fmt::format("entry {} of {} is not chosen", index, listName));
        const Ref<HudElement> selected = list->getSelectedObject();
        // The selected entry marks the line that the wanted one must reach; with nothing selected,
        // the middle of the window stands in.
        const Point line = selected ? centreOf(*selected->getDisplay()) : window.center();
        const Point at = centreOf(*list->entries()[index]->getDisplay());
        const double reach = window.height / 3;
        // A positive step pulls the list down. In a window from 100 to 400 with the line at 250,
        // an entry at 600 is 350 too low, but the step is held to -100, a third of the height.
        const double step = std::clamp(line.y - at.y, -reach, reach);
        // The player takes hold of the wanted beast, or of the one nearest it, and pulls it towards the middle.
        const double margin = window.height / 10;
        // An entry outside the window can't be touched, so the finger goes down a tenth of the
        // height inside the edge: for the entry at 600 that is 370, and the drag ends at 270.
        const Point from{at.x, std::clamp(at.y, window.y + margin, window.bottom() - margin)};
        Journey::drag(from, from + Point{0, step});
        runFor(1000);
    }
    return *this;
}

Journey& Journey::pickParents(int left, int right) {
    frontDialog<StartBreedingDialog>("the breeding dialog");
    pickFromList(StartBreedingDialog::kSelectorLeft, left);
    return pickFromList(StartBreedingDialog::kSelectorRight, right);
}

// The egg must be ready, since the tap on the building has to bring up its dialog; `waitUntilDone`
// gets a journey there.
Journey& Journey::collectEgg() {
    tapBuilding(BuildingManager::kBuildingTypeBreeding);
    frontDialog<NewEggDialog>("the new egg");
    return tap("IncubateDialogButtonMC");
}

Journey& Journey::hatchAndPlace() {
    tapBuilding(BuildingManager::kBuildingTypeIncubation);
    const auto hatched = frontDialog<NewPetDialog>("the hatched beast");
    // Read before the tap on the place button, because the index is needed once the game has moved
    // on to choosing a building.
    const Ref<Pet> pet = hatched->getObject<Pet>(HudValueNames::kValuePet);
    if (!pet) throw std::runtime_error("the hatched beast's dialog shows no beast");
    tap(NewPetDialog::kPlaceButton);
    return chooseBuildingFor(BuildingManager::kBuildingTypeHabitat, pet->getIndex());
}

Journey& Journey::chooseBuildingFor(const std::string& kind, int petIndex) {
    if (!playfield()->isTileSelectInProgress()) {
        throw std::runtime_error(fmt::format("the game asks for no building; {} is in front", frontName()));
    }
    // Gathers why each building refused, for the failure's message only.
    std::vector<std::string> refusals;
    for (const auto& building : Player::player->getBuildingTiles(kind)) {
        const TileSelectResult answer = BuildingManager::validPetPlacementLocation(petIndex, *building);
        if (answer == kTileSelectValid) {
            tapTile(*building);
            // A selection still in progress after the tap means that the building did not take the
            // beast.
            if (playfield()->isTileSelectInProgress()) throw std::runtime_error("the chosen building was not taken");
            return *this;
        }
        const int error = BuildingManager::canScheduleAppointment(
            *building, BuildingManager::getAppointmentTypeDefaultForTile(*building),
            BuildingManager::kAppointmentSlotIdle, {.petIndex = petIndex});
        const auto quality = BuildingManager::getCurrentQuality(building);
        refusals.push_back(fmt::format("{} at upgrade {} for {} answers {} (error {})", building->luid(),
                                       BuildingManager::getUpgradeLevel(*building), quality ? quality->m_Name : "-",
                                       int(answer), error));
    }
    // The beast or its tag may be missing, in which case the message shows "-" for the rarity.
    const Ref<Pet> pet = Player::player->getPetByPetIndex(petIndex);
    const auto rarity = pet && pet->tag ? pet->tag->rarity() : nullptr;
    throw std::runtime_error(fmt::format("no {} building can take beast {} ({}) of {}: {}", kind, petIndex,
                                         rarity ? rarity->m_Name : "-", Player::player->pets.size(),
                                         fmt::join(refusals, ", ")));
}

std::vector<SavedBeast> Journey::savedBeasts() {
    // The game sends its changes every few seconds.
    runFor(kUploadMillis);
    settle();
    std::vector<SavedBeast> beasts;
    const std::int64_t playerId = Globals::playerID;
    onServer([&](server::Context& context) {
        // A beast's place is worked out from the buildings' appointments, keyed by the beast's
        // index. A farm job with `petIndex` 3 in building 12 gives beast 3 the habitat 12.
        std::map<int, int> habitats;
        std::map<int, int> vaults;
        for (const auto& [path, building] : context.saves.elements(playerId, "buildingTable")) {
            const int luid = intOr(building["luid"], 0);
            for (const auto& [jobPath, job] : context.saves.elements(playerId, path + "/appointmentDatas")) {
                const int pet = intOr(job["petIndex"], -1);
                // Jobs that name no beast read as -1 and are passed over, so no negative index
                // enters the maps.
                if (pet < 0) continue;
                const int type = intOr(job["type"], 0);
                if (type == BuildingManager::kAppointmentTypeFarm) habitats[pet] = luid;
                if (type == BuildingManager::kAppointmentTypeFreeze) vaults[pet] = luid;
            }
        }
        for (const auto& [path, pet] : context.saves.elements(playerId, "pets")) {
            SavedBeast beast{.index = intOr(pet["index"], -1),
                             .name = pet["name"].isNull() ? std::string() : pet["name"].asText(),
                             .species = intOr(pet["tagId"], 0),
                             .level = intOr(pet["level"], 1),
                             .echelon = intOr(pet["echelon"], 0),
                             .evolutionStage = intOr(pet["evolutionStage"], 0),
                             .inBreeding = boolOr(pet["inBreeding"]),
                             .inCryo = boolOr(pet["inCryo"]),
                             .inFusion = boolOr(pet["inFusion"]),
                             .inIncubation = boolOr(pet["inIncubation"]),
                             .crystalEnhancement = intOr(pet["crystalEnhancement"], 0)};
            // Looked up with `contains` first, as `[]` alone would add an entry. A beast without
            // such a job, or without an index of its own, gets 0.
            beast.habitat = habitats.contains(beast.index) ? habitats[beast.index] : 0;
            beast.cryo = vaults.contains(beast.index) ? vaults[beast.index] : 0;
            beasts.push_back(beast);
        }
    });
    return beasts;
}

}  // namespace driftkin::test
