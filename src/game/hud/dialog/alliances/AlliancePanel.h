#pragma once

#include "game/hud/buttons/ButtonElement.h"

namespace driftkin {

/// One of the alliance screen's panels, of which one at most shows at a time. Its lists take touches only while it
/// shows.
class AlliancePanel : public HudElement {
public:
    using HudElement::HudElement;

    bool visible() const;
    /// Acts only on a change. Hiding also takes the keyboard focus away from whatever text had it.
    void setShown(bool shown);
};

}  // namespace driftkin
