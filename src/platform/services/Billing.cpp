/*
 * Plays a store on the local machine: it offers products from a catalogue, asks for payment in an
 * alert and keeps a receipt for each product owned. `purchase` shows the alert, `onPaymentAnswer`
 * takes the answer, and `recordPurchase` saves the receipt before success is signalled. The
 * product then appears in `loadInventory` and cannot be bought again until `consume` removes it.
 * The catalogue, the texts and the supported flag are shared by all `Billing` objects, and
 * outcomes are reported through signals.
 */
#include "platform/services/Billing.h"

#include "platform/codec/Json.h"
#include "platform/codec/TestStoreReceipt.h"
#include "platform/core/Clock.h"
#include "platform/core/Log.h"
#include "platform/core/Random.h"
#include "platform/core/Unicode.h"
#include "platform/desktop/Application.h"
#include "platform/services/NativeAlert.h"
#include "platform/services/ServiceState.h"

namespace driftkin {
namespace {

constexpr std::size_t kOrderDigits = 20;
constexpr std::size_t kTokenDigits = 48;

/// The receipt texts of the purchases not yet consumed, by product id.
constexpr ServiceState kOwned("purchases");

bool s_Supported = true;
// When set, even to an empty list, this takes the place of the catalogue file.
std::optional<std::vector<BillingProduct>> s_Catalogue;

/// Throws `IoError` or `DecodeError`.
std::vector<BillingProduct> catalogue() {
    // The file's rows are not kept here, so without a set catalogue each call reads and parses the
    // file again.
    if (s_Catalogue) return *s_Catalogue;
    const Value rows = json::parse(Files::readText(Files::inApplication(Billing::kCatalogueFile)));
    std::vector<BillingProduct> products;
    for (const Value& row : rows.list()) {
        products.push_back(
            {row["productId"].asText(), row["title"].asText(), row["description"].asText(), row["price"].asText()});
    }
    return products;
}

/// Case does not count, and the product comes back under the id that was asked for.
std::optional<BillingProduct> findProduct(const std::vector<BillingProduct>& products, const std::string& productId) {
    // Loops over copies, so the id can be rewritten without touching the catalogue. The first
    // match wins: asking for "Coins" where the catalogue has "coins" gives that product under
    // "Coins".
    for (BillingProduct product : products) {
        if (unicode::toLower(product.productId) != unicode::toLower(productId)) continue;
        product.productId = productId;
        return product;
    }
    return std::nullopt;
}

// Only the receipt text is stored, so the signature is made from it anew each time. A text that
// gives no receipt becomes an `IoError`, which `loadInventory` turns into its failure signal.
BillingPurchase purchaseOf(const std::string& receiptText) {
    const std::string signature = TestStoreReceipt::sign(receiptText);
    const auto receipt = TestStoreReceipt::verify(receiptText, signature);
    if (!receipt) throw IoError("A stored receipt is damaged");
    return {receipt->productId,     receipt->orderId, receipt->purchaseTime,
            receipt->purchaseToken, signature,        receiptText};
}

/// The purchase is on disk before anyone hears of it.
BillingPurchase recordPurchase(const std::string& productId) {
    Value owned = kOwned.load();
    // `purchase` checked this before the alert, but the product may have been bought while the
    // alert was open. Setting the entry again would replace a receipt not yet consumed.
    if (owned.has(productId)) throw std::runtime_error("it is still owned");
    const TestStoreReceipt receipt{.orderId = "TEST." + Random::secretHex(kOrderDigits),
                                   .applicationId = Application::current().capabilities().applicationId,
                                   .productId = productId,
                                   .purchaseTime = Clock::epochMillis(),
                                   .purchaseToken = Random::secretHex(kTokenDigits)};
    owned.editMap().set(productId, receipt.toJson());
    kOwned.save(owned);
    return purchaseOf(receipt.toJson());
}

// `Billing::texts` hands out a reference to this one object, so a later `setTexts` shows through
// references already held.
BillingTexts& currentTexts() {
    static BillingTexts texts;
    return texts;
}

/// The text with its first "%1" and its first "%2" replaced; what they are replaced by is not searched again.
std::string filledIn(const std::string& text, const std::string& first, const std::string& second) {
    std::string filled;
    bool firstDone = false, secondDone = false;
    for (std::size_t at = 0; at < text.size(); ++at) {
        // Stays '\0' unless a '%' with a character after it stands here, so a '%' at the very end
        // is copied as it is. A repeated mark is copied too: "%1 %1" with "A" gives "A %1".
        const char next = at + 1 < text.size() && text[at] == '%' ? text[at + 1] : '\0';
        if (next == '1' && !firstDone) {
            filled += first;
            firstDone = true;
            ++at;
        } else if (next == '2' && !secondDone) {
            filled += second;
            secondDone = true;
            ++at;
        } else {
            filled += text[at];
        }
    }
    return filled;
}

// The message is the price line, the description if there is one, an empty line and the note that
// nothing is charged. The answer comes back as a number that `onPaymentAnswer` compares with
// `kButtonBuy`, so the place of the buy button must agree with that constant.
AlertOptions paymentAlert(const BillingProduct& product) {
    const BillingTexts& words = currentTexts();
    std::string message = filledIn(words.productForPrice, product.title, product.price) + '\n';
    if (!product.description.empty()) message += product.description + '\n';
    return {.title = words.storeName,
            .message = message + '\n' + words.nothingCharged,
            .buttons = {words.buy, words.cancel}};
}

// The action and the error complete one sentence, as in "The test store cannot sell coins: it is
// still owned", which is why the errors thrown here start in lower case.
void logFailure(const char* action, const std::string& productId, const std::exception& error) {
    Log::line(fmt::format("The test store cannot {} {}: {}", action, productId, error.what()));
}

}  // namespace

bool Billing::isSupported() {
    return s_Supported;
}

void Billing::setSupported(bool supported) {
    s_Supported = supported;
}

void Billing::setCatalogue(std::vector<BillingProduct> products) {
    s_Catalogue = std::move(products);
}

void Billing::setTexts(BillingTexts texts) {
    currentTexts() = std::move(texts);
}

const BillingTexts& Billing::texts() {
    return currentTexts();
}

bool Billing::hasCatalogue() {
    // Looks only for the file and does not parse it, so `loadProductDetails` can still fail after
    // this returns true.
    return s_Catalogue || Files::exists(Files::inApplication(kCatalogueFile));
}

// The key is not used, and the answer depends only on the supported flag.
void Billing::startService(const std::string& /*publicKey*/) {
    signalLater(this, isSupported() ? &Billing::ready : &Billing::notSupported);
}

void Billing::loadProductDetails(const std::vector<std::string>& productIds) {
    try {
        const std::vector<BillingProduct> offered = catalogue();
        std::vector<BillingProduct> details;
        for (const std::string& id : productIds) {
            // Ids that the catalogue lacks are left out without an error. The details follow the
            // order of the request, and an id asked for twice comes twice.
            if (const auto product = findProduct(offered, id)) details.push_back(*product);
        }
        signalLater(this, &Billing::detailsLoaded, details);
    } catch (const std::runtime_error& error) {
        signalLater(this, &Billing::detailsFailed, std::string(error.what()));
    }
}

void Billing::loadInventory(const std::vector<std::string>& productIds) {
    try {
        std::vector<BillingPurchase> purchases;
        // Goes through what is owned rather than what is asked for, so an id listed twice still
        // gives one purchase. One damaged receipt among those asked for fails the whole inventory,
        // while the others are not looked at.
        for (const auto& [id, receipt] : kOwned.load().map()) {
            if (std::ranges::count(productIds, id) > 0) purchases.push_back(purchaseOf(receipt.asText()));
        }
        signalLater(this, &Billing::inventoryLoaded, purchases);
    } catch (const IoError& error) {
        signalLater(this, &Billing::inventoryFailed, std::string(error.what()));
    }
}

void Billing::purchase(const std::string& productId) {
    try {
        const auto product = findProduct(catalogue(), productId);
        if (!product) throw std::runtime_error("it is not in the catalogue");
        // Checked before the alert, so that nobody is asked to pay for a product that cannot be
        // sold again yet.
        if (kOwned.load().has(productId)) throw std::runtime_error("it is still owned");
        NativeAlert::show(paymentAlert(*product), completion(this, &Billing::onPaymentAnswer, productId));
    } catch (const std::runtime_error& error) {
        logFailure("sell", productId, error);
        signalLater(this, &Billing::purchaseFailed, productId);
    }
}

void Billing::onPaymentAnswer(int button, const std::string& productId) {
    std::optional<BillingPurchase> bought;
    try {
        // Any other button leaves `bought` empty, which ends in `purchaseFailed` just as an error
        // does, but without a line in the log.
        if (button == kButtonBuy) bought = recordPurchase(productId);
    } catch (const std::runtime_error& error) {
        logFailure("sell", productId, error);
    }
    // The signals are sent outside the `try`, so an exception from a listener is not taken for a
    // failed sale once the receipt is saved.
    if (bought) {
        purchaseSucceeded.dispatch(*bought);
    } else {
        purchaseFailed.dispatch(productId);
    }
}

void Billing::consume(const std::string& productId) {
    try {
        Value owned = kOwned.load();
        // The erasure is only in memory until `save`. Success sends no signal; a product that is
        // not owned ends in `consumeFailed`.
        if (!owned.editMap().erase(productId)) throw std::runtime_error("it is not owned");
        kOwned.save(owned);
    } catch (const std::runtime_error& error) {
        logFailure("consume", productId, error);
        signalLater(this, &Billing::consumeFailed, productId);
    }
}

}  // namespace driftkin
