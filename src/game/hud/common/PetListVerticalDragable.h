#pragma once

#include "game/hud/common/ScrollCollectionDragable.h"

namespace driftkin {

class Pet;

/// The beast list of the party editor. It lists the beasts published as "petList" that are not in the party
/// "petPartyId" and pass the element and rarity filters; an entry pulled sideways is dragged out, and the drag and the
/// drop are reported with the pointer's stage position.
class PetListVerticalDragable : public ScrollCollectionDragable {
public:
    /// Between the tops of two entries.
    static constexpr double kEntrySpacing = 140;
    static constexpr char kEntrySymbol[] = "PetListEntryMC";

    PetListVerticalDragable(display::DisplayObject& display, const Ref<HudElement>& parent);

    /// The words of the beast filter dialog; 0 lets every beast through.
    void setFilters(std::uint32_t elements, std::uint32_t rarity);
    /// The beast being dragged out of the list, or null.
    Ref<Pet> draggedPet() const { return m_DraggedPet; }
    /// The beasts listed, in order.
    const std::vector<Ref<Pet>>& listedPets() const { return m_ListedPets; }
    /// Whether the beast passes both filter words.
    static bool passesFilters(const Pet& pet, std::uint32_t elements, std::uint32_t rarity);

protected:
    void updateDisplayInternal() override;
    void startSideDrag() override;
    void checkDragging() override;
    void stopSideDrag() override;
    void cleanupInternal() override;

private:
    void markTutorialTarget();

    std::uint32_t m_ElementFilter = 0;
    std::uint32_t m_RarityFilter = 0;
    std::vector<Ref<Pet>> m_ListedPets;
    std::vector<Ref<display::MovieClip>> m_Entries;
    Ref<Pet> m_DraggedPet;
    Ref<display::MovieClip> m_DragImage;
};

}  // namespace driftkin
