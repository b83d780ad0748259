#include "dialogs/DialogCase.h"
#include "game/hud/HudCreationManager.h"
#include "managers/data/LocalizationManager.h"

namespace driftkin::test {

DRIFTKIN_DIALOG_CASE(EnterReferralCode) {
    return HudCreationManager::enterReferralCodeDialog();
}

/// The notice that gives a player their own code, at the level that the game chose for it.
DRIFTKIN_DIALOG_CASE(ReferralInstructions) {
    return HudCreationManager::infoDialog(LocalizationManager::msg("referral_reward_title"),
                                          LocalizationManager::msg("referral_instructions", {"7QK-X2M-PL4"}));
}

/// The notice of a reward gift, a referral's tier, that the player opens before the save that holds the tier is stored.
DRIFTKIN_DIALOG_CASE(RewardGiftNotReady) {
    return HudCreationManager::infoDialog(LocalizationManager::msg("reward_gift_not_ready_title"),
                                          LocalizationManager::msg("reward_gift_not_ready_info"));
}

}  // namespace driftkin::test
