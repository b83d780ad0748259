#pragma once

#include "platform/core/Core.h"

namespace driftkin {

/// A player whom the main player brought into the game.
struct ReferralVO {
    std::int64_t m_ReferringPlayerId = 0;
    std::int64_t m_ReferredPlayerId = 0;
    std::string m_ReferredPlayerName;
    int m_ReferredPlayerLevel = 0;
    /// The highest level already rewarded.
    int m_LastRewardLevel = 0;
};

/// Referral codes, and the rewards for both sides.
class ReferralManager {
public:
    /// The id is -1 when the code was refused.
    using AddReferralCallback = Callback<void(std::int64_t referringPlayerId, const std::string& referringPlayerName)>;

    static constexpr int kCodeLength = 9;
    static constexpr int kFormattedCodeLength = 11;
    static constexpr char kCodeSeparator[] = " ";

    static void registerClassAliases();
    static void init();
    static bool inited();
    static void onGameLoadComplete();

    /// The player's own code, or what to show in its place.
    static std::string getFormattedReferralCode();
    static void addReferral(const std::string& code, AddReferralCallback callback);
    /// A change of the save that brought levels has been taken back (a raid's results that the server refused): the
    /// notices of the referred tiers of those levels close, their gifts having gone with the change, and instructions
    /// that the referral level brought close too, unless they have come on the screen. Each comes again when its level
    /// does; instructions that the player has seen are not shown to that player again, after a restart too.
    static void followSavedLevel();
};

}  // namespace driftkin
