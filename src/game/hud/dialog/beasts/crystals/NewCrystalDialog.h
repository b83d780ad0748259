#pragma once

#include "game/hud/dialog/ConfirmationDialog.h"

namespace driftkin {

class Player;
struct LootTag;

/// Announces a new crystal and decides where it goes: a crystal that waits in the cargo moves into a crystallizer's
/// free storage slot when it closes, or is sold, or stays in the cargo.
class NewCrystalDialog final : public ConfirmationDialog {
public:
    static constexpr char kSymbol[] = "NewCrystalDialogMC";
    static constexpr char kDoneButton[] = "DoneButtonMC";
    static constexpr char kToCrystalizerButton[] = "GoToCrystalizerButtonMC";
    static constexpr char kSellButton[] = "sellButton";
    static constexpr char kCargoButton[] = "cargoButton";
    static constexpr char kSellSource[] = "sell crystal";
    static constexpr std::uint32_t kFlags = kDialogFlagHaveBlackBackground;

    static constexpr DialogResult kReturnTypeSell = driftkin::kReturnTypeSell;
    static constexpr DialogResult kReturnTypeDone = driftkin::kReturnTypeDone;
    static constexpr DialogResult kReturnTypeCrystalizer = driftkin::kReturnTypeCrystalizer;
    static constexpr DialogResult kReturnTypeCargo = driftkin::kReturnTypeCargo;

    /// The dialog shows this very crystal, so that it can tell whether it waits in the cargo.
    NewCrystalDialog(CrystalDataVO& crystal, ConfirmationCallback callback);
    void start() override;

    /// A crystal can go to a crystallizer when it is stored already, or when a storage slot is free for it.
    static bool isPlaceable(const Player& player, const CrystalDataVO& crystal);

    Ref<CrystalDataVO> getCrystal() const { return m_CrystalHold; }

protected:
    void updateDisplayInternal() override;
    void initVariablesInternal() override;
    void initClose() override;
    void onCloseClick() override;
    void closeInternal() override;
    void cleanupInternal() override;
    void setDialogFlags() override;

private:
    void onToCrystalizerClick();
    void onSellClick();
    void onSellAnswered(DialogResult result);
    void placeQueuedCrystal();

    Ref<LootTag> m_LootTag;
    Ref<ButtonElement> m_ToCrystalizerButton;
    Ref<ButtonElement> m_SellButton;
    Ref<ButtonElement> m_CargoButton;
};

}  // namespace driftkin
