#pragma once

#include "game/hud/buttons/ButtonElement.h"
#include "game/hud/common/ScrollCollectionCenterSelect.h"

namespace driftkin {

class TalismanDataVO;
struct TalismanRecipeTag;

/// The vertical list of the player's talismans, of every talisman or of those that a screen can use.
class TalismanScrollCollection : public ScrollCollectionCenterSelect {
public:
    static constexpr char kSymbol[] = "TalismanListVerticalCenterLightMC";
    static constexpr char kRowSymbol[] = "TalismanSelectorInfoLightMC";

    enum ListType : int {
        kTalismanListTypeNone = 0,
        kTalismanListTypeCrystals = 1,
        kTalismanListTypeEquiped = 2,
    };

    TalismanScrollCollection(display::DisplayObject& display, const Ref<HudElement>& parent);

    /// The caller rebuilds the list afterwards.
    void setFilters(std::uint32_t rarity);
    /// Centres the row of the talisman with the same save index, if there is one.
    void ScrollToTalisman(const TalismanDataVO& talisman);
    void enable() override;
    /// The centred talisman, or null.
    Ref<TalismanDataVO> centredTalisman() const;
    int listType() const { return m_CullingType; }

protected:
    void initVariablesInternal() override;
    bool canShowElement(const Ref<Object>& entry) override;

private:
    bool passesFilter(const TalismanDataVO& talisman) const;

    int m_CullingType = kTalismanListTypeNone;
    std::uint32_t m_RarityFilter = 0;
    std::optional<std::vector<std::string>> m_GoodRarities;
};

/// One row of a talisman list: its skill, rarity and name, its fitted crystals and whether a beast wears it.
class TalismanScrollCollectionObject : public ButtonElement, public CenterSelectElement {
public:
    static constexpr char kSymbol[] = "TalismanSelectorInfoLightMC";
    static constexpr char kSelectionBackground[] = "selectionBackground";
    static constexpr char kEquipSymbol[] = "equipSymbol";

    TalismanScrollCollectionObject(display::DisplayObject& display, const Ref<HudElement>& parent);
    static void describe(Members<TalismanScrollCollectionObject>& m);

    std::string getTalismanSkill() const;
    std::string getTalismanRarity() const;
    std::string getTalismanName() const;
    void selected() override;
    void deselected() override;

    Ref<TalismanDataVO> m_TargetTalisman;
    Ref<TalismanRecipeTag> m_Recipe;

protected:
    void initVariablesInternal() override;
    void updateDisplayInternal() override;
    void cleanupInternal() override;

private:
    void onTap();
    void showBackground(const std::string& label);
};

}  // namespace driftkin
