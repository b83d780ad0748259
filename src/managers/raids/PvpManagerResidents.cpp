// The raids of the server's own players on a player who keeps playing. The server keeps their pace; the game only says
// when one may come, since the server cannot tell a battle or the tutorial from play on the homeworld.

#include "managers/network/TransactionManager.h"
#include "managers/raids/PvpManager.h"

namespace driftkin {
namespace {

constexpr char kResidentRaidWhilePlaying[] = "residentRaidWhilePlaying";

/// The time of the next question; 0 until play has begun.
std::int64_t s_NextAsk = 0;
/// Whether a question has been queued and not answered yet.
bool s_Asking = false;
bool s_Raided = false;

void onAnswer(const Value& reply) {
    s_Asking = false;
    if (!reply[1].asBool()) return;
    // The session is stale now: the call sent at once meets that, and the reload follows before the player can
    // begin anything that it would undo, such as a battle.
    s_Raided = true;
    TransactionManager::queue(TransactionManager::kNopServiceName, nullptr);
}

}  // namespace

void PvpManager::updateResidentRaids(std::int64_t now) {
    if (s_NextAsk == 0) s_NextAsk = now + kResidentRaidAskMillis;
    if (now < s_NextAsk) return;
    s_NextAsk = now + kResidentRaidAskMillis;
    // A question that has not gone yet, while the channel waits, is replaced.
    TransactionManager::queueWithOverride(kResidentRaidWhilePlaying, &onAnswer);
    s_Asking = true;
}

void PvpManager::holdResidentRaids() {
    if (!s_Asking) return;
    s_Asking = false;
    // The server settles the raid when the question arrives, whatever the game is doing by then: a question that waited
    // for the channel while the player went into a battle must not go at all.
    TransactionManager::purge(kResidentRaidWhilePlaying);
}

bool PvpManager::takeRaidWhilePlaying() {
    return std::exchange(s_Raided, false);
}

void PvpManager::forgetRaidWhilePlaying() {
    s_Raided = false;
}

}  // namespace driftkin
