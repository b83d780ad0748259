#pragma once

#include "platform/core/Core.h"

namespace driftkin {

struct CrystalDataVO;
struct GiftVO;

/// Sends, fetches and opens gifts between players.
class GiftManager {
public:
    static constexpr int kGiftPollPeriodSecs = 300;

    static void onGameLoadComplete();

    /// False, after telling the player why, when nothing was sent.
    static bool queueGiveGiftToPlayer(int receiverLevel, std::int64_t receiverId, std::uint32_t friendSourceFlags);
    /// Only the type and the value are set.
    static Ref<GiftVO> createRandomGift(int receiverLevel);

    /// Gifts beyond the player's limits are given up on the server.
    static void getGiftsToClaim(Callback<void(const std::vector<Ref<GiftVO>>&)> callback);
    static Ref<GiftVO> giftInfoFromObject(const Value& object);
    /// Opens the gift if the server answers "okay".
    static void giveThisGift(GiftVO& gift, Callback<void(const std::string& result)> callback);
    static void unboxGift(const GiftVO& gift);
    static std::string describeGift(const GiftVO& gift);
    /// The crystal that a crystal gift's value stands for; null when the value names no element.
    static Ref<CrystalDataVO> decodeCrystal(int giftValue);
};

}  // namespace driftkin
