/*
 * Opens the dialogs for friends, player details, referral codes and the admin tools. The two admin
 * creators check the current player first and return null for anyone who is not an admin.
 */
#include "game/hud/creators/Creators.h"
#include "game/hud/dialog/AdminGiftDialog.h"
#include "game/hud/dialog/PlayerInfoDialog.h"
#include "game/hud/dialog/social/AdminPlayerTitleDialog.h"
#include "game/hud/dialog/social/EnterReferralCodeDialog.h"
#include "game/hud/dialog/social/FriendsDialog.h"
#include "game/hud/dialog/social/FriendsScrollCollection.h"
#include "game/player/Player.h"
#include "managers/social/PlayerInfoVO.h"
#include "managers/tutorial/TutorialManager.h"

namespace driftkin {

Ref<Dialog> HudCreationManager::friendsDialog() {
    const Ref<Dialog> dialog = openDialog<FriendsDialog>();
    // The tutorial for the daily bonus is asked for only when there is a bonus, and is marked as
    // viewed in the same step. The check runs after FriendsDialog has been opened.
    if (FriendsScrollCollection::getDailyBonus()) {
        TutorialManager::showTutorialDialog(TutorialManager::kDialogDailyBonus);
        TutorialManager::setTutorialDialogViewed(TutorialManager::kDialogDailyBonus);
    }
    return dialog;
}

Ref<Dialog> HudCreationManager::playerInfoDialog(Player& player, PlayerInfoVO& playerInfo, bool cleanup) {
    // The Ref made from the address gives the dialog a hold of its own, so playerInfo must be an
    // object that Ref manages, not a local variable.
    return openDialog<PlayerInfoDialog>(player, Ref<PlayerInfoVO>(&playerInfo), cleanup);
}

Ref<Dialog> HudCreationManager::enterReferralCodeDialog(Callback<void()> callback) {
    return unshiftDialog<EnterReferralCodeDialog>(std::move(callback));
}

Ref<Dialog> HudCreationManager::adminGiftDialog(std::int64_t playerId, Callback<void()> callback) {
    // For a player who is not an admin, or with no player at all, the callback is dropped without
    // being called.
    if (!Player::player || !Player::player->isAdmin()) return nullptr;
    return openDialog<AdminGiftDialog>(playerId, std::move(callback));
}

Ref<Dialog> HudCreationManager::adminTitleDialog(std::int64_t playerId, Callback<void()> callback) {
    if (!Player::player || !Player::player->isAdmin()) return nullptr;
    return openDialog<AdminPlayerTitleDialog>(playerId, std::move(callback));
}

}  // namespace driftkin
