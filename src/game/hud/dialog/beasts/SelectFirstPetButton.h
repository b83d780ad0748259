#pragma once

#include "game/hud/buttons/ToggleOnOffButton.h"

namespace driftkin {

/// One starter species in the first-beast choice. It shows the species bound to it as "monsterTag", and a tap sends
/// `kEventOnSelectThisStartPet` on the widget itself; the owner decides which icon is toggled on.
class SelectFirstPetButton final : public ToggleOnOffButton {
public:
    static constexpr char kSymbol[] = "SelectFirstPetIconMC";
    static constexpr char kEventOnSelectThisStartPet[] = "On Select This Starting Pet";
    /// What the icon's picture binds: the whole figure of the species' first stage.
    static constexpr char kValuePortrait[] = "portrait";

    using ToggleOnOffButton::ToggleOnOffButton;
    void start() override;

protected:
    void initVariablesInternal() override;
    void cleanupInternal() override;

private:
    void onClick();
};

}  // namespace driftkin
