/*
 * Turns presses in the options pop-up of a chat message into actions on that message or its
 * author. The bound message is the state that matters: the list binds one to show the pop-up and
 * binds null to hide it, and `onButtonClick` reads it afresh for each press. Reporting, muting and
 * silencing close the pop-up through the list, whereas the staff dialogs leave it open and pause
 * its listening. A profile may have to load first, so the player it needs is held here until the
 * next profile or the cleanup.
 */
#include "game/hud/dialog/social/GlobalChatOptions.h"

#include "engine/util/TextUtils.h"
#include "engine/util/Utils.h"
#include "game/hud/HudCreationManager.h"
#include "game/hud/HudManager.h"
#include "game/hud/buttons/ButtonElement.h"
#include "game/hud/dialog/DialogOptions.h"
#include "game/hud/dialog/social/GlobalChatScrollCollection.h"
#include "game/hud/social/ChatWindow.h"
#include "game/player/Player.h"
#include "managers/data/LocalizationManager.h"
#include "managers/social/ChatMessageVO.h"
#include "managers/social/GlobalChatManager.h"
#include "managers/social/PlayerInfoManager.h"
#include "managers/social/PlayerInfoVO.h"
#include "platform/display/MovieClip.h"
#include "platform/display/TextField.h"

namespace driftkin {
namespace {

constexpr char kReportedText[] = "report_message";
constexpr char kMuteFrame[] = "mute";
constexpr char kUnmuteFrame[] = "unmute";

/// The buttons, each with the one above it, from which a shown button of staff stretches the backdrop.
constexpr std::pair<const char*, const char*> kRightsButtons[] = {
    {GlobalChatOptions::kSilenceButton, GlobalChatOptions::kReportButton},
    {GlobalChatOptions::kGiftButton, GlobalChatOptions::kSilenceButton},
    {GlobalChatOptions::kTitleButton, GlobalChatOptions::kGiftButton},
};

}  // namespace

void GlobalChatOptions::start() {
    HudElement::start();
    initButtons();
}

// Runs once from `start`. The other methods look the buttons up in `m_Buttons`, so it has to be
// filled before the first display update.
void GlobalChatOptions::initButtons() {
    for (const char* symbol : {kProfileButton, kReportButton, kMuteButton, kSilenceButton, kGiftButton, kTitleButton}) {
        ButtonElement& found = *getChildElementByDisplayType<ButtonElement>(symbol);
        found.addClickFunction(weakly(this, &GlobalChatOptions::onButtonClick, std::string(symbol)));
        // The pop-up stands over the list without scrolling with it, and may reach below it.
        found.leaveScrollCollection();
        m_Buttons[symbol] = &found;
    }
    m_Background = Utils::getChildByType(m_Display, kBackgroundSymbol);
    const Ref<Player> player = Player::player;
    const bool admin = player && player->isAdmin();
    const bool staff = admin || (player && player->isMod());
    // Moderators may silence; gifts and titles are for admins only.
    const std::map<std::string, bool> shown = {{kSilenceButton, staff}, {kGiftButton, admin}, {kTitleButton, admin}};
    for (const auto& [symbol, above] : kRightsButtons) {
        const bool visible = shown.at(symbol);
        button(symbol)->setVisible(visible);
        if (!visible || !m_Background) continue;
        // The backdrop grows by the distance between neighbouring buttons. With buttons at 100,
        // 140, 180 and 220 from report to title, a moderator's backdrop grows by 40 and an admin's
        // by 120, while other players keep the drawn height.
        const double step = button(symbol)->getDisplay()->y() - button(above)->getDisplay()->y();
        m_Background->setHeight(m_Background->height() + step);
    }
}

// Gives null for a name that `initButtons` did not register; the callers here use registered names
// and do not test for it.
Ref<ButtonElement> GlobalChatOptions::button(const std::string& symbol) const {
    const auto found = m_Buttons.find(symbol);
    return found == m_Buttons.end() ? nullptr : found->second;
}

Ref<GlobalChatMessageVO> GlobalChatOptions::message() const {
    return getObject<GlobalChatMessageVO>(kValueChatMessage);
}

Ref<GlobalChatScrollCollection> GlobalChatOptions::list() const {
    return getParentByType<GlobalChatScrollCollection>();
}

void GlobalChatOptions::updateDisplayInternal() {
    const auto bound = message();
    // This is how the list hides the pop-up: it binds null and updates the display. The rest still
    // runs without a message and then disables reporting and shows the mute face.
    setVisible(bound != nullptr);
    const Ref<Player> player = Player::player;
    button(kReportButton)->setEnabled(bound && player && player->canReportGlobalChatMessage(bound->m_Id));
    const bool muted = bound && player && player->isPlayerMuted(bound->m_AuthorId);
    display::MovieClip& mute = button(kMuteButton)->clip();
    mute.gotoAndStop(muted ? kUnmuteFrame : kMuteFrame);
    // The unmute face brings a caption of its own, a key that no widget of the button translated when it was made.
    for (const Ref<display::DisplayObject>& child : mute.children()) {
        const auto caption = refCast<display::TextField>(child);
        // A caption that is already translated is normally no key any more, so repeated updates
        // pass over it.
        if (!caption || !LocalizationManager::hasMsg(caption->text())) continue;
        caption->setText(LocalizationManager::msg(caption->text()));
        TextUtils::selectWhichTextFormatForTextField(caption->text(), *caption);
        TextUtils::resizeTextToTextfield(*caption);
    }
}

void GlobalChatOptions::onButtonClick(const std::string& pressed) {
    // Holds the message for the whole call, because a handler may close the options and so unbind
    // it while still using its reference.
    const auto bound = message();
    if (!bound) return;
    if (pressed == kProfileButton) return showProfile(*bound);
    if (pressed == kReportButton) return report(*bound);
    if (pressed == kMuteButton) return toggleMute(*bound);
    if (pressed == kSilenceButton) return askToSilence(*bound);
    if (pressed == kGiftButton) return openAdminTool(*bound, false);
    if (pressed == kTitleButton) return openAdminTool(*bound, true);
}

// ---- Profile ----

void GlobalChatOptions::showProfile(GlobalChatMessageVO& message) {
    ChatWindow::keepExtended(true);
    // The previous profile's player goes first, while `m_MadePlayer` still speaks of that one.
    releasePlayer();
    // Has to be asked before `createInstance`: -1 means that no player of this id exists yet, so
    // the one made next is ours to clean up.
    m_MadePlayer = Player::getPlayerIndex(message.m_AuthorId) == -1;
    m_PlayerData = Player::createInstance(message.m_AuthorId, {.playerID = message.m_AuthorId});
    m_PlayerHold = PlayerInfoManager::getCachedPlayerInfo(message.m_AuthorId);
    HudManager::startLoading(kProfileLoading);
    // A player who is already loaded is shown directly instead of waiting for an event that may
    // have passed.
    if (m_PlayerData->m_PlayerDataLoaded) return onProfileLoaded();
    m_PlayerData->addEventListener(Player::EVENT_PLAYER_DATA_LOADED, this, &GlobalChatOptions::onProfileLoaded);
}

// Reached directly or through the event. The listener is removed so that later loads of the same
// player do not open the card again.
void GlobalChatOptions::onProfileLoaded() {
    // The player may have been released before the event arrived.
    if (!m_PlayerData) return;
    m_PlayerData->removeEventListener(Player::EVENT_PLAYER_DATA_LOADED, this, &GlobalChatOptions::onProfileLoaded);
    HudManager::doneLoading(kProfileLoading);
    // Without fresh public information the card has the bare record of the id, which its own lookups fill.
    if (!m_PlayerHold) m_PlayerHold = make<PlayerInfoVO>(m_PlayerData->playerID);
    HudCreationManager::playerInfoDialog(*m_PlayerData, *m_PlayerHold, m_MadePlayer);
}

void GlobalChatOptions::releasePlayer() {
    // Emptying the member first means that a nested or repeated call finds nothing left to
    // release.
    const Ref<Player> player = std::exchange(m_PlayerData, nullptr);
    if (!player) return;
    player->removeEventListener(Player::EVENT_PLAYER_DATA_LOADED, this, &GlobalChatOptions::onProfileLoaded);
    // Only a player made for this profile is cleaned up; one that existed before is merely let go.
    if (std::exchange(m_MadePlayer, false)) player->cleanup();
}

// ---- Report and mute ----

void GlobalChatOptions::report(GlobalChatMessageVO& message) {
    if (Player::player) Player::player->reportGlobalChatMessage(message.m_Id);
    GlobalChatScrollCollection::replaceMessageContent(message, kReportedText);
    // Flagged before the options close, so that `hideGlobalChatOptions` counts the row as reported
    // and leaves its greying on.
    GlobalChatScrollCollection::flagMessageAsInappropriate(message);
    const auto owner = list();
    // Without a list the message has still been reported and changed; only the display work is
    // skipped.
    if (!owner) return;
    if (const auto row = owner->getGlobalChatScrollItemMC(message.m_Id))
        GlobalChatScrollCollection::displayMessageAsInappropriate(*row);
    owner->hideGlobalChatOptions();
    owner->setNeedsReposition();
}

void GlobalChatOptions::toggleMute(GlobalChatMessageVO& message) {
    const Ref<Player> player = Player::player;
    if (!player) return;
    if (player->isPlayerMuted(message.m_AuthorId)) {
        player->unmutePlayer(message.m_AuthorId);
    } else {
        player->mutePlayer(message.m_AuthorId);
    }
    // The mute has already changed by now, so the refresh shows the new state. Without a list the
    // change itself still holds.
    if (const auto owner = list()) {
        owner->hideGlobalChatOptions();
        owner->updateDisplay();
    }
}

// ---- Staff ----

void GlobalChatOptions::askToSilence(GlobalChatMessageVO& message) {
    // Kept extended while the question is open; `onSilenceConfirmed` lets go on either answer.
    ChatWindow::keepExtended(true);
    // The message travels with the callback, since closing the options below unbinds it and
    // `message()` would return null by the time the player answers.
    HudCreationManager::confirmationDialogSimple(
        completion(this, &GlobalChatOptions::onSilenceConfirmed, Ref<GlobalChatMessageVO>(&message)),
        {.title = LocalizationManager::msg("silence_title"), .info = LocalizationManager::msg("silence_info")});
    if (const auto owner = list()) owner->hideGlobalChatOptions();
}

void GlobalChatOptions::onSilenceConfirmed(DialogResult result, Ref<GlobalChatMessageVO> message) {
    ChatWindow::keepExtended(false);
    if (result != kReturnTypeTrue) return;
    // Only the row of this message loses its options button. The list or the row may have gone
    // meanwhile, and the author is silenced all the same.
    if (const auto owner = list()) {
        if (const auto row = owner->getGlobalChatScrollItemMC(message->m_Id)) {
            if (const auto button = row->getChildByName(GlobalChatScrollCollection::kOptionsButtonName))
                button->setVisible(false);
        }
    }
    GlobalChatManager::silencePlayer(message->m_AuthorId, [](const Value&) {});
}

void GlobalChatOptions::openAdminTool(GlobalChatMessageVO& message, bool title) {
    const auto owner = list();
    if (!owner) return;
    ChatWindow::keepExtended(true);
    // The options stay open behind the dialog. If the list went on listening, a touch in the
    // dialog would count as one outside the pop-up and close it.
    owner->stopListen();
    owner->disable();
    // Tied to the list and not to the pop-up. `beginListen` itself checks that options are still
    // open when the dialog closes.
    Callback<void()> onClose = weakly(owner, &GlobalChatScrollCollection::beginListen);
    if (title) {
        HudCreationManager::adminTitleDialog(message.m_AuthorId, std::move(onClose));
    } else {
        HudCreationManager::adminGiftDialog(message.m_AuthorId, std::move(onClose));
    }
}

void GlobalChatOptions::cleanupInternal() {
    // The handlers are taken off before the base class cleans up, and a profile still loading
    // loses its listener in `releasePlayer`.
    for (const auto& [symbol, each] : m_Buttons) each->removeClickFunction();
    releasePlayer();
    HudElement::cleanupInternal();
}

}  // namespace driftkin
