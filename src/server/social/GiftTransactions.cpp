#include "server/Features.h"

namespace driftkin::server {
namespace {

// Gifts between players are not served yet: nobody has a gift waiting, and a gift cannot be sent.

constexpr char kNotServed[] = "unavailable";

ValueList getGiftsForPlayerId(Call& /*call*/, std::int64_t /*playerId*/) {
    return listOf(ValueList());
}

void nullifyGiftsReceived(Call& /*call*/, const Value& /*gifts*/) {}

ValueList queueThisGift(Call& /*call*/, std::int64_t receiverId, int /*type*/, int /*value*/) {
    return listOf(kNotServed, receiverId);
}

ValueList verifyGiftReceived(Call& /*call*/) {
    return listOf(kNotServed);
}

}  // namespace

void registerGifts(Registry& registry) {
    registry.add("getGiftsForPlayerId", &getGiftsForPlayerId);
    registry.add("nullifyGiftsReceived", &nullifyGiftsReceived);
    registry.add("queueThisGift", &queueThisGift);
    registry.add("verifyGiftReceived", &verifyGiftReceived);
}

}  // namespace driftkin::server
