#pragma once

#include "game/hud/buttons/ButtonElement.h"
#include "game/hud/common/ScrollCollectionCenterSelect.h"

// The talisman picker of the forge's material buttons: the button, the panel that it opens and the panel's list.

namespace driftkin {

class CustomEvent;
class HudText;
class TalismanDataVO;

/// The free talismans of one rarity that may still be used as a material.
class TalismanSelectScrollCollection : public ScrollCollectionCenterSelect {
public:
    static constexpr char kSymbol[] = "ScrollCollectionTalismanMC";
    static constexpr char kRowSymbol[] = "TalismanSelectorInfoLightMC";
    static constexpr char kNoTalismansMessage[] = "noTalismansMessage";
    /// Sent on the panel's display object.
    static constexpr char kCenterSelectedTalisman[] = "kCenterSelectedTalisman";
    static constexpr char kSelectedTalisman[] = "kSelectedTalisman";
    static constexpr int kAnyRarity = -1;
    static constexpr int kProtrusion = 30;

    TalismanSelectScrollCollection(display::DisplayObject& display, const Ref<HudElement>& parent);
    Ref<TalismanDataVO> centredTalisman() const;

protected:
    void initVariablesInternal() override;
    void updateDisplayInternal() override;
    void cleanupInternal() override;
    bool canShowElement(const Ref<Object>& entry) override;

private:
    Ref<HudText> m_NoTalismansMessage;
    int m_TargetRarity = 0;
    std::vector<Ref<TalismanDataVO>> m_SelectedTalismans;
    bool m_Measured = false;
};

/// The panel with the picker list and its confirm and cancel buttons.
class SelectTalismanCollection : public HudElement {
public:
    static constexpr char kSymbol[] = "SelectTalismanCollectionMC";

    using HudElement::HudElement;

protected:
    void initVariablesInternal() override;
    void updateDisplayInternal() override;
    void cleanupInternal() override;

private:
    void onNewCenter();
    void onConfirm();
    void onCancel();
    void report(const Ref<TalismanDataVO>& talisman);

    Ref<TalismanSelectScrollCollection> m_List;
    bool m_Drawn = false;
};

/// A material of a recipe: shows the chosen talisman, or the faded talisman of the rarity asked for, and opens the
/// picker when tapped.
class TalismanSelectButton : public ButtonElement {
public:
    static constexpr char kSymbol[] = "TalismanSelectButtonMC";
    /// Both sent on the stage.
    static constexpr char kStartingSelection[] = "kStartingSelection";
    static constexpr char kEndingSelection[] = "kEndingSelection";
    static constexpr double kPanelGap = 15;
    static constexpr double kPanelRise = 10;

    TalismanSelectButton(display::DisplayObject& display, const Ref<HudElement>& parent);

    void stopTalismanSelection();
    /// Drops the current talisman and shows again the one from before the latest unfinished picking.
    void resetButton();
    /// Drops every choice, remembered ones too: the button shows only its rarity.
    void clearButton();
    void select() override { m_ButtonSelected = true; }
    void deselect() override { m_ButtonSelected = false; }
    /// The chosen talisman, or null.
    Ref<TalismanDataVO> chosenTalisman() const;
    bool isPicking() const { return m_TalismanSelector != nullptr; }

protected:
    void initVariablesInternal() override;
    void cleanupInternal() override;

private:
    void onTap();
    void onCentred(CustomEvent& event);
    void onSelected(CustomEvent& event);
    void removePanel();
    void redrawPicture();

    Ref<HudElement> m_TalismanSelector;
    Ref<TalismanDataVO> m_LastTalisman;
};

}  // namespace driftkin
