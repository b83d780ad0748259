/*
 * Declares the crystal fitting dialog, whose state is the talisman at the centre of its list and,
 * during a pick, the crystal button being filled.
 */
#pragma once

#include "game/hud/dialog/Dialog.h"

namespace driftkin {

class CustomEvent;
class TalismanCrystalButton;
class TalismanDataVO;
class TalismanScrollCollection;

/// The screen on which the player fits crystals from the crystallizer's storage into a talisman's slots, and takes
/// fitted crystals out again.
class TalismanModifyDialog final : public Dialog {
public:
    static constexpr char kSymbol[] = "ModifyTalismanDialogMC";
    static constexpr std::uint32_t kFlags = kDialogFlagAlwaysInFront;
    static constexpr double kListCenter = 0.25;
    static constexpr double kDimmingAlpha = 0.7;
    // Upper limit of slots shown; the name tables in the source file have the same length.
    static constexpr int kSlotCount = 3;

    explicit TalismanModifyDialog(const Ref<TalismanDataVO>& targetTalisman = nullptr);
    void start() override;
    void onAndroidBackButton() override;

    Ref<TalismanDataVO> centredTalisman() const;
    // Valid for 0 to kSlotCount - 1, once the dialog has been initialised.
    Ref<TalismanCrystalButton> slotButton(int index) const;
    bool isPicking() const { return m_TargetButton != nullptr; }

protected:
    void initVariablesInternal() override;
    void initCompletedInternal() override;
    void cleanupInternal() override;

private:
    void onNewTalisman();
    void showTalisman(const Ref<TalismanDataVO>& talisman);
    void onStartingSelection(CustomEvent& event);
    void onEndingSelection();
    void onBackdropPress();
    void endPicking(bool pressedOutside);
    void onRemoveCrystal(CustomEvent& event);
    void onFilter();
    void onFilterChosen(std::uint32_t elements, std::uint32_t rarity);
    void onInfo();
    void redrawDetails();

    Ref<TalismanScrollCollection> m_TalismanCollection;
    Ref<HudElement> m_SelectedTalisman;
    std::vector<Ref<TalismanCrystalButton>> m_CrystalButtons;
    // Parallel to m_CrystalButtons, with null where the art has no divider.
    std::vector<Ref<HudElement>> m_Dividers;
    Ref<display::Sprite> m_ButtonBackdrop;
    // Set only while a crystal is being picked; endPicking() clears it.
    Ref<TalismanCrystalButton> m_TargetButton;
    // Where the list scrolls at the start, or null. It does not follow later scrolling;
    // centredTalisman() does.
    Ref<TalismanDataVO> m_TargetTalisman;
    // The last rarity chosen, passed back to the filter dialog when it opens again.
    std::uint32_t m_RarityFilter = 0;
};

}  // namespace driftkin
