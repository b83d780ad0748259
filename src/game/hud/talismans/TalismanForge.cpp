/*
 * Reports whether the player's forge is being upgraded, and gives talisman widgets shared help
 * with their named parts and crystal pictures. The pictures are driven by variables: binding puts
 * one loot value into the scope named after each picture and then redraws it, and unbinding
 * removes the values from the same scopes. A widget that binds crystals therefore unbinds them in
 * its own cleanup.
 */
#include "game/hud/talismans/TalismanForge.h"

#include "engine/tags/LootTag.h"
#include "game/hud/HudElement.h"
#include "game/hud/creators/Creators.h"
#include "game/player/Player.h"
#include "game/tracked/CrystalDataVO.h"
#include "game/tracked/TalismanCrystalDataVO.h"
#include "game/tracked/TalismanDataVO.h"
#include "managers/buildings/BuildingManager.h"
#include "managers/loot/LootManager.h"
#include "managers/talismans/TalismanManager.h"

namespace driftkin {
namespace {

const std::string& crystalScope(int slot) {
    static const std::array<std::string, TalismanManager::kMaxCrystalsInTalisman> scopes = {"crystal0", "crystal1",
                                                                                            "crystal2"};
    // The index is not checked here, so callers must keep it from 0 to below
    // kMaxCrystalsInTalisman, as both loops below do.
    return scopes[slot];
}

}  // namespace

bool isCosmicForgeUpgrading() {
    const auto forge = Player::player ? Player::player->getCosmicForge() : nullptr;
    return forge && BuildingManager::isAppointmentScheduled(*forge, BuildingManager::kAppointmentTypeUpgrade);
}

void showCosmicForgeUpgradeNotice() {
    openNotice("infodialog_8_title", "cosmic_forge_upgrade_error");
}

Ref<display::MovieClip> namedPart(const HudElement& widget, const std::string& name) {
    const auto container = widget.getDisplayAsContainer();
    return container ? container->getChildByName<display::MovieClip>(name) : nullptr;
}

void bindTalismanCrystals(HudElement& widget, const Ref<TalismanDataVO>& talisman) {
    const int slots = talisman ? static_cast<int>(talisman->m_CrystalSlots.size()) : 0;
    // Runs over every scope, not just the talisman's slots: with two slots, "crystal2" gets null
    // loot and is hidden, so nothing remains of a talisman bound earlier.
    for (int i = 0; i < TalismanManager::kMaxCrystalsInTalisman; ++i) {
        Ref<LootTag> loot;
        const auto slot = i < slots ? talisman->m_CrystalSlots[i] : nullptr;
        if (slot && slot->m_CrystalData && slot->m_CrystalData->isValid())
            loot = LootManager::getCrystalForCrystalData(*slot->m_CrystalData);
        widget.addVariable(loot, HudValueNames::kValueLoot, crystalScope(i));
        if (const auto picture = widget.findChild(crystalScope(i))) {
            // An empty slot stays visible with null loot; only a slot that the talisman lacks is
            // hidden.
            picture->setVisible(i < slots);
            picture->updateDisplay();
        }
    }
}

void unbindTalismanCrystals(HudElement& widget) {
    for (int i = 0; i < TalismanManager::kMaxCrystalsInTalisman; ++i)
        widget.removeVariable(HudValueNames::kValueLoot, crystalScope(i));
}

}  // namespace driftkin
