#pragma once

#include "game/hud/buttons/ButtonElement.h"
#include "game/hud/common/ScrollCollectionCenterSelect.h"
#include "game/hud/dialog/ConfirmationDialog.h"

namespace driftkin {

class CrystalDataVO;
class CrystalSelectorInfo;
class Tile;

/// The crystals stored in the crystallizer "tile", one entry each, by element and then by strength. The centred
/// crystal is published as "crystal".
class CrystalListVerticalCenterSelect final : public ScrollCollectionCenterSelect {
public:
    static constexpr char kSymbol[] = "CrystalSelectorVerticalCenterMC";
    static constexpr char kEntrySymbol[] = "CrystalSelectorInfoMC";
    static constexpr double kEntryGap = 20;

    CrystalListVerticalCenterSelect(display::DisplayObject& display, const Ref<HudElement>& parent,
                                    Direction direction = kDirectionY);

    /// The stored crystals of the crystallizer, in the order of the list: the very crystals of its storage slots.
    static std::vector<Ref<CrystalDataVO>> storedCrystals(const Tile& crystallizer);

    /// Builds the list anew from what the crystallizer stores now.
    void resetCrystalList();
    /// After an entry's crystal was sold.
    void soldCrystal();
    Ref<CrystalDataVO> selectedCrystal() const;
    const std::vector<Ref<CrystalDataVO>>& crystals() const { return m_CrystalsList; }

protected:
    void createList() override;
    void markItemAsSelected() override;
    void snapCollectionPosition() override;
    void resetSelectedProtrution() override;
    void cleanupInternal() override;

private:
    void removeEntries();

    std::vector<Ref<CrystalDataVO>> m_CrystalsList;
    std::vector<Ref<CrystalSelectorInfo>> m_ScrollCrystalSelectors;
};

/// One stored crystal in the crystallizer's list. A tap offers it for sale.
class CrystalSelectorInfo final : public ButtonElement, public CenterSelectElement {
public:
    static constexpr char kSymbol[] = "CrystalSelectorInfoMC";
    static constexpr char kBackground[] = "selectionBackground";
    static constexpr char kName[] = "crystalName";
    static constexpr char kSellSource[] = "sell crystal";

    CrystalSelectorInfo(display::DisplayObject& display, const Ref<HudElement>& parent);
    void start() override;
    void selected() override;
    void deselected() override;

    /// Pays out a stored crystal and empties its slot. False when the crystallizer does not store that crystal.
    static bool sellStoredCrystal(Tile& crystallizer, CrystalDataVO& crystal);

protected:
    void updateDisplayInternal() override;
    void initVariablesInternal() override;
    void cleanupInternal() override;

private:
    void onTap();
    void onSaleAnswered(DialogResult result);
    void showBackground(const std::string& label);
};

/// The question before a stored crystal is sold.
class SellCrystalDialog final : public ConfirmationDialog {
public:
    static constexpr char kSymbol[] = "SellCrystalDialogMC";
    static constexpr char kSellButton[] = "sellButton";
    static constexpr std::uint32_t kFlags = kDialogFlagHaveBlackBackground | kDialogFlagAlwaysInFront;

    SellCrystalDialog(CrystalDataVO& crystal, ConfirmationCallback callback);
    static void describe(Members<SellCrystalDialog>& m);

    int sellValue() const;
    std::string sellValueText() const;

protected:
    void initButtons() override;
    void initVariablesInternal() override;
    void cleanupInternal() override;
    void setDialogFlags() override;

private:
    Ref<CrystalDataVO> m_SelectedCrystal;
    Ref<ButtonElement> m_SellButton;
};

}  // namespace driftkin
