#pragma once

#include "game/hud/dialog/ConfirmationDialog.h"

namespace driftkin {

struct StoreItemVO;

/// Offers to buy the lunar that an action lacks, for stargems. It answers 1 only once the lunar has been bought, so
/// that the caller can run the refused action again; 0 otherwise.
class InsufficientFundsLunarDialog : public ConfirmationDialog {
public:
    static constexpr char kSymbol[] = "InsufficientFundsLunarDialogMC";
    static constexpr char kBuyButton[] = "PurchaseRemainingLunarButtonMC";
    static constexpr char kDefaultInfo[] = "Insufficient_lunar_need_stargems";
    static constexpr std::uint32_t kFlags =
        kDialogFlagHaveBlackBackground | kDialogFlagAlwaysInFront | kDialogFlagNeverHide;

    InsufficientFundsLunarDialog(ConfirmationCallback callback, const ShortfallOptions& options = {});
    static void describe(Members<InsufficientFundsLunarDialog>& m);

    /// The stargem price of the missing lunar, at the player's level now.
    virtual int remainingLunarToStargems() const;
    int remainingAmount() const { return m_RemainingLunar; }

protected:
    /// For the dust dialog, which shares the art and the flow.
    InsufficientFundsLunarDialog(ConfirmationCallback callback, int remaining, int totalCost, const std::string& info);
    void initVariablesInternal() override;
    void initButtons() override;
    void cleanupInternal() override;
    void onBuyLunarClick();

    /// The missing amount: lunar here, dust in the dust dialog.
    int m_RemainingLunar = 0;
    int m_TotalCost = -1;
    double m_Modifier = 1;
    Ref<StoreItemVO> m_LunarItem;
};

/// The same offer for dust.
class InsufficientFundsDustDialog final : public InsufficientFundsLunarDialog {
public:
    static constexpr char kDefaultInfo[] = "Insufficient_dust_need_stargems";

    InsufficientFundsDustDialog(ConfirmationCallback callback, const ShortfallOptions& options);
    static void describe(Members<InsufficientFundsDustDialog>& m);

    int remainingLunarToStargems() const override;

protected:
    void initVariablesInternal() override;
    void initButtons() override;
    void onBuyDustClick();

private:
    Ref<StoreItemVO> m_DustItem;
};

/// Tells the player that stargems are missing, and leads to the stargem pack in the store. It resumes nothing.
class InsufficientFundsStargemsDialog final : public Dialog {
public:
    static constexpr char kSymbol[] = "InsufficientFundsStargemsDialogMC";
    static constexpr char kDoneButton[] = "DoneButtonMC";
    static constexpr char kBuyButton[] = "PurchaseStargemsButtonMC";
    static constexpr std::uint32_t kFlags =
        kDialogFlagHaveBlackBackground | kDialogFlagAlwaysInFront | kDialogFlagNeverHide;

    /// `info` is already localized.
    explicit InsufficientFundsStargemsDialog(std::string info);
    void start() override;
    static void describe(Members<InsufficientFundsStargemsDialog>& m);

    std::string infoTitle() const { return m_InfoTitle; }
    std::string infoText() const { return m_InfoText; }

protected:
    void initVariablesInternal() override;
    void cleanupInternal() override;

private:
    void onSelectClick();
    void onBuyLunarClick();

    std::string m_InfoTitle;
    std::string m_InfoText;
    Ref<ButtonElement> m_AcceptButton;
    Ref<ButtonElement> m_BuyStargemsButton;
    Ref<StoreItemVO> m_StargemsItem;
};

}  // namespace driftkin
