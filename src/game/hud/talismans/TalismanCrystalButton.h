#pragma once

#include "game/hud/buttons/ButtonElement.h"
#include "game/hud/common/ScrollCollectionCenterSelect.h"

// Fitting crystals into a talisman's slots: the slot button, the picker that it opens, and the picker's list and rows.

namespace driftkin {

class CrystalDataVO;
class CustomEvent;
class HudText;
class TalismanCrystalDataVO;
class Tile;

/// The crystals stored in the player's first crystallizer, strongest first; empty without a crystallizer.
std::vector<Ref<CrystalDataVO>> storedCrystals();

/// The stored crystals that may go into the slot of the button that holds the picker.
class TalismanCrystalScrollCollection : public ScrollCollectionCenterSelect {
public:
    static constexpr char kSymbol[] = "ScrollCollectionTalismanCrystalMC";
    static constexpr char kRowSymbol[] = "TalismanCrystalSelectorMC";
    static constexpr char kNoCrystalsMessage[] = "noCrystalsMessage";
    /// Both sent on the picker panel's display object.
    static constexpr char kCenterSelectedCrystal[] = "kCenterSelectedCrystal";
    static constexpr char kSelectedCrystal[] = "kSelectedCrystal";
    static constexpr int kNoLock = -1;
    /// A crystal of this element fits every slot.
    static constexpr int kWildcardElement = 408;
    static constexpr int kProtrusion = 30;

    TalismanCrystalScrollCollection(display::DisplayObject& display, const Ref<HudElement>& parent);
    Ref<CrystalDataVO> centredCrystal() const;
    int elementLock() const { return m_ElementLock; }

protected:
    void initVariablesInternal() override;
    void updateDisplayInternal() override;
    void cleanupInternal() override;
    bool canShowElement(const Ref<Object>& entry) override;

private:
    int m_ElementLock = kNoLock;
    Ref<HudText> m_NoCrystalsMessage;
    bool m_Measured = false;
};

/// One stored crystal of the picker.
class TalismanCrystalSelector : public ButtonElement, public CenterSelectElement {
public:
    static constexpr char kSymbol[] = "TalismanCrystalSelectorMC";

    TalismanCrystalSelector(display::DisplayObject& display, const Ref<HudElement>& parent);
    void selected() override;
    void deselected() override;

protected:
    void initVariablesInternal() override;
    void cleanupInternal() override;
};

/// The picker panel: the list of crystals, and its confirm and cancel buttons.
class SelectTalismanCrystalCollection : public HudElement {
public:
    static constexpr char kSymbol[] = "SelectTalismanCrystalCollectionMC";

    using HudElement::HudElement;
    Ref<TalismanCrystalScrollCollection> list() const { return m_List; }

protected:
    void initVariablesInternal() override;
    void updateDisplayInternal() override;
    void cleanupInternal() override;

private:
    void onNewCenter();
    void onConfirm();
    void onConfirmed(int result);
    void onCancel();
    void report(const Ref<CrystalDataVO>& crystal);

    Ref<TalismanCrystalScrollCollection> m_List;
    Ref<CrystalDataVO> m_SaveCrystal;
    bool m_Drawn = false;
};

/// One crystal slot of a talisman: a filled slot offers to take its crystal out, an empty one opens the picker.
class TalismanCrystalButton : public ButtonElement {
public:
    static constexpr char kSymbol[] = "TalismanCrystalButtonMC";
    /// All three sent on the stage.
    static constexpr char kStartingCrystalSelection[] = "kStartingCrystalSelection";
    static constexpr char kEndingCrystalSelection[] = "kEndingCrystalSelection";
    static constexpr char kRemoveCrystal[] = "kRemoveCrystal";
    static constexpr char kCrystalPicture[] = "slotCrystal";
    static constexpr double kPanelGap = 20;
    static constexpr double kPanelRise = 10;
    static constexpr double kPanelMargin = 30;

    TalismanCrystalButton(display::DisplayObject& display, const Ref<HudElement>& parent);

    void stopCrystalSelection();
    /// Without a slot, forgets the crystal it shows.
    void resetButton();
    void select() override { m_ButtonSelected = true; }
    void deselect() override { m_ButtonSelected = false; }
    Ref<TalismanCrystalDataVO> slot() const;
    bool isPicking() const { return m_CrystalSelector != nullptr; }
    Ref<SelectTalismanCrystalCollection> picker() const;

protected:
    void initVariablesInternal() override;
    void updateDisplayInternal() override;
    void cleanupInternal() override;

private:
    void onSelectCrystal();
    void onRemoveConfirmed(int result);
    void openPicker();
    void placePanel(display::DisplayObject& panel);
    void onCentred(CustomEvent& event);
    void onSelected(CustomEvent& event);
    void fit(CrystalDataVO& crystal);
    void removePanel();
    void showCrystal(const Ref<CrystalDataVO>& crystal);

    Ref<HudElement> m_CrystalSelector;
    Ref<TalismanCrystalDataVO> m_SlotedCrystal;
};

}  // namespace driftkin
