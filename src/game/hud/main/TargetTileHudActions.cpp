// The bar's buttons that spend or return currency: finish now, upgrade, cancel, sell and boost.

#include <cmath>

#include "engine/objects/Tile.h"
#include "engine/playfield/Playfield.h"
#include "engine/vo/CostVO.h"
#include "game/Debug.h"
#include "game/hud/HudCreationManager.h"
#include "game/hud/buttons/ButtonElement.h"
#include "game/hud/common/HudText.h"
#include "game/hud/dialog/DialogOptions.h"
#include "game/hud/dialog/PayoutWords.h"
#include "game/hud/main/MainHud.h"
#include "game/hud/main/TargetTileHud.h"
#include "game/player/Player.h"
#include "managers/buildings/BuildingAppointmentDataVO.h"
#include "managers/buildings/BuildingConstants.h"
#include "managers/buildings/BuildingManager.h"
#include "managers/buildings/BuildingTagVO.h"
#include "managers/data/LocalizationManager.h"
#include "managers/data/Macro.h"
#include "managers/store/StoreItemVO.h"
#include "managers/store/StoreManager.h"
#include "platform/display/DisplayObjectContainer.h"

namespace driftkin {

namespace {

using BM = BuildingManager;

// The message key shown when a boost cannot be paid for. It is looked up through
// LocalizationManager at the moment of the shortfall.
constexpr char kBoostShortfallText[] = "infodialog_7_info";

// A tile without a building tag is of no kind, so callers need no null check of their own before
// asking.
bool isKind(const Tile& tile, const char* kind) {
    const auto tag = tile.getBuildingTag();
    return tag && tag->type == kind;
}

// Only the first cost entry counts, and its fraction is cut off: a value of 7.9 becomes 7
// stargems. An empty list or a null first entry reads as 0, so the question can still be opened
// with a number.
int speedUpStargems(const Tile& tile, BM::AppointmentType type, int slot) {
    const auto costs = BM::getCostsForSpeedUpAppointment(tile, type, slot);
    return costs.empty() || !costs.front() ? 0 : static_cast<int>(costs.front()->value);
}

/// The price of ending the job at once, as it falls while the question about it is open; 0 once the job has ended or
/// its building has gone.
std::function<int()> livePrice(const Ref<Tile>& tile, BM::AppointmentType type, int slot) {
    // The closure holds the tile weakly and looks it up at each call, so a tile that has gone
    // yields 0 instead of a dangling access. Type and slot are copied, which ties the price to the
    // job that was tapped, whatever the bar shows later.
    return [weak = Weak<Tile>(tile), type, slot] {
        const Ref<Tile> alive = weak.lock();
        if (!alive || !BM::isAppointmentScheduled(*alive, type, slot) || BM::isAppointmentFinished(*alive, type, slot))
            return 0;
        return speedUpStargems(*alive, type, slot);
    };
}

/// The lunar that a decoration sells for.
int salePrice(const Tile& tile) {
    // The share is rounded down: with a lunar cost of 250 and a percentSellValue of 0.25, 62.5
    // becomes 62. A tile without a store item is worth 0. Both the sale question and the payout
    // call this function, so they follow one rule.
    const auto item = StoreManager::getStoreItemFromTile(tile);
    const int lunar = item ? StoreManager::getCostByType(item->getCosts(), CostVO::kCostTypeCurrency) : 0;
    return static_cast<int>(std::floor(lunar * Macro::getVal("percentSellValue")));
}

/// Whether the player holds the price in its currency: stargems, dust, or otherwise lunar.
bool canPay(const CostVO& cost) {
    const auto player = Player::getInstance();
    // Without a player there is no balance to compare, and the price then counts as payable, so it
    // is not marked as short.
    if (!player) return true;
    // Any type other than stargems and dust is measured against lunar, including a cost type that
    // this code does not know.
    const int held = cost.m_Type == CostVO::kCostTypeCurrency2 ? player->getCurrency2()
                     : cost.m_Type == CostVO::kCostTypeDust    ? player->getDust()
                                                               : player->currency();
    // Holding exactly the price is enough: 50 held against a price of 50 can pay, 49 cannot.
    return held >= cost.value;
}

/// What cancelling the tile's upgrade gives back: a share of its price, in dust for the forge and otherwise in lunar.
struct UpgradeRefund {
    bool dust = false;
    int amount = 0;
};

// The refund is worked out from the tile's current upgrade cost, with the fraction dropped: a
// price of 1001 and a CancelUpgradeReduction of 0.5 give 500.5, hence 500. A tile with no upgrade
// cost gives back 0. The caller must read it before cancelling, while the tile still stands as it
// was during the upgrade.
UpgradeRefund upgradeRefund(const Tile& tile) {
    const auto cost = tile.getUpgradeCost();
    const double value = cost ? cost->value : 0;
    return {.dust = isKind(tile, BM::kBuildingTypeCosmicForge),
            .amount = static_cast<int>(std::trunc(value * Macro::getVal("CancelUpgradeReduction")))};
}

/// A job that ended while its confirmation was open is handed over without charge.
bool hasFinished(const Tile& tile, BM::AppointmentType type) {
    return BM::isAppointmentFinished(tile, type, BM::kAppointmentSlotAny);
}

}  // namespace

// ---- Finish now ----

void TargetTileHud::finishNow(AppointmentType costType, CompleteFinish complete) {
    // The tile is copied into a local reference and captured by the answer, so the player's reply
    // applies to the tile that was tapped even if m_Tile has changed while the dialog was open.
    const Ref<Tile> tile = m_Tile;
    // An ended job must be caught before a price is asked; handOverEndedJob answers true when it
    // has dealt with the tap, and no question is opened.
    if (!tile || handOverEndedJob(costType, BM::kAppointmentSlotScheduled, complete)) return;
    const int stargems = speedUpStargems(*tile, costType, BM::kAppointmentSlotScheduled);
    // The dialog gets the price at the moment of the tap and a function that recomputes it,
    // because the price falls while the question is open. The answer is passed on to the member
    // given in complete, which makes its own check for a job that ended in the meantime.
    HudCreationManager::confirmationDialogUseStarGems(
        completion(this, [tile, complete](TargetTileHud& bar, DialogResult result) { (bar.*complete)(tile, result); }),
        {.stargems = stargems, .livePrice = livePrice(tile, costType, BM::kAppointmentSlotScheduled)});
}

// The finish handlers below differ only in the job type they price and in the member that takes
// the answer. They work on the bar's own tile, so the event is not needed.
void TargetTileHud::onFinishConstructionClick(ButtonMouseEvent&) {
    finishNow(BM::kAppointmentTypeConstruction, &TargetTileHud::completeFinishConstruction);
}

void TargetTileHud::onFinishUpgradeClick(ButtonMouseEvent&) {
    finishNow(BM::kAppointmentTypeUpgrade, &TargetTileHud::completeFinishUpgrade);
}

void TargetTileHud::onFinishFusingClick(ButtonMouseEvent&) {
    finishNow(BM::kAppointmentTypeFuse, &TargetTileHud::completeFinishFusing);
}

void TargetTileHud::onFinishCrystallizingClick(ButtonMouseEvent&) {
    finishNow(BM::kAppointmentTypeCrystallize, &TargetTileHud::completeFinishCrystallizing);
}

void TargetTileHud::onFinishBreedingClick(ButtonMouseEvent&) {
    finishNow(BM::kAppointmentTypeBreed, &TargetTileHud::completeFinishBreeding);
}

void TargetTileHud::onFinishRecipeClick(ButtonMouseEvent&) {
    finishNow(BM::kAppointmentTypeCraftRecipe, &TargetTileHud::completeFinishRecipe);
}

void TargetTileHud::onEggClick(ButtonMouseEvent& event) {
    const auto button = event.targetButton();
    if (!button) return;
    // Each egg button carries its appointment as an attached object, which is how one handler
    // serves several slots. A button without one is ignored.
    const auto appointment = button->getObject<BuildingAppointmentDataVO>("appointment");
    if (!appointment) return;
    const Ref<Tile> tile = tileOf(event);
    if (!tile ||
        handOverEndedJob(appointment->getType(), appointment->getSlot(), &TargetTileHud::completeFinishIncubation))
        return;
    // The answer brings only the tile and the result, so the bar remembers which egg was asked
    // about. completeFinishIncubation takes it out again.
    m_TargetAppointment = appointment;
    // The price is that of the egg tapped, which the answer pays for, whatever other eggs the incubator holds.
    const int slot = appointment->getSlot();
    const int stargems = speedUpStargems(*tile, BM::kAppointmentTypeIncubate, slot);
    HudCreationManager::confirmationDialogUseStarGems(
        completion(this,
                   [tile](TargetTileHud& bar, DialogResult result) { bar.completeFinishIncubation(tile, result); }),
        {.stargems = stargems, .livePrice = livePrice(tile, BM::kAppointmentTypeIncubate, slot)});
}

void TargetTileHud::completeFinishConstruction(const Ref<Tile>& tile, DialogResult result) {
    if (result != kReturnTypeStarGems || !tile) return;
    // The job may have run out while the question was open. It is then completed without a
    // payment, even though the player agreed to pay.
    if (hasFinished(*tile, BM::kAppointmentTypeConstruction)) {
        BM::completeAppointment(*tile, BM::kAppointmentTypeConstruction);
        return rebuild();
    }
    // Payment comes first and completion only on success. A shortfall leaves the bar as it is,
    // since the job still runs; any other error means the bar no longer matches the job, so it is
    // built again.
    switch (BM::payForAndSpeedUpAppointment(*tile, BM::kAppointmentTypeConstruction)) {
        case BM::kAppointmentErrorNone:
            BM::completeAppointment(*tile, BM::kAppointmentTypeConstruction);
            return rebuild();
        case BM::kAppointmentErrorInsufficientFunds:
            HudCreationManager::infoDialog(LocalizationManager::msg("infodialog_2_title"),
                                           LocalizationManager::msg("infodialog_56_info"));
            return;
        default: return rebuild();
    }
}

void TargetTileHud::completeFinishUpgrade(const Ref<Tile>& tile, DialogResult result) {
    if (result != kReturnTypeStarGems || !tile) return;
    // A finished upgrade is treated as if it had been paid for, so both cases share the steps
    // below and only a running one costs stargems.
    const bool finished = hasFinished(*tile, BM::kAppointmentTypeUpgrade);
    const int paid =
        finished ? BM::kAppointmentErrorNone : BM::payForAndSpeedUpAppointment(*tile, BM::kAppointmentTypeUpgrade);
    if (paid == BM::kAppointmentErrorInsufficientFunds) {
        HudCreationManager::insufficientFundsStargemsDialog(LocalizationManager::msg("infodialog_30_info"));
        return;
    }
    if (paid != BM::kAppointmentErrorNone) return rebuild();
    BM::completeAppointment(*tile, BM::kAppointmentTypeUpgrade);
    // The tower's bar is cleared before its click is handled, and the method returns without
    // rebuilding, since the tile is no longer selected. Other buildings stay selected and get a
    // fresh bar.
    if (isKind(*tile, BM::kBuildingTypeCommTower)) {
        if (const auto hud = mainHud()) hud->clearTargetTile();
        BM::handleBuildingClick(*tile);
        return;
    }
    rebuild();
}

namespace {

/// The members that end in the building's own result dialog. A job that has ended already is handed over free; one
/// that vanished is no shortfall, so the bar is only rebuilt.
enum class Ending { kDeselectAndTap, kTapAndRebuild };

}  // namespace

namespace {

void finishDefaultJob(TargetTileHud& bar, const Ref<MainHud>& hud, Tile& tile, BM::AppointmentType type, int slot,
                      const char* shortfallText, Ending ending) {
    // hasFinished asks about any slot, so its answer is used only when the caller named no
    // particular one. For a specific slot, such as that of an egg, the flag stays false and the
    // payment call decides.
    const bool finished = slot == BM::kAppointmentSlotScheduled ? hasFinished(tile, type) : false;
    const int paid = finished ? BM::kAppointmentErrorNone : BM::payForAndSpeedUpAppointment(tile, type, slot);
    if (paid == BM::kAppointmentErrorInsufficientFunds) {
        HudCreationManager::insufficientFundsStargemsDialog(LocalizationManager::msg(shortfallText));
        return;
    }
    // Neither paid nor short of funds: the job could not be sped up, so the building is not tapped
    // and the bar is only refreshed.
    if (paid != BM::kAppointmentErrorNone) return bar.updateDisplay();
    // The order differs by ending. Deselecting comes before the tap, so the tap's result does not
    // appear over the old bar; a building that stays selected is tapped first, so that the rebuilt
    // bar shows the state the tap left behind.
    if (ending == Ending::kDeselectAndTap) {
        if (hud) hud->clearTargetTile();
        BM::handleBuildingClick(tile);
        return;
    }
    BM::handleBuildingClick(tile);
    bar.updateDisplay();
}

}  // namespace

void TargetTileHud::completeFinishFusing(const Ref<Tile>& tile, DialogResult result) {
    if (result != kReturnTypeStarGems || !tile) return;
    finishDefaultJob(*this, mainHud(), *tile, BM::kAppointmentTypeDefault, BM::kAppointmentSlotScheduled,
                     "infodialog_31_info", Ending::kDeselectAndTap);
}

void TargetTileHud::completeFinishCrystallizing(const Ref<Tile>& tile, DialogResult result) {
    if (result != kReturnTypeStarGems || !tile) return;
    finishDefaultJob(*this, mainHud(), *tile, BM::kAppointmentTypeDefault, BM::kAppointmentSlotScheduled,
                     "infodialog_31_info", Ending::kDeselectAndTap);
}

// Unlike fusing and crystallizing, a finished recipe keeps the building selected, with its bar
// rebuilt after the tap.
void TargetTileHud::completeFinishRecipe(const Ref<Tile>& tile, DialogResult result) {
    if (result != kReturnTypeStarGems || !tile) return;
    finishDefaultJob(*this, mainHud(), *tile, BM::kAppointmentTypeDefault, BM::kAppointmentSlotScheduled,
                     "infodialog_31_info", Ending::kTapAndRebuild);
}

void TargetTileHud::completeFinishBreeding(const Ref<Tile>& tile, DialogResult result) {
    if (result != kReturnTypeStarGems || !tile) return;
    // A breeding that ended while the question was open costs nothing: the bar is removed at once,
    // with no tap on the building.
    if (hasFinished(*tile, BM::kAppointmentTypeDefault)) {
        if (const auto hud = mainHud()) hud->clearTargetTileHard();
        return;
    }
    finishDefaultJob(*this, mainHud(), *tile, BM::kAppointmentTypeDefault, BM::kAppointmentSlotScheduled,
                     "infodialog_31_info", Ending::kDeselectAndTap);
}

void TargetTileHud::completeFinishIncubation(const Ref<Tile>& tile, DialogResult result) {
    // The remembered egg is cleared before the result is looked at, so a refusal also forgets it
    // and a later answer cannot act on an old choice.
    const Ref<BuildingAppointmentDataVO> appointment = std::exchange(m_TargetAppointment, nullptr);
    if (result != kReturnTypeStarGems || !tile || !appointment) return;
    if (hasFinished(*tile, BM::kAppointmentTypeDefault)) {
        if (const auto hud = mainHud()) hud->clearTargetTileHard();
        return;
    }
    finishDefaultJob(*this, mainHud(), *tile, appointment->getType(), appointment->getSlot(), "infodialog_32_info",
                     Ending::kDeselectAndTap);
}

// ---- Upgrade and cancel ----

void TargetTileHud::setUpUpgradeButton(Tile& tile) {
    // For these two kinds an upgrade is worded as a repair, on the upgrade, finish and cancel
    // buttons alike.
    const bool repair = isKind(tile, BM::kBuildingTypeArena) || isKind(tile, BM::kBuildingTypeCommTower);
    for (const auto& display : m_AllButtons) {
        // The row holds plain display objects; one with no matching child element has no text to
        // set and is passed over.
        const auto widget = getChildElementByDisplay(*display);
        if (!widget) continue;
        const std::string symbol = display->linkageName();
        if (symbol == "UpgradeButtonMC") {
            const auto cost = tile.getUpgradeCost();
            const int type = cost ? static_cast<int>(cost->m_Type) : static_cast<int>(CostVO::kCostTypeNone);
            if (const auto text = widget->findChild<HudText>("tile$getUpgradeCost$value")) {
                text->setAbbrieviatedText(0);
                // The closure keeps the cost itself, so the colour can be worked out again on each
                // change of balance without asking the tile.
                if (cost) showPrice(*text, [cost] { return canPay(*cost); });
            }
            // A currency may have up to three icons, numbered from 0, such as lunar0 to lunar2.
            // Those that the symbol lacks are skipped.
            const auto hideIcons = [&](const char* prefix) {
                const auto container = widget->getDisplayAsContainer();
                for (int i = 0; i < 3 && container; ++i) {
                    if (const auto icon = container->getChildByName(prefix + std::to_string(i)))
                        icon->setVisible(false);
                }
            };
            // Each branch hides the icons of the two other currencies and leaves its own as they
            // are. With no cost, the type is none and no icon is touched.
            if (type == CostVO::kCostTypeCurrency2) {
                hideIcons("lunar");
                hideIcons("dust");
            } else if (type == CostVO::kCostTypeCurrency) {
                hideIcons("gem");
                hideIcons("dust");
            } else if (type == CostVO::kCostTypeDust) {
                hideIcons("lunar");
                hideIcons("gem");
            }
            if (repair) {
                if (const auto text = widget->findChild<HudText>("upgradeText"))
                    text->setText(LocalizationManager::msg("comm_tower_repair"));
            }
        } else if (repair && symbol == "FinishUpgradeButtonMC") {
            if (const auto text = widget->findChild<HudText>("finishText"))
                text->setText(LocalizationManager::msg("button_finish_repair"));
        } else if (repair && symbol == "CancelUpgradeButtonMC") {
            if (const auto text = widget->findChild<HudText>("cancelText"))
                text->setText(LocalizationManager::msg("button_cancel_repair"));
        }
    }
}

void TargetTileHud::onUpgradeClick(ButtonMouseEvent& event) {
    // The first argument is empty, so no answer comes back to the bar, unlike the other questions
    // asked here.
    if (const Ref<Tile> tile = tileOf(event)) HudCreationManager::confirmationDialogUpgradeBuilding({}, {.tile = tile});
}

void TargetTileHud::onCancelUpgradeClick(ButtonMouseEvent& event) {
    const Ref<Tile> tile = tileOf(event);
    if (!tile) return;
    // An upgrade that is no longer scheduled has nothing to cancel; the bar is out of date and is
    // rebuilt instead of asking.
    if (!BM::isAppointmentScheduled(*tile, BM::kAppointmentTypeUpgrade)) return rebuild();
    const char* title = "infodialog_28_title";
    const char* info = "infodialog_58_info";
    if (isKind(*tile, BM::kBuildingTypeCommTower)) {
        title = "repair_cancel_title";
        info = "repair_cancel_desc";
    } else if (isKind(*tile, BM::kBuildingTypeCosmicForge)) {
        info = "infodialog_71_info";
    }
    // The refund stops at the storage's cap like any payout; the question says what of it would be lost.
    const UpgradeRefund refund = upgradeRefund(*tile);
    // The refund is in one currency, so one of the two amounts handed to the text is always 0: 300
    // dust goes in as 0 and 300, 300 lunar as 300 and 0.
    HudCreationManager::confirmationDialogCancelUpgrade(
        completion(this,
                   [tile](TargetTileHud& bar, DialogResult result) { bar.onCancelUpgradeCallback(result, tile); }),
        {.title = LocalizationManager::msg(title),
         .info = withLostBeyondTheCaps(LocalizationManager::msg(info, ValueList{tile->tileName()}),
                                       refund.dust ? 0 : refund.amount, refund.dust ? refund.amount : 0),
         .tile = tile});
}

void TargetTileHud::onCancelUpgradeCallback(DialogResult result, const Ref<Tile>& tile) {
    if (result != kReturnTypeTrue || !tile) return;
    // The refund is worked out again at the answer and before the cancel, which may change what
    // the tile reports as its upgrade cost.
    const UpgradeRefund refund = upgradeRefund(*tile);
    // Nothing is granted unless the cancel succeeds, so a job that can no longer be cancelled
    // cannot pay out a refund.
    if (BM::cancelAppointment(*tile, BM::kAppointmentTypeUpgrade) != BM::kAppointmentErrorNone) return;
    const auto player = Player::getInstance();
    if (!player || refund.amount == 0) return;
    // Granted, so that what the cap cuts off is told as for every other payout.
    player->grantGameVar(refund.dust ? Player::kGameVarDust : Player::GAME_VAR_CURRENCY, refund.amount,
                         "building upgrade");
}

void TargetTileHud::onCancelBreedClick(ButtonMouseEvent& event) {
    const Ref<Tile> tile = tileOf(event);
    if (!tile) return;
    HudCreationManager::confirmationDialogCancelBreed(
        completion(this, [tile](TargetTileHud& bar, DialogResult result) { bar.onCancelBreedCallback(result, tile); }),
        {.title = LocalizationManager::msg("infodialog_29_title"),
         .info = LocalizationManager::msg("infodialog_59_info"),
         .tile = tile});
}

// Only the job is cancelled; unlike the upgrade's cancel, this method grants nothing back.
void TargetTileHud::onCancelBreedCallback(DialogResult result, const Ref<Tile>& tile) {
    if (result != kReturnTypeTrue || !tile) return;
    BM::cancelAppointment(*tile, BM::kAppointmentTypeBreed);
}

// ---- Sale ----

void TargetTileHud::onSellClick(ButtonMouseEvent& event) {
    const Ref<Tile> tile = tileOf(event);
    if (!tile) return;
    // The price comes from the store item, so a tile without one cannot be offered for sale; it is
    // logged and no question appears.
    if (!StoreManager::getStoreItemFromTile(*tile)) {
        Debug::error("no store item for tile id " + std::to_string(tile->id()));
        return;
    }
    const int price = salePrice(*tile);
    HudCreationManager::confirmationDialogSellTile(
        completion(this, [tile](TargetTileHud& bar, DialogResult result) { bar.completeSellDecoration(result, tile); }),
        {.title = LocalizationManager::msg("confirmation_dialog_confirm"),
         .info = saleQuestionFor("sell_deco_for", price),
         .tile = tile});
}

void TargetTileHud::completeSellDecoration(DialogResult result, const Ref<Tile>& tile) {
    if (result != kReturnTypeTrue || !tile) return;
    const auto player = Player::getInstance();
    // Without a player the sale stops before anything changes, so the tile is not lost without its
    // payout.
    if (!player) return;
    // The price must be read while the tile is still in place, hence the grant before the
    // deletion.
    player->grantGameVar("currency", salePrice(*tile), "sell tile");
    player->deleteTile(*tile);
    // The bar's tile has just been deleted, so the bar goes at once, without the slide that would
    // keep it up for a while.
    if (const auto hud = mainHud()) hud->clearTargetTileHard();
}

// ---- Boost ----

void TargetTileHud::onSuperChargeClick(ButtonMouseEvent& event) {
    const Ref<Tile> tile = tileOf(event);
    if (!tile) return;
    std::string info = LocalizationManager::msg("boosting_lunar_booster_desc");
    // The boost raises the habitats on the booster's own island only: where none stands, the player hears of it
    // before paying for a boost that would raise nothing.
    const Ref<Playfield> playfield = Playfield::getInstance();
    // The warning is put in front of the usual description, and the player may still go on.
    // Without a playfield the island cannot be checked, and the plain description is used.
    if (playfield && !playfield->getBuildingOnIsland(*tile, BuildingConstants::kBuildingTypeHabitat))
        info = LocalizationManager::msg("boosting_lunar_booster_no_habitat") + " " + info;
    HudCreationManager::confirmationQuantumLunarBoost(
        completion(this, [tile](TargetTileHud& bar, DialogResult result) { bar.onSuperChargeCallback(result, tile); }),
        {.title = LocalizationManager::msg("quantum_title"), .info = info, .tile = tile});
}

void TargetTileHud::onSuperChargeCallback(DialogResult result, const Ref<Tile>& tile) {
    if (result != kReturnTypeTrue || !tile) return;
    // The bar stays as it was; the player is told what is missing, as with every other purchase.
    if (BM::payForAndScheduleAppointment(*tile, BM::kAppointmentTypeQuantumLunarBoost) ==
        BM::kAppointmentErrorInsufficientFunds) {
        HudCreationManager::insufficientFundsStargemsDialog(LocalizationManager::msg(kBoostShortfallText));
    }
}

}  // namespace driftkin
