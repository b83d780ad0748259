// The server's side of a purchase with real money: the receipt check, and the grant that waits for confirmation.

#include <gmock/gmock.h>

#include "platform/codec/TestStoreReceipt.h"
#include "server/Features.h"
#include "server/core/Backend.h"
#include "support/TempFolder.h"
#include "support/game/ServerCalls.h"

namespace driftkin::server {
namespace {

using testing::IsEmpty;

constexpr int kStargemPack = 101;
constexpr int kLunarItem = 5;
constexpr char kApplication[] = "com.example.test";

struct Receipt {
    std::string json;
    std::string signature;
    std::string orderId;
    std::string productId;
};

Receipt receiptFor(const std::string& productId, const std::string& orderId) {
    const TestStoreReceipt receipt{.orderId = orderId,
                                   .applicationId = kApplication,
                                   .productId = productId,
                                   .purchaseTime = 1'700'000'000'000,
                                   .purchaseToken = "token"};
    const std::string json = receipt.toJson();
    return {json, TestStoreReceipt::sign(json), orderId, productId};
}

class PurchaseServer : public testing::Test {
protected:
    void start(bool acceptTestReceipts) {
        backend = std::make_unique<Backend>(
            ServerOptions{.dataDir = folder.path(), .acceptTestReceipts = acceptTestReceipts}, allFeatures());
        backend->with([&](Context& context) {
            ann = context.players.create();
            bob = context.players.create();
            context.data.setTable(
                "StoreManager.s_Items",
                ValueList{ValueMap{{"id", kStargemPack},
                                   {"m_Costs", ValueList{ValueMap{{"m_Type", 3}, {"itemID", 1}, {"value", 4.99}}}}},
                          ValueMap{{"id", kLunarItem},
                                   {"m_Costs", ValueList{ValueMap{{"m_Type", 1}, {"itemID", -1}, {"value", 50}}}}}});
            context.data.setTable("StoreManager.s_IapDozads",
                                  ValueList{ValueMap{{"m_Id", 1}, {"m_ProductId", "stargems_pouch"}}});
        });
    }

    template <class... Params>
    Value ask(std::int64_t playerId, const std::string& name, const Params&... params) {
        return test::runCall(*backend, playerId, name, listOf(params...));
    }

    bool finalize(std::int64_t playerId, const Receipt& receipt, int itemId = kStargemPack) {
        const Value reply = ask(playerId, "finalizeIapAndroid", receipt.json, receipt.orderId, receipt.productId,
                                1700000000, "token", receipt.signature, itemId, "4.99", "USD", kApplication);
        return reply[0]["success"].asBool();
    }

    std::vector<std::string> unconfirmed(std::int64_t playerId) {
        std::vector<std::string> ids;
        for (const Value& row : ask(playerId, "getPurchases")[0].list()) {
            EXPECT_EQ(row["itemId"].asInt(), kStargemPack);
            ids.push_back(row["transactionId"].asText());
        }
        return ids;
    }

    test::TempFolder folder;
    std::unique_ptr<Backend> backend;
    std::int64_t ann = 0;
    std::int64_t bob = 0;
};

TEST_F(PurchaseServer, AReceiptIsTakenOnceAndItsPurchaseIsOfferedUntilConfirmed) {
    start(true);
    const Receipt receipt = receiptFor("stargems_pouchdev", "TEST.1");
    EXPECT_TRUE(finalize(ann, receipt));
    // The answer went astray and the client sends the receipt again: it may consume, but nothing new is granted.
    EXPECT_TRUE(finalize(ann, receipt));
    EXPECT_THAT(unconfirmed(ann), testing::ElementsAre("TEST.1"));
    // The grant reached the client, but its confirmation did not.
    EXPECT_THAT(unconfirmed(ann), testing::ElementsAre("TEST.1"));
    ask(ann, "applyPurchases", ValueList{"TEST.1"});
    EXPECT_THAT(unconfirmed(ann), IsEmpty());
    EXPECT_TRUE(finalize(ann, receipt));
    EXPECT_THAT(unconfirmed(ann), IsEmpty());
}

TEST_F(PurchaseServer, ReceiptsThatProveNothingAreRefused) {
    start(true);
    Receipt forged = receiptFor("stargems_pouch", "TEST.2");
    forged.signature = TestStoreReceipt::sign(forged.json + " ");
    EXPECT_FALSE(finalize(ann, forged));

    Receipt otherOrder = receiptFor("stargems_pouch", "TEST.3");
    otherOrder.orderId = "TEST.4";
    EXPECT_FALSE(finalize(ann, otherOrder));
    // The item is not sold for this product's money.
    EXPECT_FALSE(finalize(ann, receiptFor("stargems_pouch", "TEST.5"), kLunarItem));
    EXPECT_FALSE(finalize(ann, receiptFor("unknown_pack", "TEST.6")));

    // One player's receipt does not pay for another's.
    EXPECT_TRUE(finalize(ann, receiptFor("stargems_pouch", "TEST.7")));
    EXPECT_FALSE(finalize(bob, receiptFor("stargems_pouch", "TEST.7")));
    EXPECT_THAT(unconfirmed(bob), IsEmpty());
    // Nor does a player confirm another's purchase. The payer's game may confirm its own again, as a game whose
    // confirmation went up with its save does, and is answered as the first time.
    EXPECT_THROW(ask(bob, "applyPurchases", ValueList{"TEST.7"}), Refusal);
    EXPECT_THAT(unconfirmed(ann), testing::ElementsAre("TEST.7"));
    ask(ann, "applyPurchases", ValueList{"TEST.7"});
    EXPECT_NO_THROW(ask(ann, "applyPurchases", ValueList{"TEST.7"}));
    EXPECT_THROW(ask(bob, "applyPurchases", ValueList{"TEST.7"}), Refusal);
    EXPECT_THAT(unconfirmed(ann), IsEmpty());
}

TEST_F(PurchaseServer, AServerThatWasNotToldToTakesNoTestReceipt) {
    start(false);
    EXPECT_FALSE(finalize(ann, receiptFor("stargems_pouch", "TEST.8")));
    EXPECT_THAT(unconfirmed(ann), IsEmpty());
}

}  // namespace
}  // namespace driftkin::server
