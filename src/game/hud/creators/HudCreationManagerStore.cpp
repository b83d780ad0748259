#include "game/hud/creators/Creators.h"
#include "game/player/Player.h"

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

void HudCreationManager::showStargemThanksDialog(StoreItemVO&) {
    notAvailable();
}

Ref<Dialog> HudCreationManager::purchaseFuelDialog(int, FuelPurchaseCallback) {
    return notAvailable();
}

Ref<Dialog> HudCreationManager::purchaseFuelFromBattleDialog(FuelPurchaseCallback, const BattleFuelOptions&) {
    return notAvailable();
}

Ref<Dialog> HudCreationManager::promotionDialog(StoreItemVO&, StoreItemVO&) {
    return notAvailable();
}

Ref<Dialog> HudCreationManager::promotionDialogSingle(StoreItemVO&) {
    return notAvailable();
}

Ref<Dialog> HudCreationManager::promotionDialogVIP() {
    return notAvailable();
}

}  // namespace driftkin
