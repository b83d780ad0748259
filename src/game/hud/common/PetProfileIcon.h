#pragma once

#include "game/hud/HudElement.h"

namespace driftkin {

class Dialog;

/// The small card of one beast: its portrait and power. A tap opens the beast's card. It shows the creature
/// published as "pet", and nothing but its background when there is none.
class PetProfileIcon : public HudElement {
public:
    PetProfileIcon(display::DisplayObject& display, const Ref<HudElement>& parent = nullptr);
    void start() override;

    /// Opens the beast's card, as a tap does.
    void onProfileClick();

protected:
    void initVariablesInternal() override;
    void updateDisplayInternal() override;
    void cleanupInternal() override;

private:
    void onTap();
    void onCardClosed();

    bool m_ListensToTaps = false;
    Weak<Dialog> m_OpenCard;
};

}  // namespace driftkin
