/*
 * Opens the dialogs around a battle: the spaceship, the campaign map, the step before a fight and
 * the results after it. The spaceship and end-of-battle dialogs are made and put in front of the
 * queue by direct calls to DialogManager, while the others go through openDialog.
 */
#include "game/hud/creators/Creators.h"
#include "game/hud/dialog/battle/EndBattleDialog.h"
#include "game/hud/dialog/battle/SpaceshipDialog.h"
#include "game/hud/dialog/campaign/CampaignHud.h"
#include "game/hud/dialog/campaign/NpcDefeatDialog.h"
#include "game/hud/dialog/campaign/PvePreBattleDialog.h"

namespace driftkin {

Ref<Dialog> HudCreationManager::spaceshipDialog(int whichParty, bool allowNoPets, const SpaceshipOptions& options) {
    // The local Ref holds the new dialog during the queue call, which is given the object itself
    // and not the Ref.
    const auto dialog = make<SpaceshipDialog>(whichParty, allowNoPets, options);
    DialogManager::unshiftDialog(*dialog);
    return dialog;
}

Ref<Dialog> HudCreationManager::campaignHud(const Ref<CampaignPlanetTag>& campaignTag,
                                            const Ref<CampaignBattleTag>& battleTag, bool firstTimeBossDefeated) {
    // Clears the selection before the campaign dialog is built.
    clearSelectionHard();
    return openDialog<CampaignHud>(campaignTag, battleTag, firstTimeBossDefeated);
}

// Takes the campaign dialog by reference, so one must exist before this is called.
Ref<Dialog> HudCreationManager::pvePreBattleDialog(CampaignHud& hud, CampaignPlanetTag& planet,
                                                   CampaignBattleTag& battle) {
    return openDialog<PvePreBattleDialog>(hud, planet, battle);
}

// The battle and its rewards must exist, being references; the two tags are Refs and are passed on
// without a null check here.
Ref<Dialog> HudCreationManager::endBattleDialog(ConfirmationCallback callback, Battle& battle,
                                                EndBattleItemsVO& rewards, const Ref<CampaignPlanetTag>& tag,
                                                const Ref<CampaignBattleTag>& battleTag) {
    const auto dialog = make<EndBattleDialog>(std::move(callback), battle, rewards, tag, battleTag);
    DialogManager::unshiftDialog(*dialog);
    return dialog;
}

Ref<Dialog> HudCreationManager::npcDefeatDialog(Callback<void()> beginEndBattle, CampaignBattleTag& battleTag,
                                                bool wasWin) {
    return openDialog<NpcDefeatDialog>(std::move(beginEndBattle), battleTag, wasWin);
}

}  // namespace driftkin
