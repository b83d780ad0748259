/*
 * Shows the alliance's messages as rows and opens a pop-up of options for the author of a tapped
 * row. Each row's message and author are bound under the row's own name, from which its widgets
 * read them. A tap climbs from the touched part to its row, is matched to a member of the alliance
 * and toggles the pop-up. m_MemberOptionsId holds the member whose options are open, or -1, and
 * decides which rows are grey, so it has to stay set until the grey is taken off again.
 */
#include "game/hud/dialog/social/ChatScrollCollection.h"

#include "engine/util/Utils.h"
#include "game/Globals.h"
#include "game/hud/HudManager.h"
#include "game/hud/dialog/alliances/AllianceMemberOptions.h"
#include "game/hud/dialog/social/ChatScrollItem.h"
#include "managers/alliances/AllianceManager.h"
#include "managers/alliances/AllianceMessageVO.h"
#include "managers/alliances/AllianceVO.h"
#include "managers/social/FriendsInfoVO.h"
#include "platform/display/DisplayObjectContainer.h"
#include "platform/display/MovieClip.h"
#include "platform/display/Stage.h"
#include "platform/display/SymbolLibrary.h"

namespace driftkin {
namespace {

/// Taps on these belong to the parts, not to the row.
constexpr const char* kPartsOfTheirOwn[] = {"ReplayButtonMC", "ConfirmButtonSmallMC", "CancelButtonMC"};
/// Below this rank the player is no member, and has no options on others.
constexpr int kLowestMemberRank = 5;
/// Between the pop-up and the list's bottom, and its right edge.
constexpr double kOptionsGap = 3;

// The name doubles as the key of the row's bindings, so it has to differ for each message: id 42
// gives "allianceChatRow42".
std::string rowName(int messageId) {
    return "allianceChatRow" + std::to_string(messageId);
}

}  // namespace

ChatScrollCollection::ChatScrollCollection(display::DisplayObject& display, const Ref<HudElement>& parent)
    : ChatRowList(display, parent, {.spacing = s_YSpacing}) {}

void ChatScrollCollection::start() {
    // Read before the base class starts and before any rows are added. repositionMemberOptions
    // uses it as the lower limit for the pop-up.
    m_ScreenBottom = m_Display->height();
    ScrollCollection::start();
}

// ---- Rows ----

void ChatScrollCollection::updateCollection() {
    showMessages(m_MessageList, [this](AllianceMessageVO& message) { return createRow(message); });
}

Ref<display::MovieClip> ChatScrollCollection::createRow(AllianceMessageVO& message) {
    const auto row = display::createSymbol(kRowSymbol);
    row->setName(rowName(message.m_Id));
    // Both bindings are made before checkDisplay sets up the row's widgets, and after the row has
    // its name, which is their key.
    addVariable(Ref<AllianceMessageVO>(&message), kValueChatMessage, row->name());
    addVariable(message.m_Author, kValueChatAuthor, row->name());
    row->setCacheAsBitmap(true);
    addScrollableObject(*row);
    HudManager::checkDisplay(row, this, isInitialised());
    // The bubble marks the rows whose author has options to offer; a message without an author
    // never shows it.
    if (const auto bubble = row->getChildByName(ChatScrollItem::kBubble))
        bubble->setVisible(message.m_Author && AllianceMemberOptions::hasValidOptionsForMember(*message.m_Author));
    return row;
}

void ChatScrollCollection::removeRow(display::MovieClip& row) {
    removeVariable(kValueChatMessage, row.name());
    removeVariable(kValueChatAuthor, row.name());
    ChatRowList::removeRow(row);
}

// ---- Member options ----

Ref<FriendsInfoVO> ChatScrollCollection::boundAuthorOfRow(const display::DisplayObject& row) const {
    for (const auto& message : m_MessageList) {
        if (rowOf(message->m_Id).get() == &row) return message->m_Author;
    }
    return nullptr;
}

// Swaps the author stored with the message for the alliance's current record. Null comes back for
// a message without an author or while no alliance is bound, and the tap then does nothing.
Ref<FriendsInfoVO> ChatScrollCollection::authorOfRow(const display::DisplayObject& row) const {
    const auto author = boundAuthorOfRow(row);
    const auto alliance = getObject<AllianceVO>(kValueAlliance);
    if (!author || !alliance) return nullptr;
    return alliance->getMember(author->friendID);
}

void ChatScrollCollection::onClick(display::MouseEvent& event) {
    const display::DisplayObject* touched = dynamic_cast<display::DisplayObject*>(event.target());
    // Climbs from the touched part towards the root. A part with its own action ends the search
    // before the row is reached, and a tap outside any row leaves touched null.
    for (; touched; touched = touched->parent().get()) {
        if (std::ranges::find(kPartsOfTheirOwn, touched->linkageName()) != std::end(kPartsOfTheirOwn)) return;
        if (touched->linkageName() == kRowSymbol) break;
    }
    if (!touched) return;
    const auto member = authorOfRow(*touched);
    if (!member) return;
    m_TouchY = touched->y();
    toggleMemberOptions(member);
}

// A second tap on the same member closes the pop-up. This works because onStageTouch leaves it
// open for a press on that member's row; if the press closed it, the tap that follows would open
// it again.
void ChatScrollCollection::toggleMemberOptions(const Ref<FriendsInfoVO>& member) {
    if (m_MemberOptionsId != -1 && member->friendID == m_MemberOptionsId) return hideMemberOptions();
    showMemberOptions(member);
}

void ChatScrollCollection::createMemberOptions() {
    // One pop-up is made at first use and then kept for every member. If the symbol does not
    // exist, m_MemberOptions stays null and showMemberOptions gives up.
    if (m_MemberOptions || !display::hasSymbol(kMemberOptionsSymbol)) return;
    const auto display = display::createSymbol(kMemberOptionsSymbol);
    display->setX(Globals::nativeStage ? Globals::nativeStage->stageWidth() / 3.0 : 0);
    getDisplayAsContainer()->addChild(display);
    HudManager::checkDisplay(display, this, isInitialised());
    m_MemberOptions = refCast<AllianceMemberOptions>(getChildElementByDisplay(*display));
    if (m_MemberOptions)
        m_MemberOptions->addEventListener(AllianceMemberOptions::kEventComplete, this,
                                          &ChatScrollCollection::onMemberOptionsComplete);
}

void ChatScrollCollection::forOtherAuthorsRows(const std::function<void(display::DisplayObject&)>& work) const {
    for (const auto& message : m_MessageList) {
        const auto row = rowOf(message->m_Id);
        if (!row) continue;
        const auto& author = message->m_Author;
        // A message without an author counts as another's, so its row turns grey as well.
        if (!author || author->friendID != m_MemberOptionsId) work(*row);
    }
}

void ChatScrollCollection::showMemberOptions(const Ref<FriendsInfoVO>& member) {
    if (m_MemberOptionsId != -1 && member->friendID == m_MemberOptionsId) return;
    createMemberOptions();
    // Takes the grey of the previous member off while the old id is still known. It also means
    // that a tap which earns no pop-up, such as one on the player's own row, closes the open one.
    hideMemberOptions();
    if (!m_MemberOptions) return;
    if (member->friendID == Globals::playerID || AllianceManager::playerAllianceRank >= kLowestMemberRank) return;
    // Set before the redraw and the greying: repositionMemberOptions does nothing while the id is
    // -1, and forOtherAuthorsRows compares against it.
    m_MemberOptionsId = member->friendID;
    addVariable(member, kValueFriend, m_MemberOptions->getDisplay()->name());
    m_MemberOptions->updateDisplay();
    forOtherAuthorsRows(addGreying);
    listenToStage();
}

void ChatScrollCollection::repositionMemberOptions() {
    if (m_MemberOptionsId == -1 || !m_MemberOptions) return;
    const auto background = m_MemberOptions->background();
    const auto& shown = background ? *background : *m_MemberOptions->getDisplay();
    // Lifts a pop-up that would reach below the list. With the bottom at 400, a height of 150 and
    // a touch at 300, the excess is 50, so the pop-up moves up by 53 to 247 and ends at 397.
    if (m_TouchY + shown.height() > m_ScreenBottom)
        m_TouchY -= m_TouchY + shown.height() - m_ScreenBottom + kOptionsGap;
    m_MemberOptions->getDisplay()->setY(m_TouchY);
    m_MemberOptions->getDisplay()->setX(memberOptionsX(shown.width()));
}

// The options first stand at a third of the stage's width, which on most windows lies past the list's right edge. A
// button inside a list counts only a press that the list itself accepted, and the list accepts only presses inside
// its window: out there the options were seen but their buttons never answered. So they are pulled in far enough to
// end inside the window, where they are seen and tapped.
double ChatScrollCollection::memberOptionsX(double width) const {
    const double third = Globals::nativeStage ? Globals::nativeStage->stageWidth() / 3.0 : 0;
    if (!m_MaskObject) return third;
    const Rect window = m_MaskObject->getBounds(m_Display);
    // With a stage 900 wide, a window from 0 to 400 and options 150 wide, the third is 300 but the
    // limit is 247, so 247 is used. Options wider than the window start at its left edge.
    return std::max(window.left(), std::min(third, window.right() - width - kOptionsGap));
}

void ChatScrollCollection::hideMemberOptions() {
    // Also guards the filters: a second call would find no grey to remove and would take the rows'
    // own last filters instead.
    if (m_MemberOptionsId == -1) return;
    stopListeningToStage();
    forOtherAuthorsRows(removeLastFilter);
    if (m_MemberOptions) {
        addVariable(nullptr, kValueFriend, m_MemberOptions->getDisplay()->name());
        m_MemberOptions->updateDisplay();
    }
    // Reset last, because forOtherAuthorsRows needs the old id to find the same rows that were
    // greyed.
    m_MemberOptionsId = -1;
}

void ChatScrollCollection::onStageTouch(display::MouseEvent& event) {
    const auto* touched = dynamic_cast<display::DisplayObject*>(event.target());
    // A press on the pop-up itself must leave it open, or its buttons would lose it before the tap
    // is complete.
    if (m_MemberOptions && touched && m_MemberOptions->getDisplayAsContainer()->contains(*touched)) return;
    for (; touched; touched = touched->parent().get()) {
        if (touched->linkageName() != kRowSymbol) continue;
        const auto member = authorOfRow(*touched);
        if (member && member->friendID == m_MemberOptionsId) return;
        break;
    }
    hideMemberOptions();
}

void ChatScrollCollection::onMemberOptionsComplete() {
    hideMemberOptions();
}

void ChatScrollCollection::destroyMemberOptions() {
    if (!m_MemberOptions) return;
    hideMemberOptions();
    // The local reference keeps the options alive through the steps below, while the member is
    // already null for anything that looks at it meanwhile.
    const Ref<AllianceMemberOptions> options = std::exchange(m_MemberOptions, nullptr);
    removeVariable(kValueFriend, options->getDisplay()->name());
    removeChildElement(*options);
    options->getDisplay()->removeFromParent();
    options->removeEventListener(AllianceMemberOptions::kEventComplete, this,
                                 &ChatScrollCollection::onMemberOptionsComplete);
    options->cleanup();
}

void ChatScrollCollection::cleanupInternal() {
    // Goes first, because taking the grey off needs both the rows and m_MessageList, which the
    // next two steps empty.
    destroyMemberOptions();
    clearRows();
    m_MessageList.clear();
    ChatRowList::cleanupInternal();
}

}  // namespace driftkin
