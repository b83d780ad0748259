#pragma once

#include <string>

namespace driftkin {

class HudElement;
class Player;

/// What the player reads before a fight whose win would bring `winLunar`: empty when the lunar storage takes it all,
/// else that the storage is full or how much room it has left. A storage without a cap takes everything.
std::string lunarRoomWords(const Player& player, int winLunar);

/// Shows the words above in the text field `field` of `screen`, and hides the field when a win fits the storage.
void showLunarRoom(const HudElement& screen, const std::string& field, int winLunar);

}  // namespace driftkin
