#pragma once

#include "game/hud/dialog/Dialog.h"

namespace driftkin {

class FriendsScrollCollection;
class ToggleOnOffButton;
struct NewsPanelInfoVO;

/// The player's social inbox, on three tabs: the gifts to open or claim, the friends, and the daily news.
class FriendsDialog final : public Dialog {
public:
    static constexpr char kSymbol[] = "FriendsDialogMC";
    static constexpr std::uint32_t kFlags = kDialogFlagAlwaysInBack;
    static constexpr int kFriendDialogStateGifts = 1;
    static constexpr int kFriendDialogStateFriends = 2;
    static constexpr int kFriendDialogStateNews = 3;
    static constexpr int kFriendDialogShowNoGifts = 1;
    static constexpr int kFriendDialogShowNoFriends = 2;
    static constexpr int kWordsPerPanel = 400;

    static constexpr char kInfoButton[] = "InfoDialogButtonMC";
    static constexpr char kGiftsTab[] = "giftsButton";
    static constexpr char kFriendsTab[] = "friendsButton";
    static constexpr char kNewsTab[] = "newsButton";
    static constexpr char kSocialButton[] = "facebookButton";
    static constexpr char kGiftUpgradeButton[] = "giftUpgradeButton";
    static constexpr char kArrowLeft[] = "arrowLeft";
    static constexpr char kArrowRight[] = "arrowRight";
    static constexpr char kCurrentPage[] = "info$currentPanel";
    static constexpr char kPageCount[] = "info$totalPanel";
    static constexpr char kPageSplit[] = "pageSplit";
    static constexpr char kGiftsLeftBadge[] = "player$getTotalGiftsLeftToGive";
    static constexpr char kNoGiftsText[] = "noGiftsText";
    static constexpr char kNoFriendsImage[] = "noFreindsImage";
    static constexpr char kNewsText[] = "dailyNewsText";

    FriendsDialog();
    void start() override;
    static void describe(Members<FriendsDialog>& m);

    /// Shows the message of an empty tab, and brings the news page up to date.
    void showFriendsDialogMessage(bool overrideToggle = false);
    FriendsScrollCollection& list() const;
    int currentPanel() const { return m_PanelIndex + 1; }
    int totalPanel() const { return static_cast<int>(m_Panels.size()); }
    /// What the empty friends tab says: how to find friends, which depends on being logged in to the network.
    std::string noFriendsText() const;

protected:
    void initVariablesInternal() override;
    void onGainedActive() override;
    void cleanupInternal() override;

private:
    void onNewsPanels(const std::vector<Ref<NewsPanelInfoVO>>& panels);
    void bindGiftUpgrade();
    void onLoginTick();
    void stopAwaitingLogin();
    void onTab(int state);
    void showNewsControls(bool shown);
    void showNewsPage();
    void turnPage(int step);
    void onSocial();
    void onFriendsAdded();
    void onInfo();

    std::vector<Ref<NewsPanelInfoVO>> m_Panels;
    int m_PanelIndex = 0;
    int m_State = kFriendDialogStateGifts;
    bool m_AwaitingLogin = false;  // listening to the second timer for the login begun here to end
};

}  // namespace driftkin
