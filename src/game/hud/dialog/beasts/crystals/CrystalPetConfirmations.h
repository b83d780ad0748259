#pragma once

#include "game/hud/dialog/ConfirmationDialog.h"

namespace driftkin {

/// The question before a beast is crystallized, with the crystal that it would give.
class ConfirmationDialogCrystalPet final : public ConfirmationDialog {
public:
    static constexpr char kSymbol[] = "ConfirmationDialogCrystalPetFromInfoMC";
    static constexpr char kAttackText[] = "newCrystalStatAttack";
    static constexpr char kDefenseText[] = "newCrystalStatDefense";
    static constexpr char kCrystalImage[] = "newCrystal";
    static constexpr std::uint32_t kFlags = kDialogFlagHaveBlackBackground;

    /// The options name the beast ("pet"), and may name the crystallizer, the dialog asked from and the sound.
    ConfirmationDialogCrystalPet(ConfirmationCallback callback, const ConfirmationOptions& options);
    void start() override;

    const CrystalDataVO& previewCrystal() const { return *m_tempCrystal; }

protected:
    void initVariablesInternal() override;
    void cleanupInternal() override;
    void setDialogFlags() override;

private:
    Ref<CrystalDataVO> m_tempCrystal;
};

/// The warning before one of the player's most powerful beasts is crystallized.
class ConfirmationDialogCrystalPetTheBest final : public ConfirmationDialog {
public:
    static constexpr char kSymbol[] = "ConfirmationDialogMC";
    static constexpr std::uint32_t kFlags = kDialogFlagHaveBlackBackground;

    ConfirmationDialogCrystalPetTheBest(ConfirmationCallback callback, const ConfirmationOptions& options);

protected:
    void setDialogFlags() override;
};

}  // namespace driftkin
