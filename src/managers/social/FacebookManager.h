#pragma once

#include "platform/core/Core.h"

namespace driftkin {

struct PlayerInfoVO;

/// The session with the social network: login, friends who play, and posts.
class FacebookManager {
public:
    /// Dispatched on the main player when `s_PlayerFriends` is ready.
    static constexpr char kEventFinishAddingFBFriends[] = "kEventFinishAddingFBFriends";

    static inline bool s_CanAccessFacebook = false;
    static inline bool s_LoggedIn = false;
    static inline std::vector<Ref<PlayerInfoVO>> s_PlayerFriends;

    static void onGameLoadComplete();
    static void loginToFacebook();
    static void logoutOfFacebook();
    /// `onPosted` runs only if the post is made. Without a session this starts a login instead.
    static void postAboutPet(const std::string& url, Callback<void()> onPosted);
};

}  // namespace driftkin
