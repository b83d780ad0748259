#pragma once

#include "pack/common/AssetSet.h"

namespace driftkin::pack {

/// Adds a job that makes "sound/NAME.ogg" for each sound described in the folder.
void addSoundJobs(const std::filesystem::path& folder, std::vector<AssetJob>& jobs, Problems& problems);

}  // namespace driftkin::pack
