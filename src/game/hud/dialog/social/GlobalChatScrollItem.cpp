/*
 * Lays out one chat row whose backdrop follows the height of its text and whose colours follow the
 * author's title. start() looks up the parts and hooks the text, initVariablesInternal() asks for
 * the author's info, and setAuthorInfo() binds the answer and refreshes the row. A change of title
 * or of text height asks the enclosing list to place its rows again. The original backdrop size
 * and colours are static, shared by all rows.
 */
#include "game/hud/dialog/social/GlobalChatScrollItem.h"

#include "engine/util/Utils.h"
#include "game/hud/common/HudText.h"
#include "game/hud/dialog/social/GlobalChatScrollCollection.h"
#include "managers/social/ChatMessageVO.h"
#include "managers/social/PlayerInfoManager.h"
#include "managers/social/PlayerInfoVO.h"
#include "managers/social/PlayerTitleManager.h"
#include "platform/display/TextField.h"

namespace driftkin {

void GlobalChatScrollItem::start() {
    HudElement::start();
    m_Content = findChild<HudText>(kContentText);
    if (m_Content) {
        // With auto-size the field's height follows its text, and onSetText() measures that
        // height.
        m_Content->textField().setAutoSize(display::TextField::kAutoSizeLeft);
        m_Content->setOnSet(weakly(this, &GlobalChatScrollItem::onSetText));
    }
    m_Title = findChild<HudText>(kTitleText);
    if (m_Title) m_Title->setVisible(false);
    m_Background = Utils::getChildByType(m_Display, kBackgroundSymbol);
    // Taken once, before any text has stretched this backdrop; the optional doubles as the
    // "already taken" flag for later rows.
    if (m_Background && !s_OriginalColorTransform) {
        s_OriginalBackgroundSize = m_Background->height();
        s_OriginalColorTransform = m_Background->colorTransform();
    }
}

Ref<GlobalChatMessageVO> GlobalChatScrollItem::message() const {
    return getObject<GlobalChatMessageVO>(kValueChatMessage);
}

void GlobalChatScrollItem::initVariablesInternal() {
    // Bound to null first, so authorTitle() gives -1 until an info arrives.
    addVariable(nullptr, kValueFriend);
    HudElement::initVariablesInternal();
    const auto bound = message();
    if (bound && bound->m_AuthorId > 0)
        PlayerInfoManager::getCachedPlayerInfo(bound->m_AuthorId, weakly(this, &GlobalChatScrollItem::setAuthorInfo));
    if (m_Title && authorTitle() >= 0 && !showsTitle()) PlayerTitleManager::setTitleColors(*this, authorTitle());
}

void GlobalChatScrollItem::setAuthorInfo(const Ref<PlayerInfoVO>& info) {
    // The answer may come after the row was cleaned up but while the object still exists.
    if (isCleanedUp()) return;
    addVariable(info, kValueFriend);
    updateDisplay();
}

bool GlobalChatScrollItem::showsTitle() const {
    return m_Title && m_Title->getDisplay()->visible();
}

/// The author's title, or -1 when the author has none that the game knows.
int GlobalChatScrollItem::authorTitle() const {
    const auto info = getObject<PlayerInfoVO>(kValueFriend);
    return info && PlayerTitleManager::isValidTitleIndex(info->m_PlayerTitle) ? info->m_PlayerTitle : -1;
}

void GlobalChatScrollItem::updateDisplayInternal() {
    const auto bound = message();
    if (const auto mascot = Utils::getChildByType(m_Display, kMascotSymbol))
        mascot->setVisible(bound && bound->m_Type == GlobalChatMessageVO::kMessageTypeChat);
    if (!m_Title) return;
    const int title = authorTitle();
    // Acts on a change alone: a hidden title with index 4 is coloured, while a shown one with
    // index 4 returns below without another relayout.
    if (!showsTitle() && title >= 0) {
        PlayerTitleManager::setTitleColors(*this, title);
    } else if (showsTitle() && title < 0) {
        PlayerTitleManager::removeTitleColors(*this, s_OriginalColorTransform.value_or(display::ColorTransform{}));
    } else {
        return;
    }
    askForRelayout();
    onSetText();
}

void GlobalChatScrollItem::askForRelayout() {
    if (const auto list = getParentByType<GlobalChatScrollCollection>()) list->setNeedsReposition();
}

void GlobalChatScrollItem::onSetText() {
    if (!m_Content || !m_Background) return;
    const display::DisplayObject& content = *m_Content->getDisplay();
    // With a text at y 30 and 50 high, 90 is needed, so an original size of 70 grows to 90. If 60
    // is needed, the backdrop stays at 70.
    const double needed = content.y() + content.height() + kBottomMargin;
    m_Background->setHeight(std::max(needed, s_OriginalBackgroundSize));
    if (needed != s_OriginalBackgroundSize) askForRelayout();
}

void GlobalChatScrollItem::cleanupInternal() {
    if (m_Content) m_Content->setOnSet(nullptr);
    HudElement::cleanupInternal();
}

}  // namespace driftkin
