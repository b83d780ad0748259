#pragma once

#include "game/hud/HudElement.h"

namespace driftkin {

/// The card of a beast that lives in a habitat: its production, and the boost of the island's lunar booster.
class HabitatPetInfo : public HudElement {
public:
    using HudElement::HudElement;

protected:
    void updateDisplayInternal() override;

private:
    void setCentredText(const std::string& child, const std::string& key);
    void hideBoost();
};

/// One egg slot of an incubator: the egg's name and the time until it hatches, or what the empty slot needs.
class EggInfoPanel : public HudElement {
public:
    using HudElement::HudElement;

protected:
    void initVariablesInternal() override;
    void updateDisplayInternal() override;
};

}  // namespace driftkin
