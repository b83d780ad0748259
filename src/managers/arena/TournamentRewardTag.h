#pragma once

#include "platform/core/Core.h"

namespace driftkin {

struct RewardTag;

/// The rewards of one cup, by place and tier.
struct TournamentRewardTag final : Object {
    using RewardsByTier = std::map<int, std::vector<Ref<RewardTag>>>;

    enum Place : int { kDefault = 0, kFirst = 1, kSecond = 2, kThird = 3 };

    /// How many rewards of a list a screen shows.
    static constexpr int kMaxItems = 3;
    static constexpr int kMaxPlace = 3;

    int m_Id = 0;
    std::string m_Name;
    int m_Cup = 0;
    RewardsByTier m_First;
    RewardsByTier m_Second;
    RewardsByTier m_Third;
    RewardsByTier m_Default;

    const RewardsByTier& getPlaceRewards(int place) const;

    static void describe(Members<TournamentRewardTag>& m);
};

}  // namespace driftkin
