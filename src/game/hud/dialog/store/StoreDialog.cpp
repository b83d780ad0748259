/*
 * Runs the store window from a trail of tabs: with an empty trail the main page shows, otherwise
 * the items of the last tab. Selecting a tab pushes it and going back pops it, after which
 * updateWindow() works out from the trail which page, back button and tab variable apply.
 * initVariablesInternal() finds the widgets and fills the trail from the item or tab given at
 * construction; cleanupInternal() takes the listeners off again. A widget that the display lacks
 * is skipped.
 */
#include "game/hud/dialog/store/StoreDialog.h"

#include "game/hud/store/StoreWidgets.h"
#include "game/player/Player.h"
#include "managers/data/LocalizationManager.h"
#include "managers/store/StoreItemVO.h"
#include "managers/store/StoreManager.h"
#include "managers/store/StoreTabVO.h"

namespace driftkin {

StoreDialog::StoreDialog(const Ref<StoreItemVO>& item) : Dialog(kSymbol, kFlags), m_OpenItem(item) {}

StoreDialog::StoreDialog(const Ref<StoreTabVO>& tab) : Dialog(kSymbol, kFlags), m_OpenTab(tab) {}

void StoreDialog::describe(Members<StoreDialog>& m) {
    m.getter("getStoreTabName", &StoreDialog::getStoreTabName);
}

void StoreDialog::showChild(const std::string& name, bool visible) {
    // A missing container or child is passed over, so a bar can be named whether or not the
    // display has it.
    const auto container = getDisplayAsContainer();
    if (!container) return;
    if (const auto child = container->getChildByName(name)) child->setVisible(visible);
}

void StoreDialog::initVariablesInternal() {
    addVariable(this, kValueStoreMain);
    addVariable(Player::player, kValuePlayer);
    StoreManager::addEventListener(StoreManager::kPricesChanged, this, &StoreDialog::onPricesChanged);
    m_StoreMain = getChildElementByDisplayType<StoreMain>(StoreMain::kSymbol);
    m_StoreItems = getChildElementByDisplayType<StoreItems>(StoreItems::kSymbol);
    m_BackButton = getChildElementByDisplayType<ButtonElement>(kBackButton);
    if (m_BackButton) {
        if (m_OpenItem) {
            // Opened at an item, the window has no way back.
            m_BackButton->setVisible(false);
            // Dropping the reference too keeps updateWindow() from showing the button again.
            // backButtonShown() is then false, so the Android back button closes the window.
            m_BackButton = nullptr;
        } else {
            m_BackButton->addClickFunction(weakly(this, &StoreDialog::onBackClick));
        }
    }
    if (m_StoreMain) {
        // The search runs before the listener is attached, so onMainTabSelected() cannot push the
        // tab during it. The tab found is pushed once, further down.
        if (m_OpenItem) m_StoreMain->findItemInTab(*m_OpenItem);
        m_StoreMain->addEventListener(StoreMain::kEventOnTabSelected, this, &StoreDialog::onMainTabSelected);
    }
    if (m_StoreItems) {
        m_StoreItems->addEventListener(StoreItems::kEventOnTabSelected, this, &StoreDialog::onSubTabSelected);
    }
    showChild(kTokenBar, false);
    if (m_OpenTab) {
        // The opening tab is as far back as this window goes. With a length of 1 the button stays
        // hidden at one entry and appears at two; a window opened on the main page keeps 0 and
        // shows it from the first tab.
        m_BackButtonLength = 1;
        pushTab(m_OpenTab);
        if (m_OpenTab->id == StoreManager::s_ChallengeStoreID) {
            showChild(kCoinBar, false);
            showChild(kStargemBar, false);
            showChild(kTokenBar, true);
        }
    } else if (m_OpenItem && m_StoreMain) {
        if (const Ref<StoreTabVO> found = m_StoreMain->targetTab()) pushTab(found);
    }
    Dialog::initVariablesInternal();
    updateWindow();
}

void StoreDialog::pushTab(const Ref<StoreTabVO>& tab) {
    // A selection without a tab behind it leaves the trail, and so the page shown, unchanged.
    if (tab) m_TabTrail.push_back(tab);
}

bool StoreDialog::backButtonShown() const {
    return m_BackButton && m_BackButton->getDisplay()->visible();
}

void StoreDialog::updateWindow() {
    if (!m_TabTrail.empty()) {
        if (m_BackButton) m_BackButton->setVisible(static_cast<int>(m_TabTrail.size()) > m_BackButtonLength);
        if (m_StoreMain) {
            m_StoreMain->setVisible(false);
            m_StoreMain->onHide();
        }
        if (m_StoreItems) m_StoreItems->setVisible(true);
        // The variable is bound again on each update so that it follows the end of the trail.
        // m_TabBound records that it exists, and the other branch and the cleanup remove it only
        // then.
        addVariable(m_TabTrail.back(), kValueStoreTab);
        m_TabBound = true;
    } else {
        if (m_BackButton) m_BackButton->setVisible(false);
        if (m_StoreMain) {
            m_StoreMain->setVisible(true);
            m_StoreMain->onShow();
        }
        if (m_StoreItems) m_StoreItems->setVisible(false);
        if (m_TabBound) removeVariable(kValueStoreTab);
        m_TabBound = false;
    }
    updateDisplay();
}

void StoreDialog::onMainTabSelected() {
    if (m_StoreMain) pushTab(m_StoreMain->targetTab());
    updateWindow();
}

void StoreDialog::onSubTabSelected() {
    if (m_StoreItems) pushTab(m_StoreItems->targetTab());
    updateWindow();
}

void StoreDialog::onBackClick() {
    // The check matters because pop_back() on an empty vector is undefined.
    if (!m_TabTrail.empty()) m_TabTrail.pop_back();
    updateWindow();
}

void StoreDialog::onAndroidBackButton() {
    // Where the window's own button is hidden there is no earlier page to return to, so the system
    // button closes the window.
    if (backButtonShown()) {
        onBackClick();
    } else {
        close();
    }
}

void StoreDialog::updateWindowWithItem(const Ref<StoreItemVO>& item) {
    if (item && m_StoreMain) {
        const Ref<HudElement> before = m_StoreMain->m_TargetTab;
        // Cleared before the search so that targetTab() afterwards can only tell of this item, not
        // of an earlier selection. If nothing is found, the former target is put back and the
        // trail stays as it was. A tab that is found goes on top of the trail, so the back button
        // leads to the page shown before.
        m_StoreMain->m_TargetTab = nullptr;
        m_StoreMain->findItemInTab(*item);
        if (const Ref<StoreTabVO> found = m_StoreMain->targetTab()) {
            pushTab(found);
        } else {
            m_StoreMain->m_TargetTab = before;
        }
    }
    updateWindow();
}

void StoreDialog::onPricesChanged() {
    updateDisplay();
}

std::string StoreDialog::getStoreTabName() const {
    if (m_TabTrail.empty()) return LocalizationManager::msg("store_title_text");
    return m_TabTrail.back()->getLocName();
}

void StoreDialog::cleanupInternal() {
    if (m_BackButton) m_BackButton->removeClickFunction();
    if (m_StoreMain) {
        m_StoreMain->removeEventListener(StoreMain::kEventOnTabSelected, this, &StoreDialog::onMainTabSelected);
    }
    if (m_StoreItems) {
        m_StoreItems->removeEventListener(StoreItems::kEventOnTabSelected, this, &StoreDialog::onSubTabSelected);
    }
    // The store manager is not owned by this window and goes on sending events, so the listener
    // has to be removed here.
    StoreManager::removeEventListener(StoreManager::kPricesChanged, this, &StoreDialog::onPricesChanged);
    if (m_TabBound) removeVariable(kValueStoreTab);
    m_TabBound = false;
    removeVariable(kValuePlayer);
    Dialog::cleanupInternal();
}

}  // namespace driftkin
