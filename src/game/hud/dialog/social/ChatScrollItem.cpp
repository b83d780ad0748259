/*
 * Drives one row of the alliance chat from the message bound to it: its title colours, answer
 * buttons, planet link and replay card. Each redraw reads the message again and keeps it in
 * m_Message, which the click handlers then use. Whatever changes the row's height goes through
 * layOut, which fits the background and asks the surrounding list to move the rows. Answering a
 * join request sets m_ResponseSubmitted, and this hides the buttons for as long as the row lives.
 */
#include "game/hud/dialog/social/ChatScrollItem.h"

#include "engine/util/Utils.h"
#include "game/challenge/ChallengeMap.h"
#include "game/hud/HudCreationManager.h"
#include "game/hud/HudManager.h"
#include "game/hud/buttons/ButtonElement.h"
#include "game/hud/common/HudText.h"
#include "game/hud/common/ReplayShare.h"
#include "game/hud/dialog/social/ChatScrollCollection.h"
#include "game/hud/main/MainHud.h"
#include "game/hud/social/ChatWindow.h"
#include "game/screen/Game.h"
#include "managers/alliances/AllianceManager.h"
#include "managers/alliances/AllianceMessageVO.h"
#include "managers/alliances/ChallengeStateVO.h"
#include "managers/data/LocalizationManager.h"
#include "managers/social/FriendsInfoVO.h"
#include "managers/social/PlayerInfoManager.h"
#include "managers/social/PlayerInfoVO.h"
#include "managers/social/PlayerTitleManager.h"
#include "platform/display/DisplayObjectContainer.h"
#include "platform/display/SymbolLibrary.h"
#include "platform/display/TextField.h"

namespace driftkin {
namespace {

// The ranks that onAccept and onDecline hand to changeMemberRank for the author of a join request.
constexpr int kRankCadet = 4;
constexpr int kRankRejected = 9;

}  // namespace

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
        // The height as drawn is the least that layOut gives the background, so it must be read
        // before any text stretches it.
        m_OriginalBackgroundSize = m_Background->height();
        s_OriginalColorTransform = m_Background->colorTransform();
    }
    m_Title = findChild<HudText>(kTitleText);
    // The visibility of the title is also the row's record of whether title colours are on, as
    // showsTitle reads it.
    if (m_Title) m_Title->setVisible(false);
    m_ContentText = findChild<HudText>(kContentText);
    if (m_ContentText) {
        // Lets the field grow with its text, so that its height tells layOut how much room the
        // message takes.
        m_ContentText->textField().setAutoSize(display::TextField::kAutoSizeLeft);
        m_ContentText->setOnSet(weakly(this, &ChatScrollItem::layOut));
    }
}

Ref<AllianceMessageVO> ChatScrollItem::message() const {
    return getObject<AllianceMessageVO>(kValueChatMessage);
}

// Gives -1 whenever there is nothing to show: no message or author, no cached information about
// the player, or an index that is not valid. Callers therefore only test for 0 or more.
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

// A plain request offers its buttons to everyone. A join request needs an author to act on and a
// player whose rank has admin privileges.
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
        // The link works only during a challenge, for a message that names a planet (-1 means
        // none) and belongs to that same challenge. Messages from an earlier challenge keep no
        // link.
        const bool linked = state && AllianceManager::isInAllianceChallenge() &&
                            m_Message->getChallengePlanetId() != -1 &&
                            m_Message->getChallengeId() == state->m_ChallengeId;
        m_PlanetProfile->setVisible(linked);
        m_PlanetProfile->setEnabled(linked);
    }
    if (const auto age = findChild(kAgeText)) age->setVisible(!respond);
    // m_ReplayShare is the mark that the card exists; without this test every redraw would add
    // another one.
    if (m_Message->m_Type == AllianceMessageVO::kMessageTypeReplay && !m_ReplayShare) addReplayCard();
    if (!m_Title) return;
    const int title = authorTitle();
    // Acts only when the title has to appear or disappear. In the remaining cases the return below
    // spares the list a new layout at every redraw.
    if (!showsTitle() && title >= 0) {
        PlayerTitleManager::setTitleColors(*this, title);
    } else if (showsTitle() && title < 0) {
        PlayerTitleManager::removeTitleColors(*this, s_OriginalColorTransform);
    } else {
        return;
    }
    // Asked for explicitly, because layOut itself asks only when the content's bottom differs from
    // the original height.
    askForRelayout();
    layOut();
}

void ChatScrollItem::addReplayCard() {
    const auto card = display::createSymbol(kReplayCardSymbol);
    card->setX(kReplayCardX);
    getDisplayAsContainer()->addChild(card);
    // Sets up the card's widget, so it has to come before the lookup on the next line.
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
        // The card hangs directly below the text. Text at 30 with a height of 50 ends at 80, so a
        // card 120 high moves the bottom to 200, to which the margin is added.
        card.setY(bottom);
        bottom = card.y() + card.height();
    }
    bottom += kBottomMargin;
    // A short message keeps the background at its original height; only longer content stretches
    // it.
    m_Background->setHeight(std::max(bottom, m_OriginalBackgroundSize));
    if (bottom != m_OriginalBackgroundSize) askForRelayout();
}

void ChatScrollItem::askForRelayout() {
    // A row that sits in no such list simply skips this. Otherwise the list only notes the request
    // and moves its rows at its next redraw.
    if (const auto list = getParentByType<ChatScrollCollection>()) list->setNeedsReposition();
}

// ---- Answering a request to join ----

void ChatScrollItem::onAccept() {
    if (!m_Message || !m_Message->m_Author) return;
    if (m_Message->m_Type == AllianceMessageVO::kMessageTypeJoinRequest) {
        // A full alliance is reported before anything is marked as answered, so the buttons stay
        // and the request can be accepted later.
        if (!AllianceManager::canAddMember()) {
            HudCreationManager::allianceInfoDialog(LocalizationManager::msg("alliance"),
                                                   LocalizationManager::msg("alliance_max_players"));
            return;
        }
        // Set ahead of the redraw below, which hides the buttons through showsResponseButtons and
        // so prevents a second answer.
        m_ResponseSubmitted = true;
        AllianceManager::changeMemberRank(*m_Message->m_Author, kRankCadet, false);
    }
    updateDisplay();
}

// Works like onAccept but without the test for room, since a refusal takes no place in the
// alliance.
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
    // Covers both a missing map and a planet id that the map does not know.
    if (!planet) return;
    // The chat of the challenge's own screen moves its map; the homeworld's opens the map first.
    const auto window = getParentByType<ChatWindow>();
    const auto owner = window ? window->m_Parent.lock() : nullptr;
    const auto game = Game::getInstance();
    // Any owner other than the main HUD counts as the challenge's screen, and so does any owner
    // when there is no game. A row without a chat window, or whose window's parent is gone, takes
    // the other branch.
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
    // Takes back the callbacks set in start, so that neither the buttons nor the text call into a
    // row that has been cleaned up.
    for (const auto& button : {m_AcceptButton, m_DeclineButton, m_PlanetProfile}) {
        if (button) button->removeClickFunction();
    }
    if (m_ContentText) m_ContentText->setOnSet(nullptr);
    HudElement::cleanupInternal();
}

}  // namespace driftkin
