#pragma once

#include "game/hud/dialog/ConfirmationDialog.h"

namespace driftkin {

/// Asks before two beasts are fused. It answers 1 when accepted and 0 otherwise, and holds what the fusion is about.
class ConfirmationDialogFusePets final : public ConfirmationDialog {
public:
    static constexpr char kSymbol[] = "ConfirmationDialogMC";
    static constexpr std::uint32_t kFlags = kDialogFlagHaveBlackBackground;

    /// Reads "title", "info", "fromDialog", "tile", "pet" (the base), "secondPet" (the feeder) and "sound".
    ConfirmationDialogFusePets(ConfirmationCallback callback, const ConfirmationOptions& options);

    Ref<Pet> basePet() const { return m_CallBackPet; }
    Ref<Pet> feederPet() const { return m_SecondCallBackPet; }

protected:
    void sendCallBackInternal() override;
    void setDialogFlags() override;

private:
    Ref<Pet> m_SecondCallBackPet;
};

}  // namespace driftkin
