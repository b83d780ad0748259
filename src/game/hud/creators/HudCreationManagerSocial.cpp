#include "game/hud/creators/Creators.h"

namespace driftkin {

Ref<Dialog> HudCreationManager::friendsDialog() {
    return notAvailable();
}

Ref<Dialog> HudCreationManager::playerInfoDialog(Player&, PlayerInfoVO&, bool) {
    return notAvailable();
}

Ref<Dialog> HudCreationManager::enterReferralCodeDialog(Callback<void()>) {
    return notAvailable();
}

Ref<Dialog> HudCreationManager::adminGiftDialog(std::int64_t, Callback<void()>) {
    return notAvailable();
}

Ref<Dialog> HudCreationManager::adminTitleDialog(std::int64_t, Callback<void()>) {
    return notAvailable();
}

}  // namespace driftkin
