#pragma once

#include "game/hud/buttons/ButtonElement.h"
#include "game/hud/dialog/DialogCodes.h"
#include "managers/store/StoreManager.h"

namespace driftkin {

class HudText;
struct StoreItemVO;

/// One item of the store: its price, why it cannot be bought now, a "new" badge, its information, and the purchase
/// that a tap starts with the confirmation, placement or shortfall dialog that fits the item.
class StoreItemButton final : public ButtonElement {
public:
    static constexpr char kSymbol[] = "StoreItemButtonMC";
    static constexpr char kInfoButtonSymbol[] = "CircleInfoButtonMC";
    static constexpr char kValueStoreItem[] = "storeItem";
    static constexpr char kReason[] = "reason";
    static constexpr char kPlayerReason[] = "playerReason";
    static constexpr char kPlayerLock[] = "playerLock";
    static constexpr char kTimesTwo[] = "timesTwo";
    static constexpr char kFill[] = "storeItemFill";
    static constexpr char kCost[] = "storeItem$getStoreItemCost";
    static constexpr char kNewIndicator[] = "newIndicator";
    static constexpr char kLunarIcon[] = "lunarCoin";
    static constexpr char kStargemIcon[] = "starGem";
    static constexpr char kTokenIcon[] = "token";
    static constexpr int kHabitatItemId = 24;
    static constexpr int kBreederItemId = 9;
    static constexpr int kShieldTutorialDialog = 355;

    StoreItemButton(display::DisplayObject& display, const Ref<HudElement>& parent);
    void start() override;
    static void describe(Members<StoreItemButton>& m);

    void select() override;
    void deselect() override;

    /// The construction time of a building item, as one unit; empty for anything else.
    std::string timeToConstruct() const;
    /// The reason shown now; empty when there is none.
    const std::string& reasonShown() const { return m_Reason; }
    const Ref<StoreItemVO>& selectedItem() const { return m_SelectedItem; }

    // The answers of the dialogs opened by a tap, and of the purchase.
    void completePurchaseItem(DialogResult result);
    /// Buys a beast item, whose beast then waits for the player to pick its habitat.
    void completeBeastPurchase();
    void completePurchaseItemCallback(StoreItemVO& item, StoreManager::StartPurchaseResult result);

protected:
    void initVariablesInternal() override;
    void updateDisplayInternal() override;
    void cleanupInternal() override;

private:
    void onItemClick();
    /// What the storage would lose of the rewards, asked before anything else is; then `chooseHowToBuy`.
    void askAboutStorage();
    /// For a building, what the islands have room for first; then `chooseHowToPay`.
    void chooseHowToBuy();
    /// The confirmation, placement or shortfall dialog that fits the item, or the purchase at once.
    void chooseHowToPay();
    void askToPlaceAmongOthers(const StoreItemVO& item, ConfirmationCallback answer);
    void startPurchase();
    void showStoreItemInfo();
    void openShortfall(StoreItemVO& item);
    void closeParent();
    void onSecondTimer();
    void listenToTimer(bool listen);
    void showChild(const std::string& name, bool visible);
    std::string lockReason(StoreItemVO& item);

    Ref<StoreItemVO> m_SelectedItem;
    Ref<HudText> m_ReasonText;
    Ref<ButtonElement> m_InfoButton;
    /// Unlocked and unseen when this button first showed it.
    bool m_FirstTimeSeen = false;
    bool m_ListeningToTimer = false;
    std::string m_Reason;
    Weak<HudElement> m_ParentDialog;
};

}  // namespace driftkin
