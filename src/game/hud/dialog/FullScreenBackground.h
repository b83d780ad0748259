#pragma once

#include "game/hud/HudElement.h"

namespace driftkin {

/// A background that covers the whole stage, whatever the scale and place of its dialog.
class FullScreenBackground : public HudElement {
public:
    using HudElement::HudElement;

protected:
    void initVariablesInternal() override;
    virtual void constrainToStage();
};

}  // namespace driftkin
