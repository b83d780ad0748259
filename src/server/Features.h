#pragma once

#include "server/core/Registry.h"

namespace driftkin::server {

/// Every table and transaction of the game.
Registry allFeatures();

// Each of these is defined in the folder of its feature.
void registerReports(Registry& registry);
void registerSaves(Registry& registry);

}  // namespace driftkin::server
