#pragma once

#include "game/hud/dialog/ConfirmationDialog.h"

namespace driftkin {

/// Asks whether to spend so many stargems. Accepting answers `kReturnTypeStarGems`.
class ConfirmationDialogUseStarGems : public ConfirmationDialog {
public:
    static constexpr char kSymbol[] = "ConfirmationDialogUseStargemsMC";
    static constexpr char kDefaultInfo[] = "infodialog_44_info";
    static constexpr std::uint32_t kFlags =
        kDialogFlagHaveBlackBackground | kDialogFlagAlwaysInFront | kDialogFlagNeverHide;

    /// A subclass may give flags of its own.
    ConfirmationDialogUseStarGems(ConfirmationCallback callback, const SpendOptions& options = {},
                                  std::uint32_t flags = kFlags);
    static void describe(Members<ConfirmationDialogUseStarGems>& m);

    int starGemValue() const { return m_StarGemValue; }

    int m_StarGemValue = -1;

    void start() override;

protected:
    void onAcceptClick() override;
    void cleanupInternal() override;

private:
    /// Shows the live price anew when it has changed.
    void onTick();

    SpendOptions m_Options;
    bool m_Ticking = false;
};

/// Asks whether to spend so much lunar. Accepting answers `kReturnTypeTrue`.
class ConfirmationDialogUseLunar final : public ConfirmationDialog {
public:
    static constexpr char kSymbol[] = "ConfirmationDialogMC";
    static constexpr char kDefaultInfo[] = "infodialog_62_info";
    static constexpr std::uint32_t kFlags =
        kDialogFlagHaveBlackBackground | kDialogFlagAlwaysInFront | kDialogFlagNeverHide;

    ConfirmationDialogUseLunar(ConfirmationCallback callback, const SpendOptions& options = {});
};

}  // namespace driftkin
