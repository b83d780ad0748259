/*
 * Compares a win with the free room under the player's currency cap and turns the outcome into a
 * localized sentence, or into an empty string that hides the text field.
 */
#include "game/hud/dialog/battle/LunarRoomWords.h"

#include <algorithm>

#include "engine/util/Utils.h"
#include "game/hud/HudElement.h"
#include "game/hud/common/HudText.h"
#include "game/player/Player.h"
#include "managers/data/LocalizationManager.h"

namespace driftkin {

std::string lunarRoomWords(const Player& player, int winLunar) {
    const int cap = player.getMaxCurrency();
    if (cap <= 0) return "";
    const int room = std::max(cap - player.currency(), 0);
    // With a cap of 1,000 and 900 held, a win of 100 returns nothing and a win of 101 names the
    // room of 100.
    if (winLunar <= room) return "";
    if (room == 0) return LocalizationManager::msg("pvp_lunar_full");
    return LocalizationManager::msgForCount("pvp_lunar_room", room, {Utils::numberWithCommas(room)});
}

void showLunarRoom(const HudElement& screen, const std::string& field, int winLunar) {
    const auto words = screen.findChild<HudText>(field);
    if (!words) return;
    const std::string said = Player::player ? lunarRoomWords(*Player::player, winLunar) : "";
    words->setVisible(!said.empty());
    if (!said.empty()) words->setText(said);
}

}  // namespace driftkin
