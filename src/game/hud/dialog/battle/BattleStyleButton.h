#pragma once

#include "game/hud/buttons/ToggleMultipleButton.h"

namespace driftkin {

/// Shows the player's battle style. The dialog that owns it changes the style on a tap and redraws it.
class BattleStyleButton : public ToggleMultipleButton {
public:
    /// Indexed by the style: normal, automatic, total control.
    static constexpr std::array<const char*, 3> kBattleStyleNames = {"normal", "autobattle", "totalcontrol"};

    using ToggleMultipleButton::ToggleMultipleButton;

protected:
    void updateDisplayInternal() override;
};

}  // namespace driftkin
