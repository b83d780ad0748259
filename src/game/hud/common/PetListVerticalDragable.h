#pragma once

#include "game/hud/common/ScrollCollectionDragable.h"

namespace driftkin {

class Pet;
class PetSelectorInfo;

/// The beast list of the party editor. It offers the beasts published as "petList" that are not in the party
/// "petPartyId" and pass the element and rarity filters; an entry pulled to the left is dragged out, and the drag and
/// the drop are reported with the pointer's stage position. A tap on an entry opens the beast's card.
class PetListVerticalDragable : public ScrollCollectionDragable {
public:
    /// Between the tops of two entries.
    static constexpr double kEntrySpacing = 140;
    static constexpr char kEntrySymbol[] = "PetSelectorInfoMC";

    PetListVerticalDragable(display::DisplayObject& display, const Ref<HudElement>& parent);

    /// The words of the beast filter dialog; 0 lets every beast through. They apply at the next redraw, which this
    /// asks for.
    void setFilters(std::uint32_t elements, std::uint32_t rarity);
    /// The beast being dragged out of the list, or null.
    Ref<Pet> draggedPet() const { return m_DraggedPet; }
    /// The beasts listed at the last redraw, in order.
    const std::vector<Ref<Pet>>& listedPets() const { return m_ListedPets; }

protected:
    /// Whether the list offers the beast now: by default one outside the party that passes the filters.
    virtual bool offers(const Pet& pet) const;

    void initVariablesInternal() override;
    void updateDisplayInternal() override;
    void setDragTarget(const Ref<display::DisplayObject>& target) override;
    void startSideDrag() override;
    void checkDragging() override;
    void stopSideDrag() override;
    void onClick(display::MouseEvent& event) override;
    void cleanupInternal() override;

private:
    /// The entry that holds the display, or null.
    Ref<display::MovieClip> entryOf(const Ref<display::DisplayObject>& display) const;
    Ref<Pet> petOf(const Ref<display::DisplayObject>& entry) const;

    std::vector<Ref<display::MovieClip>> m_AllHabitatPetSelectors;
    std::map<const display::DisplayObject*, Ref<Pet>> m_PetSelectorToPet;
    int m_WhichParty = 0;
    std::uint32_t m_ElementFilter = 0;
    std::uint32_t m_RarityFilter = 0;
    std::vector<Ref<Pet>> m_ListedPets;
    Ref<Pet> m_DraggedPet;
    Ref<display::MovieClip> m_DragImage;
};

}  // namespace driftkin
