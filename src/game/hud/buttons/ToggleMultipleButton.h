#pragma once

#include "game/hud/buttons/ButtonElement.h"

namespace driftkin {

/// A button that shows one of several labelled frames, as its owner decides.
class ToggleMultipleButton : public ButtonElement {
public:
    using ButtonElement::ButtonElement;

    void toggleTo(const std::string& label);

    std::string m_ToggleValue;
};

}  // namespace driftkin
