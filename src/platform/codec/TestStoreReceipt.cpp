/*
 * Turns a test purchase receipt into JSON, and checks such text against its signature, the base64
 * of a SHA-256 digest over a fixed prefix and the exact JSON text, before reading the receipt
 * back.
 */
#include "platform/codec/TestStoreReceipt.h"

#include <openssl/sha.h>

#include "platform/codec/Base64.h"
#include "platform/codec/Json.h"

namespace driftkin {

std::string TestStoreReceipt::toJson() const {
    return json::stringify(ValueMap{{"orderId", orderId},
                                    {"applicationId", applicationId},
                                    {"productId", productId},
                                    {"purchaseTime", purchaseTime},
                                    {"purchaseToken", purchaseToken}});
}

std::string TestStoreReceipt::sign(const std::string& json) {
    const std::string signedText = "Driftkin test store\n" + json;
    std::array<unsigned char, SHA256_DIGEST_LENGTH> digest{};
    SHA256(reinterpret_cast<const unsigned char*>(signedText.data()), signedText.size(), digest.data());
    // The digest's 32 bytes become 44 characters, the last of them "=".
    return base64::encode(digest);
}

std::optional<TestStoreReceipt> TestStoreReceipt::verify(const std::string& json, const std::string& signature) {
    // The signature covers the text as received, not the fields, so the same fields in another
    // order or spacing do not match.
    if (signature != sign(json)) return std::nullopt;
    try {
        const Value fields = json::parse(json);
        TestStoreReceipt receipt{.orderId = fields["orderId"].asText(),
                                 .applicationId = fields["applicationId"].asText(),
                                 .productId = fields["productId"].asText(),
                                 .purchaseTime = fields["purchaseTime"].asInt64(),
                                 .purchaseToken = fields["purchaseToken"].asText()};
        // An empty order id, product id or token ends like a mismatch or malformed JSON: the
        // caller gets `nullopt` without the reason.
        if (receipt.orderId.empty() || receipt.productId.empty() || receipt.purchaseToken.empty()) return std::nullopt;
        return receipt;
    } catch (const DecodeError&) {
        return std::nullopt;
    }
}

}  // namespace driftkin
