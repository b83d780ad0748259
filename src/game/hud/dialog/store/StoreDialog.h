#pragma once

#include "game/hud/dialog/Dialog.h"

namespace driftkin {

class StoreItems;
class StoreMain;
struct StoreItemVO;
struct StoreTabVO;

/// The store: its main page of tabs, or the items of one tab. A trail of the tabs entered gives the back button its
/// meaning. It opens on the main page, at the tab that lists a given item, or at a given tab.
class StoreDialog final : public Dialog {
public:
    static constexpr char kSymbol[] = "StoreDialogMC";
    static constexpr char kBackButton[] = "BackButtonMC";
    static constexpr char kCoinBar[] = "coinBarWithOutButtonMC";
    static constexpr char kStargemBar[] = "stargemBarWithOutButtonMC";
    static constexpr char kTokenBar[] = "tokenBarWithOutButtonMC";
    static constexpr char kValueStoreMain[] = "storeMain";
    static constexpr char kValueStoreTab[] = "storeTab";
    static constexpr std::uint32_t kFlags =
        kDialogFlagAlwaysInFront | kDialogFlagNeverHide | kDialogFlagFullScreenDialog;

    explicit StoreDialog(const Ref<StoreItemVO>& item = nullptr);
    explicit StoreDialog(const Ref<StoreTabVO>& tab);
    static void describe(Members<StoreDialog>& m);

    /// Moves the open window to the tab that lists the item; without one, only redraws it.
    void updateWindowWithItem(const Ref<StoreItemVO>& item);
    /// The title: the tab shown, or the store's own name on the main page.
    std::string getStoreTabName() const;
    void onAndroidBackButton() override;

    /// The tabs entered, the last one shown; empty on the main page.
    const std::vector<Ref<StoreTabVO>>& tabTrail() const { return m_TabTrail; }
    bool backButtonShown() const;
    const Ref<StoreMain>& storeMain() const { return m_StoreMain; }
    const Ref<StoreItems>& storeItems() const { return m_StoreItems; }

protected:
    void initVariablesInternal() override;
    void cleanupInternal() override;

private:
    void updateWindow();
    void pushTab(const Ref<StoreTabVO>& tab);
    void onBackClick();
    void onMainTabSelected();
    void onSubTabSelected();
    void onPricesChanged();
    void showChild(const std::string& name, bool visible);

    Ref<StoreItemVO> m_OpenItem;
    Ref<StoreTabVO> m_OpenTab;
    Ref<ButtonElement> m_BackButton;
    Ref<StoreMain> m_StoreMain;
    Ref<StoreItems> m_StoreItems;
    std::vector<Ref<StoreTabVO>> m_TabTrail;
    int m_BackButtonLength = 0;
    bool m_TabBound = false;
};

}  // namespace driftkin
