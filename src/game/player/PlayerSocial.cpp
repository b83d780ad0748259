// The player's name, last known alliance, chat settings and referral.

#include "game/Globals.h"
#include "game/hud/HudCreationManager.h"
#include "game/hud/main/MainHud.h"
#include "game/player/Player.h"
#include "game/screen/Game.h"
#include "generated/io2/PlayerSaveData.h"
#include "managers/alliances/AllianceManager.h"
#include "managers/data/LocalizationManager.h"
#include "managers/network/TransactionManager.h"
#include "managers/social/GlobalChatManager.h"
#include "managers/social/PlayerInfoManager.h"
#include "managers/social/PlayerInfoVO.h"
#include "platform/core/Unicode.h"

namespace driftkin {

// Keeps the player's social state: the name, the last known alliance, muted players, reported
// messages and the referral. Most of it is read from and written to the save data directly, while
// chat muting is also passed to GlobalChatManager. A name change is a round trip: setPlayerName
// queues a transaction, and onSetPlayerNameComplete then settles the name and refreshes what shows
// it. The own PlayerInfo record, when present, takes precedence over the session's name.
std::string Player::getPlayerName() const {
    return m_PlayerInfo ? m_PlayerInfo->m_Name : Globals::playerName;
}

bool Player::sessionHasName() {
    return unicode::length(Globals::playerName) >= kMinNameLength;
}

void Player::setPlayerName(const std::string& name, Callback<void()> onAccepted) {
    // The session shows a placeholder while the request is under way. The old name travels with
    // the completion, which needs it to undo the change if the server refuses.
    const std::string previousName = std::exchange(Globals::playerName, LocalizationManager::msg("You"));
    TransactionManager::queue("setPlayerName",
                              completion(this, &Player::onSetPlayerNameComplete, previousName, onAccepted), name);
    TransactionManager::flush();
}

void Player::onSetPlayerNameComplete(const Value& reply, const std::string& previousName,
                                     const Callback<void()>& onAccepted) {
    if (!reply[1]["success"].asBool()) {
        Globals::playerName = previousName;
        HudCreationManager::errorDialog(LocalizationManager::msg("name_edit_error"));
        return;
    }
    // The server's spelling is taken, not the text that was sent. It must be set before the caches
    // and the HUD below are refreshed from it. onAccepted runs last, and only on success.
    Globals::playerName = reply[1]["username"].asText();
    // The leaderboards and other lists hold the public record fetched before the change; they show the new name.
    PlayerInfoManager::setCachedName(playerID, Globals::playerName);
    AllianceManager::invalidateCachedMessages();
    if (const auto game = Game::getInstance(); game && game->m_MainHud) game->m_MainHud->updateDisplay();
    if (onAccepted) onAccepted();
}

int Player::getLastAllianceId() const {
    return m_PlayerSaveData->getLastAllianceId();
}

void Player::setLastAllianceId(int id) {
    m_PlayerSaveData->setLastAllianceId(id);
}

int Player::getLastAllianceRank() const {
    return m_PlayerSaveData->getLastAllianceRank();
}

void Player::setLastAllianceRank(int rank) {
    m_PlayerSaveData->setLastAllianceRank(rank);
}

double Player::getLastAllianceMsgViewTime() const {
    return m_PlayerSaveData->getLastAllianceMsgViewTime();
}

void Player::setLastAllianceMsgViewTime(double time) {
    m_PlayerSaveData->setLastAllianceMsgViewTime(time);
}

int Player::getNewChatMessages() const {
    return AllianceManager::getNumNewMessages();
}

bool Player::isPlayerMuted(std::int64_t playerId) const {
    return m_PlayerSaveData->m_ChatSaveData->m_MutedPlayers.indexOf(playerId) >= 0;
}

void Player::mutePlayer(std::int64_t playerId) {
    // The id is saved only once, but GlobalChatManager is told on each call, even for a player who
    // was already muted.
    if (!isPlayerMuted(playerId)) m_PlayerSaveData->m_ChatSaveData->m_MutedPlayers.push(playerId);
    GlobalChatManager::mutePlayer(playerId);
}

void Player::unmutePlayer(std::int64_t playerId) {
    // Without this return, indexOf would give -1 and splice would be called with a position that
    // belongs to no entry.
    if (!isPlayerMuted(playerId)) return;
    auto& muted = m_PlayerSaveData->m_ChatSaveData->m_MutedPlayers;
    muted.splice(muted.indexOf(playerId), 1);
    GlobalChatManager::unmutePlayer(playerId);
}

// A message can be reported as long as its id is not in the list that reportGlobalChatMessage
// fills.
bool Player::canReportGlobalChatMessage(int messageId) const {
    return m_PlayerSaveData->m_ChatSaveData->m_DeletedMessages.indexOf(messageId) < 0;
}

void Player::reportGlobalChatMessage(int messageId, Callback<void(const Value&)> onReply) {
    TransactionManager::queue("flagGlobalChatMessage", std::move(onReply), messageId);
    ChatSaveData& chat = *m_PlayerSaveData->m_ChatSaveData;
    // The list is used as a ring: the id replaces whatever is at the iterator, which then moves on
    // and wraps. With ten slots, 9 is followed by 0, so the oldest entries are overwritten first.
    chat.m_DeletedMessages.set(chat.getDeleteMessageIterator(), messageId);
    chat.setDeleteMessageIterator((chat.getDeleteMessageIterator() + 1) % chat.m_DeletedMessages.length());
}

// One saved number holds both the referrer's id and the state of the referral window. Opening or
// closing the window therefore overwrites an id stored before.
bool Player::getReferralWindowOpen() const {
    return getReferringPlayerId() == kReferringPlayerIdWindowOpen;
}

void Player::setReferralWindowOpen() {
    setReferringPlayerId(kReferringPlayerIdWindowOpen);
}

void Player::setReferralWindowClosed() {
    setReferringPlayerId(kReferringPlayerIdWindowClosed);
}

std::int64_t Player::getReferringPlayerId() const {
    return m_PlayerSaveData->getReferringPlayerId();
}

void Player::setReferringPlayerId(std::int64_t playerId) {
    m_PlayerSaveData->setReferringPlayerId(static_cast<int>(playerId));
}

// Only values above 0 count as a referrer's id.
bool Player::getWasReferred() const {
    return getReferringPlayerId() > 0;
}

}  // namespace driftkin
