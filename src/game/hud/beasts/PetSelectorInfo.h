#pragma once

#include "game/hud/common/ScrollCollectionCenterSelect.h"

namespace driftkin {

class Pet;

/// One entry of a beast list: it shows the beast published as "pet" in its scope, and opens that beast's card when the
/// list reports a tap on it. It publishes itself as "info", for the party-capacity note of `infoText`.
class PetSelectorInfo : public HudElement, public CenterSelectElement {
public:
    static constexpr char kSymbol[] = "PetSelectorInfoMC";
    static constexpr char kSelectionBackground[] = "selectionBackground";
    static constexpr char kSelectedFrame[] = "selected";
    static constexpr char kDeselectedFrame[] = "deselected";

    PetSelectorInfo(display::DisplayObject& display, const Ref<HudElement>& parent = nullptr);
    static void describe(Members<PetSelectorInfo>& m);

    void selected() override;
    void deselected() override;
    /// Opens the card of the beast, through the profile icon inside the entry.
    void showPetInfo();
    /// Why the beast cannot join the party being edited, or the empty text.
    std::string infoText() const;
    Ref<Pet> getTargetPet() const { return m_TargetPet; }

protected:
    void initVariablesInternal() override;
    void updateDisplayInternal() override;
    void cleanupInternal() override;
    /// Shows a frame of the child "selectionBackground", when the symbol has it.
    void showSelectionFrame(const std::string& label);

    Ref<Pet> m_TargetPet;

private:
    /// The child "selectionBackground", found again only when it has left the entry.
    Ref<display::MovieClip> selectionBackground();

    Ref<display::MovieClip> m_SelectionBackground;
};

/// The compact entry of the light beast list, with the beast's crystal percentage.
class PetSelectorInfoLight : public PetSelectorInfo {
public:
    static constexpr char kSymbol[] = "PetSelectorInfoLightMC";
    static constexpr char kReverseSymbol[] = "PetSelectorInfoLightReverseMC";
    static constexpr char kCrystalText[] = "crystalizationLevel";
    static constexpr char kCrystalClip[] = "crystalClip";

    using PetSelectorInfo::PetSelectorInfo;

    /// The whole per cent of its maximum that the beast's crystal enhancement has reached; 0 without a maximum.
    static int crystalPercentage(const Pet& pet);
    /// Shows the percentage in `text` and the mark `clip` of `owner`, or hides both at 0.
    static void showCrystalPercentage(const HudElement& owner, const Pet* pet);

protected:
    void updateDisplayInternal() override;
};

}  // namespace driftkin
