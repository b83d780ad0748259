// The client's model of the alliance challenge: the server's records of it, their polling and parsing,
// registration, rewards, the points held planets have earned, and the questions that screens and the flow ask.

#include "engine/events/CustomEvent.h"
#include "engine/objects/Pet.h"
#include "engine/tags/MonsterTag.h"
#include "game/Debug.h"
#include "game/challenge/ChallengeMap.h"
#include "game/challenge/ChallengePlanet.h"
#include "game/hud/HudCreationManager.h"
#include "game/player/Player.h"
#include "generated/io2/PlayerChallengeSaveData.h"
#include "generated/io2/PlayerSaveData.h"
#include "managers/alliances/AllianceManager.h"
#include "managers/alliances/AllianceVO.h"
#include "managers/alliances/ChallengeStateVO.h"
#include "managers/beasts/MonsterRarityManager.h"
#include "managers/data/LocalizationManager.h"
#include "managers/data/Macro.h"
#include "managers/network/TimeManager.h"
#include "managers/network/TransactionManager.h"
#include "managers/raids/PvpManager.h"
#include "managers/saves/SaveDataManager.h"
#include "managers/social/FriendsInfoVO.h"
#include "managers/telemetry/StatsManager.h"

namespace driftkin {
namespace {

constexpr char kRefreshError[] = "Error attempting to refresh challenge.";
constexpr char kChallengeTitle[] = "challenge_occupation_title";
constexpr char kRewardSource[] = "alliance challenge reward";
constexpr char kClaimReward[] = "claimChallengeReward";
// Has to equal the constant of the same name in AllianceChallengeFlow.cpp: the editor there fills
// this party, and the code here clears it and takes defending beasts out of it.
constexpr int kChallengeParty = 1;
// The refresh periods and the age limit are in seconds, like the server time they are compared
// with. This one is also the floor for every period worked out in refreshChallengeIfDue.
constexpr int kMinRefreshPeriodSeconds = 60;
constexpr int kSlowRefreshPeriodSeconds = 300;
constexpr int kMaxPlayerDataAgeSeconds = 300;
constexpr int kPartySlots = 6;
// No elapsed time is greater than infinity, so a refresh with this period never falls due.
constexpr double kNever = std::numeric_limits<double>::infinity();

// Null in any of these three means that the server's last accepted answer had no such part, or
// that the data was cleared.
Ref<ChallengeEventStateVO> s_ChallengeEventState;
Ref<ChallengeStateVO> s_ChallengeState;
// The same object as the player's entry in the challenge's player map, so an update of that entry
// shows here too.
Ref<ChallengePlayerStateVO> s_ChallengePlayerState;
double s_ChallengeStateLastRefreshTime = 0;
// Callbacks waiting for the next challenge answer, which runs them all.
std::vector<Callback<void()>> s_RefreshChallengeCallbacks;
// Keyed by the player's address, because the loading event hands back only the player it came
// from.
std::map<Player*, std::pair<Weak<Player>, Callback<void()>>> s_PlayerLoadCallbacks;

// Server time, so that comparisons with capture, start and end times do not depend on the device's
// clock.
double now() {
    return TimeManager::getServerTime();
}

std::vector<int> intsOf(const Value& list) {
    std::vector<int> ints;
    for (const Value& entry : list.list()) ints.push_back(entry.asInt());
    return ints;
}

/// Blank-separated numbers, without trailing zeros; [1] when nothing is left.
std::vector<int> distributionOf(const Value& text) {
    // For example "3 x 2 0 0" becomes 3, 0, 2, and "0 0" becomes 1.
    std::vector<int> values;
    std::istringstream pieces(text.asText());
    for (std::string piece; std::getline(pieces, piece, ' ');) {
        const double number = parseNumber(piece);
        // A piece that is not a number counts as 0 and is not dropped, because dropping it would
        // move the later values to other positions.
        values.push_back(std::isnan(number) ? 0 : toInt(number));
    }
    while (!values.empty() && values.back() == 0) values.pop_back();
    // Users of the distribution can therefore rely on at least one entry.
    if (values.empty()) values = {1};
    return values;
}

void updateChallengeStateRarityOrderDistribution(ChallengeStateVO& challenge, const Value& text) {
    challenge.m_RarityOrderDistribution = distributionOf(text);
}

void updateChallengeStateSpaceshipDistribution(ChallengeStateVO& challenge, const Value& text) {
    challenge.m_SpaceshipDistribution = distributionOf(text);
}

// Updates a planet in place or appends it. An id is also the planet's position in the list, and
// the bounds test keeps it so. Returns null for a row that does not fit.
Ref<ChallengePlanetStateVO> updateChallengePlanetState(ChallengeStateVO& challenge, const Value& row) {
    const int id = row["planetId"].asInt();
    auto& planets = challenge.m_ChallengePlanetStates;
    // With three planets stored, ids 0 to 2 update, 3 appends, and 4 is refused because it would
    // leave a gap. A first full list therefore has to arrive in ascending order of id.
    if (id < 0 || id > std::ssize(planets)) return nullptr;
    if (id == std::ssize(planets)) {
        planets.push_back(make<ChallengePlanetStateVO>());
        planets.back()->m_Id = id;
    }
    ChallengePlanetStateVO& planet = *planets[id];
    // Kept before the fields are overwritten, since the battle record below depends on whether the
    // defender changed.
    const std::int64_t oldDefender = planet.m_DefendingPlayerId;
    planet.m_Id = id;
    planet.m_DefendingAllianceId = row["defendingAllianceId"].asInt();
    planet.m_DefendingPlayerId = row["defendingPlayerId"].asInt64();
    planet.m_DefendingParty = intsOf(row["defendingParty"]);
    planet.m_CaptureTime = row["captureTimeSec"].asNumber();
    planet.m_CaptureCount = row["captureCount"].asInt();
    planet.m_PlayerLastAttackTime = row["playerLastAttackTime"].asNumber();
    planet.m_BattleRecordId = row["battleRecordId"].asInt();
    // The record is not part of every row. A new one replaces the old; without one, the old record
    // stays while the defender is the same and is dropped when the defender changed, as it would
    // then belong to someone else's defence.
    if (row.has("battleRecord")) {
        planet.m_BattleRecord = PvpManager::recordFromObject(row["battleRecord"][0]);
    } else if (planet.m_DefendingPlayerId != oldDefender) {
        planet.m_BattleRecord = nullptr;
    }
    return planets[id];
}

// Fills the player's entry in the challenge's map, creating it on first sight. The object is
// reused on later updates, so references to it stay valid and show the new values.
Ref<ChallengePlayerStateVO> updateChallengePlayerState(ChallengeStateVO& challenge, const Value& row) {
    const std::int64_t playerId = row["playerId"].asInt64();
    Ref<ChallengePlayerStateVO>& player = challenge.m_ChallengePlayerStates[playerId];
    if (!player) player = make<ChallengePlayerStateVO>();
    player->m_PlayerId = playerId;
    player->m_ChallengeId = row["challengeId"].asInt();
    // Comes from the challenge and not from the row, so the challenge's own event id must be up to
    // date before its players are parsed.
    player->m_ChallengeEventId = challenge.m_ChallengeEventId;
    player->m_AllianceId = row["allianceId"].asInt();
    player->m_ChallengePets = intsOf(row["challengePets"]);
    player->m_DefendingPets = intsOf(row["defendingPets"]);
    player->m_Points = row["points"].asInt();
    player->m_OwnedPlanetsCount = row["ownedPlanetsCount"].asInt();
    player->m_OwnedPlanetsMax = row["ownedPlanetsMax"].asInt();
    player->m_HeldPlanetSecondsTotal = row["heldPlanetSecondsTotal"].asInt();
    player->m_HeldPlanetSecondsMax = row["heldPlanetsSecondsMax"].asInt();
    player->m_AttackCount = row["attackCount"].asInt();
    player->m_AttackSuccessCount = row["attackSuccessCount"].asInt();
    player->m_NeutralAttackCount = row["neutralAttackCount"].asInt();
    player->m_NeutralAttackSuccessCount = row["neutralAttackSuccessCount"].asInt();
    player->m_DefenseCount = row["defenseCount"].asInt();
    player->m_DefenseSuccessCount = row["defenseSuccessCount"].asInt();
    player->m_RewardLunar = row["rewardLunar"].asInt();
    player->m_RewardStarGems = row["rewardStarGems"].asInt();
    player->m_RewardTokens = row["rewardTokens"].asInt();
    player->m_RewardClaimed = row["rewardClaimed"].asInt() != 0;
    // A beast that defends a planet may not attack as well, so the local player's defenders are
    // taken out of the challenge party on each update.
    if (Player::player && playerId == Player::player->playerID) {
        for (const int petIndex : player->m_DefendingPets) Player::player->removeFromParty(petIndex, kChallengeParty);
    }
    return player;
}

// Overwrites the record in place, so whoever holds it sees the change. Planets and players that
// the row does not list keep their earlier values.
void updateChallengeState(ChallengeStateVO& challenge, const Value& row) {
    challenge.m_ChallengeEventId = row["challengeEventId"].asInt();
    challenge.m_ChallengeId = row["challengeId"].asInt();
    challenge.m_Status = row["status"].asInt();
    challenge.m_AllianceId0 = row["allianceId0"].asInt();
    challenge.m_AllianceId1 = row["allianceId1"].asInt();
    updateChallengeStateRarityOrderDistribution(challenge, row["rarityOrderDistribution"]);
    updateChallengeStateSpaceshipDistribution(challenge, row["spaceshipDistribution"]);
    challenge.m_Points0 = row["points0"].asInt();
    challenge.m_Points1 = row["points1"].asInt();
    challenge.m_WinnerId = row["winnerId"].asInt();
    challenge.m_PlayerCount = row["playerCount"].asInt();
    challenge.m_Tier = row["tier"].asInt();
    challenge.m_RewardLunarPool = row["rewardLunarPool"].asInt();
    challenge.m_RewardStarGemsPool = row["rewardStarGemsPool"].asInt();
    // These loops come after the plain fields because updateChallengePlayerState copies the event
    // id from the challenge.
    for (const Value& planet : row["challengePlanets"].list()) updateChallengePlanetState(challenge, planet);
    for (const Value& player : row["challengePlayers"].list()) updateChallengePlayerState(challenge, player);
    // The scores are copied to the cached alliance records as well, so both places show the same
    // points. An alliance that is not in the cache is skipped.
    const std::pair<int, int> sides[] = {{challenge.m_AllianceId0, challenge.m_Points0},
                                         {challenge.m_AllianceId1, challenge.m_Points1}};
    for (const auto& [allianceId, points] : sides) {
        if (const Ref<AllianceVO> alliance = AllianceManager::getCachedAlliance(allianceId, true))
            alliance->m_Points = points;
    }
}

// Changes the existing object, so a caller that wants to compare event ids must read the old one
// before calling.
void updateEvent(const Value& row) {
    if (!s_ChallengeEventState) s_ChallengeEventState = make<ChallengeEventStateVO>();
    s_ChallengeEventState->m_ChallengeEventId = row["challengeEventId"].asInt();
    s_ChallengeEventState->m_Status = row["status"].asInt();
    s_ChallengeEventState->m_StartTime = row["startTimeSec"].asNumber();
    s_ChallengeEventState->m_EndTime = row["endTimeSec"].asNumber();
}

// 0 stands for having no alliance record. Unlike getChallengeStatus, this does not ask whether the
// player is in an alliance.
int allianceStatus() {
    return AllianceManager::playerAlliance ? AllianceManager::playerAlliance->status : 0;
}

// Covers the two events after which a defending beast may be gone. Adding and removing must name
// the same function, or the listener would stay behind.
void listenForPetChanges(bool listen) {
    const Ref<Player> player = Player::player;
    if (!player) return;
    for (const char* type : {Player::EVENT_REMOVE_PET, Player::EVENT_SWAP_INVENTORY_CRITTER}) {
        if (listen) {
            player->addEventListener(type, &AllianceManager::onChallengePetChanged);
        } else {
            player->removeEventListener(type, &AllianceManager::onChallengePetChanged);
        }
    }
}

// Called for each answer that brings the player's record, but acts once per challenge: the id is
// saved with the player, and the next call with the same id returns early. Needs a player and a
// challenge record, which the caller makes sure of.
void startParticipating() {
    Player& player = *Player::player;
    if (allianceStatus() != AllianceManager::kChallengeStatusActive ||
        player.getLastChallengeId() == s_ChallengeState->m_ChallengeId)
        return;
    // Fuel is set up from the start of the event, not from the moment this client noticed it; the
    // current time is used only if no event is known.
    player.initializeChallengeFuel(s_ChallengeEventState ? s_ChallengeEventState->m_StartTime : now());
    StatsManager::event("challengeWitness", {{"allianceId", AllianceManager::playerAllianceId}});
    // This field also holds the negative event marker written by parseChallengeResponse, so
    // storing the challenge id replaces that marker.
    player.setLastChallengeId(s_ChallengeState->m_ChallengeId);
    HudCreationManager::beginChallengeDialog(kChallengeTitle, "challenge_dialog_announce_started", *s_ChallengeState);
}

}  // namespace

// Takes in a whole answer in a fixed order: event, challenge, the player's own record, then the
// screen. Each step relies on the one before. Returns true only if the challenge record appeared
// or went away, not for changed values. Player::player must be set.
bool AllianceManager::parseChallengeResponse(const Value& reply) {
    // Stamped before the early return, so that an answer which is turned down still counts for the
    // polling period.
    s_ChallengeStateLastRefreshTime = now();
    const int status = allianceStatus();
    // An answer given under another status than the one known here is not used at all. The
    // alliance is reloaded first, so that status and challenge data do not get mixed.
    if (reply["status"].asInt() != status) {
        AllianceManager::refreshPlayerAlliance();
        return false;
    }
    // -1 stands for no event, so an event that appears or vanishes also counts as a change. The id
    // must be read now because updateEvent changes the object in place.
    const int oldEventId = s_ChallengeEventState ? s_ChallengeEventState->m_ChallengeEventId : -1;
    if (reply.has("challengeEvent")) {
        updateEvent(reply["challengeEvent"]);
        Player& player = *Player::player;
        // The announcement is remembered under the negated event id, so event 12 is stored as -12.
        // It shares the field with challenge ids, and the sign keeps the two apart.
        const int marker = -s_ChallengeEventState->m_ChallengeEventId;
        if (status == AllianceManager::kChallengeStatusRegistrationOpen && player.getLastChallengeId() != marker) {
            player.setLastChallengeId(marker);
            HudCreationManager::challengeAnnounceDialog();
        }
    } else {
        s_ChallengeEventState = nullptr;
    }
    bool closeUi = false;
    bool scoresChanged = false;
    bool appearedOrGone = false;
    const int newEventId = s_ChallengeEventState ? s_ChallengeEventState->m_ChallengeEventId : -1;
    // A different event makes everything held about the old one worthless: challenge, player
    // record, map and party are cleared together.
    if (newEventId != oldEventId) {
        // clearChallengeData also drops the event that was just parsed, so it is kept aside here
        // and put back afterwards.
        const Ref<ChallengeEventStateVO> event = s_ChallengeEventState;
        AllianceManager::clearChallengeData();
        s_ChallengeEventState = event;
        closeUi = true;
    }
    if (reply.has("challenge")) {
        if (!s_ChallengeState) {
            s_ChallengeState = make<ChallengeStateVO>();
            updateChallengeState(*s_ChallengeState, reply["challenge"]);
            // The opponent's alliance is requested once, when the challenge first appears; the
            // player's own is already handled by the alliance refresh.
            for (const int id : {s_ChallengeState->m_AllianceId0, s_ChallengeState->m_AllianceId1})
                if (id != AllianceManager::playerAllianceId) AllianceManager::getAlliance(id);
            appearedOrGone = true;
            scoresChanged = true;
        } else {
            // Copied before the update, because the record is changed in place and there would be
            // nothing left to compare with.
            const std::pair<int, int> before{s_ChallengeState->m_Points0, s_ChallengeState->m_Points1};
            updateChallengeState(*s_ChallengeState, reply["challenge"]);
            scoresChanged = before != std::pair{s_ChallengeState->m_Points0, s_ChallengeState->m_Points1};
        }
    } else if (s_ChallengeState) {
        // The server no longer reports a challenge, so the record goes and an open map has to
        // close.
        s_ChallengeState = nullptr;
        appearedOrGone = true;
        closeUi = true;
    }
    // The player's record is stored inside the challenge, so it can only be taken in while there
    // is one.
    if (reply.has("challengePlayer") && s_ChallengeState) {
        s_ChallengePlayerState = updateChallengePlayerState(*s_ChallengeState, reply["challengePlayer"]);
        // Must follow the assignment above, since dialogs opened from here may ask for the
        // player's record.
        startParticipating();
        listenForPetChanges(true);
    } else if (!reply.has("challengePlayer") && s_ChallengePlayerState) {
        // Stops listening as soon as the player no longer takes part, or changes to the pets would
        // go on checking planets.
        listenForPetChanges(false);
        s_ChallengePlayerState = nullptr;
        closeUi = true;
    }
    if (reply.has("status") && reply["status"].asInt() != AllianceManager::kChallengeStatusActive) closeUi = true;
    // Closing takes precedence over new scores: there is no point in redrawing a map that is about
    // to go.
    if (closeUi) {
        AllianceManager::exitChallengeUi();
    } else if (scoresChanged) {
        AllianceManager::updateChallengeMap();
    }
    return appearedOrGone;
}

namespace {

// Handles the answers of both challenge requests.
void onChallengeInfo(const Value& item) {
    // The list is emptied before any callback runs, so a callback that asks for another refresh
    // waits for the next answer and does not change the list being walked.
    const std::vector<Callback<void()>> callbacks = std::exchange(s_RefreshChallengeCallbacks, {});
    const Value reply = item[1];
    bool appearedOrGone = false;
    if (reply["success"].asBool() && Player::player) {
        appearedOrGone = AllianceManager::parseChallengeResponse(reply);
    } else {
        Debug::log(kRefreshError);
    }
    // Run after parsing, so callbacks see the new state, and also after a failure:
    // showChallengeMap waits for its callback to end the loading state it started.
    for (const Callback<void()>& callback : callbacks)
        if (callback) callback();
    // Sent last, when state and callbacks are done, and only for a challenge that appeared or went
    // away.
    if (appearedOrGone && Player::player)
        Player::player->dispatchEvent(CustomEvent(Player::EVENT_ALLIANCE_REFRESH_COMPLETE));
}

// The new status is not taken from this reply. It arrives with the reloaded alliance, which is
// requested on success whether or not anything changed.
void onRegistrationChanged(const Value& item) {
    const Value reply = item[1];
    if (reply["success"].asBool()) {
        if (reply["changed"].asBool()) Debug::log("The challenge registration changed.");
        AllianceManager::refreshPlayerAlliance();
    } else if (reply["error"].asBool()) {
        AllianceManager::onAllianceRequestError(AllianceManager::kAllianceRequestChallenge, reply,
                                                {.context = "onChangeChallengeRegistration", .title = kChallengeTitle});
    }
}

// Shared gate for registering and deregistering. Any result but 1, no alliance, or a rank that may
// not manage challenges ends the request without a message.
bool mayManageRegistration(int result) {
    return result == 1 && AllianceManager::isInAlliance() &&
           AllianceManager::rankManagesChallenges(AllianceManager::playerAllianceRank);
}

// Works out what a held planet has earned since its capture. The rate grows by one step per block
// of periods up to a cap. Say a period is 60 minutes, the step 10, the cap 25 and a block 4
// periods: 11 hours give 4 x 10, then 4 x 20, then 3 x 25, so 195 points.
int pendingPoints(const ChallengePlanetStateVO& planet) {
    const double period = AllianceManager::getChallengeConstant("kChallengePointsHoldPlanetPeriodMinutes");
    const int step = toInt(AllianceManager::getChallengeConstant("kChallengePointsHoldPlanetPeriodPoints"));
    const int most = toInt(AllianceManager::getChallengeConstant("kChallengePointsHoldPlanetPeriodPointsMax"));
    const int block = toInt(AllianceManager::getChallengeConstant("kChallengePointsHoldPlanetMetaPeriodCount"));
    // A period of 0 would divide by zero, and a block of 0 would keep the loop below from ever
    // ending.
    if (period <= 0 || block <= 0) return 0;
    // Only completed periods count: 119 minutes at 60 per period make 1. A capture time later than
    // now gives zero or less, and the loop is then skipped.
    int periods = toInt(std::trunc((now() - planet.m_CaptureTime) / TimeManager::MINUTE_IN_SECONDS / period));
    int rate = 0;
    int points = 0;
    while (periods > 0) {
        rate = std::min(rate + step, most);
        // The last block may be incomplete and is paid for the periods it really has.
        const int counted = std::min(periods, block);
        points += rate * counted;
        periods -= counted;
    }
    return points;
}

// Adds up the planets that select accepts. The sum is computed afresh on each call and is not
// added to the stored points; outside an active challenge it is 0.
template <class Select>
int getChallengePendingPointsForPlanets(Select select) {
    if (!s_ChallengeState || s_ChallengeState->m_Status != AllianceManager::kChallengeStatusActive) return 0;
    int points = 0;
    for (const Ref<ChallengePlanetStateVO>& planet : s_ChallengeState->m_ChallengePlanetStates)
        if (select(*planet)) points += pendingPoints(*planet);
    return points;
}

void onChallengePlanetPlayerLoaded(Event& event) {
    auto* player = dynamic_cast<Player*>(event.target());
    if (!player) return;
    // Removed first, so each wait is answered once.
    player->removeEventListener(Player::EVENT_PLAYER_DATA_LOADED, &onChallengePlanetPlayerLoaded);
    const auto found = s_PlayerLoadCallbacks.find(player);
    if (found == s_PlayerLoadCallbacks.end()) return;
    // Moved out and its entry erased before it runs, because the callback may ask for the same
    // player again and would then write to this map.
    const Callback<void()> callback = std::move(found->second.second);
    s_PlayerLoadCallbacks.erase(found);
    if (callback) callback();
}

}  // namespace

// ---- Requests ----

void AllianceManager::refreshChallenge(Callback<void()> callback) {
    // The callback waits in the shared list and not in the request, so that one answer serves
    // everybody who is waiting.
    if (callback) s_RefreshChallengeCallbacks.push_back(std::move(callback));
    TransactionManager::queueWithOverride("getChallengeInfo", &onChallengeInfo);
    TransactionManager::flush();
}

void AllianceManager::refreshChallengeWithPlayers(Callback<void()> callback) {
    TransactionManager::queueWithOverride("getChallengeInfoWithPlayers",
                                          [callback = std::move(callback)](const Value& item) {
                                              // The callback joins the shared list only when this
                                              // answer is here. Added earlier, it could be run by
                                              // a plain getChallengeInfo answer that does not
                                              // bring the players.
                                              if (callback) s_RefreshChallengeCallbacks.push_back(callback);
                                              onChallengeInfo(item);
                                          });
    TransactionManager::flush();
}

// Meant to be called often: it sends a request only when the time since the last answer exceeds a
// period chosen by the alliance's status.
void AllianceManager::refreshChallengeIfDue() {
    const int status = allianceStatus();
    double period = kNever;
    // These two are tested by equality before the ranges below, which compare statuses by their
    // numeric order.
    if (status == kChallengeStatusNone || status == kChallengeStatusEnded) {
        period = kSlowRefreshPeriodSeconds;
    } else if (status < kChallengeStatusMatchmaking) {
        // Counts up to the start of the event: with the last answer at 1000 and the start at 5000
        // the period is 4000, so the refresh is due just after 5000. Without an event the period
        // stays infinite.
        if (s_ChallengeEventState) period = s_ChallengeEventState->m_StartTime - s_ChallengeStateLastRefreshTime;
    } else if (status <= kChallengeStatusClosing) {
        period = kMinRefreshPeriodSeconds;
    }
    // Once an answer has arrived after the start, the difference above is negative; the floor
    // keeps that from causing a request on every call.
    period = std::max<double>(period, kMinRefreshPeriodSeconds);
    if (now() - s_ChallengeStateLastRefreshTime > period) refreshChallenge();
}

// Runs the callback after success and failure alike, either here or through the loading of the
// defender.
void AllianceManager::refreshChallengePlanet(int planetId, Callback<void()> callback, bool wantRecord) {
    TransactionManager::queue(
        "getChallengePlanetInfo",
        [callback = std::move(callback)](const Value& item) {
            const Value reply = item[1];
            if (!reply["success"].asBool()) Debug::log(kRefreshError);
            // The challenge is tested when the answer arrives, as it may have been cleared since
            // the request was sent.
            if (reply["success"].asBool() && reply.has("challengePlanet") && s_ChallengeState) {
                const Ref<ChallengePlanetStateVO> planet =
                    updateChallengePlanetState(*s_ChallengeState, reply["challengePlanet"]);
                // The callback is handed on and the function returns, so it runs once, when the
                // defender's data is there too.
                if (planet && planet->m_DefendingPlayerId > 0) return refreshChallengePlanetPlayer(*planet, callback);
            }
            if (callback) callback();
        },
        planetId, wantRecord);
    TransactionManager::flush();
}

void AllianceManager::refreshChallengePlanetPlayer(const ChallengePlanetStateVO& planetState,
                                                   Callback<void()> callback) {
    Ref<Player> defender = Player::getInstance(planetState.m_DefendingPlayerId);
    // Only a fully loaded copy of another player can be out of date. One still loading is kept and
    // waited for, and the main player is never thrown away.
    if (defender && defender->m_PlayerDataLoaded && !defender->isMainPlayer()) {
        const double loadedAt = defender->m_PlayerDataLoadedServerTime;
        // Data loaded before the capture cannot show the planet as taken, and older data may have
        // changed since. With a capture at 5000, a copy loaded at 4900 is discarded, while one
        // loaded at 5100 is good until 5400.
        if (loadedAt <= planetState.m_CaptureTime || now() - loadedAt > kMaxPlayerDataAgeSeconds) {
            defender->cleanup();
            defender = nullptr;
        }
    }
    if (!defender) defender = Player::createInstance(planetState.m_DefendingPlayerId);
    // Data already at hand needs no event, so the callback runs before this function returns.
    if (defender->m_PlayerDataLoaded) {
        if (callback) callback();
        return;
    }
    // Stored before the listener is added, so the handler finds the entry whenever the event
    // comes.
    s_PlayerLoadCallbacks[defender.get()] = {defender, std::move(callback)};
    defender->addEventListener(Player::EVENT_PLAYER_DATA_LOADED, &onChallengePlanetPlayerLoaded);
}

void AllianceManager::registerForChallenge(int result) {
    if (!mayManageRegistration(result)) return;
    // Checked here so that a small alliance gets an explanation at once, without a request to the
    // server.
    if (playerAlliance && playerAlliance->memberCount < getChallengeConstant("kChallengeMinMembers")) {
        HudCreationManager::challengeInfoDialog(LocalizationManager::msg(kChallengeTitle),
                                                LocalizationManager::msg("challenge_reg_error_min"));
        return;
    }
    TransactionManager::queue("registerForChallenge", &onRegistrationChanged);
    TransactionManager::flush();
}

// Unlike registering, this has no lower limit on members, so an alliance that has shrunk can still
// withdraw.
void AllianceManager::deregisterFromChallenge(int result) {
    if (!mayManageRegistration(result)) return;
    TransactionManager::queue("deregisterFromChallenge", &onRegistrationChanged);
    TransactionManager::flush();
}

// Beasts are not chosen in advance, so the list is ignored and the call is logged as an error. The
// callback still runs, so a caller waiting for it can go on.
void AllianceManager::setChallengePets(const std::vector<Ref<Pet>>& /*pets*/, Callback<void()> callback) {
    Debug::error("AllianceManager.setChallengePets() - kChallengePreselectChallengePets is false");
    if (callback) callback();
}

// Forgets event, challenge, player record, map and party together, since they belong to one
// challenge and the map was dealt from its id. The reward record is left alone, so a finished
// challenge can still be claimed.
void AllianceManager::clearChallengeData() {
    s_ChallengeEventState = nullptr;
    s_ChallengeState = nullptr;
    s_ChallengePlayerState = nullptr;
    s_ChallengeStateLastRefreshTime = -1;
    s_ChallengeMap = nullptr;
    if (Player::player) Player::player->clearParty(kChallengeParty);
}

std::vector<ChallengeRewardStateVO> AllianceManager::buildChallengeRewardStates(const Value& list) {
    std::vector<ChallengeRewardStateVO> states;
    for (const Value& row : list.list())
        states.push_back({.rewardTier = row["reward_tier"].asInt(), .rewardIndex = row["reward_index"].asInt()});
    return states;
}

// ---- Rewards ----

bool AllianceManager::updatePlayerRewardChallengeState(const Value& reply) {
    // An answer without this entry means there is nothing to claim. The result is true only when
    // the reward belongs to a challenge not held yet, not when a known one is updated.
    if (!reply.has("rewardChallengeState")) {
        s_PlayerRewardChallengeState = nullptr;
        return false;
    }
    const Value row = reply["rewardChallengeState"];
    const int challengeId = row["challengeId"].asInt();
    const bool isNew = !s_PlayerRewardChallengeState || s_PlayerRewardChallengeState->m_ChallengeId != challengeId;
    if (isNew) {
        // If the reward is for the challenge still held, the same record is shared, so a claim
        // marked in one is seen in the other. Any other challenge gets a record of its own.
        s_PlayerRewardChallengeState = s_ChallengeState && s_ChallengeState->m_ChallengeId == challengeId
                                           ? s_ChallengeState
                                           : make<ChallengeStateVO>();
    }
    updateChallengeState(*s_PlayerRewardChallengeState, row);
    return isNew;
}

// May be called repeatedly: the record's mark, the claims still on their way and the id in the
// save are checked in turn, and the reward is granted only if none of them knows this challenge.
void AllianceManager::claimChallengeRewards() {
    const Ref<Player> player = Player::player;
    const Ref<ChallengeStateVO> challenge = s_PlayerRewardChallengeState;
    if (!player || !challenge) return;
    const Ref<ChallengePlayerStateVO> record = challenge->getChallengePlayer(player->playerID);
    if (!record || record->m_RewardClaimed) return;
    // The reward and the mark that it was taken go up together, and the server counts it claimed in the same step
    // as it stores them. A claim that was lost on the way is only sent again.
    PlayerChallengeSaveData& saved = *player->m_PlayerSaveData->m_ChallengeSaveData;
    record->m_RewardClaimed = true;
    const int challengeId = challenge->m_ChallengeId;
    // Recognises a waiting claim by its first parameter, the same challenge id that both grant
    // calls below send.
    const auto claimed = [challengeId](const ValueList& params) {
        return !params.empty() && params[0].asInt() == challengeId;
    };
    // The mark on the record is not enough, because a server row parsed before the claim is
    // confirmed can set it back to false.
    if (SaveDataManager::awaitsConfirmation(kClaimReward, claimed)) return;
    // The save shows that the reward was already granted, yet the server still counts it as
    // unclaimed. Only the claim is sent, with no changes, so nothing is paid twice.
    if (saved.getRewardChallengeId() == challengeId) {
        SaveDataManager::grant(nullptr, kClaimReward, listOf(challengeId));
        return;
    }
    const bool victory = challenge->m_WinnerId == record->m_AllianceId;
    StatsManager::event("challengeReward", {{"allianceId", record->m_AllianceId},
                                            {"victory", victory},
                                            {"pointsEarned", record->m_Points},
                                            {"attackSuccessCount", record->m_AttackSuccessCount},
                                            {"attackCount", record->m_AttackCount}});
    // The changes capture local variables by reference, so they have to be applied before this
    // function returns.
    SaveDataManager::grant(
        [&] {
            if (record->m_RewardLunar != 0)
                player->grantGameVar(Player::GAME_VAR_CURRENCY, record->m_RewardLunar, kRewardSource);
            if (record->m_RewardStarGems != 0)
                player->adjustGameVar(Player::GAME_VAR_CURRENCY2, record->m_RewardStarGems, kRewardSource);
            if (record->m_RewardTokens != 0)
                player->setChallengeTokens(player->getChallengeTokens() + record->m_RewardTokens);
            saved.setRewardChallengeId(challengeId);
            if (victory) player->increaseChallengeWinsCount();
        },
        kClaimReward, listOf(challengeId));
    // Reached only when the reward is really granted; a claim that is sent again shows no results
    // a second time.
    HudCreationManager::challengeResultsPersonalDialog(*challenge, player->playerID);
}

// ---- Questions ----

int AllianceManager::getChallengeStatus() {
    return isInAlliance() && playerAlliance ? playerAlliance->status : 0;
}

bool AllianceManager::isInAllianceChallenge() {
    // The alliance is read without a test after the comparison. That relies on active not being 0,
    // the value getChallengeStatus returns when there is no alliance.
    return getChallengeStatus() == kChallengeStatusActive && playerAlliance->activeChallengeID != 0 &&
           s_ChallengePlayerState;
}

// With no choice of beasts in advance, taking part is all that is needed.
bool AllianceManager::hasSetChallengePets() {
    return isInAllianceChallenge();
}

bool AllianceManager::canManageChallenges() {
    return isInAlliance() && playerAlliance && rankManagesChallenges(playerAllianceRank);
}

Ref<ChallengeStateVO> AllianceManager::getChallengeState() {
    return s_ChallengeState;
}

Ref<ChallengePlayerStateVO> AllianceManager::getChallengePlayerState() {
    return s_ChallengePlayerState;
}

// For an event from 1000 to 5000 the result is 0.25 at 2000, 0 before the start and 1 after the
// end.
double AllianceManager::getChallengeTimeCompletedNormalized() {
    if (!s_ChallengeState || !s_ChallengeEventState) return 0;
    const double length = s_ChallengeEventState->m_EndTime - s_ChallengeEventState->m_StartTime;
    // An event without length counts as over, which also avoids a division by zero.
    if (length <= 0) return 1;
    return std::clamp((now() - s_ChallengeEventState->m_StartTime) / length, 0.0, 1.0);
}

// Gives 0 without a challenge record even if an event is known, and never a negative time.
double AllianceManager::getChallengeTimeRemaining() {
    if (!s_ChallengeState || !s_ChallengeEventState) return 0;
    return std::max(0.0, s_ChallengeEventState->m_EndTime - now());
}

double AllianceManager::getTimeToNextChallenge() {
    // Needs only the event, since before the start there may be no challenge record yet. After the
    // start the result is 0.
    if (!s_ChallengeEventState) return 0;
    return std::max(0.0, s_ChallengeEventState->m_StartTime - now());
}

// Depends on the number of planets, so the call may build the map. Without a map it falls back to
// 1, where the two functions below give 0.
int AllianceManager::getChallengeFuelMax() {
    const Ref<ChallengeMap> map = getChallengeMap();
    return map ? Macro::getChallengeFuelMax(map->getPlanetCount()) : 1;
}

int AllianceManager::getChallengeFuelRegenPeriodMinutes() {
    const Ref<ChallengeMap> map = getChallengeMap();
    return map ? Macro::getChallengeFuelRegenPeriodMinutes(map->getPlanetCount()) : 0;
}

int AllianceManager::getChallengePlayerTeamSize() {
    const Ref<ChallengeMap> map = getChallengeMap();
    return map ? Macro::getChallengeTeamSize(map->getPlanetCount()) : 0;
}

int AllianceManager::getChallengeAttackChargeCost(int amount) {
    return toInt(amount * Macro::getVal("challengeFuelCostStarGems"));
}

// Lists the beasts free to fight, those later in the player's list first. Defending beasts are
// left out, the rest are turned into party members in batches, and those above the planet's rarity
// cap are dropped. A null planet means no cap.
std::vector<Ref<Pet>> AllianceManager::getAvailableChallengePets(const Ref<ChallengePlanet>& challengePlanet) {
    if (!isInAllianceChallenge()) return {};
    // Taking part implies a player record, which the test above has confirmed before it is used
    // below.
    const Player& player = *Player::player;
    std::vector<int> indices;
    for (const Ref<Pet>& pet : player.pets) {
        const int index = pet->getIndex();
        if (std::ranges::find(s_ChallengePlayerState->m_DefendingPets, index) ==
            s_ChallengePlayerState->m_DefendingPets.end())
            indices.push_back(index);
    }
    std::vector<Ref<Pet>> available;
    // The conversion takes one party at a time. Eight beasts make a batch of six and one of two,
    // whose remaining slots stay -1. The step must equal the size of PartyIds, or beasts would be
    // skipped or listed twice.
    for (std::size_t start = 0; start < indices.size(); start += kPartySlots) {
        Player::PartyIds slots;
        slots.fill(-1);
        for (std::size_t i = 0; i < slots.size() && start + i < indices.size(); ++i) slots[i] = indices[start + i];
        for (const Ref<Pet>& pet : player.createPartyablePetsFromIndices(slots, false, kChallengeParty))
            available.push_back(pet);
    }
    std::vector<Ref<Pet>> result;
    for (auto pet = available.rbegin(); pet != available.rend(); ++pet) {
        // The conversion can leave null entries, so they are dropped before the tag is read.
        if (!*pet) continue;
        // A beast exactly at the cap is still allowed.
        if (challengePlanet &&
            MonsterRarityManager::getRarityOrder((*pet)->tag->getRarityId()) > challengePlanet->getRarityOrderCap())
            continue;
        result.push_back(*pet);
    }
    return result;
}

// Compares by pet index, the form in which the server lists defenders, so it only makes sense for
// the local player's own pets.
bool AllianceManager::getPetIsDefendingChallengePlanet(const Pet& pet) {
    if (!s_ChallengePlayerState || !isInAllianceChallenge()) return false;
    const auto& defending = s_ChallengePlayerState->m_DefendingPets;
    return std::ranges::find(defending, pet.getIndex()) != defending.end();
}

int AllianceManager::getChallengePendingPointsForAlliance(int id) {
    // An alliance on neither side cannot hold planets here, so the search is skipped.
    if (s_ChallengeState && id != s_ChallengeState->m_AllianceId0 && id != s_ChallengeState->m_AllianceId1) return 0;
    return getChallengePendingPointsForPlanets(
        [id](const ChallengePlanetStateVO& planet) { return planet.m_DefendingAllianceId == id; });
}

// Sums the planets this one player defends, while the alliance's figure covers those of all its
// members.
int AllianceManager::getChallengePendingPointsForPlayer(std::int64_t id) {
    return getChallengePendingPointsForPlanets(
        [id](const ChallengePlanetStateVO& planet) { return planet.m_DefendingPlayerId == id; });
}

}  // namespace driftkin
