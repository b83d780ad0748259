/*
 * Makes a randomly named folder in the system's temporary directory and removes it, ignoring
 * errors, when the object ends.
 */
#include "support/TempFolder.h"

#include "platform/core/Random.h"

namespace driftkin::test {

TempFolder::TempFolder() : m_Path(std::filesystem::temp_directory_path() / ("driftkin-test-" + Random::secretHex(12))) {
    std::filesystem::create_directory(m_Path);
}

TempFolder::~TempFolder() {
    std::error_code ignored;
    std::filesystem::remove_all(m_Path, ignored);
}

}  // namespace driftkin::test
