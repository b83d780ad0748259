#include "game/hud/creators/Creators.h"
#include "game/hud/dialog/store/PromotionDialogs.h"
#include "game/hud/dialog/store/PurchaseFuelDialog.h"
#include "game/hud/dialog/store/ShortfallDialogs.h"
#include "game/hud/dialog/store/SpendingConfirmations.h"
#include "game/hud/dialog/store/StoreDialog.h"
#include "game/player/Player.h"
#include "managers/store/StoreItemVO.h"
#include "managers/store/StoreTabVO.h"

namespace driftkin {

Ref<Dialog> HudCreationManager::confirmationDialogUseStarGems(ConfirmationCallback callback,
                                                              const SpendOptions& options) {
    return unshiftDialog<ConfirmationDialogUseStarGems>(std::move(callback), options);
}

Ref<Dialog> HudCreationManager::confirmationDialogUseLunar(ConfirmationCallback callback, const SpendOptions& options) {
    return unshiftDialog<ConfirmationDialogUseLunar>(std::move(callback), options);
}

Ref<Dialog> HudCreationManager::insufficientFundsLunarDialog(ConfirmationCallback callback,
                                                             const ShortfallOptions& options) {
    if (options.lunarAmount > Player::player->getMaxCurrency()) {
        return openNotice("infodialog_13_title", "infodialog_61_info");
    }
    return unshiftDialog<InsufficientFundsLunarDialog>(std::move(callback), options);
}

Ref<Dialog> HudCreationManager::insufficientFundsDustDialog(ConfirmationCallback callback,
                                                            const ShortfallOptions& options) {
    if (options.dustAmount > Player::player->getMaxDust()) {
        return openNotice("infodialog_13_title", "infodialog_70_info");
    }
    return unshiftDialog<InsufficientFundsDustDialog>(std::move(callback), options);
}

Ref<Dialog> HudCreationManager::insufficientFundsStargemsDialog(const std::string& info) {
    return unshiftDialog<InsufficientFundsStargemsDialog>(info);
}

Ref<Dialog> HudCreationManager::storeDialog(const Ref<StoreItemVO>& item) {
    clearSelectionHard();
    if (const Ref<StoreDialog> open = DialogManager::getDialogByType<StoreDialog>()) {
        open->updateWindowWithItem(item);
        return open;
    }
    return openDialog<StoreDialog>(item);
}

Ref<Dialog> HudCreationManager::storeDialog(StoreTabVO& tab) {
    clearSelectionHard();
    // An open store is only redrawn.
    if (const Ref<StoreDialog> open = DialogManager::getDialogByType<StoreDialog>()) {
        open->updateWindowWithItem(nullptr);
        return open;
    }
    return openDialog<StoreDialog>(Ref<StoreTabVO>(&tab));
}

void HudCreationManager::showStargemThanksDialog(StoreItemVO& storeItemVO) {
    openDialog<StargemThanksDialog>(Ref<StoreItemVO>(&storeItemVO));
}

Ref<Dialog> HudCreationManager::purchaseFuelDialog(int fuel, FuelPurchaseCallback callback) {
    return openDialog<PurchaseFuelDialog>(fuel, std::move(callback));
}

Ref<Dialog> HudCreationManager::purchaseFuelFromBattleDialog(FuelPurchaseCallback callback,
                                                             const BattleFuelOptions& options) {
    return openDialog<PurchaseFuelFromBattleDialog>(std::move(callback), options);
}

Ref<Dialog> HudCreationManager::promotionDialog(StoreItemVO& storeItemVOA, StoreItemVO& storeItemVOB) {
    closeAllDialogsOfType<PromotionDialog>();
    return openDialog<PromotionDialog>(Ref<StoreItemVO>(&storeItemVOA), Ref<StoreItemVO>(&storeItemVOB));
}

Ref<Dialog> HudCreationManager::promotionDialogSingle(StoreItemVO& storeItemVOA) {
    return openDialog<PromotionDialog>(Ref<StoreItemVO>(&storeItemVOA));
}

Ref<Dialog> HudCreationManager::promotionDialogVIP() {
    return openDialog<PromotionVIPDialog>();
}

}  // namespace driftkin
