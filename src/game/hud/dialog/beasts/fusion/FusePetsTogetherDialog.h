#pragma once

#include "game/hud/dialog/Dialog.h"

namespace driftkin {

class HudText;
class Pet;
class PetListVerticalCenterLight;
class Tile;

/// Where the player picks a base beast and a feeder of its species on a fusion building, sees what the fusion adds
/// and how long it takes, confirms, watches the feeder rise into the base, and starts the fusion.
class FusePetsTogetherDialog final : public Dialog {
public:
    static constexpr char kSymbol[] = "FusePetsTogetherDialogMC";
    static constexpr char kBaseList[] = "selectorLeft";
    static constexpr char kFeederList[] = "selectorRight";
    static constexpr char kBasePortrait[] = "basePet";
    static constexpr char kFeederPortrait[] = "feederPet";
    static constexpr char kFuseTimer[] = "timeToFuse";
    static constexpr char kFilterButton[] = "filterButtonLeft";
    static constexpr char kFuseButton[] = "FusePetsTogetherDialogButtonMC";
    static constexpr char kInfoButtonSymbol[] = "InfoDialogButtonMC";
    static constexpr char kCloseButtonSymbol[] = "CancelButtonMC";
    static constexpr double kFusionDanceDistance = 220;
    static constexpr double kFusionDanceSpeed = 10;
    static constexpr double kFusionDanceFriction = 0.98;
    /// The frames for which the feeder rests before it rises.
    static constexpr int kFusionDanceRest = 6;
    static constexpr std::uint32_t kFlags =
        kDialogFlagAlwaysInBack | kDialogFlagNeverHide | kDialogFlagFullScreenDialog;

    explicit FusePetsTogetherDialog(Tile& tile);
    void start() override;
    static void describe(Members<FusePetsTogetherDialog>& m);

    void onAndroidBackButton() override;
    /// Follows both lists once a scroll has settled.
    void checkNewSelections();
    /// Runs once the player has accepted the fusion.
    void onFuseAccepted(DialogResult result);
    void onFirstConfirmation(DialogResult result);

    Ref<Pet> basePet() const { return m_LeftPet; }
    Ref<Pet> feederPet() const { return m_RightPet; }
    bool isAnimating() const { return m_Animating; }

protected:
    void initVariablesInternal() override;
    void cleanupInternal() override;
    void setDialogFlags() override;

private:
    void showStats();
    void fuse();
    void askToFuse();
    void openInfo();
    void openFilter();
    void onFiltered(std::uint32_t elements, std::uint32_t rarity);
    void wireControls();
    void unwireControls();
    void startDance();
    void danceStep();
    void stopDance();
    void setListsEnabled(bool enabled);
    void bindPortrait(const char* name, const Ref<Pet>& pet);

    Ref<Tile> m_ParentFusionCore;
    Ref<PetListVerticalCenterLight> m_BasePetCollection;
    Ref<PetListVerticalCenterLight> m_FeederPetCollection;
    Ref<HudElement> m_BasePetPortrait;
    Ref<HudElement> m_FeederPetPortrait;
    Ref<HudText> m_FuseTimer;
    Ref<Pet> m_LeftPet;
    Ref<Pet> m_RightPet;
    Ref<ButtonElement> m_FuseTogetherButton;
    Ref<ButtonElement> m_FilterButtonLeft;
    std::uint32_t m_RarityFilterLeft = 0;
    std::uint32_t m_ElementFilterLeft = 0;
    int m_FusionDanceSteps = 0;
    int m_FuseSound = ButtonElement::kNoSound;
    double m_FeederStartY = 0;
    bool m_Animating = false;
};

}  // namespace driftkin
