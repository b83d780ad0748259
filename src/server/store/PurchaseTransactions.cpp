#include "platform/codec/TestStoreReceipt.h"
#include "platform/core/Unicode.h"
#include "server/Features.h"

namespace driftkin::server {
namespace {

constexpr char kItemsKey[] = "StoreManager.s_Items";
constexpr char kProductsKey[] = "StoreManager.s_IapDozads";
constexpr int kCostTypeIap = 3;
/// The suffix that development builds give every product id.
constexpr char kDevSuffix[] = "dev";

ValueList answer(bool success) {
    return listOf(ValueMap{{"success", success}});
}

bool sameProduct(const std::string& catalogueId, const std::string& productId) {
    const std::string wanted = unicode::toLower(productId);
    const std::string listed = unicode::toLower(catalogueId);
    return wanted == listed || wanted == listed + kDevSuffix;
}

/// The store item is sold for real money, and the money is this product's.
bool itemSellsProduct(Call& call, int itemId, const std::string& productId) {
    const Value item = call.data.find(kItemsKey, "id", itemId);
    if (item.isNull()) return false;
    for (const Value& cost : item["m_Costs"].list()) {
        if (cost["m_Type"].asInt() != kCostTypeIap) continue;
        const Value product = call.data.find(kProductsKey, "m_Id", cost["itemID"].asInt());
        if (!product.isNull() && sameProduct(product["m_ProductId"].asText(), productId)) return true;
    }
    return false;
}

/// Records a paid purchase once its receipt holds. A receipt that was taken before is answered with success and
/// recorded no second time, so that a client that did not hear the first answer can consume the purchase.
ValueList finalizeIapAndroid(Call& call, const std::string& receiptJson, const std::string& orderId,
                             const std::string& productId, std::int64_t /*purchaseSeconds*/,
                             const std::string& /*purchaseToken*/, const std::string& signature, int storeItemId,
                             const std::string& price, const std::string& locale, const std::string& applicationId) {
    if (!call.options.acceptTestReceipts) return answer(false);
    const std::optional<TestStoreReceipt> receipt = TestStoreReceipt::verify(receiptJson, signature);
    if (!receipt || receipt->orderId != orderId ||
        unicode::toLower(receipt->productId) != unicode::toLower(productId) ||
        receipt->applicationId != applicationId) {
        return answer(false);
    }
    if (!itemSellsProduct(call, storeItemId, productId)) return answer(false);

    const Value known = call.db.row("SELECT player_id FROM purchases WHERE order_id = ?", orderId);
    if (!known.isNull()) return answer(known["player_id"].asInt64() == call.playerId);
    call.db.insert(
        "INSERT INTO purchases (order_id, player_id, item_id, product_id, price, locale, bought_at, applied) "
        "VALUES (?, ?, ?, ?, ?, ?, ?, 0)",
        orderId, call.playerId, storeItemId, productId, price, locale, call.now);
    return answer(true);
}

/// The player's verified purchases that the client has not yet confirmed.
ValueList getPurchases(Call& call) {
    return listOf(
        call.db.rows("SELECT player_id AS playerId, order_id AS transactionId, item_id AS itemId, "
                     "product_id AS productId FROM purchases WHERE player_id = ? AND applied = 0 "
                     "ORDER BY bought_at, order_id",
                     call.playerId));
}

/// The client has granted these and stored that it did. Each must be one of the caller's purchases: one that is not
/// the caller's refuses the call and marks nothing. Inside an upload, under the token of one grant, a purchase granted
/// already (by another device of the account, say) refuses it too, so that an upload holding a second grant of it is
/// not stored. A call of the caller's own that confirms again a purchase confirmed already, as a game does whose
/// earlier confirmation went up with its save or whose answer was lost, is answered as the first was.
void applyPurchases(Call& call, const ValueList& transactionIds) {
    for (const Value& id : transactionIds) {
        const Value purchase = call.db.row("SELECT player_id, applied FROM purchases WHERE order_id = ?", id.asText());
        if (purchase.isNull() || purchase["player_id"].asInt64() != call.playerId) {
            throw Refusal("a purchase is not the player's");
        }
        if (call.underToken && purchase["applied"].asInt() != 0) throw Refusal("a purchase was granted already");
    }
    for (const Value& id : transactionIds) {
        call.db.run("UPDATE purchases SET applied = 1 WHERE order_id = ?", id.asText());
    }
}

}  // namespace

void registerPurchases(Registry& registry) {
    registry.schema("purchases", {R"(
        CREATE TABLE purchases (
            order_id TEXT PRIMARY KEY,
            player_id INTEGER NOT NULL REFERENCES players,
            item_id INTEGER NOT NULL,
            product_id TEXT NOT NULL,
            price TEXT NOT NULL,
            locale TEXT NOT NULL,
            bought_at INTEGER NOT NULL,
            applied INTEGER NOT NULL);
        CREATE INDEX purchases_unapplied ON purchases (player_id, applied);
    )"});
    registry.add("finalizeIapAndroid", &finalizeIapAndroid);
    registry.add("getPurchases", &getPurchases);
    registry.add("applyPurchases", &applyPurchases);
}

}  // namespace driftkin::server
