// Holds the player out of the game while another player may be raiding the homeworld.

#include "managers/network/TimeManager.h"
#include "managers/network/TransactionManager.h"
#include "managers/raids/PvpManager.h"
#include "platform/core/Timer.h"

namespace driftkin {
namespace {

constexpr char kGetLastViewTime[] = "getLastViewTime";
/// The longest wait before the server is asked again.
constexpr std::int64_t kMaxRecheckMillis = 10000;

/// When another player last began to view the player's homeworld, in server time.
int s_LastViewTime = 0;
bool s_Inited = false;
Callback<void()> s_CallbackSuccess;
Callback<void(int)> s_CallbackWaiting;
Ref<Timer> s_RecheckTimer;

void askForLastViewTime();

/// Decides, from a known view time, whether the player may go on.
void checkLastViewTime(int lastViewTime) {
    s_LastViewTime = lastViewTime;
    const int endTime = lastViewTime + PvpManager::kPvpBattleTime;
    const double secondsLeft = std::max(0.0, endTime - std::floor(TimeManager::getServerTime()));
    if (secondsLeft > 0) {
        if (s_CallbackWaiting) s_CallbackWaiting(endTime);
        const auto delay =
            std::min(kMaxRecheckMillis, static_cast<std::int64_t>(secondsLeft) * TimeManager::kSecondInMs);
        s_RecheckTimer = Timer::after(delay, [] {
            s_RecheckTimer = nullptr;
            askForLastViewTime();
        });
        return;
    }
    const Callback<void()> success = s_CallbackSuccess;
    if (success) success();
    PvpManager::clearValidLogin();
}

void onLastViewTime(const Value& reply) {
    if (!s_CallbackSuccess) return;
    checkLastViewTime(reply[1].asInt());
}

void askForLastViewTime() {
    TransactionManager::queue(kGetLastViewTime, &onLastViewTime);
    TransactionManager::flush();
}

void onInitialLastViewTime(const Value& reply) {
    s_LastViewTime = reply[1].asInt();
    s_Inited = true;
}

}  // namespace

void PvpManager::init() {
    TransactionManager::queue(kGetLastViewTime, &onInitialLastViewTime);
}

bool PvpManager::inited() {
    return s_Inited;
}

void PvpManager::checkValidLogin(Callback<void()> callbackSuccess, Callback<void(int endTime)> callbackWaiting) {
    s_CallbackSuccess = std::move(callbackSuccess);
    s_CallbackWaiting = std::move(callbackWaiting);
    if (s_RecheckTimer) s_RecheckTimer->stop();
    s_RecheckTimer = nullptr;
    if (s_LastViewTime != 0) {
        checkLastViewTime(s_LastViewTime);
    } else {
        askForLastViewTime();
    }
}

bool PvpManager::needToWaitForLogin(int lastViewTime) {
    return TimeManager::timeUntilSTS(static_cast<double>(lastViewTime) + kPvpBattleTime) > 0;
}

int PvpManager::getLastViewTime() {
    return s_LastViewTime;
}

void PvpManager::setLastViewTime(int lastViewTime) {
    s_LastViewTime = lastViewTime;
}

void PvpManager::clearValidLogin() {
    s_CallbackSuccess = nullptr;
    s_CallbackWaiting = nullptr;
    s_LastViewTime = 0;
}

}  // namespace driftkin
