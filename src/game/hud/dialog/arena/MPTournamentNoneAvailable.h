#pragma once

#include "game/hud/HudElement.h"

namespace driftkin {

/// What the multiplayer tab shows when no tournament is on offer.
class MPTournamentNoneAvailable : public HudElement {
public:
    static constexpr char kSymbol[] = "MPTournamentsNoneAvailableMC";

    MPTournamentNoneAvailable(display::DisplayObject& display, const Ref<HudElement>& parent)
        : HudElement(display, parent) {
        display.setVisible(false);
    }

    void enable() { setVisible(true); }
    void disable() { setVisible(false); }
};

}  // namespace driftkin
