#pragma once

#include <cstdint>
#include <optional>
#include <string>

namespace driftkin {

/// What the test store issues for a purchase and the server reads back.
///
/// The signature shows that the text is whole and comes from a test store. It proves no payment, since anyone can
/// run that store: a server must take these receipts only when its operator has asked for that.
struct TestStoreReceipt {
    std::string orderId;
    std::string applicationId;
    std::string productId;
    /// Milliseconds since 1970.
    std::int64_t purchaseTime = 0;
    std::string purchaseToken;

    std::string toJson() const;

    static std::string sign(const std::string& json);
    /// Nothing when the signature is not that of the text, or the text is no receipt.
    static std::optional<TestStoreReceipt> verify(const std::string& json, const std::string& signature);

    bool operator==(const TestStoreReceipt&) const = default;
};

}  // namespace driftkin
