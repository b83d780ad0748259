#pragma once

#include "platform/core/Core.h"

namespace driftkin {

struct PlayerInfoVO;

/// Signs in to the game services, reports achievements, and binds the account to a save on the server.
class GameCenterManager {
public:
    static inline bool s_CanViewGameCenter = false;
    /// Nothing fills it.
    static inline std::vector<Ref<PlayerInfoVO>> s_PlayerFriends;

    static void init();
    static void onGameLoadComplete();
    /// The player's data has been loaded again: an account check whose answer never came is asked again.
    static void onPlayerDataReload();
    /// Empty before the first sign-in.
    static std::string getPlayerName();
    static void reportAchievementUnlocked(int achievementIndex);
    static void onUnlockAchieveSuccess(const std::string& achievementId);
    static void onUnlockAchieveFail(const std::string& reason);

    static bool isSignedIn();
    /// Signs in, and tells `onAnswer` of the first success or failure that follows.
    static void signIn(Callback<void(bool)> onAnswer);
    /// The account's achievements: which of them it has unlocked.
    static void showAchievements();
};

}  // namespace driftkin
