#include "dialogs/DialogCase.h"
#include "engine/objects/Pet.h"
#include "game/hud/HudCreationManager.h"
#include "game/hud/dialog/campaign/CampaignHud.h"
#include "game/player/Player.h"
#include "managers/campaign/CampaignBattleTag.h"
#include "managers/campaign/CampaignManager.h"
#include "managers/campaign/CampaignPlanetTag.h"
#include "managers/data/LocalizationManager.h"
#include "managers/network/TimeManager.h"

namespace driftkin::test {

DRIFTKIN_DIALOG_CASE(BossWords) {
    for (int index = 1; index < 200; ++index) {
        const auto battle = CampaignManager::getBattleByIndex(index);
        if (battle && battle->m_IsBossBattle) return HudCreationManager::npcDefeatDialog({}, *battle, true);
    }
    return nullptr;
}

// Beasts that live in no habitat leave the party as it opens, so the back key's confirm may close it empty.
DRIFTKIN_DIALOG_CASE(PartyEditor) {
    for (int slot = 0; slot < 3; ++slot) DialogTable::player().setPartySlot(slot, DialogTable::addPet(5)->getIndex());
    DialogTable::addPet(7);
    return HudCreationManager::spaceshipDialog(Player::kPartyIdDefault, true);
}

// The back key first leaves the planet for the map, which stays.
DRIFTKIN_DIALOG_CASE_THAT_STAYS(CampaignPlanet) {
    return HudCreationManager::campaignHud(CampaignManager::getCampaignPlanetTagById(386), nullptr);
}

// The back key leaves the battle for the planet's map.
DRIFTKIN_DIALOG_CASE_THAT_STAYS(PlanetBattle) {
    const auto planet = CampaignManager::getCampaignPlanetTagById(386);
    const auto map = HudCreationManager::campaignHud(planet, nullptr);
    const auto battle = CampaignManager::getBattleTagById(planet->m_BattleIds.at(1));
    return HudCreationManager::pvePreBattleDialog(*refCast<CampaignHud>(map), *planet, *battle);
}

DRIFTKIN_DIALOG_CASE(RemoveShield) {
    return HudCreationManager::confirmationDialogRemoveShield(
        {}, {.title = LocalizationManager::msg("start_pvp_break_shield_title"),
             .info = LocalizationManager::msg("start_pvp_break_shield_info")});
}

DRIFTKIN_DIALOG_CASE(GettingAttacked) {
    const auto dialog = HudCreationManager::gettingAttackedDialog();
    HudCreationManager::updateAttackEndTime(dialog, static_cast<int>(TimeManager::getServerTime()) + 150);
    return dialog;
}

}  // namespace driftkin::test
