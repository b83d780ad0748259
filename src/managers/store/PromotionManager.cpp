#include "managers/store/PromotionManager.h"

namespace driftkin {

void PromotionManager::registerClassAliases() {
    // This family has no stored records of its own.
}

}  // namespace driftkin
