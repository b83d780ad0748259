#pragma once

namespace driftkin {

/// Registers the steps that bring stored records of older class versions up to date.
/// Runs after `SaveDataManager::init` and before the first save arrives.
void registerSaveUpgrades();

}  // namespace driftkin
