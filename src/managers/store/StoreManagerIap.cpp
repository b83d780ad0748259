// Purchases with real money: the billing service, product prices, purchase orders and the server's receipt check.

#include <algorithm>
#include <cctype>
#include <cmath>
#include <cstdlib>

#include "engine/vo/CostVO.h"
#include "game/Debug.h"
#include "game/Globals.h"
#include "game/hud/HudCreationManager.h"
#include "game/hud/dialog/Dialog.h"
#include "game/player/Player.h"
#include "generated/io2/PurchaseOrderSaveData.h"
#include "managers/data/LocalizationManager.h"
#include "managers/network/TimeManager.h"
#include "managers/network/TransactionManager.h"
#include "managers/saves/SaveDataManager.h"
#include "managers/store/PriceText.h"
#include "managers/store/StoreIapVO.h"
#include "managers/store/StoreItemVO.h"
#include "managers/store/StoreManager.h"
#include "managers/store/StoreManagerState.h"
#include "platform/codec/Json.h"
#include "platform/core/Unicode.h"
#include "platform/desktop/Application.h"
#include "platform/services/Billing.h"

namespace driftkin {
namespace store {

// Runs real-money purchases from the start of the billing service to the consumed purchase, with
// one State shared by the handlers. startBilling wires the events; readiness leads to a request
// for product details, whose answer fills the price lookups and finalizes the catalogue.
// startIapPurchase records an order and asks the server first, and the server's reply opens the
// platform purchase. A success sends the receipt through finalizeWithServer, and the reply to that
// consumes the purchase. Purchases left over from earlier take the same receipt route through
// onInventoryLoaded.
State& state() {
    static State s_State;
    return s_State;
}

}  // namespace store

namespace {

using store::state;

constexpr char kLocaleUsd[] = "USD";

std::vector<std::string> lowerProductIds() {
    std::vector<std::string> ids;
    for (const Ref<StoreIapDozad>& product : state().products) ids.push_back(unicode::toLower(product->m_ProductId));
    return ids;
}

std::vector<Ref<CostVO>> iapCostsOf(const StoreItemVO& item) {
    std::vector<Ref<CostVO>> costs;
    for (const Ref<CostVO>& cost : item.getCosts()) {
        if (cost->m_Type == CostVO::kCostTypeIap) costs.push_back(cost);
    }
    return costs;
}

void closeCourtesyDialog() {
    if (state().courtesyDialog) state().courtesyDialog->close();
    state().courtesyDialog = nullptr;
}

/// The pending order of a product: the first for a success, the last for a failure.
std::optional<std::size_t> findPendingOrder(const std::string& productId, bool first) {
    const std::string wanted = unicode::toLower(productId);
    std::optional<std::size_t> found;
    for (std::size_t i = 0; i < state().pendingOrders.size(); ++i) {
        if (unicode::toLower(state().pendingOrders[i].m_SaveData->getProductId()) != wanted) continue;
        // With orders A, B, A pending, a search for A gives index 0 when first is true and index 2
        // otherwise.
        found = i;
        if (first) break;
    }
    return found;
}

// The index must come straight from findPendingOrder, since erasing shifts the later entries. The
// order is copied before the erase, so its save data and callback outlive both removals: from the
// list in memory and from the player's saved orders.
store::PendingOrder takePendingOrder(std::size_t index) {
    store::PendingOrder order = state().pendingOrders[index];
    state().pendingOrders.erase(state().pendingOrders.begin() + static_cast<std::ptrdiff_t>(index));
    Player::player->removePurchaseSaveData(*order.m_SaveData);
    return order;
}

/// The store item that sells a product, when no purchase order names it.
Ref<StoreItemVO> itemOfProduct(const std::string& productId) {
    const std::string wanted = unicode::toLower(productId);
    for (const Ref<StoreIapDozad>& product : state().products) {
        if (unicode::toLower(product->m_ProductId) != wanted) continue;
        for (const Ref<StoreItemVO>& item : state().items) {
            for (const Ref<CostVO>& cost : item->m_Costs) {
                // The ids join here: the billing id leads to the product's m_Id, and the cost's
                // itemID refers to that number. When several items sell one product, the first in
                // the list wins.
                if (cost->m_Type == CostVO::kCostTypeIap && cost->itemID == product->m_Id) {
                    return StoreManager::getItemById(item->id);
                }
            }
        }
    }
    return nullptr;
}

void consume(const std::string& productId) {
    if (state().billing) state().billing->consume(unicode::toLower(productId));
}

void onFinishTransactionAndroid(const std::string& productId, const Value& reply) {
    // The size is tested first, so a reply with fewer than two entries counts as a failure and
    // reply[1] is not read.
    if (reply.size() > 1 && reply[1]["success"].asBool()) {
        Player::player->getPurchases();
        TransactionManager::flush();
    } else {
        Debug::logIapF("onFinishTransactionAndroid failed: response: %", json::stringify(reply));
    }
    consume(productId);
}

/// Hands a receipt to the server; its answer decides the grant, and the purchase is consumed then. False when the
/// item names no product that billing reported, and nothing was sent.
bool finalizeWithServer(const BillingPurchase& purchase, const StoreItemVO& item) {
    const std::vector<Ref<CostVO>> iapCosts = iapCostsOf(item);
    // Without a real-money cost the product stays null and nothing is sent; with several, the last
    // one names the product.
    const Ref<StoreIapVO> product = iapCosts.empty() ? nullptr : StoreManager::getStoreIap(iapCosts.back()->itemID);
    if (!product) {
        Debug::logIapF("Incorrectly setup iap item: itemId: %", item.id);
        return false;
    }
    // Price text and locale must come from the same source. A dollar text of 4.99 goes out as 4.99
    // with USD; without one, a price of 4.49 in EUR goes out as 4.49 with EUR.
    const bool usd = !product->m_UsdPriceString.empty();
    const std::string price = usd ? product->m_UsdPriceString : Value(product->m_Price).asText();
    const std::string locale = usd ? kLocaleUsd : product->m_PriceLocale;
    // Divided before the cast, because the undivided milliseconds may not fit into 32 bits.
    const auto seconds = static_cast<std::uint32_t>(purchase.purchaseTime / 1000);
    // The lambda keeps its own copy, as purchase is a reference that may be gone when the reply
    // arrives.
    const std::string productId = purchase.productId;
    TransactionManager::queue(
        "finalizeIapAndroid", [productId](const Value& reply) { onFinishTransactionAndroid(productId, reply); },
        purchase.json, purchase.orderId, purchase.productId, seconds, purchase.purchaseToken, purchase.signature,
        item.id, price, locale, Application::current().capabilities().applicationId);
    return true;
}

// ---- Billing events ----

void onDetailsLoaded(const std::vector<BillingProduct>& records) {
    std::unordered_map<std::string, Ref<StoreIapDozad>> byProductId;
    for (const Ref<StoreIapDozad>& product : state().products) {
        byProductId[unicode::toLower(product->m_ProductId)] = product;
    }
    std::vector<Ref<StoreIapVO>> details;
    std::unordered_map<int, Ref<StoreIapVO>> detailsById;
    std::uint32_t check = 0;
    for (const BillingProduct& record : records) {
        const auto found = byProductId.find(unicode::toLower(record.productId));
        if (found == byProductId.end()) continue;
        const StoreIapDozad& product = *found->second;
        const auto details_ = make<StoreIapVO>();
        details_->m_Id = product.m_Id;
        details_->m_ProductId = product.m_ProductId;
        details_->m_Title = record.title;
        details_->m_Description = record.description;
        const PriceText price = readPriceText(record.price);
        details_->m_PriceLocale = price.locale;
        // Rounded instead of truncated: 19.99 times 100 comes out slightly below 1999 in binary
        // floating point, and a plain cast would give 1998.
        const auto cents = static_cast<std::uint32_t>(std::llround(price.amount * 100));
        details_->m_Price = cents / 100.0;
        details_->m_UsdPriceString = product.m_UsdPriceString;
        // Folds the prices into one number that also depends on their order: 99 then 499 cents
        // give (99 << 4) ^ 499 = 1584 ^ 499 = 1987, while the reverse order gives 8019.
        check = (check << 4) ^ cents;
        details.push_back(details_);
        detailsById[product.m_Id] = details_;
    }
    // Both lookups are replaced whole before the event below, so a listener that calls getStoreIap
    // gets the new prices, and a product missing from this answer is no longer found.
    state().details = std::move(details);
    state().detailsById = std::move(detailsById);
    if (check != state().priceCheck) {
        state().priceCheck = check;
        StoreManager::dispatchPricesChanged();
    }
    for (const Ref<StoreItemVO>& item : state().items) {
        for (const Ref<CostVO>& cost : item->m_Costs) {
            if (cost->m_Type != CostVO::kCostTypeIap) continue;
            if (const Ref<StoreIapVO> product = StoreManager::getStoreIap(cost->itemID)) cost->value = product->m_Price;
        }
    }
    StoreManager::finalizeCatalogue();
}

void onDetailsFailed(const std::string& reason) {
    Debug::log("Product details failed: " + reason);
    // The catalogue is finished without new prices, so that it does not wait for an answer that
    // has already failed.
    StoreManager::finalizeCatalogue();
}

// Sends nothing while isSupported is false, for example after giveUpBilling. The answer comes to
// onDetailsLoaded or onDetailsFailed.
void requestDetails() {
    if (StoreManager::isSupported() && state().billing) state().billing->loadProductDetails(lowerProductIds());
}

/// The test store's payment alert, in the player's language.
BillingTexts localizedBillingTexts() {
    const auto msg = [](const char* key) { return LocalizationManager::msg(key); };
    return {.storeName = msg("test_store_name"),
            .productForPrice = msg("test_store_product_price"),
            .nothingCharged = msg("test_store_nothing_charged"),
            .buy = msg("test_store_buy"),
            .cancel = msg("test_store_cancel")};
}

/// Without a catalogue of its own, the test store sells the game's products at their dollar prices, under the name of
/// the store item that sells each.
void offerProductsInTheTestStore() {
    if (Billing::hasCatalogue()) return;
    std::vector<BillingProduct> products;
    for (const Ref<StoreIapDozad>& product : state().products) {
        std::string title = product->m_ProductId;
        for (const Ref<StoreItemVO>& item : state().items) {
            const bool sells = std::ranges::any_of(item->m_Costs, [&](const auto& cost) {
                return cost->m_Type == CostVO::kCostTypeIap && cost->itemID == product->m_Id;
            });
            if (!sells) continue;
            title = item->name;
            break;
        }
        products.push_back({product->m_ProductId, title, "", "$" + product->m_UsdPriceString});
    }
    Billing::setCatalogue(std::move(products));
}

void onServiceReady() {
    // Clears the list in memory alone; the player's saved orders remain, and onInventoryLoaded
    // looks items up in those.
    state().pendingOrders.clear();
    // Must come before the request, which the test store answers from this catalogue.
    offerProductsInTheTestStore();
    requestDetails();
}

void onServiceNotSupported() {
    StoreManager::finalizeCatalogue();
}

void onPurchaseSucceeded(const BillingPurchase& purchase) {
    closeCourtesyDialog();
    const std::optional<std::size_t> index = findPendingOrder(purchase.productId, true);
    if (!index) {
        Debug::logIapF("No purchase order matches productId: % orderId: %", purchase.productId, purchase.orderId);
        return;
    }
    const store::PendingOrder order = takePendingOrder(*index);
    const Ref<StoreItemVO> item = StoreManager::getItemById(order.m_SaveData->getItemId());
    Debug::logIapF("Purchase succeeded: productId: % orderId: % itemId: %", purchase.productId, purchase.orderId,
                   item ? item->id : -1);
    // Unfinalized, the purchase stays on the platform and goes to the server at the next game load.
    if (!item || !finalizeWithServer(purchase, *item)) return;
    if (order.m_OnComplete) {
        // Success means here that the receipt is on its way; the server's verdict arrives later in
        // onFinishTransactionAndroid.
        order.m_OnComplete(*item, StoreManager::kStartPurchaseResultSuccess);
        SaveDataManager::exec();
        TransactionManager::flush();
    }
}

void onPurchaseFailed(const std::string& productId) {
    closeCourtesyDialog();
    // Takes the last match because onPurchaseOrderWritten passes the product id of the newest
    // order: the last match is then that very order, even if an older one names the same product.
    const std::optional<std::size_t> index = findPendingOrder(productId, false);
    if (!index) return;
    const store::PendingOrder order = takePendingOrder(*index);
    const Ref<StoreItemVO> item = StoreManager::getItemById(order.m_SaveData->getItemId());
    Debug::log("In-app purchase failed or cancelled: " + productId);
    if (item && order.m_OnComplete) order.m_OnComplete(*item, StoreManager::kStartPurchaseResultIapFailure);
}

/// A purchase that was paid but never finalized: its receipt goes to the server before the purchase is consumed, so
/// that it is granted once; the server takes each receipt only once.
void onInventoryLoaded(const std::vector<BillingPurchase>& purchases) {
    for (const BillingPurchase& purchase : purchases) {
        Ref<StoreItemVO> item;
        // A saved order knows which item was bought. itemOfProduct can give just the first item
        // that sells the product, so it serves as the fallback.
        if (const Ref<PurchaseOrderSaveData> order =
                Player::player->getPurchaseOrderSaveDataByProductId(purchase.productId)) {
            item = StoreManager::getItemById(order->getItemId());
            Player::player->removePurchaseSaveData(*order);
        }
        if (!item) item = itemOfProduct(purchase.productId);
        if (!item) {
            // Paid for: it stays on the platform for a catalogue that sells it, rather than being used up unrewarded.
            Debug::logIapF("Unfinished purchase of an unknown product: productId: % orderId: %", purchase.productId,
                           purchase.orderId);
            continue;
        }
        Debug::logIapF("Finishing an earlier purchase: productId: % orderId: % itemId: %", purchase.productId,
                       purchase.orderId, item->id);
        // The result can be ignored: when nothing was sent, no reply comes, and so the purchase is
        // not consumed.
        finalizeWithServer(purchase, *item);
    }
    // One save and one flush after the loop cover the removed orders and the queued receipts
    // together.
    if (!purchases.empty()) {
        SaveDataManager::exec();
        TransactionManager::flush();
    }
}

void onInventoryFailed(const std::string& reason) {
    Debug::log("Loading the owned purchases failed: " + reason);
}

void onConsumeFailed(const std::string& productId) {
    Debug::log("Consuming a purchase failed: " + productId);
}

}  // namespace

// ---- Start ----

bool StoreManager::startBilling() {
    if (!Billing::isSupported()) return false;
    store::State& s = state();
    Billing::setTexts(localizedBillingTexts());
    s.billing = make<Billing>();
    // The handlers are added before startService, so that an event raised during the start is not
    // missed.
    s.billing->ready.add(&onServiceReady);
    s.billing->notSupported.add(&onServiceNotSupported);
    s.billing->detailsLoaded.add(&onDetailsLoaded);
    s.billing->detailsFailed.add(&onDetailsFailed);
    s.billing->purchaseSucceeded.add(&onPurchaseSucceeded);
    s.billing->purchaseFailed.add(&onPurchaseFailed);
    s.billing->inventoryLoaded.add(&onInventoryLoaded);
    s.billing->inventoryFailed.add(&onInventoryFailed);
    s.billing->consumeFailed.add(&onConsumeFailed);
    s.billingStartMs = TimeManager::getTime();
    s.billing->startService(Globals::getPublicKey());
    return true;
}

void StoreManager::giveUpBilling() {
    Debug::logIapF("Billing failed to start within % ms", store::kBillingGiveUpMs);
    // From here on isSupported answers false, so a late ready event requests no details and
    // loadBillingInventory asks for nothing.
    state().billingGivenUp = true;
    finalizeCatalogue();
}

void StoreManager::finalizeCatalogue() {
    loadFinalize();
}

// The ids come from the products in the state, so those must be loaded first. The answer goes to
// onInventoryLoaded, or to onInventoryFailed, which just logs.
void StoreManager::loadBillingInventory() {
    if (isSupported() && state().billing) state().billing->loadInventory(lowerProductIds());
}

void StoreManager::dispatchPricesChanged() {
    priceEvents().dispatchEvent(Event(kPricesChanged));
}

// ---- Queries ----

bool StoreManager::isSupported() {
    return !state().billingGivenUp && state().billingOffered && Billing::isSupported();
}

bool StoreManager::isIapAvailable() {
    return isSupported();
}

Ref<StoreIapVO> StoreManager::getStoreIap(int iapId) {
    // Null until details have loaded, and afterwards for a product that billing did not report.
    const auto found = state().detailsById.find(iapId);
    return found == state().detailsById.end() ? nullptr : found->second;
}

double StoreManager::getUsdByProductId(const std::string& productId) {
    // Purchases name their product in lower case, as it was bought.
    const std::string wanted = unicode::toLower(productId);
    for (const Ref<StoreIapVO>& product : state().details) {
        if (unicode::toLower(product->m_ProductId) == wanted) {
            // strtod reads the leading number: 4.99 is read in full, but a text that starts with a
            // currency sign would give 0, so m_UsdPriceString must be a bare number.
            return product->m_UsdPriceString.empty() ? 0 : std::strtod(product->m_UsdPriceString.c_str(), nullptr);
        }
    }
    return 0;
}

double StoreManager::getUsdByStoreItem(const StoreItemVO& item) {
    double dollars = 0;
    for (const Ref<CostVO>& cost : iapCostsOf(item)) {
        if (const Ref<StoreIapVO> product = getStoreIap(cost->itemID))
            dollars += getUsdByProductId(product->m_ProductId);
    }
    return dollars;
}

double StoreManager::getPriceByStoreItem(const StoreItemVO& item) {
    double price = 0;
    for (const Ref<CostVO>& cost : iapCostsOf(item)) {
        if (const Ref<StoreIapVO> product = getStoreIap(cost->itemID)) price += product->m_Price;
    }
    return price;
}

std::string StoreManager::getPriceLocaleFromStoreItem(const StoreItemVO& item) {
    for (const Ref<CostVO>& cost : iapCostsOf(item)) {
        // The first product with details decides, so the products of one item are taken to share a
        // currency.
        if (const Ref<StoreIapVO> product = getStoreIap(cost->itemID)) return product->m_PriceLocale;
    }
    return "";
}

std::string StoreManager::getLocalizedCostString(const StoreItemVO& item) {
    std::string code = getPriceLocaleFromStoreItem(item);
    const bool letters = std::ranges::all_of(code, [](char c) { return std::isalpha(static_cast<unsigned char>(c)); });
    // A longer code made of letters alone keeps its last three, so enUSD becomes USD. Text with
    // other characters, such as US$1, is left whole.
    if (letters && code.size() > 3) code = code.substr(code.size() - 3);
    // Replaces the store's code even when one was found, and is not shortened.
    if (!Globals::s_PriceLocal.empty()) code = Globals::s_PriceLocal;
    if (code == "USD" || code == "CAD" || code == "AUD" || code == "MXP") return "$";
    if (code == "SEK" || code == "DKK" || code == "NOK") return "Kr";
    if (code == "EUR") return "\u20ac";
    if (code == "GBP") return "\u00a3";
    if (code == "YEN" || code == "CNY") return "\u00a5";
    // Reached by codes such as CHF, and also by an empty code, for which the dollar sign is
    // returned.
    Debug::log("could not find a price local symbol for: " + code);
    // A currency that has no sign of its own here is shown as the store wrote it.
    return code.empty() ? "$" : code;
}

void StoreManager::restoreTransactions() {
    loadBillingInventory();
}

void StoreManager::onActivate(std::int64_t /*millisAway*/) {
    // Prices are fetched when billing starts and when the VIP flag changes; an absence changes nothing.
}

// ---- Buying ----

void StoreManager::startIapPurchase(StoreItemVO& item, const PurchaseCallback& onComplete) {
    // The item needs at least one cost, as front on an empty list is undefined, and the first one
    // must be the real-money cost.
    const Ref<StoreIapVO> product = getStoreIap(item.getCosts().front()->itemID);
    if (!product || !state().billing) {
        Debug::log("Item ID not found by getStoreIap");
        if (onComplete) onComplete(item, kStartPurchaseResultIapFailure);
        return;
    }
    state().courtesyDialog = HudCreationManager::courtesyLoadingDialog();
    // Saved with the player as well as kept in memory, so that a purchase finished at a later load
    // can still be matched to its item.
    const Ref<PurchaseOrderSaveData> order = Player::player->addPurchaseOrderSaveData(product->m_ProductId, item.id);
    state().pendingOrders.push_back({order, onComplete});
    SaveDataManager::exec();
    // The platform purchase is not opened here: it waits for onPurchaseOrderWritten, after the
    // server has answered.
    TransactionManager::queue("reticulateSplines", &StoreManager::onPurchaseOrderWritten,
                              unicode::toLower(product->m_ProductId));
    TransactionManager::flush();
}

void StoreManager::onPurchaseOrderWritten(const Value& reply) {
    const std::string productId = reply.size() < 2 ? "" : reply[1].asText();
    if (productId.empty()) {
        // Refused, or naming nothing to buy: the newest order fails as a purchase would, or its waiting notice,
        // which ignores the back key, would stand for good.
        if (state().pendingOrders.empty()) return closeCourtesyDialog();
        return onPurchaseFailed(state().pendingOrders.back().m_SaveData->getProductId());
    }
    // The outcome returns through onPurchaseSucceeded or onPurchaseFailed, which find the order
    // again by its product id.
    if (state().billing) state().billing->purchase(unicode::toLower(productId));
}

// ---- VIP ----

bool StoreManager::getVipPromotionUnderway() {
    return state().vipPromotionUnderway;
}

void StoreManager::setVipPromotionUnderway(bool underway) {
    // An unchanged flag neither reopens the dialog nor asks for prices again.
    if (underway == state().vipPromotionUnderway) return;
    // Set before the event, so listeners that read getVipPromotionUnderway see the new value.
    state().vipPromotionUnderway = underway;
    if (underway) HudCreationManager::promotionDialogVIP();
    vipEvents().dispatchEvent(Event(kVipPromotionChange));
    // Prices are fetched anew; if the price check differs, onDetailsLoaded announces it through
    // dispatchPricesChanged.
    requestDetails();
}

}  // namespace driftkin
