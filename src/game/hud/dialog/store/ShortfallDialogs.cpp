/*
 * Handles actions refused for want of lunar, dust or stargems. The lunar and dust dialogs share
 * one base: the constructor fixes the missing amount and the message, the price is worked out in
 * stargems on request, and a tap buys the amount and answers whether that succeeded. The caller
 * can repeat its action on a positive answer, so the funds have to be credited before it is given.
 * The stargem dialog has no answer to give and only leads to the store.
 */
#include "game/hud/dialog/store/ShortfallDialogs.h"

#include <cmath>

#include "engine/util/Utils.h"
#include "engine/vo/CostVO.h"
#include "game/hud/HudCreationManager.h"
#include "game/player/Player.h"
#include "managers/data/LocalizationManager.h"
#include "managers/data/Macro.h"
#include "managers/store/StoreItemVO.h"
#include "managers/store/StoreManager.h"

namespace driftkin {
namespace {

constexpr char kTitle[] = "infodialog_2_title";
constexpr char kTooFewStargems[] = "infodialog_48_info";
constexpr char kSpendSource[] = "store purchase";
constexpr char kLunarSource[] = "finish lunar purchase with star gems";

// A total cost of -1 means that none was given. With 300 missing and a total of 1200 the text says
// 1,200; without the total it says 300. The same number is passed as the count and as the
// formatted value, so the two always agree.
std::string messageOf(const std::string& key, const char* fallback, int remaining, int totalCost) {
    const int shown = totalCost != -1 ? totalCost : remaining;
    return LocalizationManager::msgForCount(key.empty() ? fallback : key, shown,
                                            ValueList{Utils::numberWithCommas(shown)});
}

// Describes one pack for the spend record. Without a pack the record stays empty and the payment
// can still go on.
SourceInfo packSource(const Ref<StoreItemVO>& pack) {
    if (!pack) return {};
    return {.itemId = pack->id, .itemQuantity = 1};
}

}  // namespace

// ---- Lunar ----

InsufficientFundsLunarDialog::InsufficientFundsLunarDialog(ConfirmationCallback callback,
                                                           const ShortfallOptions& options)
    : InsufficientFundsLunarDialog(std::move(callback),
                                   options.lunarAmount - Player::player->getCurrencyByType("currency"),
                                   options.totalCost, options.info.empty() ? kDefaultInfo : options.info) {
    // Set in the body because a delegating constructor cannot also initialise members.
    m_Modifier = options.modifier;
}

// Both public constructors end up here with the default text key already filled in. The modifier
// keeps its initial value of 1 unless the caller sets it afterwards.
InsufficientFundsLunarDialog::InsufficientFundsLunarDialog(ConfirmationCallback callback, int remaining, int totalCost,
                                                           const std::string& info)
    : ConfirmationDialog(kSymbol, kFlags, std::move(callback)), m_RemainingLunar(remaining), m_TotalCost(totalCost) {
    m_InfoTitle = LocalizationManager::msg(kTitle);
    m_InfoText = messageOf(info, kDefaultInfo, remaining, totalCost);
}

void InsufficientFundsLunarDialog::describe(Members<InsufficientFundsLunarDialog>& m) {
    // The method is virtual, so a call through this pointer on a dust dialog gives the dust price
    // under the same name.
    m.include<ConfirmationDialog>().getter("remainingLunarToStargems",
                                           &InsufficientFundsLunarDialog::remainingLunarToStargems);
}

int InsufficientFundsLunarDialog::remainingLunarToStargems() const {
    if (m_RemainingLunar <= 0) return 0;
    const int plain = Macro::lunarToStarGems(m_RemainingLunar, Player::player->getLevel());
    // The modifier is an exponent and not a factor, and the fraction is cut off: a plain price of
    // 50 with 0.9 is about 33.8 and becomes 33. A modifier of 1 leaves the price as it is.
    return static_cast<int>(std::pow(plain, m_Modifier));
}

void InsufficientFundsLunarDialog::initVariablesInternal() {
    ConfirmationDialog::initVariablesInternal();
    // Needed only to name the pack in the spend record; what is sold is the missing amount, not
    // the pack.
    m_LunarItem = StoreManager::getBuyLunarItem();
}

void InsufficientFundsLunarDialog::initButtons() {
    m_AcceptButton = getChildElementByDisplayType<ButtonElement>(kBuyButton);
    if (m_AcceptButton) m_AcceptButton->addClickFunction(weakly(this, &InsufficientFundsLunarDialog::onBuyLunarClick));
}

void InsufficientFundsLunarDialog::onBuyLunarClick() {
    // With nothing missing there is nothing to sell: the action was refused for another reason.
    if (m_RemainingLunar <= 0) {
        answer(kReturnTypeFalse);
        return;
    }
    // The price is worked out once per tap, so the amount checked is also the amount paid.
    const std::vector<Ref<CostVO>> price{make<CostVO>(CostVO::kCostTypeCurrency2, remainingLunarToStargems())};
    if (StoreManager::hasCosts(price)) {
        // Payment, credit and answer follow in this order. Answering before the credit would let
        // the caller repeat its action while the lunar is still missing.
        StoreManager::payCost(*price.front(), kSpendSource, packSource(m_LunarItem));
        Player::player->adjustGameVar("currency", m_RemainingLunar, kLunarSource);
        answer(kReturnTypeTrue);
        return;
    }
    // The player is led on to the stargem dialog, but this one still answers no, because nothing
    // was bought.
    HudCreationManager::insufficientFundsStargemsDialog(LocalizationManager::msg(kTooFewStargems));
    answer(kReturnTypeFalse);
}

void InsufficientFundsLunarDialog::cleanupInternal() {
    if (m_AcceptButton) m_AcceptButton->removeClickFunction();
    if (m_DeclineButton) m_DeclineButton->removeClickFunction();
    ConfirmationDialog::cleanupInternal();
}

// ---- Dust ----

InsufficientFundsDustDialog::InsufficientFundsDustDialog(ConfirmationCallback callback, const ShortfallOptions& options)
    : InsufficientFundsLunarDialog(std::move(callback), options.dustAmount - Player::player->getCurrencyByType("dust"),
                                   options.totalCost, options.info.empty() ? kDefaultInfo : options.info) {}

void InsufficientFundsDustDialog::describe(Members<InsufficientFundsDustDialog>& m) {
    m.include<InsufficientFundsLunarDialog>();
}

// The inherited field holds dust here. Neither the player's level nor the modifier enters this
// price.
int InsufficientFundsDustDialog::remainingLunarToStargems() const {
    return m_RemainingLunar <= 0 ? 0 : Macro::dustToStarGems(m_RemainingLunar);
}

void InsufficientFundsDustDialog::initVariablesInternal() {
    InsufficientFundsLunarDialog::initVariablesInternal();
    m_DustItem = StoreManager::getBuyDustItem();
}

// Looks for the same button symbol as the lunar dialog but attaches the dust purchase, so the
// override must stay or a tap would credit lunar.
void InsufficientFundsDustDialog::initButtons() {
    m_AcceptButton = getChildElementByDisplayType<ButtonElement>(kBuyButton);
    if (m_AcceptButton) m_AcceptButton->addClickFunction(weakly(this, &InsufficientFundsDustDialog::onBuyDustClick));
}

void InsufficientFundsDustDialog::onBuyDustClick() {
    if (m_RemainingLunar <= 0) {
        answer(kReturnTypeFalse);
        return;
    }
    // The spend record names the dust pack; a catalogue without one leaves the item out.
    static const StoreItemVO noPack;
    // One call makes the whole purchase and reports whether it succeeded, so no separate check of
    // funds comes first.
    const bool bought = StoreManager::buyRemainingDustFromStargems(m_RemainingLunar, m_DustItem ? *m_DustItem : noPack);
    answer(bought ? kReturnTypeTrue : kReturnTypeFalse);
}

// ---- Stargems ----

InsufficientFundsStargemsDialog::InsufficientFundsStargemsDialog(std::string info)
    : Dialog(kSymbol, kFlags), m_InfoTitle(LocalizationManager::msg(kTitle)), m_InfoText(std::move(info)) {}

void InsufficientFundsStargemsDialog::describe(Members<InsufficientFundsStargemsDialog>& m) {
    m.getter("infoTitle", &InsufficientFundsStargemsDialog::infoTitle)
        .getter("infoText", &InsufficientFundsStargemsDialog::infoText);
}

void InsufficientFundsStargemsDialog::initVariablesInternal() {
    // The dialog binds itself, and describe publishes its title and text as getters.
    addVariable(this, kValueInfo);
    Dialog::initVariablesInternal();
    m_StargemsItem = StoreManager::getBuyStarGemsItem();
}

void InsufficientFundsStargemsDialog::start() {
    Dialog::start();
    m_AcceptButton = getChildElementByDisplayType<ButtonElement>(kDoneButton);
    if (m_AcceptButton) m_AcceptButton->addClickFunction(weakly(this, &InsufficientFundsStargemsDialog::onSelectClick));
    m_BuyStargemsButton = getChildElementByDisplayType<ButtonElement>(kBuyButton);
    if (m_BuyStargemsButton) {
        m_BuyStargemsButton->addClickFunction(weakly(this, &InsufficientFundsStargemsDialog::onBuyLunarClick));
    }
}

void InsufficientFundsStargemsDialog::onSelectClick() {
    close();
}

// Despite its name, this deals with stargems and buys nothing itself: it opens the store and
// closes the dialog.
void InsufficientFundsStargemsDialog::onBuyLunarClick() {
    // Without a live stargem pack the store opens on its main page.
    HudCreationManager::storeDialog(m_StargemsItem);
    close();
}

void InsufficientFundsStargemsDialog::cleanupInternal() {
    if (m_AcceptButton) m_AcceptButton->removeClickFunction();
    if (m_BuyStargemsButton) m_BuyStargemsButton->removeClickFunction();
    Dialog::cleanupInternal();
}

}  // namespace driftkin
