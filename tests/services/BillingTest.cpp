/*
 * Runs the billing service against a catalogue file and a purchase record in test storage, with a
 * native alert asking the buyer. The fixture sorts what the service reports into two lists:
 * successful purchases go to m_Bought, everything else is noted as text in m_Heard. A test acts,
 * then calls heard() to turn the run loop and take the notes. Replacing the service while the
 * files stay shows what outlives a run.
 */
#include "platform/services/Billing.h"

#include "platform/codec/TestStoreReceipt.h"
#include "platform/io/Files.h"
#include "services/ServiceTest.h"

namespace driftkin::test {
namespace {

using testing::ElementsAre;
using testing::HasSubstr;
using testing::IsEmpty;

class TestStore : public ServiceTest {
protected:
    void SetUp() override {
        // Comes first because the catalogue's path below is resolved against this directory.
        Files::setApplicationDirectory(Files::inStorage("app"));
        Files::writeText(Files::inApplication(Billing::kCatalogueFile),
                         R"([{"productId": "GemsDev", "title": "Gems", "price": "$4.99"}])");
        restart();
    }

    // A new service has no listeners, so every signal is connected again each time.
    void restart() {
        m_Billing = make<Billing>();
        m_Billing->ready.add(note("ready"));
        m_Billing->notSupported.add(note("not supported"));
        m_Billing->detailsLoaded.add([this](const std::vector<BillingProduct>& products) {
            for (const auto& product : products) m_Heard.push_back(product.productId + ' ' + product.price);
        });
        m_Billing->detailsFailed.add(note("details failed"));
        m_Billing->inventoryLoaded.add([this](const std::vector<BillingPurchase>& purchases) {
            for (const auto& purchase : purchases) m_Heard.push_back(purchase.json + purchase.signature);
        });
        m_Billing->inventoryFailed.add(note("inventory failed"));
        m_Billing->purchaseSucceeded.add([this](const BillingPurchase& purchase) { m_Bought.push_back(purchase); });
        m_Billing->purchaseFailed.add([this](const std::string& id) { m_Heard.push_back("failed " + id); });
        m_Billing->consumeFailed.add(note("consume failed"));
    }

    // Success leaves the returned list empty, since it is recorded in m_Bought. The check for an
    // alert allows for purchases that are refused without asking.
    std::vector<std::string> buy(int button = Billing::kButtonBuy) {
        m_Billing->purchase("gemsdev");
        if (const auto alert = NativeAlert::current()) alert->press(button);
        return heard();
    }

    std::vector<std::string> inventory() {
        m_Billing->loadInventory({"gemsdev"});
        return heard();
    }

    Ref<Billing> m_Billing;
    std::vector<BillingPurchase> m_Bought;
};

TEST_F(TestStore, StartsAndDescribesTheProductsThatItKnows) {
    m_Billing->startService("key");
    // The catalogue spells the id "GemsDev", yet it is asked for and reported as "gemsdev". The
    // unknown "other" is left out and does not fail the request.
    m_Billing->loadProductDetails({"other", "gemsdev"});
    // Signals are queued for the run loop, so nothing has arrived yet.
    EXPECT_THAT(m_Heard, IsEmpty());
    EXPECT_THAT(heard(), ElementsAre("ready", "gemsdev $4.99"));

    Billing::setSupported(false);
    Files::remove(Files::inApplication(Billing::kCatalogueFile));
    m_Billing->startService("key");
    m_Billing->loadProductDetails({"gemsdev"});
    EXPECT_THAT(heard(), ElementsAre("not supported", "details failed"));
}

TEST_F(TestStore, APurchaseLastsAcrossARestartUntilItIsConsumed) {
    m_Billing->purchase("gemsdev");
    EXPECT_THAT(NativeAlert::current()->options().message, HasSubstr("Nothing is charged"));
    click("button0");
    EXPECT_THAT(heard(), IsEmpty());
    ASSERT_EQ(m_Bought.size(), 1U);
    const BillingPurchase first = m_Bought[0];
    EXPECT_EQ(TestStoreReceipt::verify(first.json, first.signature).value().productId, "gemsdev");
    // Exact equality works because the test clock moves only when it is advanced.
    EXPECT_EQ(first.purchaseTime, Clock::epochMillis());

    restart();
    EXPECT_THAT(inventory(), ElementsAre(first.json + first.signature));
    // The product is still owned after the restart, so a second purchase fails until it is
    // consumed.
    EXPECT_THAT(buy(), ElementsAre("failed gemsdev"));

    m_Billing->consume("gemsdev");
    EXPECT_THAT(inventory(), IsEmpty());
    buy();
    EXPECT_NE(m_Bought.at(1).orderId, first.orderId);
}

TEST_F(TestStore, NothingIsSoldWhenCancelledUnknownOrImpossibleToRecord) {
    EXPECT_THAT(buy(Billing::kButtonCancel), ElementsAre("failed gemsdev"));
    m_Billing->purchase("other");
    m_Billing->consume("gemsdev");
    EXPECT_THAT(heard(), ElementsAre("failed other", "consume failed"));

    // A plain file where the folder belongs makes the purchase impossible to record. It must then
    // fail even though the buyer agreed.
    Files::writeText(Files::inStorage("services"), "a file in the folder's place");
    EXPECT_THAT(buy(), ElementsAre("failed gemsdev"));
    EXPECT_THAT(m_Bought, IsEmpty());
}

TEST_F(TestStore, DamagedPurchasesAreReportedAndNotOverwritten) {
    const std::string path = Files::inStorage("services/purchases.json");
    Files::writeText(path, "{damaged");
    EXPECT_THAT(inventory(), ElementsAre("inventory failed"));
    EXPECT_THAT(buy(), ElementsAre("failed gemsdev"));
    // Writing a fresh record over one that cannot be read would lose the purchases in it.
    EXPECT_EQ(Files::readText(path), "{damaged");
}

}  // namespace
}  // namespace driftkin::test
