/*
 * Lets an administrator give a player a title or take it away, with a preview that follows the
 * choice. The dialog holds the chosen title's index; the scroll list reads it once to mark the
 * matching row, and each later click on a row passes the title back through updateExample().
 * Nothing is queued for the server until one of the two buttons is pressed, and both end in
 * onButton(), which also changes the cached player info and redraws the global chat list.
 */
#include "game/hud/dialog/social/AdminPlayerTitleDialog.h"

#include "engine/util/Utils.h"
#include "game/hud/buttons/ButtonElement.h"
#include "game/hud/common/HudText.h"
#include "game/hud/dialog/social/GlobalChatScrollCollection.h"
#include "game/hud/social/ChatWindow.h"
#include "game/player/Player.h"
#include "managers/network/TransactionManager.h"
#include "managers/social/PlayerInfoManager.h"
#include "managers/social/PlayerInfoVO.h"
#include "managers/social/PlayerTitle.h"
#include "managers/social/PlayerTitleManager.h"
#include "platform/display/MovieClip.h"

namespace driftkin {
namespace {

constexpr char kTitleText[] = "title";
constexpr char kPlayerNameText[] = "playerName";
constexpr char kBackgroundSymbol[] = "ModalBackgroundMC";
constexpr char kValueTitle[] = "title";

bool mainPlayerIsAdmin() {
    return Player::player && Player::player->isAdmin();
}

}  // namespace

AdminPlayerTitleDialog::AdminPlayerTitleDialog(std::int64_t playerId, Callback<void()> onClose)
    : Dialog(kSymbol, kFlags), m_OnClose(std::move(onClose)), m_PlayerId(playerId) {}

void AdminPlayerTitleDialog::start() {
    // Chosen before the list is built, so that it highlights the player's title.
    const auto info = PlayerInfoManager::getCachedPlayerInfo(m_PlayerId);
    const auto current = info ? PlayerTitleManager::getPlayerTitle(info->m_PlayerTitle) : nullptr;
    // Without a known current title the index keeps its initial value.
    if (current) m_TitleIndex = current->m_Index;
    Dialog::start();
    m_Title = findChild<HudText>(kTitleText);
    m_PlayerName = findChild<HudText>(kPlayerNameText);
    m_Background = Utils::getChildByType(m_Display, kBackgroundSymbol);
    if (info && m_PlayerName) m_PlayerName->setText(info->m_Name);
    if (current) {
        if (m_Title) {
            m_Title->setColor(current->getTextColor());
            m_Title->setText(current->getTitle());
        }
        if (const auto tint = current->getBackgroundColor(); tint && m_Background)
            m_Background->setColorTransform(*tint);
    }
    // Both buttons share one handler; the bound flag tells it whether to give the title or strip
    // it.
    m_RemoveButton = &bindButton(kStripButton, &AdminPlayerTitleDialog::onButton, false);
    m_GiveButton = &bindButton(kGiveButton, &AdminPlayerTitleDialog::onButton, true);
}

void AdminPlayerTitleDialog::updateExample(const PlayerTitle& title) {
    // The stored index is what the give button sends, so the preview and the request stay on the
    // same title.
    m_TitleIndex = title.m_Index;
    if (m_Title) {
        m_Title->setColor(title.getTextColor());
        m_Title->setText(title.getTitle());
    }
    // A title without a tint of its own leaves the preview as the last one made it.
    if (const auto tint = title.getBackgroundColor(); tint && m_Background) m_Background->setColorTransform(*tint);
}

void AdminPlayerTitleDialog::onButton(bool give) {
    // Checked again at the press: for anyone but an administrator the dialog just closes, with
    // nothing queued and the cache unchanged.
    if (!mainPlayerIsAdmin()) return close();
    if (give) {
        TransactionManager::queue("dubPlayerTitle", nullptr, m_PlayerId, m_TitleIndex);
    } else {
        TransactionManager::queue("stripPlayerTitle", nullptr, m_PlayerId);
        // In the cached info -1 stands for no title, and the assignment below writes it there.
        m_TitleIndex = -1;
    }
    // The cache changes at once, without waiting for an answer, and before the chat list is
    // redrawn.
    if (const auto info = PlayerInfoManager::getCachedPlayerInfo(m_PlayerId)) info->m_PlayerTitle = m_TitleIndex;
    if (const auto list = GlobalChatScrollCollection::s_CurrentCollection.lock()) {
        list->updateDisplay();
        list->hideGlobalChatOptions();
    }
    close();
}

void AdminPlayerTitleDialog::closeInternal() {
    ChatWindow::keepExtended(false);
    // The callback is emptied before it is called, so it runs at most once even if closing is
    // entered again.
    if (const auto callback = std::exchange(m_OnClose, nullptr)) callback();
    Dialog::closeInternal();
}

void AdminPlayerTitleDialog::cleanupInternal() {
    for (const auto& button : {m_RemoveButton, m_GiveButton})
        if (button) button->removeClickFunction();
    Dialog::cleanupInternal();
}

// ---- The list of titles ----

PlayerTitleScrollCollection::PlayerTitleScrollCollection(display::DisplayObject& display, const Ref<HudElement>& parent)
    : ScrollCollection(display, parent, kDirectionY) {}

void PlayerTitleScrollCollection::start() {
    ScrollCollection::start();
    const auto dialog = getParentByType<AdminPlayerTitleDialog>();
    // Outside such a dialog the list falls back to -1 as the chosen index.
    const int chosen = dialog ? dialog->getTitleIndex() : -1;
    double offset = 0;
    for (const Ref<PlayerTitle>& title : PlayerTitleManager::getPlayerTitles()) {
        const auto item = addItem(kRowSymbol, offset, title, kValueTitle);
        // Rows are stacked by their own heights: with heights of 40 and a spacing of 5 they would
        // start at 0, 45 and 90.
        offset += item->height() + s_YSpacing;
        const auto button = getChildElementByDisplay<ButtonElement>(*item);
        // A row without a button keeps its place on screen but enters neither vector.
        if (!button) continue;
        if (const auto text = button->findChild<HudText>(kTitleText)) text->setText(title->getTitle());
        if (title->m_Index == chosen) {
            m_SelectedButton = button;
            // The calls run opposite to their names: the chosen row's button is the deselected
            // one, and the others are selected.
            button->deselect();
        } else {
            button->select();
        }
        // The size before the push is the index this title is about to get. If the second of three
        // titles had no button, the third would be bound to 1, matching its place in both vectors.
        button->addClickFunction(
            weakly(this, &PlayerTitleScrollCollection::onSelect, static_cast<int>(m_Titles.size())));
        m_Buttons.push_back(button);
        m_Titles.push_back(title);
    }
}

void PlayerTitleScrollCollection::onSelect(int row) {
    // The former button is reset first, so that clicking the row already chosen still leaves it
    // marked.
    if (m_SelectedButton) m_SelectedButton->select();
    m_SelectedButton = m_Buttons[row];
    m_SelectedButton->deselect();
    if (const auto dialog = getParentByType<AdminPlayerTitleDialog>()) dialog->updateExample(*m_Titles[row]);
}

void PlayerTitleScrollCollection::cleanupInternal() {
    // The buttons are unhooked while the list still holds them, before the items and vectors are
    // cleared.
    for (const auto& button : m_Buttons) button->removeClickFunction();
    clearItems();
    m_Buttons.clear();
    m_Titles.clear();
    m_SelectedButton = nullptr;
    ScrollCollection::cleanupInternal();
}

}  // namespace driftkin
