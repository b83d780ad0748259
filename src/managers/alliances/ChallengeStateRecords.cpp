// The server's records of an alliance challenge: the event, the challenge, its planets and its participants.

#include "engine/util/Rand.h"
#include "game/player/Player.h"
#include "managers/alliances/AllianceManager.h"
#include "managers/alliances/AllianceVO.h"
#include "managers/alliances/ChallengeStateVO.h"
#include "managers/data/LocalizationManager.h"
#include "managers/network/TimeManager.h"
#include "managers/raids/BattleLogRecordVO.h"
#include "managers/social/FriendsInfoVO.h"

namespace driftkin {
namespace {

// Works out rankings, names, highlights and reward pools from the server's records of a challenge,
// and registers what each record exposes by name. The records hold plain data; what they lack is
// asked of AllianceManager, for pending points, cached alliances and the team size, or of the main
// player, for beasts and the last alliance. Participants live in a map by player id inside the
// challenge, and the reward pools are sums over one alliance's share of it. Several results
// therefore depend on who is playing and on what is cached, not just on the record.
constexpr int kChallengeParty = 1;
// Must match the kinds handled in getHighlight: a larger value would send the extra kinds to its
// default branch and show the same feat twice.
constexpr int kHighlightKinds = 7;
constexpr int kPercent = 100;
constexpr char kUnknownName[] = "???";

}  // namespace

// ---- Planets ----

bool ChallengePlanetStateVO::isSameDefender(const ChallengePlanetStateVO& other) const {
    // Both ids must match, so two neutral planets, with 0 for each, count as having the same
    // defender. The defending party is not compared.
    return m_DefendingAllianceId == other.m_DefendingAllianceId && m_DefendingPlayerId == other.m_DefendingPlayerId;
}

// Copies field by field, so a new member stays at its default in the copy until it is added here.
// The party is copied by value, while the battle record is shared with the original.
Ref<ChallengePlanetStateVO> ChallengePlanetStateVO::clone() const {
    const auto copy = make<ChallengePlanetStateVO>();
    copy->m_Id = m_Id;
    copy->m_DefendingAllianceId = m_DefendingAllianceId;
    copy->m_DefendingPlayerId = m_DefendingPlayerId;
    copy->m_DefendingParty = m_DefendingParty;
    copy->m_CaptureTime = m_CaptureTime;
    copy->m_BattleRecordId = m_BattleRecordId;
    copy->m_BattleRecord = m_BattleRecord;
    return copy;
}

// ---- Participants ----

int ChallengePlayerStateVO::compareByRanking(const ChallengePlayerStateVO& a, const ChallengePlayerStateVO& b) {
    // Reversed on purpose so that the larger value comes first: 30 against 20 gives 0 - 1 = -1.
    const auto order = [](auto x, auto y) { return (x < y) - (x > y); };
    if (const int byPoints = order(a.getPoints(), b.getPoints())) return byPoints;
    if (const int byDefenders = order(a.getDefendingBeastCount(), b.getDefendingBeastCount())) return byDefenders;
    // Here the smaller value wins: ids 5 and 9 give 0 - 1 = -1, which puts 5 first.
    return (a.m_PlayerId > b.m_PlayerId) - (a.m_PlayerId < b.m_PlayerId);
}

int ChallengePlayerStateVO::getPoints() const {
    return m_Points + AllianceManager::getChallengePendingPointsForPlayer(m_PlayerId);
}

std::string ChallengePlayerStateVO::getName() const {
    const Ref<AllianceVO> alliance = AllianceManager::getCachedAlliance(m_AllianceId, true);
    // getMember also knows those who left the list, so a participant who quit during the challenge
    // can keep a name. Without a cached alliance or a row the result is the unknown name.
    const Ref<FriendsInfoVO> member = alliance ? alliance->getMember(m_PlayerId) : nullptr;
    return member ? member->name : kUnknownName;
}

// Counts differently for the main player, whose beasts can be looked up: an index counts only if
// it yields a beast, so 8 indices of which one yields none give 7. For other participants the
// length of the list has to do.
int ChallengePlayerStateVO::getDefendingBeastCount() const {
    const Ref<Player> player = Player::player;
    if (!player || m_PlayerId != player->playerID) return static_cast<int>(m_DefendingPets.size());
    int count = 0;
    for (const int index : m_DefendingPets) {
        // Each index is tried alone in the first slot, with -1 in the others, so front() tells
        // whether that one beast is there and the list may be longer than a party.
        Player::PartyIds slots;
        slots.fill(-1);
        slots[0] = index;
        if (player->createPartyablePetsFromIndices(slots, false, kChallengeParty).front()) ++count;
    }
    return count;
}

int ChallengePlayerStateVO::getDefendingBeastCountMax() const {
    return AllianceManager::getChallengePlayerTeamSize();
}

int ChallengePlayerStateVO::getMaxPetsInParty() const {
    // The smaller of two limits: with a team of 10 and 7 beasts defending, 3 are left, even if a
    // party could hold more.
    return std::min(Player::kMaxPetsInParty, getDefendingBeastCountMax() - getDefendingBeastCount());
}

// Picks a kind of feat by its place in a shuffled list, then fills in this participant's number.
// If the list began 4, 0, 6, index 0 would show the attack success percentage, index 1 the longest
// defense and index 2 the planets owned at the end.
std::string ChallengePlayerStateVO::getHighlight(int index) const {
    std::vector<int> kinds(kHighlightKinds);
    std::iota(kinds.begin(), kinds.end(), 0);
    // Seeded by the event id alone, so all participants of an event get the same order and
    // repeated calls agree. Seeding by player would make the feats impossible to compare.
    Rand rand(static_cast<std::uint32_t>(m_ChallengeEventId), Rand::kRandSeedInitializeSpin);
    rand.shuffleArray(kinds);
    // Guards the array access below; an index outside 0 to 6 gives an empty text.
    if (index < 0 || index >= kHighlightKinds) return "";
    switch (kinds[index]) {
        case 0:
            return LocalizationManager::msg("challenge_highlight_longest_defense",
                                            {TimeManager::secsToString(m_HeldPlanetSecondsMax)});
        case 1: return LocalizationManager::msg("challenge_highlight_successful_attacks", {m_AttackSuccessCount});
        case 2: return LocalizationManager::msg("challenge_highlight_successful_defenses", {m_DefenseSuccessCount});
        case 3: return LocalizationManager::msg("challenge_highlight_planets_owned_max", {m_OwnedPlanetsMax});
        case 4: {
            // Multiplies before dividing, as 2 successes in 3 attacks give 200 / 3 = 66, while
            // dividing first would give 0. No attacks at all count as 0 percent and avoid a
            // division by zero.
            const int share = m_AttackCount == 0 ? 0 : kPercent * m_AttackSuccessCount / m_AttackCount;
            return LocalizationManager::msg("challenge_highlight_attack_success_percentage", {share});
        }
        case 5:
            return LocalizationManager::msg("challenge_highlight_neutral_planets_captured",
                                            {m_NeutralAttackSuccessCount});
        default: return LocalizationManager::msg("challenge_highlight_planets_owned_at_end", {m_OwnedPlanetsCount});
    }
}

// ---- The challenge ----

Ref<ChallengePlayerStateVO> ChallengeStateVO::getChallengePlayer(std::int64_t playerId) const {
    const auto found = m_ChallengePlayerStates.find(playerId);
    return found == m_ChallengePlayerStates.end() ? nullptr : found->second;
}

// The result comes in ascending player id, the order of the map, and not by ranking. It is empty
// when nobody matches.
std::vector<Ref<ChallengePlayerStateVO>> ChallengeStateVO::getChallengePlayersFromAlliance(int allianceId) const {
    std::vector<Ref<ChallengePlayerStateVO>> players;
    for (const auto& [id, player] : m_ChallengePlayerStates)
        if (player->m_AllianceId == allianceId) players.push_back(player);
    return players;
}

// Adds up the participants' own rewards, so members with 30 and 20 give 50; the field
// m_RewardLunarPool is a separate number and is not read. Using the last alliance id lets a player
// who has since left still see that side's pool.
int ChallengeStateVO::getRewardLunarPool() const {
    const int allianceId = Player::player ? Player::player->getLastAllianceId() : 0;
    AllianceManager::getCachedAlliance(allianceId);
    int pool = 0;
    for (const auto& player : getChallengePlayersFromAlliance(allianceId)) pool += player->m_RewardLunar;
    return pool;
}

// The same sum for star gems, likewise independent of m_RewardStarGemsPool.
int ChallengeStateVO::getRewardStargemsPool() const {
    const int allianceId = Player::player ? Player::player->getLastAllianceId() : 0;
    AllianceManager::getCachedAlliance(allianceId);
    int pool = 0;
    for (const auto& player : getChallengePlayersFromAlliance(allianceId)) pool += player->m_RewardStarGems;
    return pool;
}

// ---- Member tables ----

void ChallengeEventStateVO::describe(Members<ChallengeEventStateVO>& m) {
    m.field("m_ChallengeEventId", &ChallengeEventStateVO::m_ChallengeEventId)
        .field("m_Status", &ChallengeEventStateVO::m_Status)
        .field("m_StartTime", &ChallengeEventStateVO::m_StartTime)
        .field("m_EndTime", &ChallengeEventStateVO::m_EndTime);
}

// Lists the capture count and last attack time too, although clone leaves them out.
void ChallengePlanetStateVO::describe(Members<ChallengePlanetStateVO>& m) {
    m.field("m_Id", &ChallengePlanetStateVO::m_Id)
        .field("m_DefendingAllianceId", &ChallengePlanetStateVO::m_DefendingAllianceId)
        .field("m_DefendingPlayerId", &ChallengePlanetStateVO::m_DefendingPlayerId)
        .field("m_DefendingParty", &ChallengePlanetStateVO::m_DefendingParty)
        .field("m_CaptureTime", &ChallengePlanetStateVO::m_CaptureTime)
        .field("m_CaptureCount", &ChallengePlanetStateVO::m_CaptureCount)
        .field("m_PlayerLastAttackTime", &ChallengePlanetStateVO::m_PlayerLastAttackTime)
        .field("m_BattleRecordId", &ChallengePlanetStateVO::m_BattleRecordId)
        .field("m_BattleRecord", &ChallengePlanetStateVO::m_BattleRecord);
}

// Offers both m_Points, the banked figure, and getPoints, which adds what is pending. The
// highlights appear as three getters without arguments because getHighlight itself needs an index.
void ChallengePlayerStateVO::describe(Members<ChallengePlayerStateVO>& m) {
    m.field("m_PlayerId", &ChallengePlayerStateVO::m_PlayerId)
        .field("m_ChallengeId", &ChallengePlayerStateVO::m_ChallengeId)
        .field("m_AllianceId", &ChallengePlayerStateVO::m_AllianceId)
        .field("m_Points", &ChallengePlayerStateVO::m_Points)
        .field("m_AttackCount", &ChallengePlayerStateVO::m_AttackCount)
        .field("m_AttackSuccessCount", &ChallengePlayerStateVO::m_AttackSuccessCount)
        .field("m_RewardClaimed", &ChallengePlayerStateVO::m_RewardClaimed)
        .getter("getPoints", &ChallengePlayerStateVO::getPoints)
        .getter("getRewardLunar", &ChallengePlayerStateVO::getRewardLunar)
        .getter("getRewardStargems", &ChallengePlayerStateVO::getRewardStargems)
        .getter("getChallengeTokens", &ChallengePlayerStateVO::getChallengeTokens)
        .getter("getName", &ChallengePlayerStateVO::getName)
        .getter("getDefendingBeastCount", &ChallengePlayerStateVO::getDefendingBeastCount)
        .getter("getDefendingBeastCountMax", &ChallengePlayerStateVO::getDefendingBeastCountMax)
        .getter("getMaxPetsInParty", &ChallengePlayerStateVO::getMaxPetsInParty)
        .getter("getHighlight0", &ChallengePlayerStateVO::getHighlight0)
        .getter("getHighlight1", &ChallengePlayerStateVO::getHighlight1)
        .getter("getHighlight2", &ChallengePlayerStateVO::getHighlight2);
}

// The planet and participant collections are not listed, so code that goes by these names sees the
// totals and not the single entries.
void ChallengeStateVO::describe(Members<ChallengeStateVO>& m) {
    m.field("m_ChallengeEventId", &ChallengeStateVO::m_ChallengeEventId)
        .field("m_ChallengeId", &ChallengeStateVO::m_ChallengeId)
        .field("m_Status", &ChallengeStateVO::m_Status)
        .field("m_AllianceId0", &ChallengeStateVO::m_AllianceId0)
        .field("m_AllianceId1", &ChallengeStateVO::m_AllianceId1)
        .field("m_Points0", &ChallengeStateVO::m_Points0)
        .field("m_Points1", &ChallengeStateVO::m_Points1)
        .field("m_WinnerId", &ChallengeStateVO::m_WinnerId)
        .field("m_PlayerCount", &ChallengeStateVO::m_PlayerCount)
        .field("m_Tier", &ChallengeStateVO::m_Tier)
        .field("m_RewardLunarPool", &ChallengeStateVO::m_RewardLunarPool)
        .field("m_RewardStarGemsPool", &ChallengeStateVO::m_RewardStarGemsPool)
        .getter("getRewardLunarPool", &ChallengeStateVO::getRewardLunarPool)
        .getter("getRewardStargemsPool", &ChallengeStateVO::getRewardStargemsPool);
}

}  // namespace driftkin
