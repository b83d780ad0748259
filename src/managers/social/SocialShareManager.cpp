/*
 * Sets up the platform's sharing service once the game has loaded and gives callers access to it.
 * onGameLoadComplete() decides by device support whether there is a service, and socialShare() is
 * the gate that both the event subscription and the mail composer pass through. Until
 * onGameLoadComplete() has run, or on an unsupported device, neither of them reaches the platform.
 */
#include "managers/social/SocialShareManager.h"

#include "game/Debug.h"
#include "managers/data/LocalizationManager.h"
#include "platform/services/SocialShare.h"

namespace driftkin {
namespace {

Ref<SocialShare> s_SocialShare;

/// The network's own alerts and the mail notice, in the player's language.
SocialShareTexts localizedTexts() {
    const auto msg = [](const char* key) { return LocalizationManager::msg(key); };
    return {.networkName = msg("social_network_name"),
            .loginInfo = msg("social_network_login_info"),
            .logIn = msg("social_network_log_in"),
            .share = msg("social_network_share"),
            .cancel = msg("social_network_cancel"),
            .postStaysHere = msg("social_network_post_stays"),
            .noMailProgram = msg("support_mail_not_opened"),
            .ok = msg("button_ok")};
}

}  // namespace

void SocialShareManager::onGameLoadComplete() {
    m_CanAccessSocialShare = true;
    if (!SocialShare::isSupported()) {
        m_CanAccessSocialShare = false;
        Debug::log("Sharing is not supported on this device.");
        return;
    }
    SocialShare::setTexts(localizedTexts());
    // A repeated load keeps the same service, with its listeners, and only renews the texts.
    if (!s_SocialShare) s_SocialShare = make<SocialShare>();
}

Ref<SocialShare> SocialShareManager::socialShare() {
    // The flag decides, not the pointer: a service made earlier is withheld while the flag is
    // false.
    return m_CanAccessSocialShare ? s_SocialShare : nullptr;
}

void SocialShareManager::setupFacebookEvents(void (*listener)(SocialEvent&)) {
    const Ref<SocialShare> share = socialShare();
    // The listener is not kept for later, so subscribing has an effect only after
    // onGameLoadComplete().
    if (!share) return;
    for (const char* type : {SocialEvent::kDialogCancelled, SocialEvent::kDialogFailed, SocialEvent::kDialogFinished,
                             SocialEvent::kLoggedIn, SocialEvent::kLoggedOut, SocialEvent::kLoginCancelled,
                             SocialEvent::kLoginFailed, SocialEvent::kRequestFailed, SocialEvent::kResponse})
        share->addEventListener(type, listener);
}

void SocialShareManager::showEmailComposer(const std::string& subject, const std::string& toWhom,
                                           const std::string& body) {
    if (const Ref<SocialShare> share = socialShare()) return share->showEmailComposer(subject, toWhom, body);
    Debug::log("Sharing is not available, so no mail can be written.");
}

}  // namespace driftkin
