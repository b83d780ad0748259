/*
 * Loads the stored token, or makes and saves one, and announces it in a later turn, so a listener
 * added right after `subscribe` still hears it.
 */
#include "platform/services/RemoteNotifier.h"

#include "platform/core/Random.h"
#include "platform/services/ServiceState.h"

namespace driftkin {
namespace {

constexpr std::size_t kTokenDigits = 64;
constexpr ServiceState kToken("pushToken");

}  // namespace

void RemoteNotifier::subscribe(const std::vector<std::string>& styles) {
    m_Styles = styles;
    std::string token = kToken.loadOrNull().asText();
    if (token.empty()) {
        token = Random::secretHex(kTokenDigits);
        // If this fails, the new token still serves for the current run.
        kToken.saveIfPossible(token);
    }
    signalLater(this, &RemoteNotifier::tokenReceived, token);
}

}  // namespace driftkin
