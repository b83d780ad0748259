#pragma once

#include "game/hud/common/ScrollCollectionCenterSelect.h"

namespace driftkin {

struct TalismanRecipeTag;

/// The forge's list of the recipes that the player owns.
class RecipeScrollCollection : public ScrollCollectionCenterSelect {
public:
    static constexpr char kSymbol[] = "RecipeScrollCollectionMC";
    static constexpr char kRowSymbol[] = "TalismanRecipeScollCollectionObjectMC";

    RecipeScrollCollection(display::DisplayObject& display, const Ref<HudElement>& parent);

    /// The caller rebuilds the list afterwards.
    void setFilters(std::uint32_t rarity);
    Ref<TalismanRecipeTag> centredRecipe() const;

protected:
    bool canShowElement(const Ref<Object>& entry) override;
    void onClick(display::MouseEvent& event) override;

private:
    std::uint32_t m_RarityFilter = 0;
    std::optional<std::vector<std::string>> m_GoodRarities;
};

/// One recipe of the forge's list, with a badge the first time it is listed after the player obtained it.
class RecipeScrollCollectionObject : public HudElement, public CenterSelectElement {
public:
    static constexpr char kSymbol[] = "TalismanRecipeScollCollectionObjectMC";

    using HudElement::HudElement;
    static void describe(Members<RecipeScrollCollectionObject>& m);

    void selected() override;
    void deselected() override;
    std::string getTalismanSkill() const;
    std::string getTalismanRarity() const;
    std::string getTalismanName() const;

protected:
    void initVariablesInternal() override;
    void cleanupInternal() override;

private:
    Ref<TalismanRecipeTag> recipe() const;
};

}  // namespace driftkin
