/*
 * Enlarges the background by an amount taken from its parent's scale.
 */
#include "game/hud/dialog/FusionModal.h"

namespace driftkin {

// At a parent scale of 0.5 each axis gains |0.9 - 2| = 1.1, so 1 becomes 2.1.
void FusionModal::constrainToStage() {
    constexpr double kAuthoredShare = 0.9;
    const auto above = m_Parent->getDisplay();
    m_Display->setScale(m_Display->scaleX() + std::abs(kAuthoredShare - 1 / above->scaleX()),
                        m_Display->scaleY() + std::abs(kAuthoredShare - 1 / above->scaleY()));
}

}  // namespace driftkin
