#pragma once

#include "platform/core/Core.h"

// What a caller needs to know about dialogs without including one.

namespace driftkin {

/// A dialog sends this on itself when it closes. Subscribe only after the dialog has been queued.
inline constexpr char kEventTypeClose[] = "kEventTypeClose";

/// How the dialog manager treats a dialog.
enum DialogFlag : std::uint32_t {
    /// Waits in the queue outside the play mode.
    kDialogFlagHomeworldOnly = 1,
    kDialogFlagHaveBlackBackground = 2,
    kDialogFlagAlwaysInFront = 4,
    /// Hides the other dialogs, and makes newcomers wait.
    kDialogFlagOnlyShowThisOne = 8,
    kDialogFlagAlwaysInBack = 16,
    /// Exempt from another dialog's `kDialogFlagOnlyShowThisOne`.
    kDialogFlagNeverHide = 32,
    /// Shown only while no other dialog is.
    kDialogFlagTheLoneliestDialog = 64,
    /// Hides the main HUD.
    kDialogFlagFullScreenDialog = 128,
    /// Waits for the end-of-battle dialog to bring it back.
    kDialogFlagEndBattleItem = 256,
    /// Stays above the dialogs that arrive later.
    kDialogFlagLoading = 512,
};

/// The answer of a confirmation.
enum DialogResult : int {
    /// Declined, or closed without a choice.
    kReturnTypeFalse = 0,
    kReturnTypeTrue = 1,
    /// Accepted, paying in stargems.
    kReturnTypeStarGems = 2,
    /// The question lapsed.
    kReturnTypeNone = 3,
    kReturnTypeExit = 4,
    kReturnTypeBattleFuel = 5,
    kReturnTypeRefillFuel = 6,

    // What to do with a new crystal.
    kReturnTypeSell = 801,
    kReturnTypeDone = 802,
    kReturnTypeCrystalizer = 803,
    kReturnTypeCargo = 804,
};

/// Whatever else the receiver needs, such as the tile or the beast in question, goes in as bound arguments.
using ConfirmationCallback = Callback<void(DialogResult)>;
using TextInputCallback = Callback<void(DialogResult, const std::string& text)>;
/// Runs only with `kReturnTypeBattleFuel` or `kReturnTypeRefillFuel`.
using FuelPurchaseCallback = Callback<void(DialogResult, double fuel)>;
using PetFilterCallback = Callback<void(std::uint32_t elements, std::uint32_t rarity)>;

}  // namespace driftkin
