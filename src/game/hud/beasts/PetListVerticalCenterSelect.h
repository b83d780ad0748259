#pragma once

#include "game/hud/common/ScrollCollectionCenterSelect.h"

namespace driftkin {

class Pet;
class PetSelectorInfo;

/// The column of beasts from which a dialog picks one: the entry on the centre line is the selected beast.
///
/// The owner publishes the beasts, filtered and sorted, as "petList" under the list's instance name before the list
/// initialises. The list publishes the selected beast as "pet" and sends "New Center Selected" whenever the selection
/// moves to another entry; a scroll that settles sends "kEventFinishScroll" on the owner.
class PetListVerticalCenterSelect : public ScrollCollectionCenterSelect {
public:
    static constexpr char kSymbol[] = "PetListVerticalCenterSelectMC";

    // The words of the beast filter dialog: one bit per rarity and per element. 0 lets every beast through.
    static constexpr std::uint32_t kRarityFlagCommon = 1;
    static constexpr std::uint32_t kRarityFlagUncommon = 2;
    static constexpr std::uint32_t kRarityFlagRare = 4;
    static constexpr std::uint32_t kRarityFlagElite = 8;
    static constexpr std::uint32_t kRarityFlagEpic = 16;
    static constexpr std::uint32_t kRarityFlagLegendary = 32;
    static constexpr std::uint32_t kRarityFlagMythic = 64;
    static constexpr std::uint32_t kElementFlagAquatic = 1;
    static constexpr std::uint32_t kElementFlagFlame = 2;
    static constexpr std::uint32_t kElementFlagFlora = 4;
    static constexpr std::uint32_t kElementFlagLightning = 8;
    static constexpr std::uint32_t kElementFlagSnow = 16;
    static constexpr std::uint32_t kElementFlagTerra = 32;
    /// Between one entry and the next.
    static constexpr double kEntryGap = 20;

    PetListVerticalCenterSelect(display::DisplayObject& display, const Ref<HudElement>& parent);

    /// Keeps the words for the next `resetPetList`, which shows only the beasts that pass both.
    void setFilters(std::uint32_t elements, std::uint32_t rarity);
    /// Makes the entries anew from the kept beasts, leaving out those that were sold, and selects the one nearest the
    /// centre.
    void resetPetList();
    /// Centres and selects the beast's entry; nothing when the beast is not listed.
    void ScrollToPet(const Pet& pet);
    /// Makes the list start on its second entry.
    void offsetInitialPet();
    /// The number of beasts given to the list, shown or not.
    int petListLength() const;
    /// The selected beast, or null; the same as the list's "pet".
    Ref<Pet> selectedPet() const;
    const std::vector<Ref<PetSelectorInfo>>& entries() const { return m_ScrollPetSelectors; }
    std::uint32_t elementFilter() const { return m_ElementFilter; }
    std::uint32_t rarityFilter() const { return m_RarityFilter; }

protected:
    /// `comingBack` tells the rebuild of the light list's slide.
    virtual void setupPetList(bool comingBack = false);
    virtual void cleanupPetList();
    /// Selects the entry that sticks out most.
    void markPetAsSelected();
    void markItemAsSelected() override { markPetAsSelected(); }
    /// Every entry deselected, protruded from the centre, and the selected one marked.
    void protrudeEntries();
    void resetSelectedProtrution() override;
    void protrudeSelectedElement() override;
    /// Publishes the selection and tells the owner of it.
    void selectEntry(const Ref<PetSelectorInfo>& entry);
    /// Makes an entry of `symbol` for the beast at `y`, and adds it to the list.
    Ref<PetSelectorInfo> addPetEntry(const std::string& symbol, const Ref<Pet>& pet, double y);
    /// Takes the entries whose beasts were sold out of the kept list, and clears the rest of the items.
    void dropSoldPets();
    void collectEntries();

    /// Publishes the beast as the list's "pet"; null lets lookups fall through to the owner.
    void bindPet(const Ref<Pet>& pet);
    /// The beasts of the kept list that pass the filter words, in order.
    std::vector<Ref<Pet>> shownPets() const;

    void initVariablesInternal() override;
    void cleanupInternal() override;
    void onClick(display::MouseEvent& event) override;
    void createClickRectangle() override;

    /// Null until the first set-up has read "petList".
    std::optional<std::vector<Ref<Pet>>> m_PetList;
    std::uint32_t m_RarityFilter = 0;
    std::uint32_t m_ElementFilter = 0;
    bool m_SelectedForOffset = false;
    std::vector<Ref<PetSelectorInfo>> m_ScrollPetSelectors;
    Ref<Pet> m_BoundPet;
};

}  // namespace driftkin
