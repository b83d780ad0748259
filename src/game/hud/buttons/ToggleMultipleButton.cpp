/*
 * Switches a button among labelled frames, skipping a label that already shows.
 */
#include "game/hud/buttons/ToggleMultipleButton.h"

namespace driftkin {

void ToggleMultipleButton::toggleTo(const std::string& label) {
    if (label == m_ToggleValue) return;
    showToggleFrame(label);
    m_ToggleValue = label;
}

}  // namespace driftkin
