#pragma once

#include "game/hud/buttons/ButtonElement.h"

namespace driftkin {

/// A button that shows its frame "on" or "off", as its owner decides. It starts on.
class ToggleOnOffButton : public ButtonElement {
public:
    using ButtonElement::ButtonElement;
    void start() override;

    void toggleTo(bool value);

    bool m_ToggledTo = false;
};

}  // namespace driftkin
