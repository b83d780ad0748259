// The server's alliance challenges: registration, pairing, battles for planets and their points, and the end.

#include <gmock/gmock.h>

#include "alliances/ChallengeFixture.h"
#include "game/challenge/ChallengeMap.h"
#include "game/player/Player.h"
#include "managers/alliances/AllianceManager.h"
#include "managers/alliances/AllianceVO.h"
#include "managers/alliances/ChallengeStateVO.h"
#include "server/alliances/Challenges.h"

namespace driftkin {
namespace {

using testing::ElementsAre;

// Plays alliance challenges against the server by calling its methods as chosen players and by
// moving its clock. beginChallenge registers three alliances in turn and lets the event begin, so
// that Comets meet Dust and Ember is left over. A planet then changes hands in two calls: start
// opens a battle against the holder the player saw, and report closes it with the outcome and the
// beasts left to defend. Points come from stars at the capture and from hours held once the hold
// ends, so an added clock jump changes the expected numbers. The last test follows the same course
// through the client's AllianceManager.
constexpr int kEmber = 3;

using test::challenge::party;

class ChallengeServer : public test::ChallengeOnlineTest {
protected:
    // The method's own result is entry 1 of what callAs gives, here and in the other helpers. The
    // name can be changed to getChallengeInfoWithPlayers, which takes the same empty argument list
    // but adds both sides' players.
    Value info(std::int64_t playerId, const std::string& name = "getChallengeInfo") {
        return callAs(playerId, name)[1];
    }

    // The defender is the holder as the player last saw the planet, with 0 for a free one. The
    // server compares it with the present holder, so a stale value gives an errorMsg instead of a
    // battle.
    Value start(std::int64_t playerId, int planet, std::int64_t defender) {
        return callAs(playerId, "startChallengeBattle", {planet, defender})[1];
    }

    // Result 1 is a won attack and 2 a defence that held. The last argument is the place where the
    // replay test passes a battle's id; tests that use this helper don't look at the replay.
    Value report(std::int64_t playerId, int planet, int result, const Value& defenders, int stars = 2) {
        return callAs(playerId, "reportChallengeBattleResult", {planet, result, defenders, stars, 0, 5301, 77})[1];
    }

    /// Takes a free planet with these beasts.
    Value capture(std::int64_t playerId, int planet, const Value& defenders, int stars = 2) {
        // EXPECT and not ASSERT, because GoogleTest's fatal checks work only in functions that
        // return void.
        EXPECT_TRUE(start(playerId, planet, 0)["success"].asBool());
        return report(playerId, planet, 1, defenders, stars);
    }

    // A planet's number is also its index in the challengePlanets list.
    static Value planetOf(const Value& reply, int planet) { return reply["challenge"]["challengePlanets"][planet]; }

    /// Two alliances of eight registered, and a third one that nobody is paired with; the event has begun.
    void beginChallenge() {
        // The first member of each alliance is its leader, which is why front() may register
        // below.
        m_Comets = makeAlliance(kComets, 8);
        m_Dust = makeAlliance(kDust, 8, "Dust");
        m_Ember = makeAlliance(kEmber, 8, "Ember");
        // Registration is open for the first hour and the event then runs for 24 hours.
        openEvent(kHour, 24 * kHour);
        for (const auto* side : {&m_Comets, &m_Dust, &m_Ember}) {
            ASSERT_TRUE(callAs(side->front(), "registerForChallenge")[1]["success"].asBool());
            // The second between registrations gives each its own time, and pairing goes by that
            // order. These three seconds also push the begin of play to 3 s after the event's
            // start, which the test of the end counts on.
            jump(1);
        }
        jump(kHour);
    }

    std::vector<std::int64_t> m_Comets, m_Dust, m_Ember;
};

TEST_F(ChallengeServer, OnlyLeadersAndCaptainsOfEightMembersRegisterWhileRegistrationIsOpen) {
    const auto comets = makeAlliance(kComets, 8);
    // Seven members are one short of the minimum of eight, so even the leader is turned down.
    const auto dust = makeAlliance(kDust, 7, "Dust");
    const int event = openEvent();

    EXPECT_EQ(callAs(comets[1], "registerForChallenge")[1]["errorMsg"].asText(), "challenge_error_rank");
    EXPECT_EQ(callAs(dust[0], "registerForChallenge")[1]["errorMsg"].asText(), "challenge_reg_error_min");
    const std::int64_t stranger = addPlayer("Nobody");
    EXPECT_EQ(callAs(stranger, "registerForChallenge")[1]["errorMsg"].asText(), "challenge_error_not_member");
    EXPECT_EQ(info(stranger)["status"].asInt(), 0);

    EXPECT_EQ(info(comets[1])["status"].asInt(), 1) << "registration open";
    EXPECT_EQ(info(comets[1])["challengeEvent"]["challengeEventId"].asInt(), event);
    // comets[1] is a member already, so this raises the rank. The same player who was refused for
    // rank above can now register.
    addMember(kComets, comets[1], kCaptain, "Comets 2");
    const Value registered = callAs(comets[1], "registerForChallenge")[1];
    EXPECT_TRUE(registered["success"].asBool());
    EXPECT_TRUE(registered["changed"].asBool());
    EXPECT_FALSE(callAs(comets[0], "registerForChallenge")[1]["changed"].asBool()) << "registered already";
    // The status belongs to the alliance: a plain member sees 2, registered, though a captain made
    // the call. Dust, which failed to register, still sees 1.
    EXPECT_EQ(info(comets[7])["status"].asInt(), 2);
    EXPECT_EQ(info(dust[0])["status"].asInt(), 1);

    // Leaving puts the status back to open, and the leader registers again so that the alliance is
    // in the event when it begins.
    EXPECT_TRUE(callAs(comets[0], "deregisterFromChallenge")[1]["changed"].asBool());
    EXPECT_EQ(info(comets[0])["status"].asInt(), 1);
    EXPECT_TRUE(callAs(comets[0], "registerForChallenge")[1]["success"].asBool());

    // Once the event has begun, nobody registers or leaves; a lone registered alliance waits for an opponent.
    jump(kHour);
    EXPECT_EQ(callAs(comets[0], "deregisterFromChallenge")[1]["errorMsg"].asText(),
              "challenge_error_registration_closed");
    // Status 3 is a registered alliance without an opponent after the start. It has no challenge
    // entry, so callers must check for one before reading it.
    EXPECT_EQ(info(comets[0])["status"].asInt(), 3);
    EXPECT_FALSE(info(comets[0]).has("challenge"));
}

TEST_F(ChallengeServer, RegisteredAlliancesArePairedInTheOrderTheyRegisteredOnAMapOfFreePlanets) {
    beginChallenge();
    const Value comets = info(m_Comets[3]);
    EXPECT_EQ(comets["status"].asInt(), 4);
    const Value challenge = comets["challenge"];
    // Comets registered first and so become side 0, whose total is points0; Dust becomes side 1
    // with points1.
    EXPECT_EQ(challenge["allianceId0"].asInt(), kComets);
    EXPECT_EQ(challenge["allianceId1"].asInt(), kDust);
    // Both sides count: 8 + 8 = 16, and this number also sets how many planets the challenge
    // keeps.
    EXPECT_EQ(challenge["playerCount"].asInt(), 16);
    EXPECT_EQ(challenge["challengePlanets"].list().size(), 30U) << "the most planets that a map of 16 may draw";
    // Index 29 is the last of the 30 planets, and a defendingPlayerId of 0 marks it as free.
    EXPECT_EQ(planetOf(comets, 29)["defendingPlayerId"].asInt(), 0);
    EXPECT_EQ(comets["challengePlayer"]["playerId"].asInt64(), m_Comets[3]);
    EXPECT_FALSE(challenge.has("challengePlayers")) << "only the standings ask for everybody";
    EXPECT_EQ(info(m_Comets[3], "getChallengeInfoWithPlayers")["challenge"]["challengePlayers"].list().size(), 16U);
    EXPECT_EQ(info(m_Dust[0])["challenge"]["challengeId"].asInt(), challenge["challengeId"].asInt());
    EXPECT_EQ(info(m_Ember[0])["status"].asInt(), 3) << "nobody is left to fight the third";

    // A member who joins after the pairing takes part from the first look on.
    const std::int64_t late = addPlayer("Late");
    addMember(kComets, late, kCadet, "Late");
    EXPECT_EQ(info(late)["challengePlayer"]["allianceId"].asInt(), kComets);
}

TEST_F(ChallengeServer, ACaptureScoresByStarsAndTheHolderBanksTheHoursHeldWhenThePlanetIsLost) {
    beginChallenge();
    const std::int64_t attacker = m_Comets[0];
    const std::int64_t rival = m_Dust[0];

    // Three stars are worth 10 points, two are worth 5 and one is worth 3, as the captures in
    // these tests show.
    Value reply = capture(attacker, 0, party({4, 2}), 3);
    EXPECT_EQ(planetOf(reply, 0)["defendingPlayerId"].asInt64(), attacker);
    EXPECT_EQ(planetOf(reply, 0)["defendingAllianceId"].asInt(), kComets);
    EXPECT_EQ(planetOf(reply, 0)["defendingParty"], Value(party({4, 2})));
    EXPECT_EQ(planetOf(reply, 0)["playerLastAttackTime"].asInt64(), serverNow());
    EXPECT_EQ(reply["challengePlayer"]["points"].asInt(), 10);
    EXPECT_THAT(reply["challengePlayer"]["defendingPets"].list(), ElementsAre(Value(4), Value(2)));
    EXPECT_EQ(reply["challenge"]["points0"].asInt(), 10);

    // The own side's planet cannot be attacked, and the holder must be the one the attacker saw.
    EXPECT_EQ(start(m_Comets[1], 0, attacker)["errorMsg"].asText(), "challenge_error_own_planet");
    EXPECT_EQ(start(rival, 0, 0)["errorMsg"].asText(), "challenge_error_planet_changed");
    // This battle stays open over the seven-hour jump below; the hold ends when the result is
    // reported, not when the attack starts.
    ASSERT_TRUE(start(rival, 0, attacker)["success"].asBool());

    // Held for seven hours: six at one point and one at two.
    jump(7 * kHour);
    reply = report(rival, 0, 1, party({0}), 1);
    EXPECT_EQ(planetOf(reply, 0)["defendingPlayerId"].asInt64(), rival);
    EXPECT_EQ(reply["challengePlayer"]["points"].asInt(), 3);
    // The planet had a holder, so this win doesn't count as one over a neutral planet.
    EXPECT_EQ(reply["challengePlayer"]["neutralAttackSuccessCount"].asInt(), 0);
    const Value players = info(attacker, "getChallengeInfoWithPlayers")["challenge"]["challengePlayers"];
    for (const Value& player : players.list()) {
        if (player["playerId"].asInt64() != attacker) continue;
        // 10 for the capture, 6 x 1 for the first six hours and 1 x 2 for the seventh make 18.
        EXPECT_EQ(player["points"].asInt(), 18);
        EXPECT_EQ(player["defenseCount"].asInt(), 1);
        EXPECT_EQ(player["heldPlanetsSecondsMax"].asInt64(), 7 * kHour);
        // Losing the planet frees the beasts that defended it, so they can be set to defend
        // another.
        EXPECT_TRUE(player["defendingPets"].list().empty());
    }

    // A defence that holds counts for the holder.
    ASSERT_TRUE(start(attacker, 0, rival)["success"].asBool());
    // A lost attack names no defenders, hence the null value in their place.
    report(attacker, 0, 2, Value());
    for (const Value& player : info(rival, "getChallengeInfoWithPlayers")["challenge"]["challengePlayers"].list())
        if (player["playerId"].asInt64() == rival) {
            EXPECT_EQ(player["defenseSuccessCount"].asInt(), 1);
        }
}

TEST_F(ChallengeServer, ResultsWithoutABattleOrWithBeastsAlreadyDefendingAreRefused) {
    beginChallenge();
    const std::int64_t attacker = m_Comets[0];
    // The server says no in two ways: a state that the player can run into, such as a changed
    // holder, comes back as an errorMsg, while a report that no battle backs or whose beasts don't
    // fit throws a Refusal.
    EXPECT_THROW(report(attacker, 1, 1, party({0})), server::Refusal) << "no battle was started";
    capture(attacker, 1, party({0, 1}));
    ASSERT_TRUE(start(attacker, 2, 0)["success"].asBool());
    // One beast that is bound elsewhere is enough to refuse the whole party, though beast 5 is
    // free.
    EXPECT_THROW(report(attacker, 2, 1, party({1, 5})), server::Refusal) << "beast 1 defends planet 1";
    // The same beast can't stand twice in one party.
    EXPECT_THROW(report(attacker, 2, 1, party({5, 5})), server::Refusal);
    // Bare numbers are not a party, even in a list.
    EXPECT_THROW(report(attacker, 2, 1, ValueList{1, 2}), server::Refusal);
    EXPECT_THROW(report(attacker, 2, 1, party({})), server::Refusal) << "nobody to defend it";
    // Planet 999 lies outside the 30 planets of this challenge.
    EXPECT_THROW(start(attacker, 999, 0), server::Refusal);

    // A planet taken by somebody else during the battle stays theirs.
    ASSERT_TRUE(start(m_Dust[1], 3, 0)["success"].asBool());
    capture(m_Comets[2], 3, party({0}));
    // Beast numbers belong to a player, so two players can each defend with their own beast 0. The
    // late winner gets an ordinary reply that shows the true holder; the attack is counted but
    // brings no points.
    const Value reply = report(m_Dust[1], 3, 1, party({0}));
    EXPECT_EQ(planetOf(reply, 3)["defendingPlayerId"].asInt64(), m_Comets[2]);
    EXPECT_EQ(reply["challengePlayer"]["attackCount"].asInt(), 1);
    EXPECT_EQ(reply["challengePlayer"]["points"].asInt(), 0);

    // Only the holder gives a planet up, and whoever took it may tell its holder.
    EXPECT_EQ(callAs(m_Dust[1], "abandonChallengePlanet", {1})[1]["errorMsg"].asText(), "challenge_error_not_owner");
    const Value abandoned = callAs(attacker, "abandonChallengePlanet", {1})[1];
    EXPECT_EQ(planetOf(abandoned, 1)["defendingPlayerId"].asInt(), 0);
    // A freed planet loses its defendingParty entry altogether instead of keeping an empty one.
    EXPECT_FALSE(planetOf(abandoned, 1).has("defendingParty"));
    // The battle for planet 3 was closed by its report above, so nothing backs this message.
    EXPECT_THROW(callAs(m_Dust[1], "planetStolen", {m_Comets[2], "Ashfall"}), server::Refusal) << "no battle";
    // The client tells of the theft just before the result, in the same batch.
    ASSERT_TRUE(start(m_Dust[1], 3, m_Comets[2])["success"].asBool());
    callAs(m_Dust[1], "planetStolen", {m_Comets[2], "Ashfall"});
    report(m_Dust[1], 3, 1, party({0}));
    // The battle is over by now. This call adds no second theft, as the count of one below shows.
    callAs(m_Dust[1], "planetStolen", {m_Comets[2], "Ashfall again"});
    onServer([&](server::Context& context) {
        // Thefts are looked up by the alliance that lost the planet, not by the thief's.
        const ValueList thefts = server::challengeTheftsOf(context, kComets, 0);
        ASSERT_EQ(thefts.size(), 1U);
        EXPECT_EQ(thefts[0]["planetName"].asText(), "Ashfall");
        EXPECT_EQ(thefts[0]["thiefId"].asInt64(), m_Dust[1]);
    });
}

TEST_F(ChallengeServer, APlanetKeepsOnlyTheCapturersOwnChallengeBattleForItsReplay) {
    beginChallenge();
    // Type 3 is a challenge battle, and type 4 serves here as another kind. The id of the new
    // battle comes back.
    const auto registerBattle = [&](std::int64_t attacker, int type) {
        return callAs(attacker, "initBattle",
                      {ValueMap{{"attackerId", attacker}, {"defenderId", 0}, {"battleType", type}}})[1]
            .asInt64();
    };
    const std::int64_t own = registerBattle(m_Comets[0], 3);
    const std::int64_t others = registerBattle(m_Dust[0], 3);
    const std::int64_t notAChallenge = registerBattle(m_Comets[0], 4);
    ASSERT_GT(own, 0);
    // A kept value of 0 means that the planet has no replay. The cases are the player's own
    // battle, another player's, one of another type and an id that was never registered.
    const struct {
        int planet;
        std::int64_t battle;
        std::int64_t kept;
    } cases[] = {{0, own, own}, {1, others, 0}, {2, notAChallenge, 0}, {3, 987654, 0}};
    for (const auto& c : cases) {
        ASSERT_TRUE(start(m_Comets[0], c.planet, 0)["success"].asBool());
        // Each case takes a new planet with a beast of the same number, since a beast that defends
        // one planet is refused for the next.
        const Value reply = callAs(m_Comets[0], "reportChallengeBattleResult",
                                   {c.planet, 1, party({c.planet}), 2, 0, 5301, c.battle})[1];
        EXPECT_EQ(planetOf(reply, c.planet)["battleRecordId"].asInt64(), c.kept) << c.planet;
    }
}

TEST_F(ChallengeServer, AChallengeReplayIsReadByTheTwoAlliancesAndWhereASideSharedIt) {
    beginChallenge();
    const std::int64_t attacker = m_Comets[1];
    const std::int64_t defender = m_Dust[0];
    capture(defender, 0, party({0}));
    ASSERT_TRUE(start(attacker, 0, defender)["success"].asBool());
    const std::int64_t battle =
        callAs(attacker, "initBattle",
               {ValueMap{{"attackerId", attacker}, {"defenderId", defender}, {"battleType", 3}}})[1]
            .asInt64();
    ASSERT_GT(battle, 0);
    callAs(attacker, "finalizeBattle", {ValueMap{{"battleId", battle}, {"starRating", 1}, {"recordString", "replay"}}});
    const std::int64_t stranger = addPlayer("Nobody");
    // A reader who may see the battle gets one record. The ids travel as a list inside the
    // argument list, because the method takes them as one argument.
    const auto reads = [&](std::int64_t reader) {
        return callAs(reader, "getBattleRecords", listOf(ValueList{battle}))[1].size() == 1U;
    };

    EXPECT_TRUE(reads(attacker));
    EXPECT_TRUE(reads(defender));
    EXPECT_TRUE(reads(m_Comets[4])) << "the attacker's alliance";
    EXPECT_TRUE(reads(m_Dust[4])) << "the defender's alliance";
    EXPECT_FALSE(reads(m_Ember[4])) << "an alliance outside the challenge";
    EXPECT_FALSE(reads(stranger));

    // The attacker moves to another alliance and shares the battle there.
    ASSERT_TRUE(callAs(attacker, "leaveAlliance")[1]["success"].asBool());
    addMember(kEmber, attacker, kCadet, "Comets 2");
    callAs(attacker, "sendAllianceReplay",
           {"look", fmt::format(R"({{"replay":{},"opponent":{}}})", battle, defender), 0});
    EXPECT_TRUE(reads(m_Ember[4])) << "shared on its board";
    // The right to read goes with the alliances of the challenge and not with the attacker's
    // present one, so leaving takes nothing from the old members.
    EXPECT_TRUE(reads(m_Comets[4])) << "still one of the challenge's alliances";
    EXPECT_FALSE(reads(stranger));
}

TEST_F(ChallengeServer, TheEndBanksTheHoldsNamesTheWinnerAndPaysEachSideByPointsOnce) {
    beginChallenge();
    // Captured 3 s after the start, so held to the end for 23 whole hours: 6 + 12 + 18 + 5 x 4 = 56.
    capture(m_Comets[0], 0, party({0}), 3);  // 10 points, and the hold's 56
    // The hold earns the same 56 as the first planet, so this player ends with 3 + 56 = 59.
    capture(m_Comets[1], 1, party({0}), 1);  // 3 points, then held as long
    capture(m_Dust[0], 2, party({0}), 2);    // 5 points
    // Given up at once, the planet earns nothing for time held, but the 5 points of its capture
    // stay.
    callAs(m_Dust[0], "abandonChallengePlanet", {2});
    // What a side has banked counts for its alliance at once; the game adds what its held planets earn meanwhile.
    const auto alliancePoints = [&](std::int64_t member) {
        return callAs(member, "refreshPlayerAlliance")[1]["alliance_data"]["points"].asInt();
    };
    // The two holds are still running, so their points are not in the sum yet.
    EXPECT_EQ(alliancePoints(m_Comets[0]), 10 + 3);
    EXPECT_EQ(alliancePoints(m_Dust[0]), 5);
    // The first look comes a day after the end, which settles the challenge; holding earns nothing after the end.
    jump(48 * kHour);

    const Value ended = info(m_Comets[0]);
    EXPECT_EQ(ended["status"].asInt(), 6);
    const Value challenge = ended["challenge"];
    EXPECT_EQ(challenge["winnerId"].asInt(), kComets);
    EXPECT_EQ(challenge["points0"].asInt(), 66 + 59);
    EXPECT_EQ(challenge["points1"].asInt(), 5);
    // The hold is cut off at the event's end: 86400 - 3 = 86397 seconds, although the clock has
    // moved on by 48 hours.
    EXPECT_EQ(ended["challengePlayer"]["heldPlanetSecondsTotal"].asInt64(), 24 * kHour - 3);
    // 16 players: pools of 32000 lunar and 160 stargems; the winners share 65% by points, the others 35%.
    EXPECT_EQ(ended["challengePlayer"]["rewardLunar"].asInt(), static_cast<int>(32000 * 0.65 * 66 / 125));
    EXPECT_EQ(ended["challengePlayer"]["rewardStarGems"].asInt(), static_cast<int>(160 * 0.65 * 66 / 125));
    EXPECT_EQ(ended["challengePlayer"]["rewardTokens"].asInt(), 3);
    // This player earned all 5 points of the losing side and so takes its whole 35%, 11200.
    EXPECT_EQ(info(m_Dust[0])["challengePlayer"]["rewardLunar"].asInt(), static_cast<int>(32000 * 0.35));
    EXPECT_EQ(info(m_Dust[1])["challengePlayer"]["rewardLunar"].asInt(), 0) << "no points, no share";
    EXPECT_EQ(start(m_Dust[0], 3, 0)["errorMsg"].asText(), "challenge_error_not_active");

    const Value refreshed = callAs(m_Comets[0], "refreshPlayerAlliance")[1];
    EXPECT_EQ(refreshed["alliance_data"]["challenges_won"].asInt(), 1);
    // What each side earned stays with its alliance, and each fighter's share with the fighter.
    EXPECT_EQ(refreshed["alliance_points"].asInt(), 66);
    EXPECT_EQ(refreshed["alliance_data"]["points"].asInt(), 66 + 59);
    EXPECT_EQ(callAs(m_Dust[0], "refreshPlayerAlliance")[1]["alliance_data"]["points"].asInt(), 5);
    EXPECT_EQ(info(m_Comets[0])["status"].asInt(), 6) << "a second look banks nothing more";
    EXPECT_EQ(callAs(m_Comets[0], "refreshPlayerAlliance")[1]["alliance_data"]["points"].asInt(), 66 + 59);
    EXPECT_EQ(refreshed["rewardChallengeState"]["challengeId"].asInt(), challenge["challengeId"].asInt());
    // Claiming removes the waiting reward from later refreshes. Ember took no part in this
    // challenge, so its leader's claim below is refused.
    callAs(m_Comets[0], "claimChallengeReward", {challenge["challengeId"]});
    EXPECT_FALSE(callAs(m_Comets[0], "refreshPlayerAlliance")[1].has("rewardChallengeState"));
    EXPECT_EQ(callAs(m_Dust[0], "refreshPlayerAlliance")[1]["alliance_data"]["challenges_lost"].asInt(), 1);
    EXPECT_THROW(callAs(m_Ember[0], "claimChallengeReward", {challenge["challengeId"]}), server::Refusal);
}

// The client follows the server from registration to the running challenge and its map.
TEST_F(ChallengeServer, TheClientSeesItsAllianceRegisteredThenInTheChallengeWithItsMap) {
    const auto dust = makeTwoSides().dust;
    refreshClient();
    ASSERT_TRUE(AllianceManager::isInAlliance());
    EXPECT_EQ(AllianceManager::getChallengeStatus(), AllianceManager::kChallengeStatusRegistrationOpen);

    AllianceManager::registerForChallenge(1);
    // The client's call is answered asynchronously, so its status is read after the reply has been
    // handled.
    settle();
    EXPECT_EQ(AllianceManager::getChallengeStatus(), AllianceManager::kChallengeStatusRegistered);
    // Dust registers second, straight on the server, which makes it side 1 in the client's state
    // below.
    callAs(dust[0], "registerForChallenge");

    jump(kHour + 1);
    refreshClient();
    ASSERT_TRUE(AllianceManager::isInAllianceChallenge());
    const Ref<ChallengeMap> map = AllianceManager::getChallengeMap();
    ASSERT_TRUE(map);
    // The server keeps a state for every planet that a map of its player count may draw.
    EXPECT_GE(map->getPlanetCount(), 14);
    // A planet beyond the end of the state list would have no state to show, so the map may be
    // smaller than the list but never larger.
    EXPECT_LE(map->getPlanetCount(), std::ssize(AllianceManager::getChallengeState()->m_ChallengePlanetStates));
    EXPECT_EQ(AllianceManager::getChallengeState()->m_AllianceId1, kDust);
    EXPECT_EQ(Player::player->getLastChallengeId(), AllianceManager::getChallengeState()->m_ChallengeId);
}

}  // namespace
}  // namespace driftkin
