// The player's records of raids, trials, tournaments and alliance challenges.

#include "engine/events/CustomEvent.h"
#include "game/Debug.h"
#include "game/player/Player.h"
#include "generated/io2/PlayerSaveData.h"
#include "managers/alliances/AllianceManager.h"
#include "managers/alliances/ChallengeStateVO.h"
#include "managers/arena/MPTournamentManager.h"
#include "managers/network/TimeManager.h"
#include "managers/raids/BattleLogRecordVO.h"
#include "managers/raids/PvpManager.h"

namespace driftkin {
namespace {

constexpr int kBlankReplay = -1;
/// Before this share of a challenge has passed, being behind does not count as losing.
constexpr double kChallengeOpening = 0.125;

}  // namespace

bool Player::canPvP() const {
    return PvpManager::canPvpAtLevel(level());
}

void Player::setPvpMedalRisk(int medals) {
    m_PlayerSaveData->setPvpMedalRisk(medals);
}

void Player::setPvpBattleOpen(bool open) {
    m_PlayerSaveData->setPvpBattleOpen(open);
    m_PlayerSaveData->setPvpBattleDevice(open ? PvpManager::deviceMark(true) : std::string());
    m_PlayerSaveData->setPvpBattleSts(open ? toUint(TimeManager::getServerTime()) : 0);
    // Until the server registers the battle, none.
    m_PlayerSaveData->setPvpBattleId(open ? -1 : 0);
}

void Player::noteRaidRegistered(int battleId) {
    PlayerSaveData& save = *m_PlayerSaveData;
    if (battleId > 0 && save.getPvpBattleOpen() && save.getPvpBattleDevice() == PvpManager::deviceMark())
        save.setPvpBattleId(battleId);
}

void Player::addOffensiveRecord(int battleId) {
    auto& battles = m_PlayerSaveData->m_OffensiveBattles;
    clearReplay(battles[battles.length() - 1]);
    for (int slot = battles.length() - 1; slot > 0; --slot) battles.set(slot, battles[slot - 1]);
    battles.set(0, battleId);
}

/// The game that ran a raid closed during its battle, or left it, so its report will never come: this load reports the
/// raid lost, without a record, and the server settles it at once with the parties that met, as the player is told.
/// A save of this version names the raid, and its battle once registered, and reports them
/// (`PvpManager::reportRaidCountedLost`); this is the report for the save of an older game, which names no battle: its
/// newest id is reported, which until the reply to the raid's registration came is an earlier raid's, settled already.
void Player::reportUnfinishedRaid() {
    const int battleId = m_PlayerSaveData->m_OffensiveBattles[0];
    if (battleId > 0) PvpManager::finalizeBattle(0, battleId, 0, 0, nullptr, {});
}

int Player::settleRaidCountedLost(const std::string& raid, int risk) {
    const int before = getMedals();
    adjustMedals(risk);
    const PlayerSaveData& save = *m_PlayerSaveData;
    if (PvpManager::raidOfMark(save.getPvpBattleDevice(), save.getPvpBattleSts()) == raid) {
        m_PlayerSaveData->setPvpMedalRisk(0);
        setPvpBattleOpen(false);
    }
    return before - getMedals();
}

int Player::takeRaidCountedLostByTheServer(const std::string& raid, int charge) {
    const int before = getMedals();
    m_PlayerSaveData->takeServerAmount(PlayerSaveData::kFieldLabelMedals, std::min(charge, 0));
    nameRaidLossCountedByTheServer(raid);
    dispatchEvent(CustomEvent(kEventMedalChange));
    return before - getMedals();
}

void Player::noteRaidChargedByTheServer(int charge) {
    m_PlayerSaveData->noteServerAmount(PlayerSaveData::kFieldLabelMedals, std::min(charge, 0));
}

void Player::chargeRaidCountedLostByTheServer(const std::string& raid, int charge) {
    adjustMedals(std::min(charge, 0));
    nameRaidLossCountedByTheServer(raid);
}

void Player::nameRaidLossCountedByTheServer(const std::string& raid) {
    // Named beside the charge, the loss tells the server that the uploads from here on hold it.
    m_PlayerSaveData->setPvpLostRaid(raid);
    m_PlayerSaveData->setPvpLossDevice(PvpManager::deviceMark(true));
}

/// A record that the server had not settled when it was loaded is asked for again: a raid left unreported is settled
/// only once its report can no longer come, and its row would otherwise wait for a replay for the rest of the session.
void Player::getOffensiveRecords(Callback<void(const BattleRecords&)> onLoaded) {
    std::vector<int> missing;
    for (const int id : m_PlayerSaveData->m_OffensiveBattles.values()) {
        const Ref<BattleLogRecordVO> known = id != 0 ? getOffensiveRecord(id) : nullptr;
        if (id != 0 && (!known || !known->m_Finalized) && std::ranges::count(missing, id) == 0) missing.push_back(id);
    }
    if (missing.empty()) return onLoaded(m_OffensiveRecords);
    m_OffensiveSearchCallback = std::move(onLoaded);
    PvpManager::getRecords(missing, completion(this, &Player::onRecordsLoaded));
}

void Player::onRecordsLoaded(const BattleRecords& records) {
    for (const auto& record : records) {
        if (const Ref<BattleLogRecordVO> known = getOffensiveRecord(record->m_Id)) {
            if (!known->m_Finalized) std::ranges::replace(m_OffensiveRecords, known, record);
            continue;
        }
        const auto earlier = std::ranges::find_if(
            m_OffensiveRecords, [&](const auto& other) { return other->m_AttackTime < record->m_AttackTime; });
        m_OffensiveRecords.insert(earlier, record);
    }
    PvpManager::loadReplayPlayerInfo(m_OffensiveRecords, completion(this, &Player::onOffensiveFriendInfoLoaded));
}

void Player::onOffensiveFriendInfoLoaded() {
    if (const auto callback = std::exchange(m_OffensiveSearchCallback, nullptr)) callback(m_OffensiveRecords);
}

Ref<BattleLogRecordVO> Player::getOffensiveRecord(int battleId) const {
    const auto found =
        std::ranges::find_if(m_OffensiveRecords, [&](const auto& record) { return record->m_Id == battleId; });
    return found == m_OffensiveRecords.end() ? nullptr : *found;
}

void Player::markReplayRevenge(int battleId) {
    const auto replay = getReplay(battleId) ? getReplay(battleId) : getBlankReplayData();
    replay->setId(battleId);
    replay->setRevenge(true);
}

bool Player::isReplayRevenged(int battleId) const {
    const auto replay = getReplay(battleId);
    return replay && replay->getRevenge();
}

void Player::clearReplay(int battleId) {
    if (const auto replay = getReplay(battleId)) {
        replay->setId(kBlankReplay);
        replay->setRevenge(false);
    }
}

Ref<ReplayData> Player::getReplay(int battleId) const {
    return m_PlayerSaveData->m_ReplayData.find([&](const ReplayData& replay) { return replay.getId() == battleId; });
}

Ref<ReplayData> Player::getBlankReplayData() {
    const auto blank = getReplay(kBlankReplay);
    return blank ? blank : createReplayData();
}

Ref<ReplayData> Player::createReplayData() {
    return m_PlayerSaveData->m_ReplayData.add();
}

int Player::getUnseenReplaysCount() const {
    return m_UnseenReplaysCount;
}

int Player::getLastChallengeId() const {
    return m_PlayerSaveData->m_ChallengeSaveData->getLastChallengeId();
}

void Player::setLastChallengeId(int id) {
    m_PlayerSaveData->m_ChallengeSaveData->setLastChallengeId(id);
}

std::uint32_t Player::getLastTournamentSignupNotifyT() const {
    return m_PlayerSaveData->getLastTournamentSignupNotifyT();
}

void Player::setLastTournamentSignupNotifyT(std::uint32_t time) {
    m_PlayerSaveData->setLastTournamentSignupNotifyT(time);
}

std::uint32_t Player::getLastTournamentStartNotifyT() const {
    return m_PlayerSaveData->getLastTournamentStartNotifyT();
}

void Player::setLastTournamentStartNotifyT(std::uint32_t time) {
    m_PlayerSaveData->setLastTournamentStartNotifyT(time);
}

Ref<TournamentSaveData> Player::addTournamentData(int trialId) {
    if (const auto existing = getTournamentData(trialId)) {
        Debug::error("We are trying to create tournament data for a tournament id that already exists");
        return existing;
    }
    const auto record = m_PlayerSaveData->m_Tournaments.add();
    record->setId(trialId);
    return record;
}

Ref<TournamentSaveData> Player::getTournamentData(int trialId) const {
    return m_PlayerSaveData->m_Tournaments.find([&](const auto& record) { return record.getId() == trialId; });
}

void Player::nukeTournamentData() {
    m_PlayerSaveData->m_Tournaments.eraseAll();
}

Ref<MPTournamentSaveData> Player::addMPTournamentData(int eventId) {
    if (const auto existing = getMPTournamentData(eventId)) {
        Debug::error("We are trying to create multiplayer tournament data for a tournament id that already exists");
        return existing;
    }
    const auto record = m_PlayerSaveData->m_Mptournaments.add();
    record->setEventId(eventId);
    return record;
}

Ref<MPTournamentSaveData> Player::getMPTournamentData(int eventId) const {
    return m_PlayerSaveData->m_Mptournaments.find([&](const auto& record) { return record.getEventId() == eventId; });
}

void Player::cleanMPTournamentData() {
    for (const auto& record : m_PlayerSaveData->m_Mptournaments.values()) {
        if (!MPTournamentManager::s_CurrentTournaments.contains(record->getEventId()))
            m_PlayerSaveData->m_Mptournaments.erase(*record);
    }
}

void Player::nukeMPTournamentData() {
    m_PlayerSaveData->m_Mptournaments.eraseAll();
}

bool Player::isLosingChallenge() const {
    return isLosingAllianceChallenge() || isLosingTournament();
}

bool Player::isLosingAllianceChallenge() const {
    if (!AllianceManager::isInAllianceChallenge() ||
        AllianceManager::getChallengeTimeCompletedNormalized() < kChallengeOpening)
        return false;
    const auto state = AllianceManager::getChallengeState();
    if (!state) return false;
    const int first = state->m_Points0 + AllianceManager::getChallengePendingPointsForAlliance(state->m_AllianceId0);
    const int second = state->m_Points1 + AllianceManager::getChallengePendingPointsForAlliance(state->m_AllianceId1);
    return getLastAllianceId() == state->m_AllianceId0 ? first < second : second < first;
}

bool Player::isLosingTournament() const {
    return MPTournamentManager::isLosingAny();
}

}  // namespace driftkin
