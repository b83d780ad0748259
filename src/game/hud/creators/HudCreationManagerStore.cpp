#include "game/hud/creators/Creators.h"
#include "game/hud/dialog/store/PromotionDialogs.h"
#include "game/player/Player.h"
#include "managers/store/StoreItemVO.h"

namespace driftkin {

Ref<Dialog> HudCreationManager::confirmationDialogUseStarGems(ConfirmationCallback, const SpendOptions&) {
    return notAvailable();
}

Ref<Dialog> HudCreationManager::confirmationDialogUseLunar(ConfirmationCallback, const SpendOptions&) {
    return notAvailable();
}

Ref<Dialog> HudCreationManager::insufficientFundsLunarDialog(ConfirmationCallback, const ShortfallOptions& options) {
    if (options.lunarAmount > Player::player->getMaxCurrency()) {
        return openNotice("infodialog_13_title", "infodialog_61_info");
    }
    return notAvailable();
}

Ref<Dialog> HudCreationManager::insufficientFundsDustDialog(ConfirmationCallback, const ShortfallOptions& options) {
    if (options.dustAmount > Player::player->getMaxDust()) {
        return openNotice("infodialog_13_title", "infodialog_70_info");
    }
    return notAvailable();
}

Ref<Dialog> HudCreationManager::insufficientFundsStargemsDialog(const std::string&) {
    return notAvailable();
}

Ref<Dialog> HudCreationManager::storeDialog(const Ref<StoreItemVO>&) {
    return notAvailable();
}

Ref<Dialog> HudCreationManager::storeDialog(StoreTabVO&) {
    return notAvailable();
}

void HudCreationManager::showStargemThanksDialog(StoreItemVO& storeItemVO) {
    openDialog<StargemThanksDialog>(Ref<StoreItemVO>(&storeItemVO));
}

Ref<Dialog> HudCreationManager::purchaseFuelDialog(int, FuelPurchaseCallback) {
    return notAvailable();
}

Ref<Dialog> HudCreationManager::purchaseFuelFromBattleDialog(FuelPurchaseCallback, const BattleFuelOptions&) {
    return notAvailable();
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
