/*
 * Draws the cards for what occupies a building's slots: a beast in a habitat or an egg in an
 * incubator. Both cards read their subject from variables published to them and decide on each
 * update what to show. The beast card replaces or hides its production and boost parts according
 * to the beast's status, while the egg panel switches between a scheduled egg and the condition
 * for using an empty slot.
 */
#include "game/hud/homeworld/BuildingSlotInfo.h"

#include "engine/objects/Pet.h"
#include "engine/objects/Tile.h"
#include "game/hud/common/HudText.h"
#include "game/hud/dialog/beasts/breeding/EggDialogParts.h"
#include "managers/beasts/EggDataVO.h"
#include "managers/buildings/BuildingAppointmentDataVO.h"
#include "managers/buildings/BuildingManager.h"
#include "managers/buildings/QuantumManager.h"
#include "managers/data/LocalizationManager.h"
#include "managers/loot/LootManager.h"
#include "managers/network/TimeManager.h"
#include "platform/display/DisplayObjectContainer.h"
#include "platform/display/TextField.h"

namespace driftkin {

namespace {

// The parts that make up the boost display. They are hidden together so that no stray plus sign or
// line remains.
constexpr const char* kBoostGroup[] = {"pet$lunarProductionBoostPerHour", "plusSymbol", "lunarBoost", "whiteLine"};

}  // namespace

// ---- Beast card ----

void HabitatPetInfo::setCentredText(const std::string& child, const std::string& key) {
    const auto text = findChild<HudText>(child);
    if (!text) return;
    text->setText(LocalizationManager::msg(key));
    text->textField().setAutoSize(display::TextField::kAutoSizeCenter);
}

void HabitatPetInfo::hideBoost() {
    const auto container = getDisplayAsContainer();
    if (!container) return;
    for (const char* name : kBoostGroup) {
        if (const auto child = container->getChildByName(name)) child->setVisible(false);
    }
}

void HabitatPetInfo::updateDisplayInternal() {
    const auto pet = getObject<Pet>(kValuePet);
    setVisible(pet != nullptr);
    if (!pet) return;
    const auto status = pet->canHarvest();
    if (status == Pet::kPetStatusInBreeding || status == Pet::kPetStatusInFusion) {
        setCentredText("statusInfo",
                       status == Pet::kPetStatusInBreeding ? "breedinginfo_in_breeding" : "fusioninfo_in_fusion");
        // A beast that is breeding or being fused shows its status in place of its production and
        // boost. The check below still runs, but it only sets a text or hides the group, so the
        // boost stays hidden.
        if (const auto container = getDisplayAsContainer()) {
            if (const auto production = container->getChildByName("pet$lunarProductionPerHour"))
                production->setVisible(false);
        }
        hideBoost();
    }
    if (QuantumManager::isInOverdrive(*pet)) {
        setCentredText("lunarBoost", "lunar_boost_overdrive");
    } else if (QuantumManager::isInPassive(*pet)) {
        setCentredText("lunarBoost", "lunar_boost_passive");
    } else {
        hideBoost();
    }
}

// ---- Egg panel ----

void EggInfoPanel::initVariablesInternal() {
    if (const auto appointment = getObject<BuildingAppointmentDataVO>("appointment")) {
        const auto egg = appointment->getEggData();
        addVariable(egg ? Value(LootManager::getTagById(egg->getLootId())) : Value(), kValueLoot);
        // An egg counts down only when its start has passed by server time and it is not paused.
        // The variable then holds the finish time; otherwise it holds the queue text.
        const bool running = appointment->isStarted(TimeManager::getServerTime()) && !appointment->isPaused();
        addVariable(
            running ? Value(appointment->getFinishTime()) : Value(LocalizationManager::msg("egg_info_in_queue")),
            "timeRemaining");
    }
    HudElement::initVariablesInternal();
}

void EggInfoPanel::updateDisplayInternal() {
    if (const auto appointment = getObject<BuildingAppointmentDataVO>("appointment")) {
        setVisible(true);
        const auto egg = appointment->getEggData();
        eggdialogs::showEggPicture(*this, egg.get());
        return;
    }
    // From here on the slot is empty: the picture is cleared, and the name field tells whether the
    // slot can be used.
    eggdialogs::showEggPicture(*this, nullptr);
    const auto tile = getObject<Tile>(kValueTile);
    const int index = getValue("index").asInt();
    if (const auto name = findChild<HudText>("loot$name")) {
        // Upgrade levels count from 0 and slot indexes are compared from 1. A tile at upgrade
        // level 0 has level 1, so slot 1 is ready and slot 2 asks for level 2. Without a tile the
        // level is 0 and slot 1 is locked too.
        const int level = tile ? BuildingManager::getUpgradeLevel(*tile) + 1 : 0;
        name->setText(level < index ? LocalizationManager::msg("egg_info_level_required", ValueList{index})
                                    : LocalizationManager::msg("egg_info_ready"));
    }
    // Clears a countdown left from an egg that was here before.
    if (const auto time = findChild<HudText>("timeRemaining")) time->setText("");
}

}  // namespace driftkin
