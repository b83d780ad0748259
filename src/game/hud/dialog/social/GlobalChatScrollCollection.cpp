/*
 * Shows the global chat as a list of rows and opens one shared options pop-up for a tapped
 * message. Each message is bound under the name of its row, and whether it is reported or muted
 * decides its text and greying when the row is made. While the pop-up is open,
 * `m_GlobalChatOptionsId` holds the author's id, the list is disabled and a listener on the stage
 * waits for a touch outside; -1 means that it is closed. Showing and hiding must mirror each
 * other, because the greying put on the other rows is taken off again by the same test.
 */
#include "game/hud/dialog/social/GlobalChatScrollCollection.h"

#include "engine/util/Utils.h"
#include "game/Globals.h"
#include "game/hud/HudManager.h"
#include "game/hud/dialog/social/GlobalChatOptions.h"
#include "game/hud/dialog/social/GlobalChatScrollItem.h"
#include "game/player/Player.h"
#include "managers/data/LocalizationManager.h"
#include "managers/data/Macro.h"
#include "managers/network/TimeManager.h"
#include "managers/social/ChatMessageVO.h"
#include "managers/social/GlobalChatManager.h"
#include "platform/display/DisplayObjectContainer.h"
#include "platform/display/MovieClip.h"
#include "platform/display/Stage.h"
#include "platform/display/SymbolLibrary.h"

namespace driftkin {
namespace {

constexpr char kReportedText[] = "report_message";
constexpr char kMutedText[] = "muted_player";
constexpr char kOptionsComplete[] = "complete";
/// The typing field of the chat panel that holds the list, down to which a tall pop-up of options may reach.
constexpr char kPanelInputName[] = "input";

int reportThreshold() {
    return toInt(Macro::getVal(Macro::kMaxFlagInappropriateCount));
}

bool isMuted(std::int64_t authorId) {
    return Player::player && Player::player->isPlayerMuted(authorId);
}

// Message 42 gets "globalChatRow42". The name also keys the binding of the message, so it must be
// unique within the list.
std::string rowName(int messageId) {
    return "globalChatRow" + std::to_string(messageId);
}

}  // namespace

// ---- How a row shows its message ----

void GlobalChatScrollCollection::replaceMessageContent(GlobalChatMessageVO& message, const std::string& key) {
    // Only the shown text changes. `m_OriginalContent` keeps what the author wrote, from which
    // `createRow` restores it after an unmute.
    message.m_Content = LocalizationManager::msg(key);
}

void GlobalChatScrollCollection::flagMessageAsInappropriate(GlobalChatMessageVO& message) {
    // Lifting the count to the threshold makes `isReported` true from now on: with a threshold of
    // 3 the count becomes 3, and the test is "at least".
    message.m_FlagCount = reportThreshold();
}

void GlobalChatScrollCollection::displayMessageAsInappropriate(display::DisplayObject& row) {
    if (const auto container = dynamic_cast<display::DisplayObjectContainer*>(&row)) {
        if (const auto button = container->getChildByName(kOptionsButtonName)) button->setVisible(false);
    }
    // A row that already has a filter gets no second greying, so the two do not stack.
    if (row.filters().empty()) addGreying(row);
}

void GlobalChatScrollCollection::displayMessageAsMuted(display::DisplayObject& row) {
    if (row.filters().empty()) addGreying(row);
}

void GlobalChatScrollCollection::displayMessageAsNormal(display::DisplayObject& row) {
    // Drops every filter of the row, not just the last, so it is meant for rows that should end up
    // with no greying at all.
    row.setFilters({});
}

// A message counts as reported once enough flags have gathered, or as soon as this player can no
// longer report it. Without a player only the flags decide.
bool GlobalChatScrollCollection::isReported(const GlobalChatMessageVO& message) {
    if (message.m_FlagCount >= reportThreshold()) return true;
    return Player::player && !Player::player->canReportGlobalChatMessage(message.m_Id);
}

// ---- The list ----

GlobalChatScrollCollection::GlobalChatScrollCollection(display::DisplayObject& display, const Ref<HudElement>& parent)
    : ChatRowList(display, parent, {.spacing = kYSpacing * Globals::s_GlobalScale, .keepEndInView = true}) {}

void GlobalChatScrollCollection::start() {
    ChatRowList::start();
    // The list started last becomes the current one; older lists may still be subscribed, but they
    // ignore the mute signals.
    s_CurrentCollection = this;
    GlobalChatManager::playerMuted.add(this, &GlobalChatScrollCollection::onPlayerMuted);
    GlobalChatManager::playerUnmuted.add(this, &GlobalChatScrollCollection::onPlayerUnmuted);
}

void GlobalChatScrollCollection::updateCollection() {
    showMessages(m_MessageList, [this](GlobalChatMessageVO& message) { return createRow(message); });
}

// Being reported outranks being muted, so a reported message of a muted author shows the report
// text and loses its options button. The system's own text is left untouched, while other messages
// get their original text back.
Ref<display::MovieClip> GlobalChatScrollCollection::createRow(GlobalChatMessageVO& message) {
    const auto row = display::createSymbol(kRowSymbol);
    row->setName(rowName(message.m_Id));
    if (isReported(message)) {
        replaceMessageContent(message, kReportedText);
        flagMessageAsInappropriate(message);
        displayMessageAsInappropriate(*row);
    } else if (isMuted(message.m_AuthorId)) {
        replaceMessageContent(message, kMutedText);
        displayMessageAsMuted(*row);
    } else if (message.m_Type != GlobalChatMessageVO::kMessageTypeSystem) {
        message.m_Content = message.m_OriginalContent;
    }
    // There is nothing to report or mute about one's own messages or the system's, and `onClick`
    // opens no options where the button is hidden.
    if (message.m_AuthorId == Globals::playerID || message.m_Type == GlobalChatMessageVO::kMessageTypeSystem) {
        if (const auto button = row->getChildByName(kOptionsButtonName)) button->setVisible(false);
    }
    // Bound before `checkDisplay` sets up the row's elements, and under the name by which
    // `removeRow` takes the binding away.
    addVariable(Ref<GlobalChatMessageVO>(&message), kValueChatMessage, row->name());
    row->setCacheAsBitmap(true);
    addScrollableObject(*row);
    HudManager::checkDisplay(row, this, isInitialised());
    return row;
}

void GlobalChatScrollCollection::removeRow(display::MovieClip& row) {
    // Done while the row is still part of the list, before the base class takes it out.
    removeVariable(kValueChatMessage, row.name());
    ChatRowList::removeRow(row);
}

Ref<GlobalChatScrollItem> GlobalChatScrollCollection::getGlobalChatScrollItem(int msgId) const {
    const auto row = getGlobalChatScrollItemMC(msgId);
    return row ? getChildElementByDisplay<GlobalChatScrollItem>(*row) : nullptr;
}

// Compares the rows themselves, not their names; null when no message in the list has this row.
Ref<GlobalChatMessageVO> GlobalChatScrollCollection::messageOfRow(const display::DisplayObject& row) const {
    for (const auto& message : m_MessageList) {
        if (getGlobalChatScrollItemMC(message->m_Id).get() == &row) return message;
    }
    return nullptr;
}

void GlobalChatScrollCollection::clearMessages() {
    clearRows();
    m_MessageList.clear();
}

// ---- Muting ----

void GlobalChatScrollCollection::onPlayerMuted(std::int64_t id) {
    // Each started list hears the signal, but only the current one changes its rows.
    if (s_CurrentCollection.lock().get() != this) return;
    for (const auto& message : m_MessageList) {
        // Reported rows are grey already, and they must stay grey when their author is unmuted, so
        // both handlers pass over them.
        if (message->m_AuthorId != id || isReported(*message)) continue;
        if (const auto row = getGlobalChatScrollItemMC(message->m_Id)) displayMessageAsMuted(*row);
    }
}

void GlobalChatScrollCollection::onPlayerUnmuted(std::int64_t id) {
    if (s_CurrentCollection.lock().get() != this) return;
    for (const auto& message : m_MessageList) {
        if (message->m_AuthorId != id || isReported(*message)) continue;
        if (const auto row = getGlobalChatScrollItemMC(message->m_Id)) displayMessageAsNormal(*row);
    }
}

// ---- The options of a message ----

void GlobalChatScrollCollection::onClick(display::MouseEvent& event) {
    // The press that closed the options may also reach the list, which takes touches again once they are closed.
    if (m_LastDownEvent == m_ClosedByPressAt) return;
    // Climbs from whatever was touched, such as a text or a button, to the row around it; a touch
    // outside the rows ends at null.
    const auto* touched = dynamic_cast<display::DisplayObject*>(event.target());
    while (touched && touched->linkageName() != kRowSymbol) touched = touched->parent().get();
    if (!touched) return;
    const auto row = getGlobalChatScrollItemMC(idOfRow(*touched));
    const Ref<GlobalChatMessageVO> message = row ? messageOfRow(*row) : nullptr;
    if (!message) return;
    // A greyed row is drawn as one picture, so the tap is judged by where its options button lies.
    const auto button = row->getChildByName(kOptionsButtonName);
    if (!button || !button->visible() || button->linkageName() != kOptionsButtonSymbol) return;
    if (!button->getBounds(Globals::nativeStage).contains({event.stageX, event.stageY})) return;
    // Compares authors, not messages: tapping the button on another message of the same author
    // also closes the options.
    if (m_GlobalChatOptionsId == message->m_AuthorId) return hideGlobalChatOptions();
    showGlobalChatOptions(*message, *row, *button);
}

// The pop-up's display goes into the panel around the list, so that it can reach past the list's
// edge, yet its element becomes a child of this list. That is how the pop-up finds the list as its
// parent.
void GlobalChatScrollCollection::createGlobalChatOptions(double x) {
    const Ref<HudElement> panel = m_Parent.lock();
    const auto holder = panel ? panel->getDisplayAsContainer() : getDisplayAsContainer();
    const auto display = display::createSymbol(kOptionsSymbol);
    display->setX(x);
    holder->addChild(display);
    HudManager::checkDisplay(display, this, isInitialised());
    m_GlobalChatOptions = getChildElementByDisplay<GlobalChatOptions>(*display);
    if (m_GlobalChatOptions)
        m_GlobalChatOptions->addEventListener(kOptionsComplete, this, &GlobalChatScrollCollection::onOptionsComplete);
}

// With the options open for author 7 and author 8 muted, an unreported message of author 9 is
// greyed, and those of 7 and 8 are not. The answer depends on `m_GlobalChatOptionsId`, so it holds
// only while that id is set.
bool GlobalChatScrollCollection::greyedByOptions(const GlobalChatMessageVO& message) const {
    return !isReported(message) && message.m_AuthorId != m_GlobalChatOptionsId && !isMuted(message.m_AuthorId);
}

void GlobalChatScrollCollection::showGlobalChatOptions(GlobalChatMessageVO& message, display::MovieClip& row,
                                                       display::DisplayObject& button) {
    if (!m_GlobalChatOptions) createGlobalChatOptions(button.x());
    if (!m_GlobalChatOptions) return;
    // Closes the options of the previous author first, while the old id still tells which rows
    // were greyed for them.
    hideGlobalChatOptions();
    if (message.m_AuthorId == Globals::playerID) return;
    m_GlobalChatOptionsId = message.m_AuthorId;
    // The messages of a muted author are grey themselves, so the others are not greyed to set them
    // off.
    if (!isMuted(message.m_AuthorId)) {
        for (const auto& shown : m_MessageList) {
            if (!greyedByOptions(*shown)) continue;
            if (const auto other = getGlobalChatScrollItemMC(shown->m_Id)) addGreying(*other);
        }
    }
    const auto popup = m_GlobalChatOptions->getDisplay();
    addVariable(Ref<GlobalChatMessageVO>(&message), kValueChatMessage, popup->name());
    // Below the row's button, in the coordinates of the panel that holds the pop-up, and inside the list where it
    // fits. One taller than the list, as the options of staff can be, ends where the panel's typing field ends, and
    // rises over what stands above the list only as far as it must, so that all of it shows inside the window.
    if (const auto holder = popup->parent()) {
        // The row and the pop-up have different parents, so the row's position goes through global
        // coordinates into those of the holder.
        const Point rowTop = holder->globalToLocal(row.parent()->localToGlobal({0, row.y()}));
        const Rect area = m_Display->getBounds(holder);
        // The backdrop is what shows: the buttons of rights the player lacks are hidden below it.
        const auto backdrop = Utils::getChildByType(popup, GlobalChatOptions::kBackgroundSymbol);
        const double height = backdrop ? backdrop->height() : popup->height();
        // The furthest down that the top of the pop-up may lie. For a list from 100 to 400 and a
        // height of 120 this is 280, so a wish for 395 near the lower edge becomes 280.
        double lowest = area.bottom() - height;
        if (lowest < area.top()) {
            const auto field = Utils::getChildByName(holder, kPanelInputName);
            // For a list from 100 to 400, a height of 350 gives 50, above the list's top. If the
            // typing field ends at 440 the result is 90, and the pop-up runs from 90 to 440.
            lowest = (field ? std::max(area.bottom(), field->getBounds(holder).bottom()) : area.bottom()) - height;
        }
        // The lower bound takes the smaller of the two values because `std::clamp` needs its
        // bounds in order, and `lowest` can still lie above the list.
        popup->setY(std::clamp(rowTop.y + row.height() + button.y(), std::min(area.top(), lowest), lowest));
        // Kept within the right edge first and the left edge last, so a pop-up wider than the list
        // lines up on the left.
        popup->setX(std::max(area.left(), std::min(area.left() + button.x(), area.right() - popup->width())));
    }
    // The update makes the pop-up visible now that a message is bound. Listening starts last, when
    // the author's id is set, since `beginListen` does nothing without it.
    m_GlobalChatOptions->updateDisplay();
    disable();
    beginListen();
}

// May be called at any time; with no options open it returns at once, so `enable` and the removal
// of filters run only after a matching show.
void GlobalChatScrollCollection::hideGlobalChatOptions() {
    if (m_GlobalChatOptionsId == -1) return;
    stopListen();
    for (const auto& shown : m_MessageList) {
        if (!greyedByOptions(*shown)) continue;
        if (const auto row = getGlobalChatScrollItemMC(shown->m_Id)) removeLastFilter(*row);
    }
    enable();
    if (m_GlobalChatOptions) {
        // The pop-up is kept for the next message. Binding null makes it hide itself at this
        // update.
        addVariable(nullptr, kValueChatMessage, m_GlobalChatOptions->getDisplay()->name());
        m_GlobalChatOptions->updateDisplay();
    }
    // Reset last, because `greyedByOptions` above needs the id to pick the rows.
    m_GlobalChatOptionsId = -1;
}

void GlobalChatScrollCollection::onOptionsComplete() {
    hideGlobalChatOptions();
}

void GlobalChatScrollCollection::beginListen() {
    // Also called when a staff dialog closes, by which time the options may have been closed.
    if (m_GlobalChatOptionsId != -1) listenToStage();
}

void GlobalChatScrollCollection::stopListen() {
    stopListeningToStage();
}

void GlobalChatScrollCollection::onStageTouch(display::MouseEvent& event) {
    if (!m_GlobalChatOptions) return;
    const auto* touched = dynamic_cast<display::DisplayObject*>(event.target());
    // Touches inside the pop-up are left to its own buttons.
    if (touched && m_GlobalChatOptions->getDisplayAsContainer()->contains(*touched)) return;
    // Remembered so that `onClick` can recognise the same press and does not open options with it.
    m_ClosedByPressAt = TimeManager::getTime();
    hideGlobalChatOptions();
}

void GlobalChatScrollCollection::destroyGlobalChatOptions() {
    if (!m_GlobalChatOptions) return;
    // Must come before the member is emptied, since hiding unbinds the message through it and
    // takes the greying off the rows.
    hideGlobalChatOptions();
    const Ref<GlobalChatOptions> options = std::exchange(m_GlobalChatOptions, nullptr);
    removeVariable(kValueChatMessage, options->getDisplay()->name());
    removeChildElement(*options);
    options->getDisplay()->removeFromParent();
    options->removeEventListener(kOptionsComplete, this, &GlobalChatScrollCollection::onOptionsComplete);
    options->cleanup();
}

void GlobalChatScrollCollection::cleanupInternal() {
    // Comes before the messages are cleared, because hiding the options walks the message list to
    // find the greyed rows.
    destroyGlobalChatOptions();
    clearMessages();
    GlobalChatManager::playerMuted.remove(this, &GlobalChatScrollCollection::onPlayerMuted);
    GlobalChatManager::playerUnmuted.remove(this, &GlobalChatScrollCollection::onPlayerUnmuted);
    // Another list may have started meanwhile and become the current one; it must not be unset by
    // this one.
    if (s_CurrentCollection.lock().get() == this) s_CurrentCollection = nullptr;
    ChatRowList::cleanupInternal();
}

}  // namespace driftkin
