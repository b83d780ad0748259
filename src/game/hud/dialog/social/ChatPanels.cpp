/*
 * Runs the two tabs of the chat window on one shared base that owns the input line and its send
 * button. Typed text passes through sendMessage to the tab's own send, which hands it to that
 * chat's manager. In the other direction, a redraw of an enabled tab asks the manager for news,
 * binds the cached messages under the name of the list's display, and only then has the list
 * rebuild its rows from that binding. start must run before enable, because it sets the list that
 * enable works on.
 */
#include "game/hud/dialog/social/ChatPanels.h"

#include "game/hud/HudVariableManager.h"
#include "game/hud/buttons/ButtonElement.h"
#include "game/hud/common/HudText.h"
#include "game/hud/dialog/social/ChatScrollCollection.h"
#include "game/hud/dialog/social/GlobalChatScrollCollection.h"
#include "managers/alliances/AllianceManager.h"
#include "managers/alliances/AllianceMessageVO.h"
#include "managers/alliances/AllianceVO.h"
#include "managers/data/LocalizationManager.h"
#include "managers/network/TimeManager.h"
#include "managers/social/ChatMessageVO.h"
#include "managers/social/GlobalChatManager.h"

namespace driftkin {
namespace {

constexpr char kInput[] = "input";
constexpr char kMirror[] = "fauxInput";
constexpr char kMirrorText[] = "Type chat message...";

}  // namespace

// ---- Both panels ----

void ChatPanel::start() {
    HudElement::start();
    m_Input = findChild<HudText>(kInput);
    if (m_Input) {
        m_Input->setMaxLength(kChatMessageCharacterMax);
        m_Input->setOnDoneInput(weakly(this, &ChatPanel::sendMessage));
    }
    m_Mirror = findChild<HudText>(kMirror);
    if (m_Mirror) {
        m_Mirror->setText(LocalizationManager::msg(kMirrorText));
        m_Mirror->setVisible(false);
    }
    m_SendButton = getChildElement<ButtonElement>();
    if (m_SendButton) m_SendButton->addClickFunction(weakly(this, &ChatPanel::sendMessage));
    // A tab starts out hidden; updateDisplayInternal of the derived panels shows it once m_Enabled
    // is set.
    setVisible(false);
}

void ChatPanel::initVariablesInternal() {
    TimeManager::minuteTimer().addEventListener(TimeManager::kEventTimer, this, &ChatPanel::onMinute);
    HudElement::initVariablesInternal();
}

// The redraw makes an enabled tab look for new messages on the timer too, while a disabled one
// merely stays hidden.
void ChatPanel::onMinute() {
    updateDisplay();
}

void ChatPanel::sendMessage() {
    // The start text is the input's own prompt, so it must not go out as a message. Without the
    // input or its mirror nothing is sent.
    if (!m_Input || !m_Mirror || m_Input->textIsStartText()) return;
    // Copied before the input is cleared below, since send still needs the text afterwards.
    const std::string text = m_Input->getText();
    if (text.empty()) return;
    m_Mirror->setText("");
    m_Input->setText("");
    send(text);
}

void ChatPanel::cleanupInternal() {
    // disable removes these as well, but a panel can be cleaned up while it is still enabled.
    HudVariableManager::removeListeners(*this);
    TimeManager::minuteTimer().removeEventListener(TimeManager::kEventTimer, this, &ChatPanel::onMinute);
    if (m_SendButton) m_SendButton->removeClickFunction();
    if (m_Input) m_Input->setOnDoneInput(nullptr);
    HudElement::cleanupInternal();
}

// ---- The global chat ----

void GlobalChatPanel::start() {
    ChatPanel::start();
    m_List = &child<GlobalChatScrollCollection>(GlobalChatScrollCollection::kSymbol);
    m_List->disable();
}

void GlobalChatPanel::enable() {
    if (m_Enabled) return;
    HudVariableManager::addListener(*this, "player$globalChat");
    GlobalChatManager::getMessages();
    m_List->enable();
    // Must be set before the redraw, because updateDisplayInternal derives both the visibility and
    // the fetching of messages from it.
    m_Enabled = true;
    updateDisplay();
}

void GlobalChatPanel::disable() {
    if (!m_Enabled) return;
    m_Enabled = false;
    HudVariableManager::removeListeners(*this);
    // The options first: closing them gives the list its touches back.
    m_List->hideGlobalChatOptions();
    m_List->disable();
    updateDisplay();
}

void GlobalChatPanel::clearMessages() {
    m_List->hideGlobalChatOptions();
    m_List->clearMessages();
}

void GlobalChatPanel::updateDisplayInternal() {
    setVisible(m_Enabled);
    if (m_Enabled) updateGlobalChatMessages();
}

void GlobalChatPanel::updateGlobalChatMessages() {
    // A change of room counts on its own: a new room without unviewed messages must still replace
    // the rows of the old one.
    if (!GlobalChatManager::hasUnviewedMessages() && !GlobalChatManager::hasChangedChatRoom()) return;
    addVariable(GlobalChatManager::getCachedMessages(), kValueChatMessageList, m_List->getDisplay()->name());
    GlobalChatManager::setMessagesViewed();
    m_List->updateCollection();
    GlobalChatManager::doneChangingChatRoom();
}

void GlobalChatPanel::send(const std::string& text) {
    GlobalChatManager::sendMessage(text);
}

// ---- The alliance's chat ----

void AllianceChatPanel::start() {
    ChatPanel::start();
    m_List = &child<ChatScrollCollection>(ChatScrollCollection::kSymbol);
    m_List->disable();
}

void AllianceChatPanel::initVariablesInternal() {
    addVariable(AllianceManager::playerAlliance, kValueAlliance);
    ChatPanel::initVariablesInternal();
}

void AllianceChatPanel::bindMessages() {
    addVariable(AllianceManager::getCachedMessages(), kValueChatMessageList, m_List->getDisplay()->name());
}

void AllianceChatPanel::enable() {
    if (m_Enabled) return;
    HudVariableManager::addListener(*this, "player$alliance");
    HudVariableManager::addListener(*this, "player$allianceChat");
    bindMessages();
    AllianceManager::getMessages();
    m_List->enable();
    // Called directly because the redraw below stops early when no new messages have arrived, and
    // the cached ones must appear all the same.
    m_List->updateCollection();
    m_Enabled = true;
    updateDisplay();
}

void AllianceChatPanel::disable() {
    if (!m_Enabled) return;
    m_Enabled = false;
    HudVariableManager::removeListeners(*this);
    m_List->hideMemberOptions();
    m_List->disable();
    updateDisplay();
}

void AllianceChatPanel::updateDisplayInternal() {
    setVisible(m_Enabled);
    if (m_Enabled) updateAllianceMessages();
}

void AllianceChatPanel::updateAllianceMessages() {
    // Done ahead of the early return, so the alliance binding is renewed at every redraw of the
    // enabled tab, with or without new messages.
    addVariable(AllianceManager::playerAlliance, kValueAlliance);
    if (!AllianceManager::newMessagesArrived()) return;
    bindMessages();
    AllianceManager::setMessagesViewed();
    m_List->updateCollection();
}

void AllianceChatPanel::send(const std::string& text) {
    AllianceManager::sendMessage(text);
}

void AllianceChatPanel::cleanupInternal() {
    removeVariable(kValueAlliance);
    ChatPanel::cleanupInternal();
}

}  // namespace driftkin
