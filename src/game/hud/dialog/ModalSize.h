#pragma once

#include "game/hud/HudElement.h"

namespace driftkin {

/// The invisible box that marks the size of a dialog.
class ModalSize : public HudElement {
public:
    using HudElement::HudElement;
    void start() override;

    void setScale(double scaleX, double scaleY);

    double m_Width = 0;
    double m_Height = 0;
};

}  // namespace driftkin
