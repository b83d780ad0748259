#pragma once

#include "game/hud/dialog/Dialog.h"

namespace driftkin {

class Pet;
class PetListVerticalCenterSelect;
class Tile;
class BuildingAppointmentDataVO;

/// The beasts stored in one cryo building. The player picks one and moves it out to a habitat or another cryo
/// building, sells it, opens its species page, or filters the list.
class ManageCryoPetsDialog final : public Dialog {
public:
    static constexpr char kSymbol[] = "ManageCryoPetsDialogMC";
    static constexpr char kPetList[] = "selectorLeft";
    static constexpr char kFilterButton[] = "filterButton";
    static constexpr char kJournalButton[] = "journalButton";
    static constexpr char kPlaceButton[] = "PlacePetButtonMC";
    static constexpr char kSellButton[] = "SellDialogButtonMC";
    static constexpr char kInfoButton[] = "InfoDialogButtonMC";
    static constexpr char kCrystalText[] = "crystalizationLevel";
    static constexpr char kCrystalClip[] = "crystalClip";
    static constexpr std::uint32_t kFlags =
        kDialogFlagAlwaysInBack | kDialogFlagNeverHide | kDialogFlagFullScreenDialog;

    explicit ManageCryoPetsDialog(Tile& tile);
    void start() override;

    /// After a sale: drops the sold beast, and closes the dialog when the building is empty.
    void updatePetList();
    Ref<Pet> selectedPet() const { return m_SelectedPet; }
    /// The appointment slot of the selected beast.
    int selectedSlot() const;

protected:
    void initVariablesInternal() override;
    void cleanupInternal() override;
    void setDialogFlags() override;

private:
    void checkNewSelection();
    void placePet();
    void sellPet();
    void openFilter();
    void onFilterChosen(std::uint32_t elements, std::uint32_t rarity);
    void openJournal();
    void showInfo();

    Ref<Tile> m_ParentCyroTile;
    std::vector<Ref<BuildingAppointmentDataVO>> m_AllAppointments;
    Ref<Pet> m_SelectedPet;
    Ref<PetListVerticalCenterSelect> m_PetList;
    std::uint32_t m_RarityFilter = 0;
    std::uint32_t m_ElementFilter = 0;
    Ref<ButtonElement> m_PlacePetButton;
    Ref<ButtonElement> m_SellPetButton;
    Ref<ButtonElement> m_FilterButton;
    Ref<ButtonElement> m_JournalButton;
};

}  // namespace driftkin
