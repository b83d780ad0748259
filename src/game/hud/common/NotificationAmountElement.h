#pragma once

#include "game/hud/HudElement.h"

namespace driftkin {

/// A badge that shows its bound count in the child "notificationAmount", and hides at zero.
class NotificationAmountElement : public HudElement {
public:
    using HudElement::HudElement;

protected:
    void initVariablesInternal() override;
    void updateDisplayInternal() override;
};

}  // namespace driftkin
