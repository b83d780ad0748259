#pragma once

#include "game/hud/buttons/ButtonElement.h"

namespace driftkin {

/// A button that is enabled only while the player may still give a gift today. Its holder gives it its action.
class GiftingButton : public ButtonElement {
public:
    static constexpr char kSymbol[] = "GiftingButtonMC";

    using ButtonElement::ButtonElement;
    void start() override;

    void update();

protected:
    void cleanupInternal() override;
};

}  // namespace driftkin
