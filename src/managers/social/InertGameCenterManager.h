#pragma once

#include "platform/core/Core.h"

namespace driftkin {

struct FriendsInfoVO;

/// Game services that are never available. Only the friend rows ask it.
class InertGameCenterManager {
public:
    static inline bool s_CanViewGameCenter = false;
    static inline std::vector<Ref<FriendsInfoVO>> s_PlayerFriends;

    static void init();
    static void onGameLoadComplete();
    static void displayGameCenterAchievements();
    static std::string getPlayerName();
    static void reportSkillPointProgress(const std::string& achName, double progress);
};

}  // namespace driftkin
