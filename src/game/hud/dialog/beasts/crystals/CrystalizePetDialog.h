#pragma once

#include "game/hud/dialog/Dialog.h"

namespace driftkin {

class BuildingAppointmentDataVO;
class CrystalDataVO;
class CrystalListVerticalCenterSelect;
class HudText;
class Pet;
class PetListVerticalCenterSelect;
class Tile;

/// The crystallizer's screen: a beast on the left, a stored crystal on the right. The beast can be crystallized, or
/// the crystal fused into it.
class CrystalizePetDialog final : public Dialog {
public:
    static constexpr char kSymbol[] = "CrystalizePetDialogMC";
    static constexpr char kPetList[] = "selectorLeft";
    static constexpr char kCrystalList[] = "selectorRight";
    static constexpr char kSelectedPet[] = "selectedPet";
    /// The picture inside that portrait, bound to `selectedPetPicture`.
    static constexpr char kSelectedPetPicture[] = "info$selectedPetPicture";
    static constexpr char kNewCrystal[] = "newCrystal";
    /// The beast that crystallizing would turn into the new crystal, beside it.
    static constexpr char kCrystallizingPet[] = "crystallizingPet";
    static constexpr char kNewCrystalAttack[] = "newCrystalStatAttack";
    static constexpr char kNewCrystalDefense[] = "newCrystalStatDefense";
    static constexpr char kTimeToCrystalize[] = "timeToCrystalize";
    static constexpr char kNewPower[] = "newEnhancementStatPower";
    static constexpr char kNewPowerDiff[] = "newEnhancementStatPowerDiff";
    static constexpr char kPowerCaption[] = "power";
    static constexpr char kEnhanceCaption[] = "enhanceResults";
    static constexpr char kWarningText[] = "warningText";
    static constexpr char kWarningBackground[] = "warningBg";
    /// The card of the fusion, which goes with its contents while there is no crystal to fuse.
    static constexpr char kFusionCard[] = "fusionCard";
    static constexpr char kCurrentCrystals[] = "info$currentCrystals";
    static constexpr char kFilterButton[] = "filterButtonLeft";
    static constexpr char kCrystalizeButton[] = "CrystalizeBeastButtonMC";
    static constexpr char kEnhanceButton[] = "EnhanceBeastButtonMC";
    static constexpr char kInfoButton[] = "InfoDialogButtonMC";
    static constexpr double kCenterPoint = 0.465;
    static constexpr int kAbbreviationThreshold = 10000;
    static constexpr int kTopBeastCount = 10;
    static constexpr int kCrystallizerTutorialDialog = 304;
    static constexpr int kWeakCrystalTutorialDialog = 259;
    /// Below this attack and defense, the first fusion explains crystals first.
    static constexpr int kWeakCrystalPoints = 10;
    static constexpr std::uint32_t kFlags =
        kDialogFlagAlwaysInBack | kDialogFlagNeverHide | kDialogFlagFullScreenDialog;

    /// `validPets` is never empty; the creator refuses first.
    CrystalizePetDialog(Tile& tile, std::vector<Ref<Pet>> validPets);
    void start() override;
    static void describe(Members<CrystalizePetDialog>& m);

    /// Occupied crystal-storage slots.
    std::string currentCrystals() const;
    /// All crystal-storage slots.
    std::string totalCrystals() const;
    /// The selected beast's full-body art.
    std::string selectedPetPicture() const;

    Ref<Pet> selectedPet() const { return m_SelectedPet; }
    Ref<CrystalDataVO> selectedCrystal() const;
    const CrystalDataVO& previewCrystal() const { return *m_PreviewCrystal; }

protected:
    void initVariablesInternal() override;
    void cleanupInternal() override;
    void setDialogFlags() override;

private:
    void readStoredCrystals();
    void checkNewSelection();
    void showEnhancement(bool fits);
    void disableEnhancing();
    void onCrystallizeClick();
    void onTheBestAnswered(DialogResult result, const Ref<Pet>& pet, const Ref<Tile>& tile);
    void askToCrystallize(Pet& pet, Tile& tile);
    void onEnhanceClick();
    void onFuseAnswered(DialogResult result);
    void onInfoClick();
    void onFilterClick();
    void onFilterChosen(std::uint32_t elements, std::uint32_t rarity);
    void setShown(const char* name, bool shown) const;
    /// The widget of that name, found once, for the same reason as `m_Shown`; null when there is none.
    HudElement* part(const char* name);
    /// The text of that name; throws when there is none.
    HudText& text(const char* name);

    Ref<Tile> m_ParentCrystallizer;
    std::vector<Ref<Pet>> m_ValidPets;
    Ref<Pet> m_SelectedPet;
    std::vector<Ref<BuildingAppointmentDataVO>> m_AllAppointments;
    Ref<CrystalDataVO> m_PreviewCrystal;
    Ref<ButtonElement> m_CrystalizePetButton;
    Ref<ButtonElement> m_EnhancePetButton;
    Ref<ButtonElement> m_FilterButton;
    /// A light beast list, whose own filter button filters it too.
    Ref<PetListVerticalCenterSelect> m_PetSelector;
    Ref<CrystalListVerticalCenterSelect> m_CrystalSelector;
    std::uint32_t m_RarityFilter = 0;
    std::uint32_t m_ElementFilter = 0;
    /// The parts that `setShown` shows and hides, by name, found once: a search of the whole dialog passes every
    /// entry of the beast list, and the selection moves many times while the list is flung.
    mutable std::map<std::string, Ref<display::DisplayObject>, std::less<>> m_Shown;
    std::map<std::string, Ref<HudElement>, std::less<>> m_Parts;
};

}  // namespace driftkin
