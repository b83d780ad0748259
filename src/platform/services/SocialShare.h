#pragma once

#include "platform/core/Core.h"

namespace driftkin {

/// News from the social network.
struct SocialEvent : Event {
    static constexpr char kDialogCancelled[] = "socialDialogCancelled";
    static constexpr char kDialogFailed[] = "socialDialogFailed";
    static constexpr char kDialogFinished[] = "socialDialogFinished";
    static constexpr char kLoggedIn[] = "socialLoggedIn";
    static constexpr char kLoggedOut[] = "socialLoggedOut";
    static constexpr char kLoginCancelled[] = "socialLoginCancelled";
    static constexpr char kLoginFailed[] = "socialLoginFailed";
    static constexpr char kRequestFailed[] = "socialRequestFailed";
    static constexpr char kResponse[] = "socialResponse";

    using Event::Event;

    std::string dialogType;
    std::string errorMessage;
    bool shouldNotifyUser = false;
    std::string userErrorMessage;
    std::string json;
    /// What was requested: "me" or "me/friends".
    std::string graphPath;
    /// The users in a response.
    std::vector<std::string> ids;
};

/// What the network's alerts and the mail composer's notice say. The platform speaks no language of its own: the game
/// gives these in the player's, and the English here serves only where nobody has.
struct SocialShareTexts {
    std::string networkName = "Practice network";
    std::string loginInfo = "This stands in for a social network. Its account exists only on this computer.";
    std::string logIn = "Log in";
    std::string share = "Share";
    std::string cancel = "Cancel";
    /// Under the post that the share alert shows.
    std::string postStaysHere = "The post stays on this computer.";
    /// "%1" stands for the address that the letter was for.
    std::string noMailProgram = "No mail program could be opened on this computer. Please write to %1.";
    std::string ok = "OK";
};

struct SocialPost {
    std::string title;
    std::string caption;
    std::string description;
    std::string link;
    std::string picture;
};

/// The e-mail composer, and a social network that lives in the storage folder and says so. Its `SocialEvent`s come
/// between frames.
class SocialShare : public EventDispatcher {
public:
    /// The buttons of the login and share alerts.
    enum Button : int { kButtonAccept, kButtonCancel };

    static bool isSupported();
    static void setSupported(bool supported);
    static bool isNetworkSupported();
    static void setNetworkSupported(bool supported);
    static void setTexts(SocialShareTexts texts);
    static const SocialShareTexts& texts();
    /// The user of the next login, and that user's friends. Otherwise the first login makes one up, with none.
    static void setAccount(const std::string& userId, const std::vector<std::string>& friendIds);
    /// What the user has shared, oldest first.
    static std::vector<SocialPost> posts();

    /// A session left open by an earlier run is announced as a login.
    void initNetwork(const std::string& applicationId);
    bool isAuthenticated() const { return m_Authenticated; }
    /// `permissions` is a comma-separated list.
    void authenticate(const std::string& permissions);
    bool isPermissionGranted(const std::string& permission) const;
    void logout();

    void requestProfile();
    void requestFriends();
    /// The result goes to the dispatcher returned and then to this one.
    Ref<EventDispatcher> showShareDialog(const SocialPost& post);

    /// Hands the draft to the user's mail program.
    void showEmailComposer(const std::string& subject, const std::string& recipient, const std::string& body);

private:
    void onLoginAnswer(int button, const std::string& permissions);
    void onShareAnswer(int button, const SocialPost& post, const Ref<EventDispatcher>& dialog);
    void respond(const std::string& graphPath, std::vector<std::string> ids);
    void send(SocialEvent event, const Ref<EventDispatcher>& dialog = nullptr);

    bool m_Authenticated = false;
    std::string m_Permissions;
};

}  // namespace driftkin
