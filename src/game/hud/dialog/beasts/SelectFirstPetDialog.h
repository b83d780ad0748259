#pragma once

#include "game/hud/dialog/Dialog.h"

namespace driftkin {

class SelectFirstPetButton;
struct MonsterTag;

/// The choice of the first beast, for a player who owns none. One icon for each starter species, a large picture of
/// the chosen one with its name, description and later stages, and a confirm button. There is no way out but to
/// choose.
class SelectFirstPetDialog final : public Dialog {
public:
    static constexpr char kSymbol[] = "SelectFirstPetDialogMC";
    static constexpr char kConfirmButton[] = "ConfirmButtonMC";
    static constexpr char kEvoOnePicture[] = "info$selectedPetEvoOne";
    static constexpr char kEvoTwoPicture[] = "info$selectedPetEvoTwo";
    static constexpr char kStarterBeastPickedEvent[] = "starterBeastPicked";
    static constexpr std::uint32_t kFlags = kDialogFlagHaveBlackBackground | kDialogFlagTheLoneliestDialog;
    /// The slot of the main party that the new beast takes.
    static constexpr int kStarterPartySlot = 4;

    /// The later stages: one darkened, the next a black silhouette.
    static constexpr display::ColorMatrixFilter s_DesaturateFilterTwo{
        {1, 0, 0, 0, -110, 0, 1, 0, 0, -110, 0, 0, 1, 0, -110, 0, 0, 0, 1, 0}};
    static constexpr display::ColorMatrixFilter s_DarkenFilter{
        {0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 1, 0}};

    SelectFirstPetDialog();
    static void describe(Members<SelectFirstPetDialog>& m);

    void onAndroidBackButton() override { confirm(); }

    // What the symbol shows of the chosen species, under "info"

    std::string selectedPet() const;
    std::string selectedPetEvoOne() const;
    std::string selectedPetEvoTwo() const;
    std::string selectedPetName() const;
    std::string selectedPetNameEvoOne() const;
    std::string selectedPetDescription() const;

    const Ref<MonsterTag>& storedAnswer() const { return m_StoredAnswer; }
    /// In the order of the starter species.
    const std::vector<Ref<SelectFirstPetButton>>& petButtons() const { return m_PetButtons; }

protected:
    void initVariablesInternal() override;
    void cleanupInternal() override;
    void createBackdrop() override;
    void setDialogFlags() override;

private:
    void measurePlaceholders();
    void addPetButton(int index, const Ref<MonsterTag>& species);
    void onSelectPet(ButtonMouseEvent& event);
    void confirm();
    std::string stageName(int evo) const;

    Ref<MonsterTag> m_StoredAnswer;
    Ref<ButtonElement> m_SelectThisPetButton;
    Ref<SelectFirstPetButton> m_SelectedPetButton;
    std::vector<Ref<SelectFirstPetButton>> m_PetButtons;
    int m_StartingIndex = 0;
    double m_OffsetX = 0;
    double m_OffsetY = 0;
    double m_SpacingX = 0;
    double m_IconWidth = 0;
    // Measured like the others, and used by nothing.
    double m_ScaleX = 1;
    double m_ScaleY = 1;
};

}  // namespace driftkin
