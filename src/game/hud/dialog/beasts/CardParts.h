#pragma once

#include "engine/util/Utils.h"
#include "game/hud/HudElement.h"

namespace driftkin {

class Monster;

// The named parts of a card's symbol that are no widgets of their own: groups that the card shows or hides, and the
// stat bars that it fills.

inline Ref<display::DisplayObject> cardPart(const HudElement& owner, const std::string& name) {
    return Utils::getChildByName(owner.getDisplay(), name);
}

inline void setCardPartVisible(const HudElement& owner, const std::string& name, bool visible) {
    if (const auto part = cardPart(owner, name)) part->setVisible(visible);
}

/// Fills the bars "attackBar", "defenseBar", "speedBar" and "healthBar" on one scale, so that they compare the stats.
void fillStatBars(const HudElement& owner, const Monster& beast);

}  // namespace driftkin
