#pragma once

#include "game/hud/dialog/ConfirmationDialog.h"

namespace driftkin {

/// Asks before an owned beast is sold, and shows the evolution rune that the sale gives. The caller sells: its callback
/// gets 1 when the player accepted and 0 otherwise, and binds whatever else it needs.
class ConfirmationDialogSellPet : public ConfirmationDialog {
public:
    static constexpr char kSymbol[] = "ConfirmSellPetDialogMC";
    static constexpr char kSellButton[] = "SellPetDialogButtonMC";
    static constexpr char kNoThanksButton[] = "NoThanksDialogButtonMC";
    static constexpr char kSellTitle[] = "Sell";
    static constexpr char kRuneLabel[] = "runeLabel";
    static constexpr char kRuneName[] = "loot$name";
    static constexpr char kWarning[] = "info$infoText";
    static constexpr std::uint32_t kFlags = kDialogFlagOnlyShowThisOne | kDialogFlagHaveBlackBackground;

    /// Reads "info", "pet" and "fromDialog" of the options; a title is ignored, as the beast's name makes it.
    ConfirmationDialogSellPet(ConfirmationCallback callback, const ConfirmationOptions& options);
    void start() override;
    static void describe(Members<ConfirmationDialogSellPet>& m);

    /// "Sell" and the beast's name, as a question.
    std::string infoTitle() const override;
    /// The picture of the rune that the sale gives.
    std::string runePicture() const;

protected:
    ConfirmationDialogSellPet(std::uint32_t flags, ConfirmationCallback callback, const ConfirmationOptions& options);

    void initVariablesInternal() override;
    void initButtons() override;
    void initClose() override;
    void cleanupInternal() override;
    void setDialogFlags() override;

    Ref<LootTag> m_Rune;

private:
    void centreTheRuneWithoutAWarning();

    std::uint32_t m_Flags;
};

/// The sale of the beast that has just hatched. It sells the beast itself, and calls back with nothing, only when the
/// player accepted; the new beast's dialog then closes.
class ConfirmationDialogSellPetFromIncubation final : public ConfirmationDialogSellPet {
public:
    static constexpr std::uint32_t kFlags =
        kDialogFlagHaveBlackBackground | kDialogFlagAlwaysInFront | kDialogFlagOnlyShowThisOne;

    ConfirmationDialogSellPetFromIncubation(Callback<void()> callback, const ConfirmationOptions& options);

protected:
    void onAcceptClick() override;
    void sendCallBackInternal() override;
    void setDialogFlags() override;

private:
    Callback<void()> m_OnAccepted;
};

}  // namespace driftkin
