#pragma once

#include "game/hud/buttons/ButtonElement.h"

namespace driftkin {

/// The currency icon of the bound "cost": `lunar` for lunar, `starGem` for stargems, neither for anything else.
class CostElement : public HudElement {
public:
    using HudElement::HudElement;

protected:
    void updateDisplayInternal() override;
};

/// Opens the store at the bound "storeItem"; hidden while none is bound.
class BuyButton : public ButtonElement {
public:
    using ButtonElement::ButtonElement;
    void start() override;

protected:
    void updateDisplayInternal() override;

private:
    void onBuy();
};

/// The upgrade button of the tile action bar, whose price shows in abbreviated numbers from 10,000 up.
class UpgradeBuildingButton : public ButtonElement {
public:
    using ButtonElement::ButtonElement;

protected:
    void initVariablesInternal() override;
};

/// Cancels a pending choice of a tile on the playfield. Hidden until the main HUD shows it.
class CancelPlacementButton : public ButtonElement {
public:
    using ButtonElement::ButtonElement;
    void start() override;
};

/// A reward picture; a talisman reward gets a claw on each side.
class RewardImage : public HudElement {
public:
    static constexpr double kClawDesignHeight = 250;
    static constexpr double kClawOverhang = 10;

    using HudElement::HudElement;

protected:
    void initVariablesInternal() override;
};

}  // namespace driftkin
