/*
 * Turns the drawn size of a placeholder into plain numbers that layout can read and scale.
 */
#include "game/hud/dialog/ModalSize.h"

namespace driftkin {

void ModalSize::start() {
    // The size must be read before the children go, since an emptied container has none.
    m_Width = m_Display->width();
    m_Height = m_Display->height();
    getDisplayAsContainer()->removeChildren();
    HudElement::start();
}

void ModalSize::setScale(double scaleX, double scaleY) {
    m_Width *= scaleX;
    m_Height *= scaleY;
}

}  // namespace driftkin
