#pragma once

#include "platform/core/Core.h"

namespace driftkin {

/// Sign-in and achievements for an account that lives in the storage folder. Every answer comes between frames.
class GameServices : public Object {
public:
    struct Account {
        std::string playerId;
        std::string displayName;
        /// A secret that only a device signed in to the account holds, which the game server can check.
        std::string proof = {};
    };

    enum Error : int { kErrorStorage = 1 };

    static bool isSupported();
    static void setSupported(bool supported);
    /// The account of the next sign-in. Otherwise the first sign-in makes one up, without a name.
    static void setAccount(const Account& account);

    Signal<> signedIn;
    /// With an `Error` and the reason.
    Signal<int, const std::string&> signInFailed;
    /// With the achievement id.
    Signal<const std::string&> achievementUnlocked;
    /// With the reason.
    Signal<const std::string&> achievementFailed;

    void signIn();
    bool isSignedIn() const { return !m_Account.playerId.empty(); }
    const std::string& playerId() const { return m_Account.playerId; }
    const std::string& playerName() const { return m_Account.displayName; }
    const std::string& signInProof() const { return m_Account.proof; }

    void unlockAchievement(const std::string& achievementId);
    static std::vector<std::string> unlockedAchievements();

private:
    void finishSignIn();
    void finishUnlock(const std::string& achievementId);

    Account m_Account;
};

}  // namespace driftkin
