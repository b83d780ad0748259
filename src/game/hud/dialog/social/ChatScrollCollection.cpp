#include "game/hud/dialog/social/ChatScrollCollection.h"

#include "engine/util/Utils.h"
#include "game/Globals.h"
#include "game/challenge/ChallengeMap.h"
#include "game/hud/HudCreationManager.h"
#include "game/hud/HudManager.h"
#include "game/hud/buttons/ButtonElement.h"
#include "game/hud/common/HudText.h"
#include "game/hud/common/ReplayShare.h"
#include "game/hud/dialog/alliances/AllianceMemberOptions.h"
#include "game/hud/main/MainHud.h"
#include "game/hud/social/ChatWindow.h"
#include "game/screen/Game.h"
#include "managers/alliances/AllianceManager.h"
#include "managers/alliances/AllianceMessageVO.h"
#include "managers/alliances/AllianceVO.h"
#include "managers/alliances/ChallengeStateVO.h"
#include "managers/data/LocalizationManager.h"
#include "managers/social/FriendsInfoVO.h"
#include "managers/social/PlayerInfoManager.h"
#include "managers/social/PlayerInfoVO.h"
#include "managers/social/PlayerTitleManager.h"
#include "platform/display/DisplayObjectContainer.h"
#include "platform/display/MovieClip.h"
#include "platform/display/Stage.h"
#include "platform/display/SymbolLibrary.h"
#include "platform/display/TextField.h"

namespace driftkin {
namespace {

/// Taps on these belong to the parts, not to the row.
constexpr const char* kPartsOfTheirOwn[] = {"ReplayButtonMC", "ConfirmButtonSmallMC", "CancelButtonMC"};
/// Below this rank the player is no member, and has no options on others.
constexpr int kLowestMemberRank = 5;
constexpr int kRankCadet = 4;
constexpr int kRankRejected = 9;
/// Between the pop-up and the list's bottom.
constexpr double kOptionsBottomGap = 3;

std::string rowName(int messageId) {
    return "allianceChatRow" + std::to_string(messageId);
}

}  // namespace

ChatScrollCollection::ChatScrollCollection(display::DisplayObject& display, const Ref<HudElement>& parent)
    : ChatRowList(display, parent, {.spacing = s_YSpacing}) {}

void ChatScrollCollection::start() {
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
    addVariable(Ref<AllianceMessageVO>(&message), kValueChatMessage, row->name());
    addVariable(message.m_Author, kValueChatAuthor, row->name());
    row->setCacheAsBitmap(true);
    addScrollableObject(*row);
    HudManager::checkDisplay(row, this, isInitialised());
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

Ref<FriendsInfoVO> ChatScrollCollection::authorOfRow(const display::DisplayObject& row) const {
    const auto author = boundAuthorOfRow(row);
    const auto alliance = getObject<AllianceVO>(kValueAlliance);
    if (!author || !alliance) return nullptr;
    return alliance->getMember(author->friendID);
}

void ChatScrollCollection::onClick(display::MouseEvent& event) {
    const display::DisplayObject* touched = dynamic_cast<display::DisplayObject*>(event.target());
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

void ChatScrollCollection::toggleMemberOptions(const Ref<FriendsInfoVO>& member) {
    if (m_MemberOptionsId != -1 && member->friendID == m_MemberOptionsId) return hideMemberOptions();
    showMemberOptions(member);
}

void ChatScrollCollection::createMemberOptions() {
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
        if (!author || author->friendID != m_MemberOptionsId) work(*row);
    }
}

void ChatScrollCollection::showMemberOptions(const Ref<FriendsInfoVO>& member) {
    if (m_MemberOptionsId != -1 && member->friendID == m_MemberOptionsId) return;
    createMemberOptions();
    hideMemberOptions();
    if (!m_MemberOptions) return;
    if (member->friendID == Globals::playerID || AllianceManager::playerAllianceRank >= kLowestMemberRank) return;
    m_MemberOptionsId = member->friendID;
    addVariable(member, kValueFriend, m_MemberOptions->getDisplay()->name());
    m_MemberOptions->updateDisplay();
    forOtherAuthorsRows(addGreying);
    listenToStage();
}

void ChatScrollCollection::repositionMemberOptions() {
    if (m_MemberOptionsId == -1 || !m_MemberOptions) return;
    const auto background = m_MemberOptions->background();
    const double height = background ? background->height() : m_MemberOptions->getDisplay()->height();
    if (m_TouchY + height > m_ScreenBottom) m_TouchY -= m_TouchY + height - m_ScreenBottom + kOptionsBottomGap;
    m_MemberOptions->getDisplay()->setY(m_TouchY);
}

void ChatScrollCollection::hideMemberOptions() {
    if (m_MemberOptionsId == -1) return;
    stopListeningToStage();
    forOtherAuthorsRows(removeLastFilter);
    if (m_MemberOptions) {
        addVariable(nullptr, kValueFriend, m_MemberOptions->getDisplay()->name());
        m_MemberOptions->updateDisplay();
    }
    m_MemberOptionsId = -1;
}

void ChatScrollCollection::onStageTouch(display::MouseEvent& event) {
    const auto* touched = dynamic_cast<display::DisplayObject*>(event.target());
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
    const Ref<AllianceMemberOptions> options = std::exchange(m_MemberOptions, nullptr);
    removeVariable(kValueFriend, options->getDisplay()->name());
    removeChildElement(*options);
    options->getDisplay()->removeFromParent();
    options->removeEventListener(AllianceMemberOptions::kEventComplete, this,
                                 &ChatScrollCollection::onMemberOptionsComplete);
    options->cleanup();
}

void ChatScrollCollection::cleanupInternal() {
    destroyMemberOptions();
    clearRows();
    m_MessageList.clear();
    ChatRowList::cleanupInternal();
}

// ---- A row ----

void ChatScrollItem::start() {
    HudElement::start();
    m_AcceptButton = getChildElementByDisplayType<ButtonElement>(kAcceptButton);
    if (m_AcceptButton) m_AcceptButton->addClickFunction(weakly(this, &ChatScrollItem::onAccept));
    m_DeclineButton = getChildElementByDisplayType<ButtonElement>(kDeclineButton);
    if (m_DeclineButton) m_DeclineButton->addClickFunction(weakly(this, &ChatScrollItem::onDecline));
    m_PlanetProfile = findChild<ButtonElement>(kPlanetLink);
    if (m_PlanetProfile) m_PlanetProfile->addClickFunction(weakly(this, &ChatScrollItem::onPlanetLink));
    m_Background = Utils::getChildByType(m_Display, kBackgroundSymbol);
    if (m_Background) {
        m_OriginalBackgroundSize = m_Background->height();
        s_OriginalColorTransform = m_Background->colorTransform();
    }
    m_Title = findChild<HudText>(kTitleText);
    if (m_Title) m_Title->setVisible(false);
    m_ContentText = findChild<HudText>(kContentText);
    if (m_ContentText) {
        m_ContentText->textField().setAutoSize(display::TextField::kAutoSizeLeft);
        m_ContentText->setOnSet(weakly(this, &ChatScrollItem::layOut));
    }
}

Ref<AllianceMessageVO> ChatScrollItem::message() const {
    return getObject<AllianceMessageVO>(kValueChatMessage);
}

int ChatScrollItem::authorTitle() const {
    const auto bound = message();
    if (!bound || !bound->m_Author) return -1;
    const auto info = PlayerInfoManager::getCachedPlayerInfo(bound->m_Author->friendID);
    return info && PlayerTitleManager::isValidTitleIndex(info->m_PlayerTitle) ? info->m_PlayerTitle : -1;
}

bool ChatScrollItem::showsTitle() const {
    return m_Title && m_Title->getDisplay()->visible();
}

void ChatScrollItem::initVariablesInternal() {
    HudElement::initVariablesInternal();
    m_Message = message();
    if (m_Title && authorTitle() >= 0) PlayerTitleManager::setTitleColors(*this, authorTitle());
}

bool ChatScrollItem::showsResponseButtons() const {
    if (!m_Message || m_ResponseSubmitted) return false;
    if (m_Message->m_Type == AllianceMessageVO::kMessageTypeRequest) return true;
    return m_Message->m_Type == AllianceMessageVO::kMessageTypeJoinRequest && m_Message->m_Author &&
           AllianceManager::rankHasAdminPrivs(AllianceManager::playerAllianceRank);
}

void ChatScrollItem::updateDisplayInternal() {
    m_Message = message();
    if (!m_Message) return;
    const bool respond = showsResponseButtons();
    for (const auto& button : {m_AcceptButton, m_DeclineButton}) {
        if (button) button->setVisible(respond);
    }
    if (m_PlanetProfile) {
        const auto state = AllianceManager::getChallengeState();
        const bool linked = state && AllianceManager::isInAllianceChallenge() &&
                            m_Message->getChallengePlanetId() != -1 &&
                            m_Message->getChallengeId() == state->m_ChallengeId;
        m_PlanetProfile->setVisible(linked);
        m_PlanetProfile->setEnabled(linked);
    }
    if (const auto age = findChild(kAgeText)) age->setVisible(!respond);
    if (m_Message->m_Type == AllianceMessageVO::kMessageTypeReplay && !m_ReplayShare) addReplayCard();
    if (!m_Title) return;
    const int title = authorTitle();
    if (!showsTitle() && title >= 0) {
        PlayerTitleManager::setTitleColors(*this, title);
    } else if (showsTitle() && title < 0) {
        PlayerTitleManager::removeTitleColors(*this, s_OriginalColorTransform);
    } else {
        return;
    }
    askForRelayout();
    layOut();
}

void ChatScrollItem::addReplayCard() {
    const auto card = display::createSymbol(kReplayCardSymbol);
    card->setX(kReplayCardX);
    getDisplayAsContainer()->addChild(card);
    HudManager::checkDisplay(card, this, isInitialised());
    m_ReplayShare = getChildElementByDisplay<ReplayShare>(*card);
    layOut();
}

void ChatScrollItem::layOut() {
    if (!m_ContentText || !m_Background) return;
    const display::DisplayObject& content = *m_ContentText->getDisplay();
    double bottom = content.y() + content.height();
    if (m_ReplayShare) {
        display::DisplayObject& card = *m_ReplayShare->getDisplay();
        card.setY(bottom);
        bottom = card.y() + card.height();
    }
    bottom += kBottomMargin;
    m_Background->setHeight(std::max(bottom, m_OriginalBackgroundSize));
    if (bottom != m_OriginalBackgroundSize) askForRelayout();
}

void ChatScrollItem::askForRelayout() {
    if (const auto list = getParentByType<ChatScrollCollection>()) list->setNeedsReposition();
}

// ---- Answering a request to join ----

void ChatScrollItem::onAccept() {
    if (!m_Message || !m_Message->m_Author) return;
    if (m_Message->m_Type == AllianceMessageVO::kMessageTypeJoinRequest) {
        if (!AllianceManager::canAddMember()) {
            HudCreationManager::allianceInfoDialog(LocalizationManager::msg("alliance"),
                                                   LocalizationManager::msg("alliance_max_players"));
            return;
        }
        m_ResponseSubmitted = true;
        AllianceManager::changeMemberRank(*m_Message->m_Author, kRankCadet, false);
    }
    updateDisplay();
}

void ChatScrollItem::onDecline() {
    if (!m_Message || !m_Message->m_Author) return;
    if (m_Message->m_Type == AllianceMessageVO::kMessageTypeJoinRequest) {
        m_ResponseSubmitted = true;
        AllianceManager::changeMemberRank(*m_Message->m_Author, kRankRejected, false);
    }
    updateDisplay();
}

// ---- The planet link ----

void ChatScrollItem::onPlanetLink() {
    if (!m_Message) return;
    const auto map = AllianceManager::getChallengeMap();
    const auto planet = map ? map->getPlanet(m_Message->getChallengePlanetId()) : nullptr;
    if (!planet) return;
    // The chat of the challenge's own screen moves its map; the homeworld's opens the map first.
    const auto window = getParentByType<ChatWindow>();
    const auto owner = window ? window->m_Parent.lock() : nullptr;
    const auto game = Game::getInstance();
    const bool onChallengeScreen = owner && (!game || owner != Ref<HudElement>(game->m_MainHud));
    if (onChallengeScreen) {
        // The challenge's screen keeps its map under the chat: the chat makes way for the planet's information.
        AllianceManager::scrollToPlanetOnMap(*planet);
        AllianceManager::setChallengeMapEnabled(false);
        AllianceManager::viewChallengePlanet(planet, true);
    } else {
        AllianceManager::showChallengeMap(planet, AllianceManager::kShowChallengeMapShowPlanetInfo, true);
    }
}

void ChatScrollItem::cleanupInternal() {
    for (const auto& button : {m_AcceptButton, m_DeclineButton, m_PlanetProfile}) {
        if (button) button->removeClickFunction();
    }
    if (m_ContentText) m_ContentText->setOnSet(nullptr);
    HudElement::cleanupInternal();
}

}  // namespace driftkin
