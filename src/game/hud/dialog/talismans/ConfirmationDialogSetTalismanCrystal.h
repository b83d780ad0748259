#pragma once

#include "game/hud/dialog/ConfirmationDialog.h"

namespace driftkin {

/// The question before a crystal goes into a talisman's slot or is taken out of it, showing the crystal.
class ConfirmationDialogSetTalismanCrystal final : public ConfirmationDialog {
public:
    static constexpr char kSymbol[] = "ConfirmationDialogCrystalPetFromInfoMC";
    static constexpr char kCrystalPicture[] = "newCrystal";

    ConfirmationDialogSetTalismanCrystal(ConfirmationCallback callback, const ConfirmationOptions& options);

protected:
    void initVariablesInternal() override;
    void cleanupInternal() override;
};

}  // namespace driftkin
