/*
 * Checks a purchase before answering it: the offer is looked up by id, its price and level
 * requirement are put on display, and accepting passes through room, conditions and funds in that
 * order. Only when all three pass is the item marked as seen and the dialog closed. A shortage of
 * funds opens a second dialog whose positive answer runs the whole acceptance again. The callback
 * is forwarded only for a positive return value, so a refusal never reaches the opener.
 */
#include "game/hud/dialog/buildings/ExpansionPurchaseDialog.h"

#include "engine/vo/CostVO.h"
#include "game/hud/HudCreationManager.h"
#include "game/player/Player.h"
#include "managers/data/LocalizationManager.h"
#include "managers/missions/EventManager.h"
#include "managers/missions/GameConditionVO.h"
#include "managers/store/StoreItemVO.h"
#include "managers/store/StoreManager.h"
#include "platform/display/TextField.h"

namespace driftkin {
namespace {

constexpr char kAcceptButton[] = "BuyDialogButtonMC";
constexpr char kRequirementsField[] = "Requirements";
constexpr char kLunarCostVariable[] = "lunarCost";
constexpr char kPlayerLevelCondition[] = "player level";
constexpr std::uint32_t kReachedColor = 0xFFFFFF;

}  // namespace

ExpansionPurchaseDialog::ExpansionPurchaseDialog(ConfirmationCallback callback, const ConfirmationOptions& options)
    : ConfirmationDialog(kSymbol, kFlags, std::move(callback), options), m_StoreItemId(options.storeItemId) {}

void ExpansionPurchaseDialog::describe(Members<ExpansionPurchaseDialog>& m) {
    m.include<ConfirmationDialog>();
}

// Looked up on each call instead of being kept, so every caller has to handle an id that yields no
// item.
Ref<StoreItemVO> ExpansionPurchaseDialog::storeItem() const {
    return StoreManager::getItemById(m_StoreItemId);
}

void ExpansionPurchaseDialog::setDialogFlags() {
    m_DialogFlag = kFlags;
}

// Binds the accept button by its own symbol and does not call the base version.
void ExpansionPurchaseDialog::initButtons() {
    m_AcceptButton = getChildElementByDisplayType<ButtonElement>(kAcceptButton);
    if (m_AcceptButton) m_AcceptButton->addClickFunction(weakly(this, &ExpansionPurchaseDialog::onAcceptClick));
}

void ExpansionPurchaseDialog::initVariablesInternal() {
    if (const auto item = storeItem()) {
        addVariable(item, "storeItem");
        const auto costs = item->getCosts();
        // The price variable exists only for an offer with exactly one cost; with none or several
        // it is left unset.
        if (costs.size() == 1) addVariable(costs.front(), kLunarCostVariable);
    }
    ConfirmationDialog::initVariablesInternal();
}

void ExpansionPurchaseDialog::updateDisplayInternal() {
    ConfirmationDialog::updateDisplayInternal();
    const auto item = storeItem();
    const auto conditions = item ? item->getConditions() : std::vector<Ref<GameConditionVO>>{};
    // Only the first condition is looked at, and only if it is a player level; otherwise text and
    // button stay as the base left them.
    if (conditions.empty() || !conditions.front() || conditions.front()->m_Type != kPlayerLevelCondition) return;
    const int required = conditions.front()->m_Count;
    const auto field = findChild<display::TextField>(kRequirementsField);
    if (field) field->setText(LocalizationManager::msg("player_level_requirement", ValueList{required}));
    // The required level itself is enough: with 12 required, level 11 disables the button, while
    // level 12 leaves it alone and recolours the text. Having no player counts as not reached.
    const bool reached = Player::player && Player::player->getLevel() >= required;
    if (!reached && m_AcceptButton) m_AcceptButton->setEnabled(false);
    if (reached && field) field->setTextFormat({.color = kReachedColor});
}

void ExpansionPurchaseDialog::onAcceptClick() {
    m_ReturnValue = kReturnTypeTrue;
    const auto item = storeItem();
    if (!item) return;
    const auto conditions = item->getConditions();
    // The save holds 16 expansions: a further one is refused here, before anything is paid for it.
    const bool noRoom = Player::player && !Player::player->canAddHomeworldExpansion();
    if (noRoom || (!conditions.empty() && !EventManager::checkConditionsComplete(conditions))) {
        HudCreationManager::infoDialog(LocalizationManager::msg("infodialog_13_title"),
                                       LocalizationManager::msg("infodialog_15_info"));
        return;
    }
    const auto costs = item->getCosts();
    if (!costs.empty() && !StoreManager::hasCosts(costs)) {
        HudCreationManager::insufficientFundsLunarDialog(weakly(this, &ExpansionPurchaseDialog::onRetryAccept),
                                                         {.lunarAmount = toInt(costs.front()->value)});
        return;
    }
    StoreManager::setSeenStoreItem(item->id);
    close();
}

// Starts again from the top, so room, conditions and funds are all tested anew after the player
// returns from the lunar dialog.
void ExpansionPurchaseDialog::onRetryAccept(DialogResult result) {
    if (result == kReturnTypeTrue) onAcceptClick();
}

void ExpansionPurchaseDialog::sendCallBackInternal() {
    if (m_ReturnValue == kReturnTypeTrue) ConfirmationDialog::sendCallBackInternal();
}

void ExpansionPurchaseDialog::cleanupInternal() {
    removeVariable(kLunarCostVariable);
    if (m_AcceptButton) m_AcceptButton->removeClickFunction();
    // Letting go of the callback also releases whatever it captured.
    m_CallbackFunction = nullptr;
    ConfirmationDialog::cleanupInternal();
}

}  // namespace driftkin
