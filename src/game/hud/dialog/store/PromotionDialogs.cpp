/*
 * Shows one or two promotion offers, a VIP promotion that leads to the store, and a thank-you
 * after a stargem purchase. In the promotion dialog each offer is bound as a variable under its
 * own scope, and one click handler reads the tapped button's offer back from that binding. A tap
 * then passes through the egg and overflow questions, a confirmation if the price is in stargems,
 * and the asynchronous purchase, whose result decides whether the dialog closes. What set-up binds
 * or subscribes to, cleanup releases.
 */
#include "game/hud/dialog/store/PromotionDialogs.h"

#include <cmath>

#include "engine/util/Utils.h"
#include "engine/vo/CostVO.h"
#include "game/hud/HudCreationManager.h"
#include "game/hud/common/HudText.h"
#include "game/hud/main/MainHud.h"
#include "game/player/Player.h"
#include "game/screen/Game.h"
#include "managers/data/LocalizationManager.h"
#include "managers/store/StoreItemVO.h"
#include "managers/store/StoreManager.h"
#include "managers/telemetry/AppTrackerManager.h"
#include "managers/telemetry/StatsManager.h"

namespace driftkin {
namespace {

// Null while there is no game, and possibly with one, so callers test the result before they use
// it.
Ref<MainHud> mainHud() {
    const Ref<Game> game = Game::getInstance();
    return game ? game->m_MainHud : nullptr;
}

// Works on whole hundredths, so 9.9857 becomes 999 / 100 and prints as 9.99 without a tail of
// digits.
double roundToCents(double value) {
    return std::round(value * 100) / 100;
}

/// Hides a direct child of the container, if it is there.
void hideChild(const Ref<display::DisplayObjectContainer>& container, const std::string& name) {
    if (!container) return;
    if (const auto child = container->getChildByName(name)) child->setVisible(false);
}

}  // namespace

// ---- PromotionDialog ----

PromotionDialog::PromotionDialog(const Ref<StoreItemVO>& storeItemVOA, const Ref<StoreItemVO>& storeItemVOB)
    : Dialog(storeItemVOB ? kSymbolTwoOffers : kSymbolOneOffer, kFlags),
      m_StoreItemVOA(storeItemVOA),
      m_StoreItemVOB(storeItemVOB) {}

// Works back from the price being charged to the one before the discount. Only the first cost
// counts. An offer without a cost, or with a cost type other than the two handled here, gives no
// text, and showPrice then leaves the dialog as it is.
std::optional<std::string> PromotionDialog::undiscountedPriceText(const StoreItemVO& offer) {
    const std::vector<Ref<CostVO>> costs = offer.getCosts();
    if (costs.empty() || !costs.front()) return std::nullopt;
    const CostVO& cost = *costs.front();
    // The charged price is the part left after the discount, so it is divided by that part: 6.99
    // at 30 percent off is 6.99 / 0.7, about 9.986, which the rounding below turns into 9.99.
    double price = cost.value / ((100 - offer.m_DiscountPercent) / 100);
    if (cost.m_Type == CostVO::kCostTypeIap) {
        price = roundToCents(price);
        // A price that ends in a round ten of cents is shown ending in 9.
        const double cents = std::round((price - std::floor(price)) * 100);
        // For example, 4.95 at 50 percent off gives 9.9, whose 90 cents are a round ten, so 9.99
        // is shown. A whole price such as 10 is left alone by the first test.
        if (price != std::floor(price) && static_cast<long long>(cents) % 10 == 0) price = roundToCents(price + 0.09);
        return fmt::format("{} {}", StoreManager::getLocalizedCostString(offer), price);
    }
    // Stargems are shown as whole numbers, rounded down: 50 at 15 percent off is about 58.8 and
    // shows 58.
    if (cost.m_Type == CostVO::kCostTypeCurrency2) {
        // The small allowance keeps a quotient such as 70 / 0.7 from falling just below its whole number.
        return fmt::format("{}", static_cast<long long>(std::floor(price + 1e-9)));
    }
    return std::nullopt;
}

void PromotionDialog::initVariablesInternal() {
    initOfferButton(kOfferA, m_StoreItemVOA);
    // The second button needs both an offer and a place in the art.
    if (m_StoreItemVOB && getDisplayAsContainer()->getChildByName(kOfferB)) initOfferButton(kOfferB, m_StoreItemVOB);
    if (Player::player) {
        Player::player->addEventListener(Player::EVENT_LEVELED_UP, this, &PromotionDialog::onLevelUp);
        // Remembers that the listener was really added, since the player may be absent now and
        // present at cleanup.
        m_ListeningForLevelUps = true;
    }
    Dialog::initVariablesInternal();

    // Each offer is bound twice under the same name, once for its buy button and once for its
    // discount badge. The scope alone keeps the two offers apart, and cleanupInternal has to use
    // the same pairs of name and scope.
    addVariable(m_StoreItemVOA, kValuePromotion, kOfferA);
    addVariable(m_StoreItemVOA, kValuePromotion, kLeftPercent);
    if (m_StoreItemVOB) {
        addVariable(m_StoreItemVOB, kValuePromotion, kOfferB);
        addVariable(m_StoreItemVOB, kValuePromotion, kRightPercent);
    }
    const std::string off = LocalizationManager::msg("promo_off");
    if (const auto badge = findChild(kLeftPercent)) {
        if (const auto text = badge->findChild<HudText>(kOffText)) text->setText(off);
    }
    if (m_StoreItemVOB) {
        if (const auto badge = findChild(kRightPercent)) {
            if (const auto text = badge->findChild<HudText>(kOffText)) text->setText(off);
        }
    }
    // The level is written into the title once, here; a later level-up closes the dialog instead
    // of refreshing the text.
    if (const auto title = findChild<HudText>(kTitle); title && Player::player) {
        title->setText(LocalizationManager::msg(kTitle, ValueList{Player::player->getLevel()}));
    }
}

// Both buttons get the same click handler, which finds out by itself which offer was tapped. Art
// without the holder or the button is skipped.
void PromotionDialog::initOfferButton(const char* scope, const Ref<StoreItemVO>& offer) {
    const auto holder = findChild(scope);
    const auto button = holder ? holder->findChild<ButtonElement>(kBuyButton) : nullptr;
    if (!button) return;
    Utils::stopNative(button->getDisplay());
    button->addClickFunction(ClickFunction(weakly(this, &PromotionDialog::onButtonClicked)));
    // The icon stays only beside a stargem price; a missing offer hides it too.
    if (!offer || offer->getStoreItemCostType() != CostVO::kCostTypeCurrency2) {
        hideChild(button->getDisplayAsContainer(), kButtonStargem);
    }
}

void PromotionDialog::start() {
    Dialog::start();
    if (m_StoreItemVOA) showPrice(kLeftPrice, kStargemA, *m_StoreItemVOA);
    if (m_StoreItemVOB) {
        showPrice(kRightPrice, kStargemB, *m_StoreItemVOB);
    } else if (const auto right = findChild<HudText>(kRightPrice)) {
        right->setVisible(false);
    }
}

void PromotionDialog::showPrice(const char* priceName, const char* stargemName, const StoreItemVO& offer) {
    const std::optional<std::string> text = undiscountedPriceText(offer);
    // Leaving here keeps both the text and the stargem icon of the art.
    if (!text) return;
    if (const auto field = findChild<HudText>(priceName)) field->setText(*text);
    // A real-money price must not stand next to a stargem icon.
    if (offer.getStoreItemCostType() == CostVO::kCostTypeIap) hideChild(getDisplayAsContainer(), stargemName);
}

void PromotionDialog::onButtonClicked(ButtonMouseEvent& event) {
    const Ref<ButtonElement> button = event.targetButton();
    // The offer comes from the variable that initVariablesInternal bound around the button.
    // Without one the tap does nothing.
    const Ref<StoreItemVO> offer = button ? button->getObject<StoreItemVO>(kValuePromotion) : nullptr;
    if (!offer) return;
    // An egg whose beast no habitat can house yet, and lunar or dust that the storage cannot take: the player hears
    // of either before paying, counting what the price does first, as the store's cards do.
    const Ref<PromotionDialog> self(this);
    // The questions are chained: the overflow question is put from the continuation of the egg
    // question, and buy is handed on as the continuation of the second. The captured reference
    // keeps the dialog alive while the lambda exists.
    HudCreationManager::askAboutEggsWithoutAHome(offer->m_Rewards, [self, offer] {
        HudCreationManager::askAboutOverflow(offer->m_Rewards, HudCreationManager::OverflowQuestion::kBuy,
                                             completion(self, &PromotionDialog::buy, offer), {},
                                             StoreManager::paidFirst(*offer));
    });
}

// A stargem price is checked against the player's funds and then confirmed before anything is
// spent. Any other price goes straight to startPurchase.
void PromotionDialog::buy(const Ref<StoreItemVO>& offer) {
    if (offer->getStoreItemCostType() == CostVO::kCostTypeCurrency2) {
        const std::vector<Ref<CostVO>> costs = offer->getCosts();
        if (StoreManager::hasCosts(costs)) {
            const int stargems = toInt(costs.front()->value);
            HudCreationManager::confirmationDialogUseStarGems(
                ConfirmationCallback(weakly(this, &PromotionDialog::onStargemsConfirmed, offer)),
                {.stargems = stargems});
        } else {
            HudCreationManager::insufficientFundsStargemsDialog(LocalizationManager::msg("infodialog_20_info"));
        }
    } else {
        startPurchase(*offer);
    }
    // This runs on every path through the method, also when stargems are lacking, and onCloseClick
    // makes the same call. It therefore says nothing about whether a purchase went through.
    if (const auto hud = mainHud()) hud->promoPurchased();
}

void PromotionDialog::onStargemsConfirmed(DialogResult result, const Ref<StoreItemVO>& offer) {
    // Any other answer starts nothing, and the promotion stays open for another try.
    if (result == kReturnTypeStarGems && offer) startPurchase(*offer);
}

void PromotionDialog::startPurchase(StoreItemVO& offer) {
    StoreManager::startPurchaseAsync(
        offer, StoreManager::PurchaseCallback(weakly(this, &PromotionDialog::onPurchaseComplete)));
}

// Success and unlisted results close the dialog. A failed or cancelled in-app purchase only shows
// a message, so that the offer can be tapped again.
void PromotionDialog::onPurchaseComplete(StoreItemVO& item, StoreManager::StartPurchaseResult result) {
    switch (result) {
        case StoreManager::kStartPurchaseResultSuccess: {
            // Rounding comes before the conversion to a whole number because 19.99 * 100 falls
            // just below 1999 in floating point. An offer that was not shown is logged below with
            // the id -1.
            const double usdPriceCents = std::round(StoreManager::getUsdByStoreItem(item) * 100);
            StatsManager::event(kPurchasedEvent,
                                {{"offerA", m_StoreItemVOA ? m_StoreItemVOA->id : -1},
                                 {"offerB", m_StoreItemVOB ? m_StoreItemVOB->id : -1},
                                 {"promotionId", item.id},
                                 {"priceCents", toInt(std::round(StoreManager::getPriceByStoreItem(item) * 100))},
                                 {"priceLocale", StoreManager::getPriceLocaleFromStoreItem(item)},
                                 {"usdPriceCents", toInt(usdPriceCents)}});
            // Money reaches the trackers when the server's list of purchases grants it; only once, so not here.
            if (item.getStoreItemCostType() != CostVO::kCostTypeIap) {
                AppTrackerManager::trackRevenue(Ref<StoreItemVO>(&item), usdPriceCents);
            }
            if (const auto hud = mainHud()) hud->switchPromoButton(false);
            close();
            break;
        }
        case StoreManager::kStartPurchaseResultIapFailure:
            HudCreationManager::infoDialog(LocalizationManager::msg("Purchase Failed"),
                                           LocalizationManager::msg("in_app_purchase_failure"));
            break;
        case StoreManager::kStartPurchaseResultIapCancel:
            HudCreationManager::infoDialog(LocalizationManager::msg("purchase_cancelled_title"),
                                           LocalizationManager::msg("in_app_purchase_cancel"));
            break;
        default: close(); break;
    }
}

// Unlike onCloseClick, this does not call promoPurchased on the HUD.
void PromotionDialog::onLevelUp() {
    close();
}

void PromotionDialog::onCloseClick() {
    if (const auto hud = mainHud()) hud->promoPurchased();
    close();
}

void PromotionDialog::cleanupInternal() {
    // The player is tested again because it may have gone since the listener was added. Clearing
    // the flag afterwards keeps a repeated cleanup from removing the listener twice.
    if (m_ListeningForLevelUps && Player::player) {
        Player::player->removeEventListener(Player::EVENT_LEVELED_UP, this, &PromotionDialog::onLevelUp);
    }
    m_ListeningForLevelUps = false;
    removeVariable(kValuePromotion, kOfferA);
    removeVariable(kValuePromotion, kLeftPercent);
    // The names of the second offer are removed even if it was never bound.
    removeVariable(kValuePromotion, kOfferB);
    removeVariable(kValuePromotion, kRightPercent);
    Dialog::cleanupInternal();
}

// ---- PromotionVIPDialog ----

PromotionVIPDialog::PromotionVIPDialog() : Dialog(kSymbol, 0) {}

void PromotionVIPDialog::initVariablesInternal() {
    Dialog::initVariablesInternal();
    m_StoreButton = findChild<ButtonElement>(kStoreButtonSymbol);
    // Art without the button leaves the dialog without a way to the store, but it still opens.
    if (m_StoreButton) m_StoreButton->addClickFunction(ClickFunction(weakly(this, &PromotionVIPDialog::onStoreClick)));
}

void PromotionVIPDialog::onStoreClick() {
    // The store is opened at the stargem pack before this dialog closes itself.
    HudCreationManager::storeDialog(StoreManager::getBuyStarGemsItem());
    close();
}

// ---- StargemThanksDialog ----

StargemThanksDialog::StargemThanksDialog(const Ref<StoreItemVO>& storeItemVO)
    : Dialog(kSymbol, kFlags), m_StoreItemVO(storeItemVO) {}

void StargemThanksDialog::initVariablesInternal() {
    // Bound without a scope, so cleanupInternal removes it by name alone.
    addVariable(m_StoreItemVO, kValueStoreItem);
    Dialog::initVariablesInternal();
    m_AcceptButton = findChild<ButtonElement>(kDoneButton);
    if (m_AcceptButton) m_AcceptButton->addClickFunction(ClickFunction(weakly(this, &StargemThanksDialog::onAccept)));
}

void StargemThanksDialog::onAccept() {
    close();
}

void StargemThanksDialog::cleanupInternal() {
    removeVariable(kValueStoreItem);
    Dialog::cleanupInternal();
}

}  // namespace driftkin
