/*
 * Registers the challenge and pre-battle dialogs in the table that DialogTable runs. Registration
 * happens during static initialization, but a body runs only when the test opens its dialog, once
 * per round, on a freshly loaded player, so it cannot count on what an earlier round set up. Cases
 * that need a finished challenge share endedChallenge(), which fills the alliance cache and then
 * builds records that refer to it by id. Cases that need a planet share freePlanet(), which reads
 * the definitions that AllianceManager keeps between rounds.
 */
#include "dialogs/DialogCase.h"
#include "engine/objects/Pet.h"
#include "game/challenge/ChallengePlanet.h"
#include "game/challenge/ChallengePlanetTag.h"
#include "game/hud/HudCreationManager.h"
#include "game/player/Player.h"
#include "managers/alliances/AllianceManager.h"
#include "managers/alliances/ChallengeStateVO.h"
#include "managers/arena/TournamentPlayer.h"
#include "managers/arena/TournamentPool.h"
#include "managers/data/LocalizationManager.h"

namespace driftkin::test {
namespace {

// These ids tie the data together: the cached alliances, the two sides of the challenge, its
// winner and each participant's side must use the same numbers.
constexpr int kComets = 1;
constexpr int kDust = 2;

// Files one participant's record in the challenge under the player's id; a second call with the
// same id replaces the first record. The event id is copied from the challenge, so that must be
// set before the call.
Ref<ChallengePlayerStateVO> participant(ChallengeStateVO& challenge, std::int64_t id, int alliance, int points,
                                        int lunar, int gems) {
    // A reference into the map, so the assignment below stores the new record in the challenge
    // itself.
    auto& entry = challenge.m_ChallengePlayerStates[id];
    entry = make<ChallengePlayerStateVO>();
    entry->m_PlayerId = id;
    entry->m_AllianceId = alliance;
    entry->m_ChallengeEventId = challenge.m_ChallengeEventId;
    entry->m_Points = points;
    entry->m_RewardLunar = lunar;
    entry->m_RewardStarGems = gems;
    // Tokens depend on the points: 63 points give 3 tokens, 0 points give none.
    entry->m_RewardTokens = points > 0 ? 3 : 0;
    entry->m_AttackCount = 9;
    entry->m_AttackSuccessCount = 7;
    // Five hours, in seconds: 18000.
    entry->m_HeldPlanetSecondsMax = 5 * 60 * 60;
    return entry;
}

/// Puts both alliances, with their members, in the alliance cache, as the game has them once the challenge's
/// records have arrived; the player's own membership stays as it was.
void cacheAlliances() {
    // Read before the replies below, since each of them is applied as the player's own alliance
    // and would otherwise overwrite these two values.
    const int ownId = AllianceManager::playerAllianceId;
    const int ownRank = AllianceManager::playerAllianceRank;
    const auto member = [](std::int64_t id, const char* name) { return ValueMap{{"player_id", id}, {"name", name}}; };
    const auto alliance = [](int id, const char* name, int points, ValueList members) {
        return ValueMap{{"alliance_id", id},
                        {"alliance_rank", static_cast<int>(AllianceConstants::kAllianceRankCadet)},
                        {"alliance_data",
                         ValueMap{{"id", id}, {"name", name}, {"points", points}, {"members", std::move(members)}}}};
    };
    AllianceManager::applyPlayerAllianceReply(alliance(kDust, "Dust Devils", 5, {member(903, "Rook")}));
    AllianceManager::applyPlayerAllianceReply(
        alliance(kComets, "Comets", 133,
                 {member(DialogTable::player().playerID, "Mira"), member(901, "Juniper"), member(902, "Tamsin")}));
    // Puts the saved id and rank back. It has to be the last reply, or the player would be left a
    // cadet of the Comets.
    AllianceManager::applyPlayerAllianceReply(ValueMap{{"alliance_id", ownId}, {"alliance_rank", ownRank}});
}

/// An ended challenge that the player's side won, with a few participants of both sides.
Ref<ChallengeStateVO> endedChallenge() {
    // The challenge's records carry only ids; the names that belong to them, such as Juniper for
    // 901, are in this cache.
    cacheAlliances();
    auto challenge = make<ChallengeStateVO>();
    challenge->m_ChallengeEventId = 3;
    challenge->m_ChallengeId = 7;
    challenge->m_Status = AllianceManager::kChallengeStatusEnded;
    challenge->m_AllianceId0 = kComets;
    challenge->m_AllianceId1 = kDust;
    challenge->m_WinnerId = kComets;
    // The totals match the participants added below: 70 + 63 + 0 = 133 for the Comets and 5 for
    // the Dust Devils.
    challenge->m_Points0 = 133;
    challenge->m_Points1 = 5;
    challenge->m_RewardLunarPool = 32000;
    challenge->m_RewardStarGemsPool = 160;
    participant(*challenge, DialogTable::player().playerID, kComets, 70, 12345, 25);
    participant(*challenge, 901, kComets, 63, 25000, 0);
    // A member without points or rewards, so that the results also have a row of zeros to lay out.
    participant(*challenge, 902, kComets, 0, 0, 0);
    participant(*challenge, 903, kDust, 5, 11200, 56);
    return challenge;
}

/// A free planet of the first definition, with two stars.
Ref<ChallengePlanet> freePlanet() {
    // The definitions are read, and their names looked up, once in the life of the game.
    if (AllianceManager::getChallengePlanetTags().empty()) AllianceManager::init();
    auto state = make<ChallengePlanetStateVO>();
    state->m_Id = 0;
    // at(0) below throws if there are still no definitions, so a failed read ends the case here
    // instead of opening a dialog on nothing.
    const auto tags = AllianceManager::getChallengePlanetTags();
    auto planet = make<ChallengePlanet>(*state, *tags.at(0), *tags.at(0));
    planet->setStars(2);
    planet->setDifficulty(1);
    planet->setRarityCap(2);
    return planet;
}

}  // namespace

DRIFTKIN_DIALOG_CASE(ChallengeAnnounce) {
    return HudCreationManager::challengeAnnounceDialog();
}

DRIFTKIN_DIALOG_CASE(BeginChallenge) {
    // Passes the message keys themselves, where the two info dialogs below pass text already
    // looked up in the current language.
    return HudCreationManager::beginChallengeDialog("challenge_occupation_title", "challenge_dialog_announce_started",
                                                    *endedChallenge());
}

DRIFTKIN_DIALOG_CASE(ChallengeInfo) {
    return HudCreationManager::challengeInfoDialog(LocalizationManager::msg("challenge_occupation_title"),
                                                   LocalizationManager::msg("challenge_reg_error_min"));
}

DRIFTKIN_DIALOG_CASE(ChallengeMapInfo) {
    return HudCreationManager::challengeMapInfoDialog(LocalizationManager::msg("challenge_occupation_title"),
                                                      LocalizationManager::msg("challenge_error_planet_changed"));
}

DRIFTKIN_DIALOG_CASE(ChallengeResultsPersonal) {
    // The id picks the main player's own record, the one with 70 points.
    return HudCreationManager::challengeResultsPersonalDialog(*endedChallenge(), DialogTable::player().playerID);
}

DRIFTKIN_DIALOG_CASE(ChallengeResultsAlliance) {
    return HudCreationManager::challengeResultsAllianceDialog(*endedChallenge());
}

// Its back key leaves the map behind a screen transition.
DRIFTKIN_DIALOG_CASE_THAT_STAYS(ChallengeHud) {
    // The test expects a dialog to be open still after the back key; startAfresh() then closes it.
    return HudCreationManager::challengeHud(*endedChallenge());
}

DRIFTKIN_DIALOG_CASE(ChallengePlanetInfo) {
    return HudCreationManager::challengePlanetInfoDialog(*freePlanet());
}

// Its back key goes back to the party.
DRIFTKIN_DIALOG_CASE_THAT_STAYS(OccPreBattle) {
    // The slot takes the beast's index, so the beast has to be added to the player first.
    DialogTable::player().setPartySlot(0, DialogTable::addPet(5)->getIndex(), 1);
    return HudCreationManager::occPreBattleDialog(*freePlanet());
}

DRIFTKIN_DIALOG_CASE(MPPreBattle) {
    auto pool = make<TournamentPool>();
    pool->m_Player = make<TournamentPlayer>();
    auto enemyInfo = make<TournamentPlayer>();
    enemyInfo->m_PlayerName = "Mira";
    // A second Player beside the main one, made without loading its data; the opponent's name is
    // set in enemyInfo.
    auto enemy = make<Player>(PlayerOptions{.loadBlobData = false, .playerID = 904});
    return HudCreationManager::mpPreBattleDialog(*enemy, *enemyInfo, *pool);
}

// The team's choice: its back key asks for a team first.
DRIFTKIN_DIALOG_CASE_THAT_STAYS(TeamChallengeSelect) {
    DialogTable::addPet(5);
    DialogTable::addPet(7);
    return HudCreationManager::teamChallengeSelectDialog();
}

}  // namespace driftkin::test
