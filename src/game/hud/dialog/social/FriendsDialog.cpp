/*
 * Drives the three tabs of the social dialog and decides which texts, page controls and login
 * button are visible. The rows themselves belong to FriendsScrollCollection: a tab click stores
 * the new state here, hands it to the list, then reads the list's counts to choose the message for
 * an empty tab. The list calls back into showFriendsDialogMessage when its gift rows are rebuilt,
 * so both sides must agree on the state first. News pages arrive through a completion and are kept
 * here, and a login is watched for on the one-second timer.
 */
#include "game/hud/dialog/social/FriendsDialog.h"

#include "game/hud/HudCreationManager.h"
#include "game/hud/buttons/ToggleOnOffButton.h"
#include "game/hud/common/HudText.h"
#include "game/hud/dialog/missions/NewsInfoDialog.h"
#include "game/hud/dialog/social/FriendsScrollCollection.h"
#include "game/player/Player.h"
#include "managers/data/GlobalDataManager.h"
#include "managers/data/LocalizationManager.h"
#include "managers/data/NewsPanelInfoVO.h"
#include "managers/network/TimeManager.h"
#include "managers/social/FacebookManager.h"
#include "managers/store/StoreItemVO.h"
#include "managers/store/StoreManager.h"
#include "platform/display/DisplayObjectContainer.h"
#include "platform/display/MovieClip.h"

namespace driftkin {
namespace {

constexpr char kInfoTitle[] = "friends_dialog_info_title";
constexpr char kInfoText[] = "friends_dialog_info_info";
constexpr char kGiftUpgradeItem[] = "storeItem";
constexpr char kSelected[] = "selected";
constexpr char kDeselected[] = "deselected";
constexpr int kNoBanners = 0;

}  // namespace

FriendsDialog::FriendsDialog() : Dialog(kSymbol, kFlags) {}

// Publishes the getters by name, so that a child such as "info$currentPanel" can read its value
// from the dialog, which is itself bound as a variable.
void FriendsDialog::describe(Members<FriendsDialog>& m) {
    m.getter("currentPanel", &FriendsDialog::currentPanel)
        .getter("totalPanel", &FriendsDialog::totalPanel)
        .getter("noFriendsText", &FriendsDialog::noFriendsText);
}

std::string FriendsDialog::noFriendsText() const {
    return LocalizationManager::msg(FacebookManager::s_LoggedIn ? "friends_none_playing" : "friends_no_friends");
}

// Each binding made here, the gift upgrade included, has its matching removal in cleanupInternal;
// a new one needs the same.
void FriendsDialog::initVariablesInternal() {
    addVariable(Player::player, kValuePlayer);
    addVariable(this, kValueInfo);
    addVariable(true, kValueOverride, kGiftsLeftBadge);
    bindGiftUpgrade();
    Dialog::initVariablesInternal();
}

void FriendsDialog::start() {
    GlobalDataManager::requestDailyNewsPanels(kWordsPerPanel, kNoBanners,
                                              completion(this, &FriendsDialog::onNewsPanels));
    Dialog::start();
    Player::player->addEventListener(FacebookManager::kEventFinishAddingFBFriends, this,
                                     &FriendsDialog::onFriendsAdded);
    // The gifts to claim have not been fetched at this point, so a count of zero would prove
    // nothing. All three messages stay hidden until the list has built its gift rows and asks for
    // them.
    showFriendsDialogMessage(true);
    bindButton(kInfoButton, &FriendsDialog::onInfo);
    bindButton(kGiftsTab, &FriendsDialog::onTab, kFriendDialogStateGifts);
    bindButton(kFriendsTab, &FriendsDialog::onTab, kFriendDialogStateFriends);
    bindButton(kNewsTab, &FriendsDialog::onTab, kFriendDialogStateNews);
    // The selected tab must match the initial value of m_State, which is the gifts tab.
    for (const auto& [tab, selected] : {std::pair{kGiftsTab, true}, {kFriendsTab, false}, {kNewsTab, false}}) {
        child<ButtonElement>(tab).clip().gotoAndStop(selected ? kSelected : kDeselected);
    }
    auto& social = child<ToggleOnOffButton>(kSocialButton);
    social.addClickFunction(weakly(this, &FriendsDialog::onSocial));
    social.toggleTo(FacebookManager::s_LoggedIn);
    social.setVisible(FacebookManager::s_CanAccessFacebook && !FacebookManager::s_LoggedIn);
    bindButton(kArrowLeft, &FriendsDialog::turnPage, -1);
    bindButton(kArrowRight, &FriendsDialog::turnPage, 1);
    showNewsControls(false);
}

void FriendsDialog::onNewsPanels(const std::vector<Ref<NewsPanelInfoVO>>& panels) {
    m_Panels = panels;
    // An index kept from an earlier set of pages could point past the end of the new one.
    m_PanelIndex = 0;
}

void FriendsDialog::bindGiftUpgrade() {
    addVariable(StoreManager::getBuyGiftUpgradeItem(), kGiftUpgradeItem, kGiftUpgradeButton);
}

FriendsScrollCollection& FriendsDialog::list() const {
    return child<FriendsScrollCollection>(FriendsScrollCollection::kSymbol);
}

void FriendsDialog::onGainedActive() {
    // After a purchase the next upgrade is on offer, or none.
    bindGiftUpgrade();
    // Looked up with findChild because either child may be absent, in which case there is nothing
    // to refresh.
    if (const auto badge = findChild(kGiftsLeftBadge)) badge->updateDisplay();
    if (const auto button = findChild(kGiftUpgradeButton)) button->updateDisplay();
}

void FriendsDialog::onTab(int state) {
    // Must come first: switching the list to the gifts tab calls showFriendsDialogMessage before
    // returning, and that reads m_State.
    m_State = state;
    for (const auto& [tab, tabState] : {std::pair{kGiftsTab, kFriendDialogStateGifts},
                                        {kFriendsTab, kFriendDialogStateFriends},
                                        {kNewsTab, kFriendDialogStateNews}}) {
        child<ButtonElement>(tab).clip().gotoAndStop(tabState == state ? kSelected : kDeselected);
    }
    // Shows the controls for the news tab before the message is refreshed, because showNewsPage
    // may then hide them again when there is at most one page. In the opposite order a single page
    // would get arrows.
    showNewsControls(state == kFriendDialogStateNews);
    list().onSwitchFriendsDialogState(state);
    showFriendsDialogMessage();
}

void FriendsDialog::showNewsControls(bool shown) {
    for (const char* name : {kArrowLeft, kArrowRight, kCurrentPage, kPageCount, kPageSplit})
        showDisplayChild(name, shown);
}

// With overrideToggle set, hides every tab message and stops there. Otherwise it picks the message
// from m_State and the list's counts, so the list must already have switched to the current tab.
void FriendsDialog::showFriendsDialogMessage(bool overrideToggle) {
    if (overrideToggle) {
        for (const char* name : {kNoGiftsText, kNewsText, kNoFriendsImage}) showDisplayChild(name, false);
        return;
    }
    const FriendsScrollCollection& rows = list();
    showDisplayChild(kNoGiftsText, m_State == kFriendDialogStateGifts && rows.getTotalGiftCount() == 0);
    showDisplayChild(kNoFriendsImage, m_State == kFriendDialogStateFriends && rows.getTotalFriendsCount() == 0);
    showDisplayChild(kNewsText, m_State == kFriendDialogStateNews);
    // Runs on every tab, not just the news, so the page index and arrows are kept in range even
    // while hidden.
    showNewsPage();
}

// With no pages at all, the news tab shows an empty text and no page controls.
void FriendsDialog::showNewsPage() {
    auto& text = child<HudText>(kNewsText);
    if (m_Panels.empty()) {
        text.setText("");
        for (const char* name : {kArrowLeft, kArrowRight, kCurrentPage, kPageCount, kPageSplit})
            showDisplayChild(name, false);
        return;
    }
    // turnPage may have stepped one past either end: with three pages, index 3 becomes 2 and -1
    // becomes 0. The return for an empty list above is needed here too, since std::clamp must not
    // be given an upper bound of -1 with a lower bound of 0.
    m_PanelIndex = std::clamp(m_PanelIndex, 0, totalPanel() - 1);
    auto& left = child<ButtonElement>(kArrowLeft);
    auto& right = child<ButtonElement>(kArrowRight);
    left.setEnabled(m_PanelIndex > 0);
    right.setEnabled(m_PanelIndex < totalPanel() - 1);
    NewsInfoDialog::showText(text, *m_Panels[m_PanelIndex]);
    if (totalPanel() == 1) {
        for (const char* name : {kArrowLeft, kArrowRight, kCurrentPage, kPageCount, kPageSplit})
            showDisplayChild(name, false);
    }
    // Redraws the bound page number and page count, which read currentPanel() and totalPanel().
    updateDisplay();
}

// Moves the index without checking it; showNewsPage brings it back into range before it is used.
void FriendsDialog::turnPage(int step) {
    m_PanelIndex += step;
    showFriendsDialogMessage();
}

void FriendsDialog::onSocial() {
    auto& social = child<ToggleOnOffButton>(kSocialButton);
    if (!FacebookManager::s_CanAccessFacebook || social.m_ToggledTo) return;
    FacebookManager::loginToFacebook();
    // Setting the toggle also blocks a second login, because the guard at the top of this method
    // returns once it is on.
    social.toggleTo(true);
    social.setVisible(false);
    // The login ends some time later, after the network and the server have answered; until then the empty friends
    // tab would go on asking to log in.
    if (!m_AwaitingLogin) {
        m_AwaitingLogin = true;
        TimeManager::secondTimer().addEventListener(TimeManager::kEventTimer, this, &FriendsDialog::onLoginTick);
    }
}

// Polls once a second and does nothing until the login is complete. A login that never completes
// leaves the listener in place until cleanupInternal removes it.
void FriendsDialog::onLoginTick() {
    if (!FacebookManager::s_LoggedIn) return;
    stopAwaitingLogin();
    showFriendsDialogMessage();
    updateDisplay();
}

// Does nothing when no login is awaited, so both the timer handler and cleanup may call it.
void FriendsDialog::stopAwaitingLogin() {
    if (!m_AwaitingLogin) return;
    m_AwaitingLogin = false;
    TimeManager::secondTimer().removeEventListener(TimeManager::kEventTimer, this, &FriendsDialog::onLoginTick);
}

// Rebuilds the merged list before changing tabs, so that the friends tab opens with the new
// entries. If that tab is already open, the rebuild has redrawn the rows and the switch in the
// list returns early, so they are not built twice.
void FriendsDialog::onFriendsAdded() {
    list().createTotalFriendList();
    onTab(kFriendDialogStateFriends);
}

void FriendsDialog::onInfo() {
    HudCreationManager::infoDialog(LocalizationManager::msg(kInfoTitle), LocalizationManager::msg(kInfoText));
}

void FriendsDialog::cleanupInternal() {
    stopAwaitingLogin();
    // The player may already be gone when the dialog is torn down.
    if (Player::player) {
        Player::player->removeEventListener(FacebookManager::kEventFinishAddingFBFriends, this,
                                            &FriendsDialog::onFriendsAdded);
    }
    for (const char* name : {kInfoButton, kGiftsTab, kFriendsTab, kNewsTab, kSocialButton, kArrowLeft, kArrowRight}) {
        // Cleanup may meet a button that was never created, hence the lookup that can return
        // nothing.
        if (const auto button = findChild<ButtonElement>(name)) button->removeClickFunction();
    }
    removeVariable(kValuePlayer);
    removeVariable(kValueInfo);
    removeVariable(kValueOverride, kGiftsLeftBadge);
    removeVariable(kGiftUpgradeItem, kGiftUpgradeButton);
    Dialog::cleanupInternal();
}

}  // namespace driftkin
