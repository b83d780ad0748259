#pragma once

#include "game/hud/HudElement.h"

namespace driftkin {

/// One rune that a beast's current stage needs before it can evolve, greyed while the player holds too few.
class PetEvoItemRequirement final : public HudElement {
public:
    static constexpr char kSymbol[] = "PetEvoItemRequirementMC";
    static constexpr display::ColorMatrixFilter kGreyFilter{
        {0.33, 0.33, 0.33, 0, 0, 0.33, 0.33, 0.33, 0, 0, 0.33, 0.33, 0.33, 0, 0, 0.33, 0.33, 0.33, 1, 0}};

    using HudElement::HudElement;
    static void describe(Members<PetEvoItemRequirement>& m);

    std::string runePicture() const;

    int lootId() const { return m_LootId; }
    int quantityNeeded() const { return m_PlayerQuantityToMeetThisRequirement; }
    bool isMet() const { return !m_Greyed; }

protected:
    void updateDisplayInternal() override;
    void initVariablesInternal() override;
    void cleanupInternal() override;

private:
    void setGreyed(bool greyed);

    int m_LootId = -1;
    int m_PlayerQuantityToMeetThisRequirement = 0;
    bool m_Greyed = false;
};

}  // namespace driftkin
