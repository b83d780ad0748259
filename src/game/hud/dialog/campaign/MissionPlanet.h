#pragma once

#include "game/hud/HudElement.h"

namespace driftkin {

class ButtonElement;

/// One battle of the planet shown close: its stars, and a tap selects it.
class MissionPlanet : public HudElement {
public:
    static constexpr char kSymbol[] = "MissionPlanetMC";
    static constexpr double kDeselectedScale = 0.75;
    /// How far each colour channel of a deselected marker is lowered.
    static constexpr double kDarkening = 70;

    MissionPlanet(display::DisplayObject& display, const Ref<HudElement>& parent);
    void start() override;
    static void describe(Members<MissionPlanet>& m);

    void selectThisMission();
    void deselectThisMission();
    bool isSelected() const { return m_Selected; }
    bool isLocked() const { return m_Locked; }
    int battleId() const;

    std::string missionName() const;

protected:
    void initVariablesInternal() override;
    void initCompletedInternal() override;
    void updateDisplayInternal() override;

private:
    void onClick();
    /// Scales about the bottom centre.
    void setMarkerScale(double scale);

    Ref<ButtonElement> m_Button;
    bool m_Selected = false;
    bool m_Locked = false;
    /// The bottom centre in the parent, which stays put when the scale changes.
    Point m_Anchor;
};

}  // namespace driftkin
