#pragma once

#include "game/hud/dialog/Dialog.h"

namespace driftkin {

class CrystalDataVO;
class Pet;
struct PreviousPetStatsVO;

/// A beast right after a crystal went into it: what the crystal added, and how far its crystallization has come.
class NewPetStatsDialog final : public Dialog {
public:
    static constexpr char kSymbol[] = "FuseCrystalToPetResultsDialogMC";
    static constexpr char kDoneButton[] = "DoneButtonMC";
    static constexpr char kCrystalizationLevel[] = "crystalizationLevel";
    static constexpr char kFuseSound[] = "button_fuse_crystal_to_pet";
    static constexpr std::uint32_t kFlags = kDialogFlagHaveBlackBackground;

    /// The gains are taken from the beast as it stands now, before the crystal is counted in.
    NewPetStatsDialog(Pet& pet, CrystalDataVO& crystal);
    static void describe(Members<NewPetStatsDialog>& m);

    std::string petPicture() const;
    const PreviousPetStatsVO& gains() const { return *m_Gains; }

protected:
    void initClose() override;
    void updateDisplayInternal() override;
    void initVariablesInternal() override;
    void cleanupInternal() override;
    void setDialogFlags() override;

private:
    Ref<Pet> m_TargetPet;
    Ref<CrystalDataVO> m_TargetCrystal;
    Ref<PreviousPetStatsVO> m_Gains;
};

}  // namespace driftkin
