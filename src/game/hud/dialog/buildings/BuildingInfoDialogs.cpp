/*
 * Fills the information cards of several kinds of building. The base card publishes the icon and
 * the tile, then calls publishValues, in which each kind adds its own figures, and finally lets
 * Dialog finish the setup. Whatever goes through publish is remembered and removed again at
 * cleanup. The habitat card also listens to the shared second timer and refreshes its texts while
 * it is open; the arena card writes its medal counts straight into text children once started.
 */
#include "game/hud/dialog/buildings/BuildingInfoDialogs.h"

#include <cmath>

#include "engine/objects/Pet.h"
#include "engine/objects/Tile.h"
#include "engine/tags/TileTag.h"
#include "engine/util/Utils.h"
#include "game/hud/common/HudText.h"
#include "game/player/Player.h"
#include "managers/arena/MPTournamentManager.h"
#include "managers/arena/TournamentPlayer.h"
#include "managers/beasts/MonsterRarityManager.h"
#include "managers/beasts/MonsterRarityTagVO.h"
#include "managers/buildings/BuildingAppointmentDataVO.h"
#include "managers/buildings/BuildingManager.h"
#include "managers/data/LocalizationManager.h"
#include "managers/data/Macro.h"
#include "managers/network/TimeManager.h"

namespace driftkin {
namespace {

using BM = BuildingManager;

// Lunar production is given per hour, while the time to full is worked out in seconds.
constexpr int kSecondsPerHour = 3600;
constexpr int kTimeToFullUnits = 2;

}  // namespace

// ---- Common to every card ----

BuildingInfoDialog::BuildingInfoDialog(const std::string& symbol, Tile& tile)
    : Dialog(symbol, kDialogFlagHaveBlackBackground), m_TileHold(tile) {}

int BuildingInfoDialog::level() const {
    return BM::getUpgradeLevel(*m_TileHold);
}

// Cards should publish through this and not call addVariable directly: the recorded pair of names
// is what cleanupInternal uses to take the variable away.
void BuildingInfoDialog::publish(const Value& value, const std::string& name, const std::string& childName) {
    addVariable(value, name, childName);
    m_Published.emplace_back(name, childName);
}

void BuildingInfoDialog::initVariablesInternal() {
    const auto tag = m_TileHold->tag();
    // A tile without a tag publishes an empty path, so the variable exists in either case.
    publish(tag ? tag->getIconPath(level()) : std::string(), kValueFilename);
    publish(m_TileHold, kValueTile);
    publishValues();
    Dialog::initVariablesInternal();
}

void BuildingInfoDialog::cleanupInternal() {
    // The exchange empties the member before the loop starts, so a repeated cleanup finds nothing
    // left to remove.
    for (const auto& [name, childName] : std::exchange(m_Published, {})) removeVariable(name, childName);
    Dialog::cleanupInternal();
}

// ---- Habitat ----

HabitatInfoDialog::HabitatInfoDialog(Tile& tile) : BuildingInfoDialog(kSymbol, tile), m_ParentTile(tile) {}

void HabitatInfoDialog::describe(Members<HabitatInfoDialog>& m) {
    m.getter("currentCapacity", &HabitatInfoDialog::currentCapacity)
        .getter("maxCapacity", &HabitatInfoDialog::maxCapacity)
        .getter("totalLunarProduction", &HabitatInfoDialog::totalLunarProduction)
        .getter("adjustedTileUpgrade", &HabitatInfoDialog::adjustedTileUpgrade);
}

std::string HabitatInfoDialog::adjustedTileUpgrade() const {
    // Upgrade level 0 reads as "1" on the card.
    return std::to_string(level() + 1);
}

void HabitatInfoDialog::start() {
    // publishValues adds to this total, so it must be zero before that runs, and showTimeToFull
    // must come after it. The harvest and its maximum are read here too, since the texts below and
    // the timer handler build on them.
    m_TotalProduction = 0;
    m_PreviousCapacity = BM::getBuildingHarvest(*m_ParentTile);
    m_MaxCapacity = BM::getBuildingHarvestMax(*m_ParentTile);
    TimeManager::secondTimer().addEventListener(TimeManager::kEventTimer, this,
                                                &HabitatInfoDialog::checkForUpdatedCapacity);
    BuildingInfoDialog::start();
    m_MaxLunar = findChild<HudText>(kMaxLunarText);
    showTimeToFull();
    setChildText(kCapacityText, std::to_string(m_PreviousCapacity) + "/" + std::to_string(m_MaxCapacity));
}

void HabitatInfoDialog::publishValues() {
    publish(this, kValueInfo);
    // The places are numbered from 1, and the number is appended to kValuePet to form the child's
    // name. The count runs on into the second loop, which starts at the first place without a
    // beast.
    int number = 1;
    for (const auto& farm :
         BM::getAppointmentDatas(*m_ParentTile, BM::kAppointmentTypeFarm, BM::kAppointmentSlotScheduled)) {
        const auto pet = Player::player ? Player::player->getPetByPetIndex(farm->getPetIndex()) : nullptr;
        // A beast that cannot harvest at present is still shown, but adds nothing to the hourly
        // total. One that is not found takes up its place with a null value.
        if (pet && pet->canHarvest() == Pet::kPetStatusOk) {
            m_TotalProduction += pet->lunarProductionPerHour() + pet->lunarProductionBoostPerHour();
        }
        publish(pet, kValuePet, kValuePet + std::to_string(number++));
    }
    // The art may have room for more beasts than live here; those places stay empty.
    while (const auto empty = findChild<HudElement>(kValuePet + std::to_string(number))) {
        publish(nullptr, kValuePet, kValuePet + std::to_string(number++));
        empty->setVisible(false);
    }
}

void HabitatInfoDialog::showTimeToFull() {
    if (!m_MaxLunar) return;
    // The time alone leaves the text unfinished where it has no length: a full habitat, one where no beast makes
    // lunar, and one that fills within a minute. Those read as such.
    if (m_PreviousCapacity >= m_MaxCapacity) return m_MaxLunar->setText(LocalizationManager::msg("habitat_lunar_full"));
    if (m_TotalProduction <= 0) return m_MaxLunar->setText(LocalizationManager::msg("habitat_lunar_not_filling"));
    // With 400 of 1000 lunar held and 1200 made per hour, this is 600 / 1200 * 3600 = 1800
    // seconds. The cast keeps the fraction, and the checks above rule out a division by zero.
    const double seconds =
        static_cast<double>(m_MaxCapacity - m_PreviousCapacity) / m_TotalProduction * kSecondsPerHour;
    const std::string time = TimeManager::secsToString(seconds, kTimeToFullUnits, TimeManager::kTimeFlagSeconds);
    m_MaxLunar->setText(time.empty() ? LocalizationManager::msg("habitat_lunar_full_soon")
                                     : LocalizationManager::msg("time_to_max_lunar", ValueList{time}));
}

// Called by the second timer. As long as the harvest is unchanged it returns at once, so the
// event, the capacity text and the time to full are renewed only when the amount moves, be it up
// or down after a collection.
void HabitatInfoDialog::checkForUpdatedCapacity() {
    const int now = BM::getBuildingHarvest(*m_ParentTile);
    if (now == m_PreviousCapacity) return;
    m_PreviousCapacity = now;
    dispatchEvent(Event(Dialog::kEventTypeChangeCurrentCapacity));
    setChildText(kCapacityText, std::to_string(now) + "/" + Utils::numberWithCommas(m_MaxCapacity));
    showTimeToFull();
}

void HabitatInfoDialog::cleanupInternal() {
    // The timer is shared and outlasts the card, so the listener added in start has to be taken
    // off here.
    TimeManager::secondTimer().removeEventListener(TimeManager::kEventTimer, this,
                                                   &HabitatInfoDialog::checkForUpdatedCapacity);
    BuildingInfoDialog::cleanupInternal();
}

// ---- Dust collector ----

void CDCInfoDialog::describe(Members<CDCInfoDialog>& m) {
    m.getter("dustProduction", &CDCInfoDialog::dustProduction).getter("dustCapacity", &CDCInfoDialog::dustCapacity);
}

std::string CDCInfoDialog::dustProduction() const {
    // The rate is looked up by upgrade level and reduced to a whole number for display; the
    // capacity below uses the same level but is written with thousands separators.
    return std::to_string(toInt(Macro::getVal("CosmicDustCollectorRate", level())));
}

std::string CDCInfoDialog::dustCapacity() const {
    return Utils::numberWithCommas(Macro::getVal("CosmicDustCollectorCap", level()));
}

void CDCInfoDialog::publishValues() {
    publish(this, kValueInfo);
}

// ---- Incubator ----

void IncubatorInfoDialog::publishValues() {
    // Sorted by finish time, so the numbered egg places follow that order and not the order of the
    // building's slots.
    const auto running = BM::getAppointmentDatas(*m_TileHold, BM::kAppointmentTypeIncubate,
                                                 BM::kAppointmentSlotScheduled, BM::kAppointmentSortFinishTime);
    for (int k = 1; k <= kEggSlots; ++k) {
        const std::string name = "egg" + std::to_string(k);
        publish(k, kValueIndex, name);
        // Places count from 1 and the vector from 0. With two eggs running, places 1 and 2 take
        // entries 0 and 1, and the others get empty values. std::ssize keeps the comparison
        // signed.
        if (k <= std::ssize(running)) {
            publish(running[k - 1], kValueAppointment, name);
        } else {
            // An empty slot's widget names its state itself; its egg and time stay empty.
            publish(nullptr, kValueAppointment, name);
            publish(nullptr, kValueLoot, name);
            publish(std::string(), kValueTimeRemaining, name);
        }
    }
}

// ---- Breeding and fusion ----

void BreedingInfoDialog::publishValues() {
    publish(kHideAllStatuses, kValuePetStatusOverrider);
    const auto breeding = BM::getAppointmentData(*m_TileHold, BM::kAppointmentTypeBreed);
    // The player is part of this condition, so wherever it holds, both the appointment and the
    // player can be dereferenced below.
    const bool running = breeding && breeding->isScheduled() && Player::player;
    const auto parent = [&](int petIndex) { return running ? Player::player->getPetByPetIndex(petIndex) : nullptr; };
    publish(running ? parent(breeding->getParentOnePetIndex()) : nullptr, kValuePet, "petOne");
    publish(running ? parent(breeding->getParentTwoPetIndex()) : nullptr, kValuePet, "petTwo");
    // The variable carries either a finish time or an empty string, so the card shows no time when
    // nothing is being bred.
    publish(running ? Value(breeding->getFinishTime()) : Value(std::string()), kValueTimeRemaining);
}

void FusionInfoDialog::publishValues() {
    // Unlike breeding, a single beast is published: the one recorded as parent one.
    const auto fusion = BM::getAppointmentData(*m_TileHold, BM::kAppointmentTypeFuse);
    const bool running = fusion && fusion->isScheduled() && Player::player;
    publish(running ? Player::player->getPetByPetIndex(fusion->getParentOnePetIndex()) : nullptr, kValuePet, "petOne");
    Value time = std::string();
    if (running) {
        time =
            fusion->isPaused() ? Value(LocalizationManager::msg("fusion_is_paused")) : Value(fusion->getFinishTime());
    }
    publish(time, kValueTimeRemaining);
}

// ---- Arena ----

void ArenaInfoDialog::start() {
    BuildingInfoDialog::start();
    const auto record = MPTournamentManager::s_Player;
    // Without a tournament record the medal texts are left as they are.
    if (!record) return;
    // Each word serves twice: as the message key whose translation finds the rarity, and as the
    // name of the text child that receives the count. A rarity that is not found leaves its text
    // untouched.
    for (const char* name : {"common", "uncommon", "rare", "elite", "epic", "legendary"}) {
        const auto rarity = MonsterRarityManager::getRarityByNameCaseless(LocalizationManager::msg(name));
        if (rarity) setChildText(name, std::to_string(record->getMedalsForRarity(rarity->m_Id)));
    }
}

}  // namespace driftkin
