#pragma once

#include "platform/core/Core.h"

namespace driftkin {

struct BillingProduct {
    std::string productId;
    std::string title;
    std::string description;
    /// With its currency sign: "$4.99".
    std::string price;
};

struct BillingPurchase {
    std::string productId;
    std::string orderId;
    /// Milliseconds since 1970.
    std::int64_t purchaseTime = 0;
    std::string purchaseToken;
    std::string signature;
    /// A `TestStoreReceipt`.
    std::string json;
};

/// What the payment alert says. The platform speaks no language of its own: the game gives these in the player's, and
/// the English here serves only where nobody has.
struct BillingTexts {
    std::string storeName = "Test store";
    /// "%1" stands for the product's title and "%2" for its price.
    std::string productForPrice = "%1 for %2";
    std::string nothingCharged = "This is a test purchase. Nothing is charged.";
    std::string buy = "Buy";
    std::string cancel = "Cancel";
};

/// In-app billing through a test store that charges nothing and says so. A purchase stays in the storage folder until
/// it is consumed. Every answer comes between frames.
class Billing : public Object {
public:
    /// In the application folder: a JSON list of objects with the fields of `BillingProduct`.
    static constexpr char kCatalogueFile[] = "testStore.json";
    /// The buttons of the payment alert.
    enum Button : int { kButtonBuy, kButtonCancel };

    static bool isSupported();
    static void setSupported(bool supported);
    /// In place of the catalogue file.
    static void setCatalogue(std::vector<BillingProduct> products);
    /// A catalogue file, or one set in its place.
    static bool hasCatalogue();
    static void setTexts(BillingTexts texts);
    static const BillingTexts& texts();

    Signal<> ready;
    Signal<> notSupported;
    Signal<const std::vector<BillingProduct>&> detailsLoaded;
    /// With the reason.
    Signal<const std::string&> detailsFailed;
    Signal<const std::vector<BillingPurchase>&> inventoryLoaded;
    /// With the reason.
    Signal<const std::string&> inventoryFailed;
    Signal<const BillingPurchase&> purchaseSucceeded;
    /// With the product id: cancelled, unknown, still owned, or not recordable.
    Signal<const std::string&> purchaseFailed;
    /// With the product id.
    Signal<const std::string&> consumeFailed;

    /// The test store has no use for the key.
    void startService(const std::string& publicKey);
    /// Unknown products are left out of the answer.
    void loadProductDetails(const std::vector<std::string>& productIds);
    /// Those of the products that are bought and not yet consumed.
    void loadInventory(const std::vector<std::string>& productIds);
    void purchase(const std::string& productId);
    /// Lets the product be bought again.
    void consume(const std::string& productId);

private:
    void onPaymentAnswer(int button, const std::string& productId);
};

}  // namespace driftkin
