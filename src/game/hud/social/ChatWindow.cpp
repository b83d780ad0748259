/*
 * Slides a chat window in and out and, once it is out, runs either the global or the alliance
 * panel, with buttons that page through the global rooms. Extending and retracting flip m_Extended
 * and start a slide driven by frame events; arriving outside enables the panel, and arriving back
 * takes the window off its parent. The chosen panel is remembered across a retraction, so
 * reopening returns to it. Tab, arrow and room clicks change the state, from which
 * updateDisplayInternal draws the buttons. The child elements are looked up in start and may be
 * absent, so their users test them first.
 */
#include "game/hud/social/ChatWindow.h"

#include "engine/util/Utils.h"
#include "game/Globals.h"
#include "game/hud/HudEvent.h"
#include "game/hud/HudManager.h"
#include "game/hud/buttons/ButtonElement.h"
#include "game/hud/dialog/social/ChatPanels.h"
#include "game/hud/main/MainHud.h"
#include "game/screen/Game.h"
#include "managers/alliances/AllianceManager.h"
#include "managers/social/GlobalChatManager.h"
#include "managers/tutorial/TutorialManager.h"
#include "platform/core/Clock.h"
#include "platform/display/DisplayObjectContainer.h"

namespace driftkin {
namespace {

// These names are looked up with findChild, so they must match the names in the window's display.
constexpr char kCloseTab[] = "ChatButton";
constexpr char kGlobalTab[] = "GlobalChatButtonMC";
constexpr char kAllianceTab[] = "AllianceChatButtonMC";
constexpr char kLeftArrow[] = "leftArrow";
constexpr char kRightArrow[] = "rightArrow";
// The position in this list is the button's offset within the page of rooms, so the order must
// agree with that of roomButtons.
constexpr const char* kRoomButtonNames[ChatWindow::kRoomButtonCount] = {"roomAButton", "roomBButton", "roomCButton",
                                                                        "roomDButton"};
constexpr char kReminder[] = "joinAllianceReminder";
// The same key has to start and end the loading state, so changeRoom and onRoomChanged share it.
constexpr char kRoomChangeLoading[] = "GlobalChatManager:setChatRoom";
constexpr int kRoomFrameNormal = 1;
constexpr int kRoomFrameSelected = 2;

/// The remainder that takes the sign of the divisor, so that paging left from the first page wraps round.
int wrapped(int value, int modulus) {
    // With no rooms the modulus is 0, and the remainder below would divide by zero.
    if (modulus <= 0) return 0;
    // In C++ the remainder takes the sign of the dividend: -4 % 12 is -4, and adding 12 gives 8,
    // the start of the last page of four.
    const int remainder = value % modulus;
    return remainder < 0 ? remainder + modulus : remainder;
}

}  // namespace

ChatWindow::ChatWindow(display::DisplayObject& display, const Ref<HudElement>& parent) : HudElement(display, parent) {}

void ChatWindow::start() {
    HudElement::start();
    m_ChatButton = findChild<ButtonElement>(kCloseTab);
    if (m_ChatButton) {
        m_ChatButton->addClickFunction(weakly(this, &ChatWindow::onCloseTab));
        // With mouse children off, a click on the art inside the tab is reported by the tab
        // itself.
        if (const auto inside = m_ChatButton->getDisplayAsContainer()) inside->setMouseChildren(false);
    }
    m_GlobalButton = findChild<ButtonElement>(kGlobalTab);
    if (m_GlobalButton) {
        m_GlobalButton->addClickFunction(weakly(this, &ChatWindow::onGlobalTab));
        m_GlobalButton->setScaleWithClick(false);
    }
    m_AllianceButton = findChild<ButtonElement>(kAllianceTab);
    if (m_AllianceButton) {
        m_AllianceButton->addClickFunction(weakly(this, &ChatWindow::onAllianceTab));
        m_AllianceButton->setScaleWithClick(false);
    }
    m_ArrowLeftButton = findChild<ButtonElement>(kLeftArrow);
    if (m_ArrowLeftButton) m_ArrowLeftButton->addClickFunction(weakly(this, &ChatWindow::onLeftArrow));
    m_ArrowRightButton = findChild<ButtonElement>(kRightArrow);
    if (m_ArrowRightButton) m_ArrowRightButton->addClickFunction(weakly(this, &ChatWindow::onRightArrow));
    // The index is handed to the click handler, so one method serves all the room buttons. It
    // advances for a missing button too, which keeps the later ones on their own offsets.
    for (int i = 0; Ref<ButtonElement> * button : roomButtons()) {
        *button = findChild<ButtonElement>(kRoomButtonNames[i]);
        if (*button) (*button)->addClickFunction(weakly(this, &ChatWindow::onRoomButton, i));
        ++i;
    }
    m_GlobalChatPanel = findChild<GlobalChatPanel>(GlobalChatPanel::kSymbol);
    // Both panels start disabled and the reminder hidden; setActivePanel later brings up the one
    // that is wanted.
    if (m_GlobalChatPanel) m_GlobalChatPanel->disable();
    m_AllianceChatPanel = findChild<AllianceChatPanel>(AllianceChatPanel::kSymbol);
    if (m_AllianceChatPanel) m_AllianceChatPanel->disable();
    m_AllianceReminderPanel = findChild(kReminder);
    if (m_AllianceReminderPanel) m_AllianceReminderPanel->setVisible(false);
}

void ChatWindow::describe(Members<ChatWindow>& m) {
    m.getter("roomAName", &ChatWindow::roomAName)
        .getter("roomBName", &ChatWindow::roomBName)
        .getter("roomCName", &ChatWindow::roomCName)
        .getter("roomDName", &ChatWindow::roomDName);
}

void ChatWindow::initVariablesInternal() {
    // The alliance is refreshed with updateDisplay as the callback, so the tabs are redrawn when
    // the answer arrives.
    AllianceManager::refreshPlayerAlliance(weakly(this, &ChatWindow::updateDisplay));
    addVariable(Value(Ref<ChatWindow>(this)), kValueInfo);
    m_CurrentChatRoom = GlobalChatManager::getCurrentChatRoomNumber();
    const int perPage = GlobalChatManager::g_ChatRoomButtonsPerPage;
    // Integer division finds the first room of the page that holds the current one: with 4 per
    // page, room 6 gives 6 / 4 * 4 = 4. A page size of 0 falls back to the first page rather than
    // dividing by it.
    m_CurrentChatRoomsRange = perPage > 0 ? m_CurrentChatRoom / perPage * perPage : 0;
    setNewStartPoint();
    disable();
    HudElement::initVariablesInternal();
}

// ---- Panels ----

void ChatWindow::enable() {
    // A panel chosen earlier wins. Otherwise members of an alliance get its chat, others get
    // global chat if it is shown, and failing that the alliance side, where the reminder to join
    // appears.
    if (m_ActivePanel != kChatPanelNone) return setActivePanel(m_ActivePanel);
    int panel = kChatPanelNone;
    if (AllianceManager::playerAlliance) {
        panel = kChatPanelAlliance;
    } else if (TutorialManager::showGlobalChat()) {
        panel = kChatPanelGlobal;
    } else if (AllianceManager::getAlliancesAvailable()) {
        panel = kChatPanelAlliance;
    }
    setActivePanel(panel);
    updateDisplay();
}

// Leaves m_ActivePanel untouched, which is how enable knows what to bring back.
void ChatWindow::disable() {
    if (m_GlobalChatPanel) m_GlobalChatPanel->disable();
    if (m_AllianceChatPanel) m_AllianceChatPanel->disable();
}

void ChatWindow::setActivePanel(int panel) {
    if (panel == kChatPanelNone) return;
    m_ActivePanel = panel;
    const bool global = panel == kChatPanelGlobal;
    // Choosing the alliance tab without an alliance still makes it the active panel, but shows the
    // reminder in place of the chat.
    const bool alliance = panel == kChatPanelAlliance && AllianceManager::playerAlliance;
    if (m_AllianceReminderPanel) m_AllianceReminderPanel->setVisible(panel == kChatPanelAlliance && !alliance);
    if (m_AllianceChatPanel) alliance ? m_AllianceChatPanel->enable() : m_AllianceChatPanel->disable();
    if (m_GlobalChatPanel) global ? m_GlobalChatPanel->enable() : m_GlobalChatPanel->disable();
}

void ChatWindow::onGlobalTab() {
    setActivePanel(kChatPanelGlobal);
    updateDisplay();
}

void ChatWindow::onAllianceTab() {
    setActivePanel(kChatPanelAlliance);
    updateDisplay();
}

void ChatWindow::disableGlobalChat() {
    if (!m_GlobalButton) return;
    // The flag is needed besides hiding the button, because updateDisplayInternal would otherwise
    // make it visible again.
    m_GlobalChatDisabled = true;
    m_GlobalButton->setVisible(false);
    m_GlobalButton->removeClickFunction();
}

// ---- Rooms ----

std::string ChatWindow::roomName(int button) const {
    if (!isActivePanel(kChatPanelGlobal)) return {};
    // Rooms are counted from 0 but shown from 1: on a page starting at 4, button 2 reads "7". When
    // global chat is not active the label is empty.
    return std::to_string(m_CurrentChatRoomsRange + button + 1);
}

bool ChatWindow::roomExists(int button) const {
    return m_CurrentChatRoomsRange + button < GlobalChatManager::g_TotalChatRooms;
}

void ChatWindow::onRightArrow() {
    // Moves the page only; the player stays in the current room until a room button is pressed.
    // With 12 rooms, going right from 8 gives 12 % 12 = 0.
    m_CurrentChatRoomsRange = wrapped(m_CurrentChatRoomsRange + kRoomButtonCount, GlobalChatManager::g_TotalChatRooms);
    updateDisplay();
}

void ChatWindow::onLeftArrow() {
    m_CurrentChatRoomsRange = wrapped(m_CurrentChatRoomsRange - kRoomButtonCount, GlobalChatManager::g_TotalChatRooms);
    updateDisplay();
}

void ChatWindow::onRoomButton(int button) {
    // A page can reach past the last room when the number of rooms is not a multiple of the buttons.
    if (!roomExists(button)) return;
    const int room = m_CurrentChatRoomsRange + button;
    // Pressing the current room's button must not go on, as changeRoom would clear its messages.
    if (room == m_CurrentChatRoom) return;
    m_CurrentChatRoom = room;
    changeRoom(room);
}

void ChatWindow::changeRoom(int room) {
    if (!m_GlobalChatPanel) return;
    // The extended hold and the loading state are both released in onRoomChanged, so the two
    // methods must be kept in step. The panel is tested before either is taken.
    keepExtended(true);
    HudManager::startLoading(kRoomChangeLoading);
    m_GlobalChatPanel->clearMessages();
    GlobalChatManager::setChatRoomNumber(room, completion(this, &ChatWindow::onRoomChanged));
}

void ChatWindow::onRoomChanged() {
    updateDisplay();
    HudManager::doneLoading(kRoomChangeLoading);
    keepExtended(false);
}

// ---- Sliding ----

void ChatWindow::setNewStartPoint() {
    // Records the resting position that a retraction returns to, so it must be taken while the
    // window is not extended or sliding. It is a whole number, which slideStep compares against
    // exactly.
    m_StartX = toInt(m_Display->x());
}

int ChatWindow::extendedX() const {
    const Ref<display::DisplayObjectContainer> parent = m_Display->parent();
    const double parentX = parent ? parent->x() : 0;
    // Cancels the parent's offset, scaled down, and goes one further left: a parent at 200 with a
    // scale of 2 gives -101, and no parent gives -1.
    return toInt(-parentX / Globals::s_GlobalScale) - 1;
}

void ChatWindow::extend() {
    if (m_Extended) return;
    // The panel is not enabled here; slideStep does that on arrival.
    m_Extended = true;
    startSlide();
    updateDisplay();
}

void ChatWindow::retract() {
    // While s_KeepExtended is set the request is dropped, not postponed.
    if (!m_Extended || s_KeepExtended) return;
    disable();
    m_Extended = false;
    startSlide();
    if (const auto game = Game::getInstance(); game && game->m_MainHud) game->m_MainHud->updateDisplay();
    const Ref<HudElement> owner = m_Parent.lock();
    // The owner is redrawn as well, unless it is the main HUD, which has just been done.
    if (owner && (!Game::getInstance() || owner != Game::getInstance()->m_MainHud)) owner->updateDisplay();
}

void ChatWindow::startSlide() {
    // Restarting the clock here makes the first step measure from now rather than from the end of
    // an earlier slide. The exchange adds the listener once, even when the direction turns round
    // in mid-slide.
    m_LastFrameTimeMs = static_cast<std::int64_t>(Clock::millis());
    if (!std::exchange(m_Sliding, true)) addEventListener(Event::ENTER_FRAME, this, &ChatWindow::slideStep);
}

void ChatWindow::stopSlide() {
    if (!std::exchange(m_Sliding, false)) return;
    removeEventListener(Event::ENTER_FRAME, this, &ChatWindow::slideStep);
}

void ChatWindow::slideStep() {
    const std::int64_t now = Clock::millis();
    // Movement depends on elapsed time, not on the number of frames: half a second covers half of
    // the pixels per second at any frame rate.
    const double seconds = static_cast<double>(now - m_LastFrameTimeMs) / 1000;
    m_LastFrameTimeMs = now;
    const double x = m_Display->x();
    if (m_Extended) {
        const int end = extendedX();
        // The clamp stops the window from overshooting and lands it exactly on the end, which
        // makes the equality test below dependable. The end is worked out anew on each step, so it
        // follows a parent that moves.
        m_Display->setX(std::min<double>(end, x + seconds * kExtendPixelsPerSecond));
        if (m_Display->x() != end) return;
        stopSlide();
        enable();
    } else {
        m_Display->setX(std::max<double>(m_StartX, x - seconds * kRetractPixelsPerSecond));
        if (m_Display->x() != m_StartX) return;
        stopSlide();
        // The window leaves its parent only once it is back at the start, so the whole slide can
        // be seen.
        m_Display->removeFromParent();
    }
}

void ChatWindow::onCloseTab() {
    retract();
    HudEvent event(kEventChatWindowClosed);
    // Sent at the click, without waiting for the slide to finish.
    dispatchEvent(event);
}

// ---- Drawing ----

void ChatWindow::redrawButton(ButtonElement& button, bool shown) {
    button.setVisible(shown);
    button.setEnabled(shown);
}

void ChatWindow::updateDisplayInternal() {
    const bool global = isActivePanel(kChatPanelGlobal);
    // Once disableGlobalChat has run, the tab is left alone here and stays hidden.
    if (m_GlobalButton && !m_GlobalChatDisabled) {
        m_GlobalButton->setVisible(TutorialManager::showGlobalChat());
        m_GlobalButton->setHighlit(global);
    }
    if (m_AllianceButton) {
        m_AllianceButton->setVisible(AllianceManager::getAlliancesAvailable());
        m_AllianceButton->setHighlit(isActivePanel(kChatPanelAlliance));
    }
    const bool paged = GlobalChatManager::g_TotalChatRooms > GlobalChatManager::g_ChatRoomButtonsPerPage;
    for (const auto& arrow : {m_ArrowLeftButton, m_ArrowRightButton}) {
        if (arrow) redrawButton(*arrow, paged && global);
    }
    // The index starts at -1 and is raised first, so that the continue for a missing button does
    // not shift the ones after it.
    for (int i = -1; Ref<ButtonElement> * each : roomButtons()) {
        ++i;
        ButtonElement* button = each->get();
        if (!button) continue;
        // On a page that reaches past the last room the surplus buttons are hidden: with 10 rooms
        // and a page from 8, only the first two remain.
        redrawButton(*button, global && roomExists(i));
        // Every button is put back to normal before the current room's is marked, so a mark from
        // the previous page or room does not linger. The marked one does not scale, since pressing
        // it does nothing.
        Utils::stopAtFrame(button->getDisplay(), kRoomFrameNormal);
        button->setScaleWithClick(true);
        button->setHighlit(false);
        if (global && m_CurrentChatRoomsRange + i == m_CurrentChatRoom) {
            button->setScaleWithClick(false);
            button->setHighlit(true);
            Utils::stopAtFrame(button->getDisplay(), kRoomFrameSelected);
        }
    }
}

void ChatWindow::cleanupInternal() {
    // The frame listener is removed first, so no further slide step runs on a window being taken
    // down. stopSlide does nothing if no slide is under way.
    stopSlide();
    for (const auto& button : {m_ChatButton, m_GlobalButton, m_AllianceButton, m_ArrowLeftButton, m_ArrowRightButton})
        if (button) button->removeClickFunction();
    for (const Ref<ButtonElement>* button : roomButtons())
        if (*button) (*button)->removeClickFunction();
    removeVariable(kValueInfo);
    HudElement::cleanupInternal();
}

}  // namespace driftkin
