#pragma once

#include "game/hud/dialog/Dialog.h"

namespace driftkin {

class CustomEvent;
class HudText;
class RecipeScrollCollection;
class TalismanDataVO;
class TalismanSelectButton;
struct TalismanRecipeTag;

/// The crafting screen of the cosmic forge: choose an owned recipe, supply the material talismans that it asks for
/// and start the forge's job, which costs the recipe's dust.
class CraftTalismansDialog final : public Dialog {
public:
    static constexpr char kSymbol[] = "TalismanDialogMC";
    static constexpr std::uint32_t kFlags = kDialogFlagFullScreenDialog | kDialogFlagAlwaysInBack;
    static constexpr int kMaterialCount = 4;
    static constexpr double kMaterialsBgHeightEmpty = 100;
    static constexpr double kMaterialsBgHeight = 220;
    static constexpr double kListCenter = 0.23;
    static constexpr double kDimmingAlpha = 0.7;

    CraftTalismansDialog();
    void start() override;
    static void describe(Members<CraftTalismansDialog>& m);
    void onAndroidBackButton() override;

    // Bound texts, under "info"
    std::string getRecipeName() const;
    std::string getRecipeSkillName() const;
    std::string getRecipeSkillDescription() const;
    std::string recipeDustCost() const;
    std::string timeToCraft() const;

    Ref<TalismanRecipeTag> centredRecipe() const;
    /// The chosen materials, in button order.
    const std::vector<Ref<TalismanDataVO>>& chosenMaterials() const { return m_Materials; }
    /// The material rule of the check: the chosen talismans are those that the recipe asks for, in order.
    bool materialsMatch() const;
    /// The whole check: materials and dust.
    bool isCraftValid() const;
    bool isSelecting() const { return m_SelectingButton != nullptr; }

protected:
    void initVariablesInternal() override;
    void cleanupInternal() override;

private:
    void onNewRecipe();
    void showNoMaterialsText(bool shown);
    void showMaterialRarities(const std::vector<int>& rarities);
    /// What the refusal of a craft without its materials says: the talismans that the slots still lack.
    std::string missingMaterialsText() const;
    void onStartingSelection(CustomEvent& event);
    void onEndingSelection();
    void onDimmingPress();
    void endSelection(bool pressedOutside);
    void rebuildMaterials();
    void runValidityCheck();
    void onDustChange();
    void onCraft();
    void onFilter();
    void onFilterChosen(std::uint32_t elements, std::uint32_t rarity);
    void onInfo();
    void showDimming(HudElement& raised);
    void hideDimming();
    Ref<TalismanSelectButton> materialButton(int index) const;
    /// The rarity ids of the materials, in cost order.
    std::vector<int> askedRarities() const;

    std::vector<Ref<TalismanRecipeTag>> m_Recipes;
    Ref<RecipeScrollCollection> m_RecipeList;
    Ref<ButtonElement> m_CraftButton;
    std::uint32_t m_RarityFilter = 0;
    Ref<TalismanSelectButton> m_SelectingButton;
    Ref<display::Sprite> m_Dimming;
    std::vector<Ref<TalismanDataVO>> m_Materials;
};

}  // namespace driftkin
