#pragma once

#include "game/hud/dialog/Dialog.h"

namespace driftkin {

/// How many of each evolution rune the player holds, as they were when it opened.
class RunesInventoryDialog final : public Dialog {
public:
    static constexpr char kSymbol[] = "EvolveInventoryMC";
    static constexpr char kInfoButton[] = "InfoDialogButtonMC";

    RunesInventoryDialog();

    /// The child that shows a rune: its element's name and its rarity's order, such as "flame0".
    static std::string childNameFor(int elementId, int rarityId);
    /// The text over a rarity's column, such as "rarity_common".
    static std::string headNameFor(const std::string& rarityKey);

protected:
    void initVariablesInternal() override;
    void cleanupInternal() override;

private:
    void onInfoClick();
    /// The columns' heads name the runes' rarities, so they agree with "rune".
    void showRarityHeads();

    std::vector<std::string> m_PublishedNames;
};

/// One rune of the inventory, with the player's count of it.
class EvolveRuneInventoryItem final : public HudElement {
public:
    static constexpr char kSymbol[] = "EvolveRuneInventoryItemMC";

    using HudElement::HudElement;
    static void describe(Members<EvolveRuneInventoryItem>& m);

    std::string quantity() const;
    std::string runePicture() const;

protected:
    void initVariablesInternal() override;
    void cleanupInternal() override;
};

}  // namespace driftkin
