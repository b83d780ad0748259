#include "server/Features.h"

#include "server/core/Sessions.h"

namespace driftkin::server {

Registry allFeatures() {
    Registry registry;
    Players::registerTables(registry);
    Sessions::registerTables(registry);
    registerReports(registry);
    registerSaves(registry);
    return registry;
}

}  // namespace driftkin::server
