#pragma once

#include "game/hud/dialog/Dialog.h"

namespace driftkin {

class Pet;

/// The runes and lunar that a beast's next evolution still lacks, offered for one price in stargems.
class PurchaseRemainingRunesDialog final : public Dialog {
public:
    static constexpr char kSymbol[] = "PurchaseMissingRunesDialogMC";
    static constexpr char kBuyButton[] = "EvolveNowButtonMC";
    static constexpr char kRuneWidget[] = "EvoItem";
    static constexpr char kQuestionKey[] = "infodialog_44_info_runes";
    static constexpr std::uint32_t kFlags = kDialogFlagHaveBlackBackground;

    /// Calls back once: 1 after the purchase and the evolution, 0 when the dialog closes without them.
    PurchaseRemainingRunesDialog(Pet& pet, ConfirmationCallback callback);
    static void describe(Members<PurchaseRemainingRunesDialog>& m);

    int stargemPrice() const;
    int lunarShortfall() const;

protected:
    void initVariablesInternal() override;
    void closeInternal() override;
    void cleanupInternal() override;
    void setDialogFlags() override;

private:
    void onBuyClick();
    void onSpendAnswered(DialogResult result);

    Ref<Pet> m_Pet;
    ConfirmationCallback m_Callback;
    bool m_Bought = false;
};

}  // namespace driftkin
