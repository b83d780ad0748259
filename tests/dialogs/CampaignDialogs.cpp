#include "dialogs/DialogCase.h"
#include "game/hud/HudCreationManager.h"
#include "managers/campaign/CampaignBattleTag.h"
#include "managers/campaign/CampaignManager.h"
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
