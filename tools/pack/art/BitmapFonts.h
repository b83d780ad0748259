#pragma once

#include "pack/common/AssetSet.h"

namespace driftkin::pack {

/// Adds a job that makes "art/fonts/NAME.png" and the glyph description "art/fonts/NAME.xml" for each font described
/// in the folder.
void addBitmapFontJobs(const std::filesystem::path& folder, std::vector<AssetJob>& jobs, Problems& problems);

}  // namespace driftkin::pack
