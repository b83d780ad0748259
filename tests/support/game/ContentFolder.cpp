#include "support/game/ContentFolder.h"

namespace driftkin::test {

std::filesystem::path packedContentFolder() {
    return std::filesystem::path(DRIFTKIN_BINARY_DIR) / "app";
}

}  // namespace driftkin::test
