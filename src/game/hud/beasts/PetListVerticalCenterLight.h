#pragma once

#include "game/hud/beasts/PetListVerticalCenterSelect.h"

namespace driftkin {

class ButtonElement;

/// The compact beast list of the beast dialogs: it applies the element and rarity filters, offers its own filter
/// button, preselects "lastBredPet", may mirror its entries, and refreshes with a slide out and in.
class PetListVerticalCenterLight : public PetListVerticalCenterSelect {
public:
    static constexpr char kSymbol[] = "PetListVerticalCenterLightMC";
    static constexpr char kReverseSymbol[] = "PetListVerticalCenterLightReverseMC";
    static constexpr char kFilterButton[] = "filterButton";

    static constexpr int kSelectionTypeRegular = 0;
    static constexpr int kSelectionTypeReverse = 1;
    static constexpr int kAnimationStateNone = -1;
    static constexpr int kAnimationStateOut = 0;
    static constexpr int kAnimationStateIn = 1;
    /// Frames of each half of the slide.
    static constexpr int kAnimationDuration = 12;
    /// How far the entries slide, in pixels.
    static constexpr double kAnimationMaxDistance = 100;

    PetListVerticalCenterLight(display::DisplayObject& display, const Ref<HudElement>& parent);

    /// 1 mirrors the entries. Takes effect at the next set-up: call it before the list initialises.
    void setSelectorType(int type);
    /// Slides the entries out, rebuilds them from the "petList" now published, and slides them in.
    void updatePetList();
    int animationState() const { return m_CurrentAnimationState; }

protected:
    void setupPetList(bool comingBack = false) override;
    void cleanupPetList() override;
    void startDrag() override;
    void initVariablesInternal() override;
    void cleanupInternal() override;

private:
    void onFilterClick();
    void onFilterChosen(std::uint32_t elements, std::uint32_t rarity);
    void onAnimationFrame();
    std::string entrySymbol() const;

    int m_SelectorType = kSelectionTypeRegular;
    bool m_InitialSetup = true;
    int m_CurrentAnimationState = kAnimationStateNone;
    int m_CurrentAnimationFrame = 0;
    std::vector<double> m_FinalMovementLocations;
    Ref<ButtonElement> m_FilterButton;
};

}  // namespace driftkin
