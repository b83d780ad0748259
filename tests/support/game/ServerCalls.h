#pragma once

#include "platform/core/Core.h"

namespace driftkin::server {
class Backend;
}

namespace driftkin::test {

/// Runs one named call of the server as `playerId` sends it from the device `deviceId`, in a database transaction of
/// its own, with every feature registered; its results without the header. A refusal is thrown.
Value runCall(server::Backend& backend, std::int64_t playerId, const std::string& name, ValueList params = {},
              std::int64_t deviceId = 0);

}  // namespace driftkin::test
