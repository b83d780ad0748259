// The alliance challenges on the game's whole server: the alliances that players found and join are the ones that
// register, are paired, fight for planets and are paid at the end.

#include <gmock/gmock.h>

#include "alliances/ChallengeFixture.h"
#include "game/Globals.h"
#include "game/hud/HudManager.h"
#include "game/player/Player.h"
#include "managers/alliances/AllianceManager.h"
#include "managers/alliances/AllianceMessageVO.h"
#include "managers/alliances/AllianceVO.h"
#include "managers/alliances/ChallengeStateVO.h"
#include "managers/network/TimeManager.h"
#include "managers/raids/BattleLogRecordVO.h"
#include "managers/social/PlayerInfoVO.h"
#include "support/game/Alliances.h"
#include "support/game/RulesTest.h"
#include "support/game/ScreenTest.h"

namespace driftkin {
namespace {

constexpr std::int64_t kHour = test::challenge::kHour;

using test::challenge::party;

// Runs a client, with its static managers and player, against a real server. Steps made through
// AllianceManager go as the client's own and show their effect after settle(), while callAs speaks
// to the server for any player and leaves the client's state as it was until refreshClient().
class ChallengeAllianceJoin : public test::OnlineTest {
protected:
    void SetUp() override {
        test::loadPackedContent();
        test::useDialogStage(Globals::s_UIStageWidth, Globals::s_UIStageHeight);
        // The order matters: the server must be up and its address known before the log in, and
        // the managers and the player are set up on what the log in brought.
        startServer();
        useServer(gameServer().url());
        logIn();
        TimeManager::postInit();
        test::initRuleManagers();
        m_Me = Globals::playerID;
        Player::player = make<Player>(PlayerOptions{.mainPlayer = true, .loadBlobData = false});
        Player::player->loadPlayerHandler();
        // The player is made without loading its blob data, so it is marked as loaded by hand.
        Player::player->m_PlayerDataLoaded = true;
        AllianceManager::init();
    }

    void TearDown() override {
        HudManager::resetLoading();
        // The player is static and would otherwise outlive the test and its server.
        Player::player = nullptr;
    }

    /// An alliance founded by `founder` that `others` more players join through the alliances' own transactions.
    std::int64_t found(std::int64_t founder, const std::string& name, int others, std::vector<std::int64_t>& members) {
        const auto founded =
            test::alliances::foundWithMembers(*this, founder, name, others, {.description = "", .iconId = 1});
        // Adds to the list given and does not clear it. The founder comes first, so index 0 is the
        // leader and the later ones are those who joined.
        members.insert(members.end(), founded.members.begin(), founded.members.end());
        return founded.id;
    }

    /// A battle for a challenge planet as the game registers and settles it with the raids' part of the server.
    std::int64_t storeBattle(std::int64_t attacker, std::int64_t defender, const std::string& record) {
        // Two steps, as in a played battle: registering gives the id, and finalizing stores the
        // result and the record under that id. The record text is what the tests look for later to
        // tell one battle from another.
        const std::int64_t id =
            callAs(attacker, "initBattle",
                   {ValueMap{{"attackerId", attacker}, {"defenderId", defender}, {"battleType", kChallengeBattle}}})[1]
                .asInt64();
        callAs(attacker, "finalizeBattle",
               {ValueMap{{"battleId", id}, {"starRating", 3}, {"lunarStolen", 0}, {"recordString", record}}});
        return id;
    }

    static constexpr int kChallengeBattle = 3;

    // The request only starts here; without settle() the manager would still show the state from
    // before the reply.
    static void refreshClient() {
        AllianceManager::refreshPlayerAlliance();
        settle();
    }

    std::int64_t m_Me = 0;
};

TEST_F(ChallengeAllianceJoin, FoundedAlliancesRegisterArePairedFightAndThePlayerReceivesTheReward) {
    std::vector<std::int64_t> comets, dust;
    // Seven others and the founder make eight members a side. The alliance called Few has six
    // others, one member too few to register.
    const std::int64_t cometsId = found(m_Me, "Comets", 7, comets);
    const std::int64_t dustId = found(addPlayer("Dust leader"), "Dust", 7, dust);
    const std::int64_t loner = addPlayer("Loner");
    std::vector<std::int64_t> few;
    found(loner, "Few", 6, few);

    // Registration stays open for the first hour, so the jump of an hour and one below is what
    // closes it and starts the challenge.
    test::challenge::openEvent(*this, kHour, 24 * kHour);
    refreshClient();
    ASSERT_TRUE(AllianceManager::isInAlliance());
    EXPECT_EQ(AllianceManager::getChallengeStatus(), AllianceManager::kChallengeStatusRegistrationOpen);

    // Comets register through the client, to test its own path and the status it then shows; Dust
    // registers by a direct call.
    AllianceManager::registerForChallenge(1);
    settle();
    EXPECT_EQ(AllianceManager::getChallengeStatus(), AllianceManager::kChallengeStatusRegistered);
    EXPECT_EQ(callAs(dust[1], "registerForChallenge")[1]["errorMsg"].asText(), "challenge_error_rank")
        << "a cadet of a real alliance";
    EXPECT_EQ(callAs(loner, "registerForChallenge")[1]["errorMsg"].asText(), "challenge_reg_error_min")
        << "seven members";
    ASSERT_TRUE(callAs(dust[0], "registerForChallenge")[1]["success"].asBool());

    test::challenge::jump(kHour + 1);
    refreshClient();
    ASSERT_TRUE(AllianceManager::isInAllianceChallenge());
    const int challengeId = AllianceManager::playerAlliance->activeChallengeID;
    EXPECT_NE(challengeId, 0);
    EXPECT_EQ(AllianceManager::getChallengeState()->m_AllianceId0, cometsId);
    EXPECT_EQ(AllianceManager::getChallengeState()->m_AllianceId1, dustId);
    // Every member of both sides takes part, cadets included.
    const Value cadetView = callAs(dust[3], "getChallengeInfo")[1];
    EXPECT_EQ(cadetView["status"].asInt(), AllianceManager::kChallengeStatusActive);
    EXPECT_EQ(cadetView["challengePlayer"]["allianceId"].asInt64(), dustId);
    // Eight players from each side.
    EXPECT_EQ(cadetView["challenge"]["playerCount"].asInt(), 16);

    // The first number is the planet and the second the player who holds it, 0 while it belongs to
    // nobody. A battle is started before its result is reported.
    ASSERT_TRUE(callAs(m_Me, "startChallengeBattle", {0, 0})[1]["success"].asBool());
    ASSERT_TRUE(callAs(m_Me, "reportChallengeBattleResult", {0, 1, party({0}), 3, 0, 5301, 77})[1]["success"].asBool());

    // The leaderboard's challenge list shows both sides, each with its opponent and the points banked.
    const Value fighting = callAs(dust[0], "getLeaderboardTopPlayersAndAlliances", {false})[5];
    ASSERT_EQ(fighting.size(), 2U);
    for (const Value& side : fighting.list()) {
        // This flag hides the member list of the same name inside the loop. Only Comets have
        // captured a planet, so they show 10 points and Dust 0, and each side's enemy score is the
        // other's.
        const bool comets = side["id"].asInt64() == cometsId;
        EXPECT_EQ(side["enemy_alliance_id"].asInt64(), comets ? dustId : cometsId);
        EXPECT_EQ(side["enemy_alliance_name"].asText(), comets ? "Dust" : "Comets");
        EXPECT_EQ(side["alliance_score"].asInt(), comets ? 10 : 0) << "three stars' capture";
        EXPECT_EQ(side["enemy_alliance_score"].asInt(), comets ? 0 : 10);
    }

    test::challenge::jump(24 * kHour);
    // Lunar stops at the storage's capacity; stargems do not.
    const int stargemsBefore = Player::player->getGameVar(Player::GAME_VAR_CURRENCY2);
    // Asked directly, before the client refreshes, to learn what reward to expect. Reading it does
    // not claim it, since the client still receives it below.
    const Value ended = callAs(m_Me, "getChallengeInfo")[1]["challengePlayer"];
    ASSERT_GT(ended["rewardStarGems"].asInt(), 0);
    // This refresh brings the reward and pays it out to the client's player, so the stargems have
    // to be noted before it.
    refreshClient();
    EXPECT_EQ(AllianceManager::playerAlliance->challengesWon, 1);
    EXPECT_EQ(Player::player->getGameVar(Player::GAME_VAR_CURRENCY2), stargemsBefore + ended["rewardStarGems"].asInt());
    EXPECT_EQ(Player::player->getChallengeTokens(), ended["rewardTokens"].asInt());
    settle();
    // The reward state comes with one refresh only; a second one that carried it would pay the
    // player twice.
    EXPECT_FALSE(callAs(m_Me, "refreshPlayerAlliance")[1].has("rewardChallengeState")) << "claimed once";
    EXPECT_EQ(callAs(dust[0], "getAlliance", {cometsId, false})[1]["challenges_won"].asInt(), 1);
    EXPECT_EQ(callAs(dust[0], "refreshPlayerAlliance")[1]["alliance_data"]["challenges_lost"].asInt(), 1);
    const Value leaderboard = callAs(dust[0], "getLeaderboardTopPlayersAndAlliances", {false});
    // Index 4 of the reply lists the alliances by challenges won and index 5 those in a running
    // challenge, which is empty after the end.
    EXPECT_EQ(leaderboard[4][0]["id"].asInt64(), cometsId) << "the most challenges won first";
    EXPECT_EQ(leaderboard[4][0]["challenges_won"].asInt(), 1);
    EXPECT_EQ(leaderboard[5].size(), 0U) << "nobody fights any more";
}

// A member who left after the end still receives what the challenge earned.
TEST_F(ChallengeAllianceJoin, TheRewardReachesAParticipantWhoLeftTheAlliance) {
    std::vector<std::int64_t> comets, dust;
    found(addPlayer("Comets leader"), "Comets", 7, comets);
    found(addPlayer("Dust leader"), "Dust", 7, dust);
    test::challenge::openEvent(*this, kHour, 24 * kHour);
    callAs(comets[0], "registerForChallenge");
    callAs(dust[0], "registerForChallenge");
    test::challenge::jump(kHour + 1);
    // The member who will leave has to fight first, since the reward goes to those who took part.
    callAs(comets[2], "startChallengeBattle", {1, 0});
    callAs(comets[2], "reportChallengeBattleResult", {1, 1, party({0}), 2, 0, 5301, 77});
    test::challenge::jump(24 * kHour);
    // Asked once after the end and while still a member; only then does the player leave, so the
    // reward was earned before the membership ended.
    callAs(comets[2], "getChallengeInfo");
    callAs(comets[2], "leaveAlliance");
    const Value reply = callAs(comets[2], "refreshPlayerAlliance")[1];
    // The reply no longer holds any alliance but still holds the reward, so a client must not look
    // for the second inside the first.
    EXPECT_FALSE(reply.has("alliance_data"));
    EXPECT_TRUE(reply.has("rewardChallengeState"));
}

// The last battle for a planet comes with the planet; the alliance that lost it reads on its board who took it, with
// a link to it; and a member shares a battle with the alliance's chat, where the card finds the battle again.
TEST_F(ChallengeAllianceJoin, APlanetsLastBattleAndItsTheftReachTheAllianceChat) {
    std::vector<std::int64_t> comets, dust;
    found(m_Me, "Comets", 7, comets);
    found(addPlayer("Dust leader"), "Dust", 7, dust);
    test::challenge::openEvent(*this, kHour, 24 * kHour);
    callAs(m_Me, "registerForChallenge");
    callAs(dust[0], "registerForChallenge");
    test::challenge::jump(kHour + 1);
    ASSERT_TRUE(callAs(m_Me, "startChallengeBattle", {4, 0})[1]["success"].asBool());
    // The battle is stored while the arguments are built, so its id exists by the time the result
    // names it. The planet goes from nobody to this player.
    callAs(m_Me, "reportChallengeBattleResult", {4, 1, party({0}), 3, 0, 5301, storeBattle(m_Me, 0, "first")});
    // The second number is now the holder from whom the planet is taken.
    ASSERT_TRUE(callAs(dust[2], "startChallengeBattle", {4, m_Me})[1]["success"].asBool());
    const std::int64_t battleId = storeBattle(dust[2], m_Me, "taken");
    // The attacker reports the theft, naming the player who lost the planet and the planet's name,
    // and the message goes to the board of the loser's alliance.
    callAs(dust[2], "planetStolen", {m_Me, "Ashfall"});
    callAs(dust[2], "reportChallengeBattleResult", {4, 1, party({1}), 3, 0, 5301, battleId});

    const Value withRecord = callAs(m_Me, "getChallengePlanetInfo", {4, true})[1]["challengePlanet"];
    // Two battles were fought for planet 4, but just the latest is kept with it: "taken" has
    // replaced "first". The record is sent only when the flag in the call asks for it.
    ASSERT_EQ(withRecord["battleRecord"].size(), 1U);
    EXPECT_EQ(withRecord["battleRecord"][0]["battleId"].asInt64(), battleId);
    EXPECT_EQ(withRecord["battleRecord"][0]["record"].asText(), "taken");
    EXPECT_FALSE(callAs(m_Me, "getChallengePlanetInfo", {4, false})[1]["challengePlanet"].has("battleRecord"));

    refreshClient();
    AllianceManager::getMessages();
    settle();
    Ref<AllianceMessageVO> theft;
    // A message without a link to a planet gives -1, so this picks out the theft among the other
    // messages.
    for (const auto& each : AllianceManager::getCachedMessages())
        if (each->getChallengePlanetId() != -1) theft = each;
    ASSERT_TRUE(theft);
    EXPECT_EQ(theft->getChallengePlanetId(), 4);
    EXPECT_EQ(theft->getChallengeId(), AllianceManager::getChallengeState()->m_ChallengeId);
    EXPECT_THAT(theft->m_Content, testing::HasSubstr("Ashfall"));
    for (const Value& message : callAs(dust[0], "getAllianceMessages", {0})[1].list())
        EXPECT_NE(message["content"].asText(), "alliance_chat_challenge_planet_stolen")
            << "the thieves' board is quiet";

    // The defender lost it; the attacker's alliance shares it.
    const std::int64_t shared = storeBattle(m_Me, dust[2], "fought back");
    refreshClient();
    BattleLogRecordVO record;
    // The record sent holds nothing but the battle's id and the two players. The text found on the
    // card further down must therefore have come from the server.
    record.m_Id = static_cast<int>(shared);
    record.m_AttackerId = m_Me;
    record.m_DefenderId = dust[2];
    AllianceManager::sendReplay("Look at this", record);
    settle();
    Ref<AllianceMessageVO> message;
    for (const auto& each : AllianceManager::getCachedMessages())
        if (each->m_Type == AllianceMessageVO::kMessageTypeReplay) message = each;
    ASSERT_TRUE(message);
    // The message arrives before its battle and its opponent, which are looked up by further
    // calls, so both have to be waited for.
    runUntil([&] { return message->m_ReplayRecord && message->m_ReplayOpponent; });
    EXPECT_EQ(message->m_ReplayRecord->m_AttackRecord, "fought back");
    // The player sharing was the attacker, so the opponent on the card is the defender.
    EXPECT_EQ(message->m_ReplayOpponent->m_Id, dust[2]);
}

// A card that loads while the player leaves the alliance asks for its battle once, is told of none, and leaves
// nothing waiting to be asked for again.
TEST_F(ChallengeAllianceJoin, ASharedBattleThatThePlayerMayNoLongerReadLeavesItsCardWithoutItAndNothingWaiting) {
    const std::int64_t leader = addPlayer("Comets leader");
    const std::int64_t rival = addPlayer("Rival");
    const std::int64_t alliance = test::alliances::foundId(*this, leader, "Comets");
    test::alliances::join(*this, alliance, m_Me);
    std::int64_t battle = 0;
    // The battle is written straight into the database and is between the leader and the rival.
    // This client's player has no part in it and can read it only as a member of the alliance that
    // shares it.
    onServer([&](server::Context& context) {
        battle = context.db.insert(
            "INSERT INTO raid_battles (battle_type, attacker_id, defender_id, attacker_medals, defender_medals, "
            "battle_time, finalized, record) VALUES (1, ?, ?, 100, 100, 1000, 1, 'raid')",
            leader, rival);
    });
    callAs(leader, "sendAllianceReplay",
           {"Look at this", AllianceMessageVO::createReplayParams(static_cast<int>(battle), rival), 0});
    refreshClient();

    AllianceManager::getMessages();
    Ref<AllianceMessageVO> message;
    // Runs just until the message is there and does not settle, so that the player can leave while
    // the card's lookups may still be under way.
    runUntil([&] {
        for (const auto& each : AllianceManager::getCachedMessages())
            if (each->m_Type == AllianceMessageVO::kMessageTypeReplay) message = each;
        return message != nullptr;
    });
    callAs(m_Me, "leaveAlliance");
    settle();
    // Further calls give a lookup that was wrongly kept waiting the chance to go out again.
    for (int batch = 0; batch < 3; ++batch) call("getBattleLog");

    EXPECT_EQ(message->m_ReplayRecord, nullptr);
    // The opponent is found even so: that lookup does not depend on being in the alliance, as the
    // battle's does.
    ASSERT_TRUE(message->m_ReplayOpponent);
    EXPECT_EQ(message->m_ReplayOpponent->m_Id, rival);
    EXPECT_TRUE(TransactionManager::isIdle()) << "no lookup waits to go out again";
}

}  // namespace
}  // namespace driftkin
