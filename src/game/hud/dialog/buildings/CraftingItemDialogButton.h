#pragma once

#include "game/hud/HudElement.h"

namespace driftkin {

class ButtonElement;
class HudText;
class Tile;
struct BuildingItemVO;
struct LootTag;

/// One item of the laboratory: its picture, which crafts a copy, its level marks and upgrade, and its info.
class CraftingItemDialogButton final : public HudElement {
public:
    static constexpr char kSymbol[] = "CraftingItemDialogButtonMC";

    CraftingItemDialogButton(display::DisplayObject& display, const Ref<HudElement>& parent);
    static void describe(Members<CraftingItemDialogButton>& m);

    /// The price of crafting a copy at the item's level, with separators.
    std::string itemPrice() const;

protected:
    void initVariablesInternal() override;
    void initCompletedInternal() override;
    void updateDisplayInternal() override;
    void cleanupInternal() override;

private:
    bool readBindings();
    int itemLevel() const;
    bool isUpgrading() const;
    bool isCrafting() const;
    bool isAtTopLevel(int level) const;
    int firstCraftCost() const;
    void listenToTimer(bool listen);
    void updateUpgradeTexts();
    void onCraftClick();
    void onInfoClick();
    void onUpgradeClick();
    void onFinishUpgradeClick();

    Ref<Tile> m_Tile;
    Ref<BuildingItemVO> m_BuildingItem;
    Ref<LootTag> m_LootTag;
    Ref<ButtonElement> m_UpgradeButton;
    Ref<ButtonElement> m_FinishUpgradeButton;
    Ref<ButtonElement> m_InfoButton;
    Ref<ButtonElement> m_ImageClickArea;
    Ref<HudText> m_UpgradeTimerText;
    Ref<HudText> m_UpgradeText;
    Ref<HudText> m_ItemNameText;
    Ref<HudText> m_ItemRequirement;
    Ref<display::DisplayObject> m_UpgradeStopper;
    bool m_IsCraftable = false;
    bool m_ListeningToTimer = false;
};

}  // namespace driftkin
