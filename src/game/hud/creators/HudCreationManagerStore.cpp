/*
 * Opens the store, its spending and shortfall dialogs and its promotions, and asks the player
 * before rewards are lost or eggs arrive without a home. The two asking functions run the caller's
 * action at once when there is nothing to ask, and otherwise leave it to the answer. Shortfall
 * requests beyond what the player can hold become a notice. The store is reused when already open,
 * and promotions can be closed again by the item they offer.
 */
#include "game/hud/creators/Creators.h"
#include "game/hud/dialog/ConfirmationDialogSimple.h"
#include "game/hud/dialog/PayoutWords.h"
#include "game/hud/dialog/store/PlaceAmongOthersDialog.h"
#include "game/hud/dialog/store/PromotionDialogs.h"
#include "game/hud/dialog/store/PurchaseFuelDialog.h"
#include "game/hud/dialog/store/ShortfallDialogs.h"
#include "game/hud/dialog/store/SpendingConfirmations.h"
#include "game/hud/dialog/store/StoreDialog.h"
#include "game/player/Player.h"
#include "managers/data/LocalizationManager.h"
#include "managers/store/StoreItemVO.h"
#include "managers/store/StoreManager.h"
#include "managers/store/StoreTabVO.h"

namespace driftkin {

Ref<Dialog> HudCreationManager::confirmationDialogUseStarGems(ConfirmationCallback callback,
                                                              const SpendOptions& options) {
    return unshiftDialog<ConfirmationDialogUseStarGems>(std::move(callback), options);
}

Ref<Dialog> HudCreationManager::confirmationDialogUseLunar(ConfirmationCallback callback, const SpendOptions& options) {
    return unshiftDialog<ConfirmationDialogUseLunar>(std::move(callback), options);
}

Ref<Dialog> HudCreationManager::placeAmongOthersDialog(ConfirmationCallback callback, const std::string& buildingName) {
    return openDialog<PlaceAmongOthersDialog>(std::move(callback), buildingName);
}

Ref<Dialog> HudCreationManager::insufficientFundsLunarDialog(ConfirmationCallback callback,
                                                             const ShortfallOptions& options) {
    // An amount above the player's limit could not be held even after topping up, so a notice
    // takes the place of the shortfall dialog and the callback is dropped. With a limit of 1000,
    // an amount of 1200 gives the notice, while exactly 1000 still gets the dialog.
    if (options.lunarAmount > Player::player->getMaxCurrency()) {
        return openNotice("infodialog_13_title", "infodialog_61_info");
    }
    return unshiftDialog<InsufficientFundsLunarDialog>(std::move(callback), options);
}

Ref<Dialog> HudCreationManager::insufficientFundsDustDialog(ConfirmationCallback callback,
                                                            const ShortfallOptions& options) {
    // The same rule for dust, measured against the dust limit and with an info text of its own.
    if (options.dustAmount > Player::player->getMaxDust()) {
        return openNotice("infodialog_13_title", "infodialog_70_info");
    }
    return unshiftDialog<InsufficientFundsDustDialog>(std::move(callback), options);
}

Ref<Dialog> HudCreationManager::insufficientFundsStargemsDialog(const std::string& info) {
    return unshiftDialog<InsufficientFundsStargemsDialog>(info);
}

namespace {

/// What the player may do, in the words of what is bought, collected or opened.
const char* overflowChoiceKey(HudCreationManager::OverflowQuestion question) {
    switch (question) {
        case HudCreationManager::OverflowQuestion::kBuy: return "storage_overflow_buy";
        case HudCreationManager::OverflowQuestion::kCollect: return "storage_overflow_collect";
        case HudCreationManager::OverflowQuestion::kOpenGift: return "storage_overflow_open_gift";
    }
    // Reached only by a value outside the enumerators, since each case above returns.
    return "storage_overflow_collect";
}

/// The question's words: what each storage has room for and what would be lost, then what the player may do.
std::string overflowText(const StorageOverflow& overflow, HudCreationManager::OverflowQuestion question) {
    std::string text;
    // Adds one storage's words, on a new line if something is there already. With no lunar lost
    // and 40 dust lost, the lunar call returns early and the dust words open the text without a
    // leading line break.
    const auto add = [&text](const char* key, int room, int lost) {
        if (lost <= 0) return;
        if (!text.empty()) text += "\n";
        text += storageLossWords(key, room, lost);
    };
    add("storage_overflow_lunar", overflow.lunarRoom, overflow.lunarLost);
    add("storage_overflow_dust", overflow.dustRoom, overflow.dustLost);
    // Keeping a reward until there is room asks for a way to make room. A newly built forge holds what the store held
    // without one, so the forge's upgrade is what makes room, and a player without a forge must build one first.
    if (overflow.dustLost > 0) {
        // A missing player is treated like one without a forge.
        const bool noForge = !Player::player || !Player::player->getCosmicForge();
        // Joined with a space, so the advice follows the dust words on their line; dustLost above
        // 0 means those were added just before.
        text += " " + LocalizationManager::msg(noForge ? "storage_overflow_dust_advice_noforge"
                                                       : "storage_overflow_dust_advice");
    }
    return text + "\n" + LocalizationManager::msg(overflowChoiceKey(question));
}

}  // namespace

// Runs go during this call and returns null when nothing would be lost, so null means the matter
// is settled, not that it failed. Otherwise neither callback runs until the dialog is answered.
// Either may be empty and is then skipped.
Ref<Dialog> HudCreationManager::askAboutOverflow(const std::vector<Ref<RewardTag>>& rewards, OverflowQuestion question,
                                                 Callback<void()> go, Callback<void()> wait, PaidFirst paid) {
    // Without a player there is no storage to measure, so a default StorageOverflow is used.
    const StorageOverflow overflow = Player::player ? Player::player->overflowOf(rewards, paid) : StorageOverflow{};
    if (!overflow.any()) {
        if (go) go();
        return nullptr;
    }
    // Captures copies of both callbacks, because the answer comes after this function has
    // returned.
    const auto answer = [go, wait](DialogResult result) {
        // Only kReturnTypeTrue leads to go; every other result leads to wait.
        const Callback<void()>& next = result == kReturnTypeTrue ? go : wait;
        if (next) next();
    };
    return unshiftDialog<ConfirmationDialogSimple>(
        answer, ConfirmationOptions{.title = LocalizationManager::msg("storage_overflow_title"),
                                    .info = overflowText(overflow, question)});
}

// Works like askAboutOverflow but has no callback for waiting: an answer other than
// kReturnTypeTrue does nothing.
Ref<Dialog> HudCreationManager::askAboutEggsWithoutAHome(const std::vector<Ref<RewardTag>>& rewards,
                                                         Callback<void()> go) {
    const std::optional<int> level = StoreManager::habitatLevelLackingForEggs(rewards);
    // Tests whether a level was returned, not its value, so even a level of 0 would bring the
    // question.
    if (!level) {
        if (go) go();
        return nullptr;
    }
    const auto answer = [go](DialogResult result) {
        if (result == kReturnTypeTrue && go) go();
    };
    return unshiftDialog<ConfirmationDialogSimple>(
        answer, ConfirmationOptions{.title = LocalizationManager::msg("egg_without_home_title"),
                                    .info = LocalizationManager::msg("egg_without_home_info", {*level})});
}

Ref<Dialog> HudCreationManager::storeDialog(const Ref<StoreItemVO>& item) {
    clearSelectionHard();
    // A store that is already open is switched to the item and returned, so this call adds no
    // second one.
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
        // No item is passed, and the tab is not either; it only takes effect when a new store is
        // opened below.
        open->updateWindowWithItem(nullptr);
        return open;
    }
    return openDialog<StoreDialog>(Ref<StoreTabVO>(&tab));
}

// Returns nothing, so the caller gets no dialog to hold or close.
void HudCreationManager::showStargemThanksDialog(StoreItemVO& storeItemVO) {
    openDialog<StargemThanksDialog>(Ref<StoreItemVO>(&storeItemVO));
}

Ref<Dialog> HudCreationManager::purchaseFuelDialog(int fuel, FuelPurchaseCallback callback, FuelFor use) {
    // Any use other than kSearch gets the battle text.
    const char* info = use == FuelFor::kSearch ? PurchaseFuelDialog::kSearchInfo : PurchaseFuelDialog::kBattleInfo;
    return openDialog<PurchaseFuelDialog>(fuel, std::move(callback), info);
}

Ref<Dialog> HudCreationManager::purchaseFuelFromBattleDialog(FuelPurchaseCallback callback,
                                                             const BattleFuelOptions& options) {
    return openDialog<PurchaseFuelFromBattleDialog>(std::move(callback), options);
}

Ref<Dialog> HudCreationManager::promotionDialog(StoreItemVO& storeItemVOA, StoreItemVO& storeItemVOB) {
    // Has to come before the new dialog is opened, or that one, being of the same type, would be
    // closed along with the older ones.
    closeAllDialogsOfType<PromotionDialog>();
    return openDialog<PromotionDialog>(Ref<StoreItemVO>(&storeItemVOA), Ref<StoreItemVO>(&storeItemVOB));
}

// Leaves promotions that are already open alone, unlike promotionDialog.
Ref<Dialog> HudCreationManager::promotionDialogSingle(StoreItemVO& storeItemVOA) {
    return openDialog<PromotionDialog>(Ref<StoreItemVO>(&storeItemVOA));
}

// Closes each queued promotion that has the item as either of its offers. For a promotion pairing
// items 7 and 9, a call with 9 fails on the first offer, matches the second and closes the whole
// dialog, item 7 included.
void HudCreationManager::closePromotionDialogsOffering(int itemId) {
    // The null test covers a promotion that has no offer in one of its places.
    const auto offers = [itemId](const Ref<StoreItemVO>& offer) { return offer && offer->id == itemId; };
    // Walks a copy of the queue, since closing a dialog may change the queue during the loop.
    for (const Ref<Dialog>& dialog : std::vector(DialogManager::queuedDialogs())) {
        const auto promotion = refCast<PromotionDialog>(dialog);
        if (promotion && (offers(promotion->offerA()) || offers(promotion->offerB())))
            DialogManager::closeDialog(dialog);
    }
}

Ref<Dialog> HudCreationManager::promotionDialogVIP() {
    return openDialog<PromotionVIPDialog>();
}

}  // namespace driftkin
