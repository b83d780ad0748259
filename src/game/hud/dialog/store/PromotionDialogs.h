#pragma once

#include <optional>
#include "game/hud/dialog/Dialog.h"

#include "managers/store/StoreManager.h"

namespace driftkin {

struct StoreItemVO;

/// One or two promotion offers side by side, each with its price before the discount, the discount and a buy button.
/// A tap on a buy button runs the purchase of that offer.
class PromotionDialog : public Dialog {
public:
    static constexpr char kSymbolTwoOffers[] = "PromotionDialogMC";
    static constexpr char kSymbolOneOffer[] = "SinglePromotionDialogMC";
    static constexpr char kBuyButton[] = "PromotionButtonMC";
    static constexpr char kOfferA[] = "a";
    static constexpr char kOfferB[] = "b";
    static constexpr char kLeftPercent[] = "leftPercent";
    static constexpr char kRightPercent[] = "rightPercent";
    static constexpr char kOffText[] = "offText";
    static constexpr char kTitle[] = "promotion_dialog_title";
    static constexpr char kLeftPrice[] = "leftPrice";
    static constexpr char kRightPrice[] = "rightPrice";
    static constexpr char kStargemA[] = "stargemA";
    static constexpr char kStargemB[] = "stargemB";
    /// The stargem icon inside a buy button.
    static constexpr char kButtonStargem[] = "stargem";
    static constexpr char kPurchasedEvent[] = "promotion purchased";
    /// An offer waits off the screen while any other dialog is up, so that it never stands behind the news or the
    /// end of the tutorial, and comes after them.
    static constexpr std::uint32_t kFlags =
        kDialogFlagAlwaysInBack | kDialogFlagNeverHide | kDialogFlagHomeworldOnly | kDialogFlagTheLoneliestDialog;

    explicit PromotionDialog(const Ref<StoreItemVO>& storeItemVOA, const Ref<StoreItemVO>& storeItemVOB = nullptr);
    void start() override;

    /// The text that shows an offer's price before its discount, or none where the art's text stays.
    static std::optional<std::string> undiscountedPriceText(const StoreItemVO& offer);

    const Ref<StoreItemVO>& offerA() const { return m_StoreItemVOA; }
    const Ref<StoreItemVO>& offerB() const { return m_StoreItemVOB; }

protected:
    void initVariablesInternal() override;
    void cleanupInternal() override;
    void onCloseClick() override;

private:
    void initOfferButton(const char* scope, const Ref<StoreItemVO>& offer);
    void showPrice(const char* priceName, const char* stargemName, const StoreItemVO& offer);
    void onButtonClicked(ButtonMouseEvent& event);
    void buy(const Ref<StoreItemVO>& offer);
    void onStargemsConfirmed(DialogResult result, const Ref<StoreItemVO>& offer);
    void startPurchase(StoreItemVO& offer);
    void onPurchaseComplete(StoreItemVO& item, StoreManager::StartPurchaseResult result);
    void onLevelUp();

    Ref<StoreItemVO> m_StoreItemVOA;
    Ref<StoreItemVO> m_StoreItemVOB;
    bool m_ListeningForLevelUps = false;
};

/// Announces the VIP promotion and leads to the store's stargem pack.
class PromotionVIPDialog : public Dialog {
public:
    static constexpr char kSymbol[] = "PromotionVIPDialogMC";
    static constexpr char kStoreButtonSymbol[] = "BuyVIPButtonMC";

    PromotionVIPDialog();

protected:
    void initVariablesInternal() override;

private:
    void onStoreClick();

    Ref<ButtonElement> m_StoreButton;
};

/// Thanks the player after a verified purchase that granted only stargems.
class StargemThanksDialog : public Dialog {
public:
    static constexpr char kSymbol[] = "StargemThanksDialogMC";
    static constexpr char kDoneButton[] = "DoneButtonMC";
    static constexpr char kValueStoreItem[] = "storeItem";
    static constexpr std::uint32_t kFlags =
        kDialogFlagAlwaysInFront | kDialogFlagHaveBlackBackground | kDialogFlagNeverHide;

    explicit StargemThanksDialog(const Ref<StoreItemVO>& storeItemVO);

    const Ref<StoreItemVO>& storeItem() const { return m_StoreItemVO; }

protected:
    void initVariablesInternal() override;
    void cleanupInternal() override;

private:
    void onAccept();

    Ref<StoreItemVO> m_StoreItemVO;
    Ref<ButtonElement> m_AcceptButton;
};

}  // namespace driftkin
