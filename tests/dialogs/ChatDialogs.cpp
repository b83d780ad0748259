/*
 * Opens the admin title dialog for a main player made an admin, who is replaced after each round.
 */
#include "dialogs/DialogCase.h"
#include "game/hud/HudCreationManager.h"
#include "game/player/Player.h"

namespace driftkin::test {

DRIFTKIN_DIALOG_CASE(AdminPlayerTitle) {
    Player::player->m_PlayerType = Player::kPlayerTypeAdmin;
    return HudCreationManager::adminTitleDialog(1, {});
}

}  // namespace driftkin::test
