#pragma once

#include "game/hud/HudElement.h"

namespace driftkin {

class HudText;

/// A beast given as a plain record ("object", with "tagId" and "level"): its species' portrait, power and level. It
/// publishes the species as "monsterTag" and the portrait as "filename" for the widgets inside it.
class InboxPetIcon : public HudElement {
public:
    static constexpr char kSymbol[] = "InboxPetIconMC";
    static constexpr char kPowerText[] = "power";
    static constexpr char kLevelText[] = "level";

    using HudElement::HudElement;

protected:
    void initVariablesInternal() override;
    void updateDisplayInternal() override;

private:
    Ref<HudText> m_PowerText;
    Ref<HudText> m_LevelText;
};

}  // namespace driftkin
