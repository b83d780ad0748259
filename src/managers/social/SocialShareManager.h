#pragma once

#include "platform/core/Core.h"

namespace driftkin {

class SocialShare;
struct SocialEvent;

/// The game's access to the platform's sharing service.
class SocialShareManager {
public:
    static inline bool m_CanAccessSocialShare = false;

    static void onGameLoadComplete();
    /// Null where sharing is not supported.
    static Ref<SocialShare> socialShare();
    /// Subscribes to every kind of event of the social network.
    static void setupFacebookEvents(void (*listener)(SocialEvent&));
    static void showEmailComposer(const std::string& subject, const std::string& toWhom, const std::string& body);
};

}  // namespace driftkin
