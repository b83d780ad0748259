#pragma once

#include <filesystem>

namespace driftkin::test {

/// Where the build puts the packed content.
std::filesystem::path packedContentFolder();

}  // namespace driftkin::test
