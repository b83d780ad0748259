#pragma once

#include "pack/common/AssetSet.h"
#include "pack/data/Texts.h"

namespace driftkin::pack {

/// Adds the global data file and the level files. The art and the sounds that they name must be in `assets` already.
void addGameData(const std::filesystem::path& content, const Texts& texts, AssetSet& assets, Problems& problems);

}  // namespace driftkin::pack
