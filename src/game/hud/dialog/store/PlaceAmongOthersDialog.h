#pragma once

#include "game/hud/dialog/ConfirmationDialog.h"

namespace driftkin {

/// The store's question when every spot left would have a bought building drawn over another: place it among them
/// anyway, or cancel and make room first. Its buttons say which.
class PlaceAmongOthersDialog final : public ConfirmationDialog {
public:
    static constexpr char kSymbol[] = "PlaceAmongOthersDialogMC";
    static constexpr char kPlaceButton[] = "PlaceAmongOthersButtonMC";
    static constexpr char kCancelButton[] = "PlaceAmongOthersCancelButtonMC";

    /// `buildingName` is the building's name as the store shows it.
    PlaceAmongOthersDialog(ConfirmationCallback callback, const std::string& buildingName);

protected:
    void initButtons() override;
    void initClose() override;
};

}  // namespace driftkin
