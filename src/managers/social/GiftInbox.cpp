/*
 * Adds reward gifts without duplicates and empties the inbox when the account changes.
 */
#include "managers/social/GiftInbox.h"

#include "engine/tags/RewardTag.h"

namespace driftkin {
namespace {

// Empty until the first `openFor`, so a first opening can be told from a switch.
std::optional<std::int64_t> s_OwnerId;

}  // namespace

void GiftInbox::addRewardGift(const std::string& uniqueId, int giftSource, RewardTag& rewardTag,
                              const std::string& giverName, std::int64_t sortIndex) {
    if (std::ranges::any_of(s_RewardGifts, [&](const auto& gift) { return gift->m_UniqueId == uniqueId; })) return;
    RewardGiftVO& gift = *s_RewardGifts.emplace_back(make<RewardGiftVO>());
    gift.m_UniqueId = uniqueId;
    gift.m_GiftSource = giftSource;
    gift.m_Reward = rewardTag;
    gift.m_GiverName = giverName;
    gift.m_SortIndex = sortIndex;
}

void GiftInbox::openFor(std::int64_t playerId) {
    // The new id is stored even on an early return. A first call with 7 clears nothing, nor does 7
    // again; 9 after 7 clears all three.
    if (std::exchange(s_OwnerId, playerId).value_or(playerId) == playerId) return;
    s_DailyBonus = nullptr;
    s_RewardGifts.clear();
    s_GiftsToGive.clear();
}

}  // namespace driftkin
