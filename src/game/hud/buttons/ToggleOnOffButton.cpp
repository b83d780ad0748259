/*
 * Shows "on" or "off"; m_ToggledTo begins false so that toggleTo(true) in start() takes effect.
 */
#include "game/hud/buttons/ToggleOnOffButton.h"

namespace driftkin {

void ToggleOnOffButton::start() {
    ButtonElement::start();
    toggleTo(true);
}

void ToggleOnOffButton::toggleTo(bool value) {
    if (value == m_ToggledTo) return;
    showToggleFrame(value ? "on" : "off");
    m_ToggledTo = value;
}

}  // namespace driftkin
