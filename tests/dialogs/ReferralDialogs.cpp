#include "dialogs/DialogCase.h"
#include "game/hud/HudCreationManager.h"

namespace driftkin::test {

DRIFTKIN_DIALOG_CASE(EnterReferralCode) {
    return HudCreationManager::enterReferralCodeDialog();
}

}  // namespace driftkin::test
