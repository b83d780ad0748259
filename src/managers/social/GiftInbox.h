#pragma once

#include "platform/core/Core.h"

namespace driftkin {

struct GiftVO;
struct RewardTag;

enum GiftSource : int {
    kGiftSourcePlayer = 0,
    kGiftSourceDailyBonus = 1,
    kGiftSourceAdmin = 2,
    kGiftSourceSpecialEvent = 3,
    /// For having been referred.
    kGiftSourceReferred = 4,
    /// For having referred another player.
    kGiftSourceReferring = 5,
};

/// A reward that waits in the inbox until it is claimed.
struct RewardGiftVO : Object {
    std::string m_UniqueId;
    int m_GiftSource = kGiftSourcePlayer;
    Ref<RewardTag> m_Reward;
    std::string m_GiverName;
    /// The lowest is listed first.
    std::int64_t m_SortIndex = 0;
};

/// What the main player can claim in the friends dialog. The player fills it and the dialog's list shows it.
class GiftInbox {
public:
    static inline Ref<RewardTag> s_DailyBonus;
    static inline std::vector<Ref<RewardGiftVO>> s_RewardGifts;
    /// The gifts from other players that the last fetch kept.
    static inline std::vector<Ref<GiftVO>> s_GiftsToGive;

    static void populateGiftsFromLoad(const std::vector<Ref<GiftVO>>& gifts) { s_GiftsToGive = gifts; }
    static void setDailyBonusGift(const Ref<RewardTag>& gift) { s_DailyBonus = gift; }
    static Ref<RewardTag> getDailyBonus() { return s_DailyBonus; }
    static int getRewardGiftCount() { return static_cast<int>(s_RewardGifts.size()); }
    /// Does nothing for an id that is already held.
    static void addRewardGift(const std::string& uniqueId, int giftSource, RewardTag& rewardTag,
                              const std::string& giverName, std::int64_t sortIndex);
    /// Forgets what another account had waiting.
    static void openFor(std::int64_t playerId);
};

}  // namespace driftkin
