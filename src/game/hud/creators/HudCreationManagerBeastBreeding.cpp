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
#include "managers/beasts/EggDataVO.h"
#include "managers/beasts/MonsterManager.h"
#include "managers/beasts/MonsterRarityManager.h"
#include "managers/beasts/MonsterRarityTagVO.h"
#include "managers/tutorial/TutorialManager.h"

namespace driftkin {
namespace {

/// Told once, when the first egg of the second rarity or a rarer one arrives.
constexpr int kRareEggTutorialDialog = 325;
constexpr int kSecondRarityOrder = 1;

void showRareEggTutorial(const EggDataVO& egg) {
    const auto species = MonsterManager::getTagByID(egg.getMonsterId());
    const auto rarity = species ? species->rarity() : nullptr;
    const auto second = MonsterRarityManager::getRarityByOrder(kSecondRarityOrder);
    if (!rarity || !second || MonsterRarityManager::rarityCompare(*rarity, *second) < 0) return;
    TutorialManager::showTutorialDialog(kRareEggTutorialDialog);
    TutorialManager::setTutorialDialogViewed(kRareEggTutorialDialog);
}

}  // namespace

Ref<Dialog> HudCreationManager::newEggDialog(EggDataVO& egg, const std::string& source, Callback<void()> callback,
                                             const Ref<Tile>& tile) {
    const auto dialog = openDialog<NewEggDialog>(egg, source, std::move(callback), tile);
    showRareEggTutorial(egg);
    return dialog;
}

Ref<Dialog> HudCreationManager::newBattleEggDialog(EggDataVO& egg, const std::string& source,
                                                   Callback<void()> callback) {
    return openDialog<NewBattleEggDialog>(egg, source, std::move(callback));
}

Ref<Dialog> HudCreationManager::dealWithBattleEggDialog(EggDataVO& egg, const std::string& source,
                                                        ConfirmationCallback callback) {
    return openDialog<DealWithBattleEggDialog>(egg, source, std::move(callback));
}

Ref<Dialog> HudCreationManager::startBreedingDialog(Tile& tile) {
    return openDialog<StartBreedingDialog>(tile);
}

Ref<Dialog> HudCreationManager::fuseTogetherDialog(Tile&) {
    return notAvailable();
}

Ref<Dialog> HudCreationManager::resultsDialogFusePets(Pet&, const PreviousPetStatsVO&) {
    return notAvailable();
}

Ref<Dialog> HudCreationManager::bestiaryDialog() {
    return openDialog<BestiaryDialog>();
}

Ref<Dialog> HudCreationManager::beastInfoDialog(MonsterTag& pet, int evo) {
    return openDialog<BeastInfoDialog>(pet, evo);
}

Ref<Dialog> HudCreationManager::confirmationDialogFusePets(ConfirmationCallback, const ConfirmationOptions&) {
    return notAvailable();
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
