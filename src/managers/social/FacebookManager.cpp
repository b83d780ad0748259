/*
 * Ties the player to an account of the social network and fetches the friends found there. Login
 * is a chain of replies: the logged-in event asks the server for the stored id, that answer
 * requests the profile, and the profile sends its id to the server and, if permitted, requests the
 * friends, whose ids the server turns into player infos. onGameLoadComplete has to run first,
 * because it connects the handler that drives this chain. Shared posts report back through a
 * listener of their own.
 */
#include "managers/social/FacebookManager.h"

#include "engine/events/CustomEvent.h"
#include "game/Debug.h"
#include "game/Globals.h"
#include "game/player/Player.h"
#include "managers/data/LocalizationManager.h"
#include "managers/network/TransactionManager.h"
#include "managers/social/PlayerInfoManager.h"
#include "managers/social/PlayerInfoVO.h"
#include "managers/social/SocialShareManager.h"
#include "platform/services/SocialShare.h"

namespace driftkin {
namespace {

/// The game's application id with the social network.
constexpr char kFacebookAppId[] = "1427496999006001";
constexpr char kPermissions[] = "public_profile,user_friends";
constexpr char kFriendsPermission[] = "user_friends";
/// The picture that a shared beast is posted with.
constexpr char kSharePicturePath[] = "art/icons/star.png";

// Tells a login that the player asked for from one that the network reports by itself. onBoundId
// needs this at a first login, when the server has no id stored yet.
bool s_AttemptToLogin = false;
// Set once a call that stores or removes the id is under way, so that no second one is queued
// beside it. The reply clears it, whether or not the server stored the id.
bool s_AttemptedToUpdate = false;
std::string s_LoggedInFacebookId;
// Holds one callback at a time; a further post replaces it.
Callback<void()> s_OnPosted;

// Accepts the path with and without the version prefix, as isFriends does.
bool isProfile(const std::string& path) {
    return path == "me" || path == "v2.2/me";
}

bool isFriends(const std::string& path) {
    return path == "me/friends" || path == "v2.2/me/friends";
}

void onBindingReply(const Value& reply) {
    Debug::log(reply[1].asInt() == 1 ? "The social network id was stored." : "The social network id was not stored.");
    s_AttemptedToUpdate = false;
}

void onFriendsReply(const Value& reply) {
    FacebookManager::s_PlayerFriends = PlayerInfoManager::playerInfosFromArray(reply[1]);
    // An empty answer still replaces the old list, but no event announces it.
    if (FacebookManager::s_PlayerFriends.empty()) return;
    for (const Ref<PlayerInfoVO>& info : FacebookManager::s_PlayerFriends)
        info->m_FriendSource |= PlayerInfoVO::kFriendSourceFlagFacebook;
    if (Player::player) Player::player->dispatchEvent(CustomEvent(FacebookManager::kEventFinishAddingFBFriends));
}

void onBoundId(const Value& reply) {
    Globals::m_FacebookId = reply[1].asText();
    // Without a stored id and without a request by the player, the chain stops here and no profile
    // is fetched.
    if (!Globals::m_FacebookId.empty() || s_AttemptToLogin) {
        FacebookManager::s_LoggedIn = true;
        if (const Ref<SocialShare> share = SocialShareManager::socialShare()) share->requestProfile();
    }
    s_AttemptToLogin = false;
}

void onProfile(const SocialEvent& event) {
    FacebookManager::s_LoggedIn = true;
    s_LoggedInFacebookId = event.ids.empty() ? "" : event.ids.front();
    // The profile can arrive again while the id is still on its way to the server, and must not
    // send it twice.
    if (!s_AttemptedToUpdate)
        TransactionManager::queue("addFacebookIdToPlayerId", &onBindingReply, s_LoggedInFacebookId);
    s_AttemptedToUpdate = true;
    const Ref<SocialShare> share = SocialShareManager::socialShare();
    // The player may refuse the friends permission; login is complete without it, only the list of
    // friends is not fetched.
    if (share && share->isPermissionGranted(kFriendsPermission)) share->requestFriends();
}

void onSocialEvent(SocialEvent& event) {
    const std::string& type = event.type();
    if (type == SocialEvent::kLoggedIn) {
        TransactionManager::queue("getFacebookIdFromPlayerId", &onBoundId);
    } else if (type == SocialEvent::kResponse && isProfile(event.graphPath)) {
        onProfile(event);
    } else if (type == SocialEvent::kResponse && isFriends(event.graphPath)) {
        TransactionManager::queue("getFacebookFriendsFromPlayerId", &onFriendsReply,
                                  ValueList(event.ids.begin(), event.ids.end()));
    } else {
        // Failures end here, and so do responses for any other path; they are logged and change no
        // state.
        Debug::log("Social network: " + type + " " + event.errorMessage + " " + event.userErrorMessage);
    }
}

// Calls the stored callback only when the dialog was finished. After a cancelled or failed dialog
// it is dropped without a call.
void onShareResult(SocialEvent& event) {
    if (event.type() == SocialEvent::kDialogFinished) {
        if (const Callback<void()> posted = std::exchange(s_OnPosted, nullptr)) posted();
    } else {
        Debug::log("Shared beast not posted: " + event.type());
    }
    s_OnPosted = nullptr;
}

}  // namespace

void FacebookManager::onGameLoadComplete() {
    // Starts from a clean state on each game load, so that flags left by an earlier session cannot
    // hold back its calls.
    s_CanAccessFacebook = true;
    s_LoggedIn = false;
    s_AttemptToLogin = false;
    s_AttemptedToUpdate = false;
    const Ref<SocialShare> share = SocialShareManager::socialShare();
    if (!share) {
        // Without a share service no handler is connected, and the login, logout and post
        // functions return early or do nothing.
        s_CanAccessFacebook = false;
        return;
    }
    if (SocialShare::isNetworkSupported()) {
        share->initNetwork(kFacebookAppId);
    } else {
        Debug::log("The social network is not supported on this device.");
    }
    SocialShareManager::setupFacebookEvents(&onSocialEvent);
}

void FacebookManager::loginToFacebook() {
    const Ref<SocialShare> share = SocialShareManager::socialShare();
    if (!share) return;
    // A session that is already authenticated goes straight to the profile. Otherwise the chain
    // continues when the network's logged-in event arrives.
    if (!share->isAuthenticated()) {
        share->authenticate(kPermissions);
        s_AttemptToLogin = true;
    } else {
        share->requestProfile();
    }
}

void FacebookManager::logoutOfFacebook() {
    const Ref<SocialShare> share = SocialShareManager::socialShare();
    if (!share || !share->isAuthenticated()) return Debug::log("Not logged in to the social network.");
    if (!s_AttemptedToUpdate) TransactionManager::queue("removeFacebookIdFromPlayerId", &onBindingReply);
    share->logout();
    s_LoggedIn = false;
    s_AttemptedToUpdate = true;
    s_PlayerFriends.clear();
}

void FacebookManager::postAboutPet(const std::string& url, Callback<void()> onPosted) {
    s_OnPosted = std::move(onPosted);
    const Ref<SocialShare> share = SocialShareManager::socialShare();
    // Only starts the login; the post is not resumed afterwards, so the player has to share again.
    if (!share || !share->isAuthenticated()) return loginToFacebook();
    const Ref<EventDispatcher> dialog =
        share->showShareDialog({.title = LocalizationManager::msg("facebook_post_pet_title"),
                                .description = LocalizationManager::msg("facebook_post_pet_info"),
                                .link = url,
                                .picture = Globals::getAssetUrl(kSharePicturePath)});
    if (!dialog) return;
    // One listener serves all three outcomes, so the stored callback is released however the
    // dialog ends.
    for (const char* type : {SocialEvent::kDialogFinished, SocialEvent::kDialogCancelled, SocialEvent::kDialogFailed})
        dialog->addEventListener(type, &onShareResult);
}

}  // namespace driftkin
