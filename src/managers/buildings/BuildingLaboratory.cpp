// The laboratory: crafting battle items one after another, raising their levels, and finishing or cancelling both.

#include "engine/objects/Tile.h"
#include "engine/vo/CostVO.h"
#include "game/hud/HudCreationManager.h"
#include "game/hud/dialog/DialogCodes.h"
#include "game/hud/dialog/DialogOptions.h"
#include "game/player/Player.h"
#include "managers/buildings/BuildingAppointmentDataVO.h"
#include "managers/buildings/BuildingItemVO.h"
#include "managers/buildings/BuildingManager.h"
#include "managers/buildings/LaboratoryItemDataVO.h"
#include "managers/data/LocalizationManager.h"
#include "managers/store/StoreManager.h"
#include "managers/tutorial/TutorialManager.h"

namespace driftkin {
namespace {

using BM = BuildingManager;

// Marked as viewed once a craft has gone through, whether it was made for lunar or for stargems.
constexpr int kCraftTutorialDialog = 290;
constexpr char kSourceCraftRefund[] = "craft lab item";

// Both arguments are localization keys, not finished text.
void showInfo(const char* title, const char* text) {
    HudCreationManager::infoDialog(LocalizationManager::msg(title), LocalizationManager::msg(text));
}

void noStargems() {
    HudCreationManager::insufficientFundsStargemsDialog(LocalizationManager::msg("infodialog_7_info"));
}

// Prices in these dialogs and the refund look at the first cost only. An empty list or a null
// first entry counts as 0.
int firstCostValue(const std::vector<Ref<CostVO>>& costs) {
    return costs.empty() || !costs.front() ? 0 : toInt(costs.front()->value);
}

void showCraftError(BM::AppointmentError error) {
    if (error == BM::kAppointmentErrorNoSuchSlot) {
        showInfo("infodialog_6_title", "infodialog_6_info");
    } else {
        showInfo("infodialog_6_title", "infodialog_bad_appointment");
    }
}

/// Offers to buy the missing lunar; having bought it, the player crafts for lunar again.
void offerLunarForCraft(Tile& tile, BuildingItemVO& item, const LaboratoryCallbacks& dialog, int upgradeLevel) {
    // The answer comes later, so the callback holds its own references to the tile and the item
    // and its own copy of the dialog's callbacks.
    HudCreationManager::insufficientFundsLunarDialog(
        [tile = Ref<Tile>(tile), item = Ref<BuildingItemVO>(item), dialog, upgradeLevel](DialogResult result) {
            // The answer is passed on as the confirmation's result: a yes tries the craft again,
            // and if lunar is still short the offer appears once more.
            BM::beginCraftingItemConfirmation(*tile, *item, dialog, upgradeLevel, result);
        },
        {.lunarAmount = firstCostValue(item.getBuildCost(upgradeLevel))});
}

// Pays and schedules in one step. Lack of lunar leads to the offer to buy some, and other errors
// to a plain message.
void craftForLunar(Tile& tile, BuildingItemVO& item, const LaboratoryCallbacks& dialog, int upgradeLevel) {
    const int lootId = item.getItemId();
    const auto error = BM::payForAndScheduleAppointment(tile, BM::kAppointmentTypeCraftItem, BM::kAppointmentSlotIdle,
                                                        {.lootId = lootId});
    if (error == BM::kAppointmentErrorNone) {
        TutorialManager::setTutorialDialogViewed(kCraftTutorialDialog);
        if (dialog.onCraftStarted) {
            // Scheduling returns just an error code, so the slot that was taken is found
            // afterwards as the most recent craft.
            dialog.onCraftStarted(BM::getAppointmentMostRecent(tile, BM::kAppointmentTypeCraftItem), lootId,
                                  kReturnTypeTrue);
        }
    } else if (error == BM::kAppointmentErrorInsufficientFunds) {
        offerLunarForCraft(tile, item, dialog, upgradeLevel);
    } else {
        showCraftError(error);
    }
}

// Schedules the craft and then pays stargems to finish it at once. The caller must have made sure
// that there is a player, as the balance is read without a check.
void craftForStargems(Tile& tile, BuildingItemVO& item, const LaboratoryCallbacks& dialog, int upgradeLevel) {
    const int lootId = item.getItemId();
    const auto price = StoreManager::timeToCost(toInt(item.getBuildTimeInSeconds(upgradeLevel)));
    // The price comes from the build time at this level. It is tested before anything is
    // scheduled, so a player short of stargems does not end up with a craft that was started for
    // nothing.
    if (Player::player->getCurrencyByType(Player::GAME_VAR_CURRENCY2) < price->value) return noStargems();
    const auto error =
        BM::scheduleAppointment(tile, BM::kAppointmentTypeCraftItem, BM::kAppointmentSlotIdle, {.lootId = lootId});
    if (error == BM::kAppointmentErrorInsufficientFunds) return offerLunarForCraft(tile, item, dialog, upgradeLevel);
    if (error != BM::kAppointmentErrorNone) return showCraftError(error);
    // Read right after scheduling, while the new craft is still the most recent one; both the
    // speed-up and the callback need its slot.
    const int slot = BM::getAppointmentMostRecent(tile, BM::kAppointmentTypeCraftItem);
    const auto speedUp = BM::payForAndSpeedUpAppointment(tile, BM::kAppointmentTypeCraftItem, slot);
    // By now the craft sits in its slot. A failed speed-up shows a message and leaves it there,
    // without telling the dialog that it started.
    if (speedUp == BM::kAppointmentErrorInsufficientFunds) return noStargems();
    if (speedUp != BM::kAppointmentErrorNone) return showInfo("infodialog_6_title", "infodialog_bad_appointment");
    TutorialManager::setTutorialDialogViewed(kCraftTutorialDialog);
    if (dialog.onCraftStarted) dialog.onCraftStarted(slot, lootId, kReturnTypeStarGems);
}

}  // namespace

// Yes crafts for lunar and the stargem answer crafts for stargems. Other answers, such as closing
// the dialog, change nothing.
void BuildingManager::beginCraftingItemConfirmation(Tile& tile, BuildingItemVO& item, const LaboratoryCallbacks& dialog,
                                                    int upgradeLevel, int result) {
    if (result == kReturnTypeTrue) {
        craftForLunar(tile, item, dialog, upgradeLevel);
    } else if (result == kReturnTypeStarGems && Player::player) {
        craftForStargems(tile, item, dialog, upgradeLevel);
    }
}

// Like crafting for lunar, but there is no stargem way in this step. The dialog is refreshed
// whatever the answer, and also while the offer to buy lunar is still waiting for its own.
void BuildingManager::beginUpgradingItemConfirmation(Tile& tile, BuildingItemVO& item,
                                                     const LaboratoryCallbacks& dialog, int result) {
    if (result == kReturnTypeTrue) {
        const int lootId = item.getItemId();
        const auto error =
            payForAndScheduleAppointment(tile, kAppointmentTypeUpgradeItem, kAppointmentSlotIdle, {.lootId = lootId});
        if (error == kAppointmentErrorInsufficientFunds) {
            // Asked with the same type, slot and loot id as the attempt that failed, so the offer
            // shows the price of that attempt.
            const auto costs =
                getCostsForAppointment(tile, kAppointmentTypeUpgradeItem, kAppointmentSlotIdle, {.lootId = lootId});
            HudCreationManager::insufficientFundsLunarDialog(
                [tile = Ref<Tile>(tile), item = Ref<BuildingItemVO>(item), dialog](DialogResult answer) {
                    beginUpgradingItemConfirmation(*tile, *item, dialog, answer);
                },
                {.lunarAmount = firstCostValue(costs)});
        } else if (error != kAppointmentErrorNone) {
            showInfo("infodialog_6_title", "infodialog_bad_appointment");
        }
    }
    if (dialog.updateDisplay) dialog.updateDisplay();
}

// Half the first cost of crafting the item, in whole numbers: a cost of 75 gives back 37. The cost
// is asked anew as if for an idle slot, not remembered from the payment. No item data means no
// refund.
int BuildingManager::craftRefund(const Tile& tile, const BuildingAppointmentDataVO& appointment) {
    const auto item = appointment.getLaboratoryItemData();
    if (!item) return 0;
    return firstCostValue(getCostsForAppointment(tile, kAppointmentTypeCraftItem, kAppointmentSlotIdle,
                                                 {.lootId = item->getLootId()})) /
           2;
}

void BuildingManager::cancelItemCraftingCallBack(int result, Tile& tile, BuildingAppointmentDataVO& appointment,
                                                 const LaboratoryCallbacks& dialog, int queueIndex) {
    if (result != kReturnTypeTrue || !Player::player) return;
    // Comes before the cancelling because the refund is worked out from the item that the
    // appointment holds.
    Player::player->grantGameVar(Player::GAME_VAR_CURRENCY, craftRefund(tile, appointment), kSourceCraftRefund);
    cancelAppointment(tile, kAppointmentTypeCraftItem, appointment.getSlot());
    showInfo("infodialog_7_title", "infodialog_8_info");
    // `queueIndex` is the dialog's own position for the item and is only handed back; the
    // cancelling goes by the appointment's slot.
    if (dialog.onCancelCraftingItem) dialog.onCancelCraftingItem(queueIndex);
}

// Pays to finish the craft but does not complete it here, so the item is still to be handed out.
// Whatever makes the payment fail, the player sees the stargem dialog.
void BuildingManager::speedUpCraftItemCallBack(int result, Tile& tile, BuildingAppointmentDataVO& appointment,
                                               const LaboratoryCallbacks& dialog) {
    if (result != kReturnTypeStarGems) return;
    const int slot = appointment.getSlot();
    if (payForAndSpeedUpAppointment(tile, kAppointmentTypeCraftItem, slot) != kAppointmentErrorNone) {
        return noStargems();
    }
    if (dialog.onSpeedUpCraftingItem) dialog.onSpeedUpCraftingItem(slot);
}

// The dialog knows the item and not its slot, so the running upgrade is found by loot id. If there
// is none, nothing is charged and the display is just refreshed.
void BuildingManager::speedUpUpgradeItemCallBack(int result, Tile& tile, BuildingItemVO& item,
                                                 const LaboratoryCallbacks& dialog) {
    if (result == kReturnTypeStarGems) {
        if (const auto upgrade = getUpgradeItemAppointmentById(tile, item.getItemId())) {
            const int slot = upgrade->getSlot();
            if (payForAndSpeedUpAppointment(tile, kAppointmentTypeUpgradeItem, slot) == kAppointmentErrorNone) {
                // Unlike a craft, a sped-up item upgrade is completed straight away. This must
                // follow the payment, or a player without stargems would get the level.
                completeAppointment(tile, kAppointmentTypeUpgradeItem, slot);
            } else {
                noStargems();
            }
        }
    }
    if (dialog.updateDisplay) dialog.updateDisplay();
}

Ref<BuildingAppointmentDataVO> BuildingManager::getUpgradeItemAppointmentById(const Tile& tile, int lootId) {
    for (const auto& appointment : getAppointmentDatas(tile, kAppointmentTypeUpgradeItem, kAppointmentSlotScheduled)) {
        // Relies on scheduled item upgrades having their item data, which is used without a null
        // check.
        if (appointment->getLaboratoryItemData()->getLootId() == lootId) return appointment;
    }
    return nullptr;
}

// The same item can be in the queue more than once, so the sorting by finish time settles which of
// its crafts is returned.
Ref<BuildingAppointmentDataVO> BuildingManager::getCraftItemAppointmentById(const Tile& tile, int lootId) {
    for (const auto& appointment : getAppointmentDatas(tile, kAppointmentTypeCraftItem, kAppointmentSlotScheduled,
                                                       kAppointmentSortFinishTime, false)) {
        if (appointment->getLaboratoryItemData()->getLootId() == lootId) return appointment;
    }
    return nullptr;
}

// The queue as it is shown, which is not the order of the slots. With slot 0 running, slot 1
// finished and slot 2 idle it is 1, 0, 2, or 1, 0 without the idle ones. laboratoryTimer relies on
// the finished crafts coming first.
BuildingManager::Appointments BuildingManager::getLaboratoryCraftAppointmentsInOrder(const Tile& tile, bool withIdle) {
    auto order =
        getAppointmentDatas(tile, kAppointmentTypeCraftItem, kAppointmentSlotFinished, kAppointmentSortFinishTime);
    const auto waiting =
        getAppointmentDatas(tile, kAppointmentTypeCraftItem, kAppointmentSlotUnfinished, kAppointmentSortStartTime);
    order.insert(order.end(), waiting.begin(), waiting.end());
    if (withIdle) {
        const auto idle = getAppointmentDatas(tile, kAppointmentTypeCraftItem, kAppointmentSlotIdle);
        order.insert(order.end(), idle.begin(), idle.end());
    }
    return order;
}

}  // namespace driftkin
