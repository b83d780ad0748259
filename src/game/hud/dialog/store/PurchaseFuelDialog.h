#pragma once

#include "game/hud/dialog/ConfirmationDialog.h"

namespace driftkin {

struct CampaignPlanetTag;

/// Sells fuel for stargems: just enough for the battle, or a full tank. It buys the fuel itself unless `m_BuyFuel` is
/// turned off, in which case it only checks that the player could pay and leaves the buying to the caller.
class PurchaseFuelDialog : public ConfirmationDialog {
public:
    static constexpr char kSymbol[] = "BuyMoreFuelDialogMC";
    static constexpr char kBattleButton[] = "fillToBattle";
    static constexpr char kFillButton[] = "fillerUp";
    /// The symbol of both buttons.
    static constexpr char kOfferSymbol[] = "FuelOfferButtonMC";
    /// The words over the offers: fuel for a battle, or for a search and the battle after it.
    static constexpr char kBattleInfo[] = "buy_fuel_info";
    static constexpr char kSearchInfo[] = "buy_fuel_search_info";
    static constexpr std::uint32_t kFlags =
        kDialogFlagHaveBlackBackground | kDialogFlagNeverHide | kDialogFlagAlwaysInFront;

    /// `infoKey` names the text that says what the fuel is for.
    PurchaseFuelDialog(int neededFuel, FuelPurchaseCallback callback, const std::string& infoKey = kBattleInfo);

    /// What is missing for the battle, and to fill the tank, now.
    int battleAmount() const;
    int fillAmount() const;
    /// The stargems that so much fuel costs; nothing for nothing.
    static int priceOf(int fuel);

    /// Read when a button is tapped.
    bool m_BuyFuel = true;

protected:
    void initVariablesInternal() override;
    void start() override;
    void updateDisplayInternal() override;
    void cleanupInternal() override;
    void sendCallBackInternal() override;

    int m_NeededFuel;

private:
    void onFillToBattleClick();
    void onFillerUpClick();
    void onBuy(DialogResult code, int amount);

    FuelPurchaseCallback m_FuelCallback;
    Ref<ButtonElement> m_RefillForBattle;
    Ref<ButtonElement> m_RefillAll;
};

/// The same for the battle of a campaign planet, which needs that planet's battle fuel.
class PurchaseFuelFromBattleDialog final : public PurchaseFuelDialog {
public:
    PurchaseFuelFromBattleDialog(FuelPurchaseCallback callback, const BattleFuelOptions& options);

private:
    Ref<CampaignPlanetTag> m_PlanetTag;
};

}  // namespace driftkin
