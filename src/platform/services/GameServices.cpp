/*
 * The account and its achievements share one stored value, and both requests are posted to the run
 * loop, where the finishing methods read and write that value and then dispatch the outcome. Being
 * signed in means that m_Account has an id, which only a finished sign-in fills in. Unlocking
 * depends on it.
 */
#include "platform/services/GameServices.h"

#include "platform/core/Random.h"
#include "platform/services/ServiceState.h"

namespace driftkin {
namespace {

constexpr std::size_t kPlayerIdDigits = 24;
constexpr std::size_t kProofDigits = 64;
constexpr ServiceState kAccount("account");

bool s_Supported = true;

}  // namespace

bool GameServices::isSupported() {
    return s_Supported;
}

void GameServices::setSupported(bool supported) {
    s_Supported = supported;
}

// Saves a new map without achievements, so those of an earlier account do not carry over. An
// object already signed in keeps its m_Account until it signs in again.
void GameServices::setAccount(const Account& account) {
    const std::string proof = account.proof.empty() ? Random::secretHex(kProofDigits) : account.proof;
    kAccount.save(ValueMap{{"playerId", account.playerId}, {"displayName", account.displayName}, {"proof", proof}});
}

std::vector<std::string> GameServices::unlockedAchievements() {
    std::vector<std::string> ids;
    for (const auto& entry : kAccount.loadOrNull()["achievements"].map()) ids.push_back(entry.first);
    return ids;
}

void GameServices::signIn() {
    RunLoop::post(completion(this, &GameServices::finishSignIn));
}

void GameServices::finishSignIn() {
    // A damaged or unwritable file must fail the sign-in: the game would take a new id for another person.
    try {
        if (kAccount.load().isNull()) setAccount({.playerId = Random::secretHex(kPlayerIdDigits)});
        // Read back even when just made, so that new and old accounts take the same path.
        Value stored = kAccount.load();
        if (stored["proof"].asText().empty()) {
            // An account from before proofs were kept gets one, and keeps its achievements.
            stored.editMap().set("proof", Random::secretHex(kProofDigits));
            kAccount.save(stored);
        }
        m_Account = {stored["playerId"].asText(), stored["displayName"].asText(), stored["proof"].asText()};
        if (!isSignedIn()) throw IoError("The stored account has no id");
    } catch (const IoError& error) {
        return signInFailed.dispatch(kErrorStorage, error.what());
    }
    // Outside the try block, so that an IoError thrown by a listener is not reported as a failed
    // sign-in.
    signedIn.dispatch();
}

void GameServices::unlockAchievement(const std::string& achievementId) {
    RunLoop::post(completion(this, &GameServices::finishUnlock, achievementId));
}

void GameServices::finishUnlock(const std::string& achievementId) {
    // Checked when the posted call runs, not when the unlock was requested.
    if (!isSignedIn()) return achievementFailed.dispatch("Not signed in");
    try {
        Value stored = kAccount.load();
        // Achievements are keys with the value true, so unlocking one twice leaves a single entry
        // and reports success again.
        stored.editMap().edit("achievements").editMap().set(achievementId, true);
        kAccount.save(stored);
    } catch (const IoError& error) {
        return achievementFailed.dispatch(error.what());
    }
    achievementUnlocked.dispatch(achievementId);
}

}  // namespace driftkin
