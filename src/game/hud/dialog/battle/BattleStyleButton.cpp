/*
 * Switches the button to the state named after the player's battle style; without a player, or
 * with a style outside 0 to 2, it switches nothing.
 */
#include "game/hud/dialog/battle/BattleStyleButton.h"

#include "game/player/Player.h"

namespace driftkin {

void BattleStyleButton::updateDisplayInternal() {
    if (Player::player) {
        const int style = Player::player->getBattleStyle();
        if (style >= 0 && style < static_cast<int>(kBattleStyleNames.size())) {
            toggleTo(kBattleStyleNames[static_cast<std::size_t>(style)]);
        }
    }
    ToggleMultipleButton::updateDisplayInternal();
}

}  // namespace driftkin
