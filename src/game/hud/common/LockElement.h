#pragma once

#include "game/hud/HudElement.h"

namespace driftkin {

/// A lock mark, which screens find by its class in order to place it.
class LockElement : public HudElement {
public:
    using HudElement::HudElement;
};

}  // namespace driftkin
