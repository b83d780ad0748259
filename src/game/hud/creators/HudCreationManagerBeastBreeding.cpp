/*
 * Builds the dialogs for eggs, breeding, fusion and the bestiary, each creator handing its
 * arguments to one dialog type and returning the dialog it made. The confirmations go through
 * unshiftDialog, the other dialogs through openDialog. Two creators also ask for a tutorial, and
 * do so after their own dialog has been opened: a new egg may bring the rare-egg tutorial, and the
 * fusion dialog brings the fusion one. Callbacks are moved into the dialogs, so nothing is kept
 * here between calls.
 */
#include "engine/tags/MonsterTag.h"
#include "game/hud/creators/Creators.h"
#include "game/hud/dialog/beasts/bestiary/BeastInfoDialog.h"
#include "game/hud/dialog/beasts/bestiary/BestiaryDialog.h"
#include "game/hud/dialog/beasts/breeding/ConfirmationDialogCancelBreed.h"
#include "game/hud/dialog/beasts/breeding/ConfirmationDialogSellEgg.h"
#include "game/hud/dialog/beasts/breeding/DealWithBattleEggDialog.h"
#include "game/hud/dialog/beasts/breeding/NewBattleEggDialog.h"
#include "game/hud/dialog/beasts/breeding/NewEggDialog.h"
#include "game/hud/dialog/beasts/breeding/StartBreedingDialog.h"
#include "game/hud/dialog/beasts/fusion/ConfirmationDialogFusePets.h"
#include "game/hud/dialog/beasts/fusion/FusePetsTogetherDialog.h"
#include "game/hud/dialog/beasts/fusion/ResultsDialogFusePets.h"
#include "managers/beasts/EggDataVO.h"
#include "managers/beasts/MonsterManager.h"
#include "managers/beasts/MonsterRarityManager.h"
#include "managers/beasts/MonsterRarityTagVO.h"
#include "managers/tutorial/TutorialManager.h"

namespace driftkin {
namespace {

/// Told once, when the first egg of the second rarity or a rarer one arrives.
constexpr int kRareEggTutorialDialog = 325;
// Passed to getRarityByOrder; the second rarity has order 1 because orders count from 0.
constexpr int kSecondRarityOrder = 1;

// Looks up the species behind the egg, compares its rarity with the second one and returns early
// when it ranks lower. An egg of exactly the second rarity compares as 0, which is not below 0, so
// it does bring the tutorial.
void showRareEggTutorial(const EggDataVO& egg) {
    const auto species = MonsterManager::getTagByID(egg.getMonsterId());
    // A monster id without a tag leaves species null, and rarity then becomes null as well instead
    // of being read through it.
    const auto rarity = species ? species->rarity() : nullptr;
    const auto second = MonsterRarityManager::getRarityByOrder(kSecondRarityOrder);
    // Both null checks have to stand before rarityCompare, since its arguments dereference the two
    // pointers.
    if (!rarity || !second || MonsterRarityManager::rarityCompare(*rarity, *second) < 0) return;
    TutorialManager::showTutorialDialog(kRareEggTutorialDialog);
    // The viewed mark is set here but not read here, so the tutorial being told once relies on
    // TutorialManager heeding it.
    TutorialManager::setTutorialDialogViewed(kRareEggTutorialDialog);
}

}  // namespace

Ref<Dialog> HudCreationManager::newEggDialog(EggDataVO& egg, const std::string& source, Callback<void()> callback,
                                             const Ref<Tile>& tile) {
    const auto dialog = openDialog<NewEggDialog>(egg, source, std::move(callback), tile);
    // The egg is read again after the dialog has been built, so it must still be valid when
    // openDialog returns.
    showRareEggTutorial(egg);
    return dialog;
}

Ref<Dialog> HudCreationManager::newBattleEggDialog(EggDataVO& egg, const std::string& source, Callback<void()> callback,
                                                   Callback<void()> afterKeeping) {
    const auto dialog = openDialog<NewBattleEggDialog>(egg, source, std::move(callback));
    // Set once openDialog has returned, so the dialog's constructor cannot count on having it. The
    // auto above keeps the type that openDialog returns for this call; the change to Ref<Dialog>
    // comes at the return.
    dialog->setAfterKeeping(std::move(afterKeeping));
    return dialog;
}

Ref<Dialog> HudCreationManager::dealWithBattleEggDialog(EggDataVO& egg, const std::string& source,
                                                        ConfirmationCallback callback) {
    return openDialog<DealWithBattleEggDialog>(egg, source, std::move(callback));
}

Ref<Dialog> HudCreationManager::startBreedingDialog(Tile& tile) {
    return openDialog<StartBreedingDialog>(tile);
}

Ref<Dialog> HudCreationManager::fuseTogetherDialog(Tile& tile) {
    const auto dialog = openDialog<FusePetsTogetherDialog>(tile);
    // Unlike the rare-egg tutorial, this one is not marked as viewed here.
    TutorialManager::showTutorialDialog(TutorialManager::kDialogFusion);
    return dialog;
}

Ref<Dialog> HudCreationManager::resultsDialogFusePets(Pet& pet, const PreviousPetStatsVO& statDif) {
    return openDialog<ResultsDialogFusePets>(pet, statDif);
}

Ref<Dialog> HudCreationManager::bestiaryDialog() {
    return openDialog<BestiaryDialog>();
}

Ref<Dialog> HudCreationManager::beastInfoDialog(MonsterTag& pet, int evo) {
    return openDialog<BeastInfoDialog>(pet, evo);
}

Ref<Dialog> HudCreationManager::confirmationDialogFusePets(ConfirmationCallback callback,
                                                           const ConfirmationOptions& options) {
    return unshiftDialog<ConfirmationDialogFusePets>(std::move(callback), options);
}

Ref<Dialog> HudCreationManager::confirmationDialogFusePetsGarbage(ConfirmationCallback callback,
                                                                  const ConfirmationOptions& options) {
    // Same dialog type as confirmationDialogFusePets; whatever sets the two questions apart has to
    // come in through the options and the callback.
    return unshiftDialog<ConfirmationDialogFusePets>(std::move(callback), options);
}

Ref<Dialog> HudCreationManager::confirmationDialogSellEgg(ConfirmationCallback callback,
                                                          const ConfirmationOptions& options) {
    return unshiftDialog<ConfirmationDialogSellEgg>(std::move(callback), options);
}

Ref<Dialog> HudCreationManager::confirmationDialogCancelBreed(ConfirmationCallback callback,
                                                              const ConfirmationOptions& options) {
    return unshiftDialog<ConfirmationDialogCancelBreed>(std::move(callback), options);
}

}  // namespace driftkin
