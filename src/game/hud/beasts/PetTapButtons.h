#pragma once

#include "game/hud/buttons/ButtonElement.h"

namespace driftkin {

/// A beast picture that opens the read-only card of the beast published as "pet", unless "petInfoOverrider" is set.
/// An owner may replace its tap function.
class MascotSelector : public ButtonElement {
public:
    static constexpr char kSymbol[] = "MascotSelectorMC";
    using ButtonElement::ButtonElement;
    void start() override;

private:
    void onTap();
};

/// A beast picture that opens the species page of the beast published as "pet", at the first stage, unless
/// "petInfoOverrider" is set.
class GiftPetIcon : public ButtonElement {
public:
    static constexpr char kSymbol[] = "GiftPetIconMC";
    using ButtonElement::ButtonElement;
    void start() override;

private:
    void onTap();
};

}  // namespace driftkin
