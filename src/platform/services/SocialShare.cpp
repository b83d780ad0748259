/*
 * Plays a social network on one stored record and opens mail drafts. Login and sharing each show
 * an alert, whose answer arrives in `onLoginAnswer` or `onShareAnswer`; these update the record
 * and report through `send`, which dispatches in a later turn. The stored "permissions" entry
 * marks an open session: login writes it, logout erases it, and `initNetwork` reads it back into
 * the members. Requests and share dialogs look at `m_Authenticated`, not at the file.
 */
#include "platform/services/SocialShare.h"

#include "platform/codec/Form.h"
#include "platform/codec/Json.h"
#include "platform/core/Random.h"
#include "platform/desktop/ExternalAddress.h"
#include "platform/services/NativeAlert.h"
#include "platform/services/ServiceState.h"

namespace driftkin {
namespace {

constexpr char kShareDialogType[] = "share";
constexpr char kNotLoggedIn[] = "Not logged in";
constexpr std::size_t kUserIdHexDigits = 12;

/// "userId", "friends", "posts", and the "permissions" of an open session.
constexpr ServiceState kNetwork("socialNetwork");

bool s_Supported = true;
bool s_NetworkSupported = true;

SocialShareTexts& currentTexts() {
    static SocialShareTexts texts;
    return texts;
}

/// Decimal, as the ids of real networks are.
std::string newUserId() {
    // The leading 1 fixes the length: with 12 hex digits after it the number lies from 2^48 up to
    // 2^49, which fits 64 bits and always has 15 decimal digits. Twelve zeros give
    // 281474976710656.
    return std::to_string(std::stoull("1" + Random::secretHex(kUserIdHexDigits), nullptr, 16));
}

SocialEvent eventOf(const char* type, const std::string& errorMessage = {}) {
    SocialEvent event(type);
    event.errorMessage = errorMessage;
    return event;
}

void recordPost(const SocialPost& post) {
    // The throwing `load` is used on purpose of order: a damaged file ends here with an `IoError`,
    // before `save` could replace it with a record of this post alone.
    Value state = kNetwork.load();
    state.editMap().edit("posts").editList().emplace_back(ValueMap{{"title", post.title},
                                                                   {"caption", post.caption},
                                                                   {"description", post.description},
                                                                   {"link", post.link},
                                                                   {"picture", post.picture}});
    kNetwork.save(state);
}

/// Nothing in it can add a header to the draft.
std::string mailbox(const std::string& address) {
    const std::size_t at = address.rfind('@');
    if (at == std::string::npos) return percentEncode(address);
    // Both sides are encoded and only the dividing '@' stays plain, so `x?y@z` becomes `x%3Fy@z`.
    return percentEncode(address.substr(0, at)) + '@' + percentEncode(address.substr(at + 1));
}

}  // namespace

bool SocialShare::isSupported() {
    return s_Supported;
}

void SocialShare::setSupported(bool supported) {
    s_Supported = supported;
}

void SocialShare::setTexts(SocialShareTexts texts) {
    currentTexts() = std::move(texts);
}

const SocialShareTexts& SocialShare::texts() {
    return currentTexts();
}

bool SocialShare::isNetworkSupported() {
    return s_NetworkSupported;
}

void SocialShare::setNetworkSupported(bool supported) {
    s_NetworkSupported = supported;
}

void SocialShare::setAccount(const std::string& userId, const std::vector<std::string>& friendIds) {
    // Writes a fresh record with just these two entries, so stored posts and permissions are
    // dropped. An `IoError` from the save reaches the caller.
    kNetwork.save(ValueMap{{"userId", userId}, {"friends", toValue(friendIds)}});
}

std::vector<SocialPost> SocialShare::posts() {
    std::vector<SocialPost> posts;
    for (const Value& row : kNetwork.loadOrNull()["posts"].list()) {
        posts.push_back({row["title"].asText(), row["caption"].asText(), row["description"].asText(),
                         row["link"].asText(), row["picture"].asText()});
    }
    return posts;
}

void SocialShare::initNetwork(const std::string& /*applicationId*/) {
    const Value state = kNetwork.loadOrNull();
    // The presence of the entry decides, not its text, so a session opened with an empty
    // permission list is restored too.
    m_Authenticated = state.has("permissions");
    m_Permissions = state["permissions"].asText();
    if (m_Authenticated) send(eventOf(SocialEvent::kLoggedIn));
}

void SocialShare::authenticate(const std::string& permissions) {
    if (!isNetworkSupported()) return send(eventOf(SocialEvent::kLoginFailed, "The network is not supported"));
    const SocialShareTexts& words = texts();
    NativeAlert::show({.title = words.networkName, .message = words.loginInfo, .buttons = {words.logIn, words.cancel}},
                      completion(this, &SocialShare::onLoginAnswer, permissions));
}

void SocialShare::onLoginAnswer(int button, const std::string& permissions) {
    if (button != kButtonAccept) return send(eventOf(SocialEvent::kLoginCancelled));
    try {
        ValueMap state = kNetwork.load().map();
        // An id is made up only when none is stored, so later logins keep the same user. Friends
        // and posts stay in the copied map.
        if (!state.contains("userId")) state.set("userId", newUserId());
        kNetwork.save(state.set("permissions", permissions));
    } catch (const IoError& error) {
        return send(eventOf(SocialEvent::kLoginFailed, error.what()));
    }
    // Set only after the save has succeeded; a failed write leaves the session as it was.
    m_Authenticated = true;
    m_Permissions = permissions;
    send(eventOf(SocialEvent::kLoggedIn));
}

bool SocialShare::isPermissionGranted(const std::string& permission) const {
    // Commas round both strings make whole entries match: "friends" is not found in
    // "email,user_friends", because ",friends," does not occur there. Entries must have no spaces
    // beside the commas.
    return m_Authenticated && (',' + m_Permissions + ',').find(',' + permission + ',') != std::string::npos;
}

void SocialShare::logout() {
    Value state = kNetwork.loadOrNull();
    // The file is written only if there was an entry to erase. A failed save is logged, and this
    // object's session ends all the same.
    if (state.editMap().erase("permissions")) kNetwork.saveIfPossible(state);
    m_Authenticated = false;
    send(eventOf(SocialEvent::kLoggedOut));
}

void SocialShare::requestProfile() {
    respond("me", {kNetwork.loadOrNull()["userId"].asText()});
}

void SocialShare::requestFriends() {
    std::vector<std::string> ids;
    for (const Value& id : kNetwork.loadOrNull()["friends"].list()) ids.push_back(id.asText());
    respond("me/friends", std::move(ids));
}

void SocialShare::respond(const std::string& graphPath, std::vector<std::string> ids) {
    SocialEvent event =
        m_Authenticated ? eventOf(SocialEvent::kResponse) : eventOf(SocialEvent::kRequestFailed, kNotLoggedIn);
    // Set for failures too, so a listener can tell which request was refused.
    event.graphPath = graphPath;
    if (m_Authenticated) {
        event.json = json::stringify(toValue(ids));
        // Moved last, because the JSON above is made from the same list.
        event.ids = std::move(ids);
    }
    send(std::move(event));
}

Ref<EventDispatcher> SocialShare::showShareDialog(const SocialPost& post) {
    const auto dialog = make<EventDispatcher>();
    if (!m_Authenticated) {
        // Even this early failure is posted, not dispatched at once, so the caller has the
        // returned dispatcher in hand and can add listeners before the event comes.
        send(eventOf(SocialEvent::kDialogFailed, kNotLoggedIn), dialog);
        return dialog;
    }
    const SocialShareTexts& words = texts();
    NativeAlert::show({.title = words.networkName,
                       .message = fmt::format("{}\n{}\n\n{}", post.title, post.description, words.postStaysHere),
                       .buttons = {words.share, words.cancel}},
                      completion(this, &SocialShare::onShareAnswer, post, dialog));
    return dialog;
}

void SocialShare::onShareAnswer(int button, const SocialPost& post, const Ref<EventDispatcher>& dialog) {
    if (button != kButtonAccept) return send(eventOf(SocialEvent::kDialogCancelled), dialog);
    try {
        // Must come before the event: if it throws, the dialog reports failure and never
        // "finished".
        recordPost(post);
        send(eventOf(SocialEvent::kDialogFinished), dialog);
    } catch (const IoError& error) {
        send(eventOf(SocialEvent::kDialogFailed, error.what()), dialog);
    }
}

void SocialShare::showEmailComposer(const std::string& subject, const std::string& recipient, const std::string& body) {
    if (ExternalAddress::open(
            fmt::format("mailto:{}?{}", mailbox(recipient), encodeForm({{"subject", subject}, {"body", body}})))) {
        return;
    }
    // No mail program took the letter; without a word the tap would seem to do nothing.
    std::string notice = texts().noMailProgram;
    // Only the first "%1" is replaced, and a text without one is shown as it is.
    if (const std::size_t at = notice.find("%1"); at != std::string::npos) notice.replace(at, 2, recipient);
    NativeAlert::show({.message = notice, .buttons = {texts().ok}});
}

void SocialShare::send(SocialEvent event, const Ref<EventDispatcher>& dialog) {
    if (dialog) event.dialogType = kShareDialogType;
    // The closure holds this object and the dialog, so both last until the turn comes. Each
    // dispatch gets its own copy of the event, so nothing the first one does to its copy shows in
    // the second.
    RunLoop::post([self = Ref<SocialShare>(this), event = std::move(event), dialog] {
        if (dialog) dialog->dispatchEvent(SocialEvent(event));
        self->dispatchEvent(SocialEvent(event));
    });
}

}  // namespace driftkin
