#pragma once

#include "game/hud/dialog/Dialog.h"

namespace driftkin {

/// Asks the player to rate the game in the store, or to write to us instead.
class RateThisAppDialog final : public Dialog {
public:
    static constexpr char kSymbol[] = "RateMyAppDialogMC";
    static constexpr char kRateButton[] = "RateButtonMC";
    static constexpr char kFeedbackButton[] = "NoThanksButtonMC";
    static constexpr char kStatEvent[] = "rateApp";
    static constexpr std::uint32_t kFlags =
        kDialogFlagHaveBlackBackground | kDialogFlagHomeworldOnly | kDialogFlagTheLoneliestDialog;

    RateThisAppDialog();
    void start() override;

    static std::string feedbackBody();

protected:
    void closeInternal() override;
    void cleanupInternal() override;

private:
    static void sendClick(const std::string& click);
    static void keepAnswer();
    void onRate();
    void onFeedback();
};

}  // namespace driftkin
