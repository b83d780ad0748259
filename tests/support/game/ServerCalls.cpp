/*
 * Builds a call from the player, device and parameters inside the backend's context, dispatches it
 * by name, and carries the result out through a captured local.
 */
#include "support/game/ServerCalls.h"

#include "server/Features.h"
#include "server/core/Backend.h"

namespace driftkin::test {

Value runCall(server::Backend& backend, std::int64_t playerId, const std::string& name, ValueList params,
              std::int64_t deviceId) {
    Value results;
    backend.with([&](server::Context& context) {
        server::Call call(context, playerId, deviceId, std::move(params));
        results = server::allFeatures().run(name, call);
    });
    return results;
}

}  // namespace driftkin::test
