#pragma once

#include "game/hud/dialog/Dialog.h"

namespace driftkin {

class Pet;
class PetListVerticalCenterLight;
class TalismanDataVO;
class TalismanScrollCollection;

/// The screen on which the player puts a free talisman on a beast, for good. A short flight of the talisman's
/// picture marks each equip.
class TalismanEquipDialog final : public Dialog {
public:
    static constexpr char kSymbol[] = "TalismanEquipDialogMC";
    /// The flight stops once the picture is this high in the dialog, or higher.
    static constexpr double kFusionDanceDistance = 120;
    /// Pixels a frame at the start of the rise.
    static constexpr double kFusionDanceSpeed = 10;
    static constexpr double kFusionDanceFriction = 0.98;
    /// Frames that the picture waits before it rises.
    static constexpr int kFusionDanceWait = 6;
    static constexpr double kFusionDanceMinSpeed = 1;
    static constexpr double kPetListCenter = 0.23;
    static constexpr double kTalismanListCenter = 0.7;

    explicit TalismanEquipDialog(const Ref<Pet>& targetPet = nullptr,
                                 const Ref<TalismanDataVO>& targetTalisman = nullptr);
    void start() override;
    static void describe(Members<TalismanEquipDialog>& m);
    void onAndroidBackButton() override;

    std::string getTalismanName() const;
    std::string getTalismanSkillName() const;
    std::string getTalismanSkillDescription() const;

    Ref<Pet> centredPet() const;
    Ref<TalismanDataVO> centredTalisman() const;
    bool isFlying() const { return m_Flying; }
    /// The distance that the picture rises on the given step of the flight.
    static double fusionDanceStep(int steps);

protected:
    void initVariablesInternal() override;
    void initCompletedInternal() override;
    void cleanupInternal() override;

private:
    void findChildren();
    void onTalismanCentred();
    void onPetCentred();
    void onEquip();
    void onEquipConfirmed(int result);
    void onFilterLeft();
    void onFilterLeftChosen(std::uint32_t elements, std::uint32_t rarity);
    void onFilterRight();
    void onFilterRightChosen(std::uint32_t elements, std::uint32_t rarity);
    void onInfo();
    void wireButtons(bool wired);
    void startTheFusionDance();
    void theFusionDance();
    void endTheFusionDance();

    Ref<PetListVerticalCenterLight> m_PetCollection;
    Ref<TalismanScrollCollection> m_TalismanCollection;
    Ref<HudElement> m_SelectedPetPortrait;
    Ref<HudElement> m_SelectedTalisman;
    Ref<ButtonElement> m_EquipButton;
    Ref<ButtonElement> m_FilterButtonLeft;
    Ref<ButtonElement> m_FilterButtonRight;
    std::uint32_t m_ElementFilterLeft = 0;
    std::uint32_t m_RarityFilterLeft = 0;
    std::uint32_t m_RarityFilterRight = 0;
    Ref<Pet> m_TargetPet;
    Ref<TalismanDataVO> m_TargetTalisman;
    int m_EquipSound = ButtonElement::kNoSound;
    int m_FusionDanceSteps = 0;
    int m_StartingLocation = 0;
    bool m_Flying = false;
};

}  // namespace driftkin
