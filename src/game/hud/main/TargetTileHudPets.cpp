// The bar's buttons for the beasts and eggs kept in buildings and for a habitat's lunar, and the fusion queries.

#include <algorithm>

#include "engine/objects/Pet.h"
#include "engine/objects/Tile.h"
#include "engine/tags/MonsterTag.h"
#include "game/hud/HudCreationManager.h"
#include "game/hud/buttons/ButtonElement.h"
#include "game/hud/common/HudText.h"
#include "game/hud/dialog/DialogOptions.h"
#include "game/hud/dialog/beasts/crystals/CrystalRules.h"
#include "game/hud/main/TargetTileHud.h"
#include "game/player/Player.h"
#include "game/tracked/TalismanDataVO.h"
#include "managers/beasts/EggDataVO.h"
#include "managers/beasts/MonsterRarityManager.h"
#include "managers/beasts/MonsterRarityTagVO.h"
#include "managers/buildings/BuildingAppointmentDataVO.h"
#include "managers/buildings/BuildingManager.h"
#include "managers/data/LocalizationManager.h"
#include "managers/loot/LootManager.h"
#include "managers/network/TimeManager.h"
#include "managers/tutorial/TutorialManager.h"
#include "platform/display/DisplayObjectContainer.h"
#include "platform/display/TextField.h"

namespace driftkin {

namespace {

using BM = BuildingManager;

/// What an empty slot says of itself.
constexpr char kEmptySlotText[] = "tilebar_empty_slot";
// Shown in an egg's readyText field while its incubation is scheduled but has not started.
constexpr char kQueuedEggText[] = "tilebar_hatch_queued";

void showInfo(const char* title, const char* info) {
    HudCreationManager::infoDialog(LocalizationManager::msg(title), LocalizationManager::msg(info));
}

// Returns a copy of the list, empty when there is no player, so callers can loop without a null
// test. The elements are still shared with the player, and the callers below check each one for
// null before using it.
std::vector<Ref<Pet>> playerPets() {
    const auto player = Player::getInstance();
    return player ? player->pets : std::vector<Ref<Pet>>{};
}

/// The rarity is not above the building's current quality.
bool withinQuality(const Ref<Tile>& tile, const Pet& pet) {
    // A building without a quality, or a pet without a tag, counts as not within quality, so such
    // a pet is refused for fusion both as base and as feeder.
    const auto quality = BM::getCurrentQuality(tile);
    if (!quality || !pet.tag) return false;
    return MonsterRarityManager::rarityCompare(pet.tag->rarityId, quality->m_Id) <= 0;
}

}  // namespace

// ---- Beast slots ----

void TargetTileHud::createBeastSlots(Tile& tile) {
    const auto player = Player::getInstance();
    const int capacity = BM::getAppointmentCapacity(tile, BM::kAppointmentTypeFarm);
    for (int slot = 0; slot < capacity; ++slot) {
        // One button is added per slot of the capacity, filled or not, so a building with capacity
        // 3 and one beast shows three buttons.
        const auto button = addButton("PetButtonMC");
        m_PetButtons.push_back(button);
        const auto appointment = BM::getAppointmentData(tile, BM::kAppointmentTypeFarm, slot);
        addVariable(appointment, "appointment", button->name());
        Ref<Pet> pet;
        // The pet stays null for a missing or unscheduled appointment and when there is no player.
        // Everything below treats those cases alike, as an empty slot.
        if (appointment && appointment->isScheduled() && player)
            pet = player->getPetByPetIndex(appointment->getPetIndex());
        if (pet) {
            // Values are published under the button's own name, which keeps one slot's pet apart
            // from the next slot's. onPetButtonClick reads "pet" and "slot" back from here, so
            // renaming either key means changing both places.
            addVariable(pet, "pet", button->name());
            addVariable(slot, "slot", button->name());
            addVariable(pet->getEquipedTalisman(), "centerSelectItem", button->name());
            setChildVisible(button, "isReady", false);
        } else {
            // The card inside reads "pet" and hides itself when there is none.
            addVariable(nullptr, "pet", button->name());
        }
        setChildVisible(button, "canEvolve", pet && pet->canEvolve());
        setChildVisible(button, "talismanIcon", pet && pet->getEquipedTalisman());
        // Just the first slot serves as the tutorial's target, even when the building has several.
        if (slot == 0) TutorialManager::addTarget(kTargetBeastSlot, button);
    }
}

void TargetTileHud::onPetButtonClick(ButtonMouseEvent& event) {
    const auto button = event.targetButton();
    if (!button) return;
    const auto pet = button->getObject<Pet>("pet");
    // An empty slot was published with a null pet, so a tap on it ends here.
    if (!pet) return;
    HudCreationManager::petInfoDialog(kPetInfoFull, *pet, tileOf(event), button->getValue("slot").asInt());
}

// ---- Collect lunar ----

void TargetTileHud::refreshCollectLunar() {
    // Does nothing while there is no tile or no collect button, so it can be called whatever the
    // bar currently shows.
    if (!m_Tile || !m_CollectLunarButton) return;
    const auto button = getChildElementByDisplay<ButtonElement>(*m_CollectLunarButton);
    if (!button) return;
    const auto money = button->findChild<HudText>("collectionMoney");
    if (!money) return;
    const int harvest = BM::getBuildingHarvest(*m_Tile);
    // The button is switched only when its state has to change. A harvest of 0 on an enabled
    // button disables it and shows "0"; a later harvest of 5 enables it again and shows "5".
    if (harvest > 0 && !button->m_ButtonEnabled) button->enable();
    if (harvest <= 0 && button->m_ButtonEnabled) button->disable();
    money->setText(std::to_string(harvest));
}

void TargetTileHud::onCollectLunarClick(ButtonMouseEvent& event) {
    const Ref<Tile> tile = tileOf(event);
    const auto player = Player::getInstance();
    if (!tile || !player) return;
    // At maximum currency nothing is harvested and the player is told why, so the lunar stays in
    // the building.
    if (player->hasMaxCurrency()) {
        showInfo("collect_max_lunar_title", "collect_max_lunar_info");
    } else {
        BM::harvestLunarFromTile(*tile);
    }
    // Runs after either branch, so the amount and the enabled state follow a harvest at once.
    refreshCollectLunar();
}

// ---- Egg ----

void TargetTileHud::createEggButton(Tile& tile) {
    const auto button = addButton("EggButtonMC");
    m_EggButtons.push_back(button);
    TutorialManager::addTarget(kTargetEggSlot, button);
    // The button stands for incubation slot 0 alone.
    const auto appointment = BM::getAppointmentData(tile, BM::kAppointmentTypeIncubate, 0);
    // The price shows only for an egg on its way; elsewhere the slot is published empty so that its field binds.
    addVariable(Value(), "cost", button->name());
    if (appointment && appointment->isScheduled()) {
        addVariable(appointment, "appointment", button->name());
        // An appointment without egg data publishes no loot and is not watched, so its cost
        // remains the empty value set above.
        if (const auto egg = appointment->getEggData()) {
            addVariable(LootManager::getTagById(egg->getLootId()), "loot", button->name());
            const auto costs = BM::getCostsForSpeedUpAppointment(tile, appointment->getType(), appointment->getSlot());
            addVariable(costs.empty() ? Value() : Value(costs.front()), "cost", button->name());
            if (const auto container = refCast<display::DisplayObjectContainer>(button)) {
                if (const auto ready = container->getChildByName<display::TextField>("readyText")) {
                    // Scheduled is not the same as started: an egg can wait in the queue. The
                    // readyText field is visible only for such a waiting egg, until watchJob
                    // changes it for an ended one.
                    const bool started = appointment->isStarted(TimeManager::getServerTime());
                    ready->setVisible(!started);
                    // The field holds a text key, so the queued form is a key of its own. Its two lines stand where
                    // the icon and the word "Finish" are, above the price.
                    if (!started) {
                        ready->setText(kQueuedEggText);
                        setChildVisible(button, "speedUpGem", false);
                        setChildVisible(button, "finishText", false);
                    }
                }
            }
            // Has to come after the readyText handling. For an ended job watchJob hides the price,
            // sets the hatch text and makes the field visible, and the setVisible call above could
            // hide it again if it ran later.
            watchJob(button, tile, appointment->getType(), appointment->getSlot());
        }
    } else {
        // With no egg there is nothing to speed up, so the gem, the finish text and the price are
        // all hidden and readyText alone speaks for the slot.
        setChildVisible(button, "speedUpGem", false);
        setChildVisible(button, "finishText", false);
        setChildVisible(button, "cost$value", false);
        // A tap on an empty slot does nothing, so the button does not offer to hatch.
        if (const auto container = refCast<display::DisplayObjectContainer>(button)) {
            if (const auto ready = container->getChildByName<display::TextField>("readyText"))
                ready->setText(kEmptySlotText);
        }
    }
}

// ---- Breed, cryo, crystallize, fuse ----

void TargetTileHud::onBreedClick(ButtonMouseEvent& event) {
    const Ref<Tile> tile = tileOf(event);
    const auto player = Player::getInstance();
    if (!tile || !player) return;
    // The flags are combined into one mask, and what remains is the set of pets counted for
    // breeding.
    const auto pets = player->getHabitatPets(Player::kHabitatPetExcludeBreeding | Player::kHabitatPetExcludeFusion |
                                             Player::kHabitatPetExcludeCanBreed);
    // Breeding takes a pair: with 0 or 1 pets left the player gets a message, and from 2 on the
    // dialog opens.
    if (pets.size() < 2) return showInfo("infodialog_8_title", "infodialog_42_info");
    HudCreationManager::startBreedingDialog(*tile);
}

void TargetTileHud::onManagePetsClick(ButtonMouseEvent& event) {
    const Ref<Tile> tile = tileOf(event);
    if (!tile) return;
    // The dialog opens only when the building reports a scheduled freeze appointment; otherwise a
    // message explains why there is nothing to manage.
    if (BM::hasAppointment(*tile, BM::kAppointmentTypeFreeze, BM::kAppointmentSlotScheduled)) {
        HudCreationManager::manageCryoPetsDialog(*tile);
    } else {
        showInfo("infodialog_16_title", "infodialog_23_info");
    }
}

void TargetTileHud::onCrystalizePetClick(ButtonMouseEvent& event) {
    const Ref<Tile> tile = tileOf(event);
    const auto player = Player::getInstance();
    if (!tile || !player) return;
    // The player's pets are narrowed twice, first by the exclusion flags and then by CrystalRules
    // for this tile. The same list that is tested for emptiness goes to the dialog, so the two
    // cannot disagree.
    const auto candidates = CrystalRules::removeImproperCrystalPets(
        *tile, player->getHabitatAndCryoPets(Player::kHabitatPetExcludeBreeding | Player::kHabitatPetExcludeFusion));
    if (candidates.empty()) return showInfo("infodialog_16_title", "infodialog_36_info");
    HudCreationManager::crystalizePetDialog(*tile, candidates);
}

void TargetTileHud::onFuseTogetherClick(ButtonMouseEvent& event) {
    const Ref<Tile> tile = tileOf(event);
    if (!tile) return;
    // The optional is set only when at least one pet can serve as a base, so testing it is enough.
    // Only when it is unset is doesFusionPairExist asked, and then for the reason to show, not for
    // permission.
    if (findFuseBasePets(tile)) {
        HudCreationManager::fuseTogetherDialog(*tile);
        return;
    }
    switch (doesFusionPairExist(tile)) {
        case kFusionFailureWrongLevel: return showInfo("infodialog_5_title", "infodialog_45_info");
        case kFusionFailureWrongEchelon: return showInfo("infodialog_5_title", "infodialog_46_info");
        case kFusionFailureInCryo: return showInfo("infodialog_5_title", "infodialog_49_info");
        default: return showInfo("infodialog_5_title", "infodialog_25_info");
    }
}

// ---- Fusion queries ----

bool TargetTileHud::petCanFuseAsBase(const Ref<Tile>& tile, const Pet& pet) {
    // The pet's own conditions are tested before the search through the player's other pets, which
    // is the costlier part.
    if (!pet.canFuseAsBase() || !withinQuality(tile, pet)) return false;
    // The const_cast is needed because canFuseAsFeederTo takes a Ref to a non-const Monster.
    const Ref<Monster> base(const_cast<Pet*>(&pet));
    return std::ranges::any_of(playerPets(), [&](const Ref<Pet>& other) {
        // Comparing addresses keeps a pet from being its own feeder, while a second pet with the
        // same id still qualifies.
        return other && &*other != &pet && other->canFuseAsFeederTo(base);
    });
}

bool TargetTileHud::petCanFuseAsFeeder(const Ref<Tile>& tile, const Pet& feeder, const Pet& base) {
    // The quality limit is applied to the feeder here; the base is checked in petCanFuseAsBase.
    return withinQuality(tile, feeder) && feeder.canFuseAsFeederTo(Ref<Monster>(const_cast<Pet*>(&base)));
}

std::optional<std::vector<Ref<Pet>>> TargetTileHud::findFuseBasePets(const Ref<Tile>& tile) {
    std::vector<Ref<Pet>> found;
    for (const auto& pet : playerPets()) {
        if (pet && petCanFuseAsBase(tile, *pet)) found.push_back(pet);
    }
    // No match is reported as nullopt, never as an empty vector, so a caller that finds a value
    // can rely on at least one pet.
    if (found.empty()) return std::nullopt;
    return found;
}

std::optional<std::vector<Ref<Pet>>> TargetTileHud::findFuseFeederPetsFromPet(const Ref<Tile>& tile, const Pet& pet) {
    std::vector<Ref<Pet>> found;
    for (const auto& other : playerPets()) {
        if (other && petCanFuseAsFeeder(tile, *other, pet)) found.push_back(other);
    }
    if (found.empty()) return std::nullopt;
    return found;
}

// The sign is the reverse of the usual three-way comparison: ids 3 and 7 give 1, ids 7 and 3 give
// -1. A caller that wants ascending order must therefore test for a result above 0.
int TargetTileHud::sortPetsById(const Pet& x, const Pet& y) {
    if (x.id() < y.id()) return 1;
    if (x.id() == y.id()) return 0;
    return -1;
}

// Explains why no fusion is possible. Each result is a failure code, even when two pets share an
// id, so it must not be read as a yes or no. The tile plays no part in the answer.
int TargetTileHud::doesFusionPairExist(const Ref<Tile>&) {
    std::vector<Ref<Pet>> pets;
    for (const auto& pet : playerPets()) {
        if (pet) pets.push_back(pet);
    }
    // Sorting brings equal ids together, so comparing neighbours is enough: ids 5, 2, 5 become 2,
    // 5, 5 and the pair is found at i = 2. The stable sort keeps pets with equal ids in the
    // player's own order.
    std::ranges::stable_sort(pets, [](const Ref<Pet>& a, const Ref<Pet>& b) { return sortPetsById(*a, *b) > 0; });
    for (std::size_t i = 1; i < pets.size(); ++i) {
        const Pet& a = *pets[i - 1];
        const Pet& b = *pets[i];
        if (a.id() != b.id()) continue;
        // The first pair with equal ids decides, and the tests run in order of precedence: an
        // echelon of 3 or more on either pet is reported before cryo, and the level is what
        // remains.
        if (a.getEchelon() >= 3 || b.getEchelon() >= 3) return kFusionFailureWrongEchelon;
        if (a.inCryo() && b.inCryo()) return kFusionFailureInCryo;
        return kFusionFailureWrongLevel;
    }
    return kFusionFailureNoMatch;
}

}  // namespace driftkin
