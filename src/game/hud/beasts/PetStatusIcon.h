#pragma once

#include "game/hud/HudElement.h"

namespace driftkin {

/// The mark of what keeps the beast published as "pet" busy: breeding, the main party, fusion, or the defence of an
/// alliance challenge planet or a tournament. One mark shows at a time; "petStatusOverrider" names marks not to show.
class PetStatusIcon : public HudElement {
public:
    static constexpr char kSymbol[] = "PetStatusIconMC";
    static constexpr std::uint32_t kPetStatusNone = 0;
    static constexpr std::uint32_t kPetStatusBreeding = 1;
    static constexpr std::uint32_t kPetStatusInParty = 2;
    static constexpr std::uint32_t kPetStatusInFusion = 4;
    static constexpr std::uint32_t kPetStatusInDefense = 8;
    /// As an override word: show no mark at all.
    static constexpr std::uint32_t kPetStatusDontShow = 15;

    static constexpr char kHeartSymbol[] = "HeartIcon";
    static constexpr char kShipSymbol[] = "SpaceshipIcon";
    static constexpr char kFusionSymbol[] = "FusionIconMc";
    static constexpr char kShieldSymbol[] = "DefendingPlanetShieldIcon";

    using HudElement::HudElement;

    /// The status bits of the bound beast after the override, as the icon last drew them.
    std::uint32_t shownStatus() const { return m_ShownStatus; }

protected:
    void initVariablesInternal() override;
    void updateDisplayInternal() override;

private:
    void showOnly(const Ref<HudElement>& mark);

    Ref<HudElement> m_HeartIcon;
    Ref<HudElement> m_ShipIcon;
    Ref<HudElement> m_FusionIcon;
    Ref<HudElement> m_ShieldIcon;
    std::uint32_t m_ShownStatus = kPetStatusNone;
};

}  // namespace driftkin
