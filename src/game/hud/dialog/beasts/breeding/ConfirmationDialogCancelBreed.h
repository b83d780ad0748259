#pragma once

#include "game/hud/dialog/ConfirmationDialog.h"

namespace driftkin {

/// Asks before a running breeding is cancelled. It answers 1 when accepted and 0 otherwise; the caller binds the tile.
class ConfirmationDialogCancelBreed final : public ConfirmationDialog {
public:
    static constexpr char kSymbol[] = "ConfirmationDialogMC";
    static constexpr std::uint32_t kFlags = kDialogFlagHaveBlackBackground;

    /// Reads "title", "info" and "tile" of the options.
    ConfirmationDialogCancelBreed(ConfirmationCallback callback, const ConfirmationOptions& options);

    Ref<Tile> targetTile() const { return m_TargetTile; }

protected:
    void sendCallBackInternal() override;
    void setDialogFlags() override;
};

}  // namespace driftkin
