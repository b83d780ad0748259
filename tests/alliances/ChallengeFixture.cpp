/*
 * Runs the client against a live server and sets up alliances and events there. The functions in
 * the challenge namespace take any OnlineTest, so other fixtures can use them, and the members of
 * ChallengeOnlineTest chain them into ready situations. Changes made on the server reach the
 * client only when it asks, which is the job of refreshClient.
 */
#include "alliances/ChallengeFixture.h"

#include "game/Globals.h"
#include "game/hud/HudManager.h"
#include "game/player/Player.h"
#include "managers/DialogManager.h"
#include "managers/alliances/AllianceManager.h"
#include "managers/network/TimeManager.h"
#include "platform/core/Clock.h"
#include "server/core/Call.h"
#include "support/game/Alliances.h"
#include "support/game/RulesTest.h"
#include "support/game/ScreenTest.h"

namespace driftkin::test {

// The order matters: the server must run before its address can be used, and the player's id is
// read after the login. No save is loaded, so the player is marked as loaded by hand.
void ChallengeOnlineTest::SetUp() {
    loadPackedContent();
    useDialogStage(Globals::s_UIStageWidth, Globals::s_UIStageHeight);
    startServer();
    useServer(gameServer().url());
    logIn();
    TimeManager::postInit();
    initRuleManagers();
    m_MainPlayerId = Globals::playerID;
    Player::player = make<Player>(PlayerOptions{.mainPlayer = true, .loadBlobData = false});
    Player::player->loadPlayerHandler();
    Player::player->m_PlayerDataLoaded = true;
    AllianceManager::init();
}

void ChallengeOnlineTest::TearDown() {
    HudManager::resetLoading();
    Player::player = nullptr;
}

namespace challenge {

// Ids come in joining order with the leader first. A name "Dust" with 8 members gives "Dust 1" to
// "Dust 8".
std::vector<std::int64_t> makeAlliance(OnlineTest& test, int allianceId, int members, const std::string& name) {
    std::vector<std::int64_t> ids{test.addPlayer(name + " 1")};
    EXPECT_EQ(alliances::foundId(test, ids[0], name), allianceId) << "alliances are numbered as they are founded";
    for (int i = 1; i < members; ++i) {
        ids.push_back(test.addPlayer(name + " " + std::to_string(i + 1)));
        alliances::join(test, allianceId, ids.back());
    }
    return ids;
}

void addMember(OnlineTest& test, int allianceId, std::int64_t playerId, int rank, const std::string& name) {
    test.onServer([&](server::Context& context) { context.players.setName(playerId, name); });
    std::int64_t leader = 0;
    bool member = false;
    test.onServer([&](server::Context& context) {
        leader =
            context.db
                .value("SELECT player_id FROM alliance_members WHERE alliance_id = ? AND rank = ?", allianceId, kLeader)
                .asInt64();
        // A row with a rank number above kCadet does not count as membership, so such a player
        // goes through join below.
        member =
            context.db
                .value("SELECT count(*) FROM alliance_members WHERE alliance_id = ? AND player_id = ? AND rank <= ?",
                       allianceId, playerId, kCadet)
                .asInt() > 0;
    });
    if (!member) return alliances::join(test, allianceId, playerId, rank, leader);
    EXPECT_TRUE(test.callAs(leader, "changeAllianceMemberRank", {playerId, rank})[1]["success"].asBool());
}

// With the fixture's defaults the start is 3,600 seconds from now and the end 90,000.
int openEvent(OnlineTest& test, std::int64_t startsIn, std::int64_t lasts) {
    int id = 0;
    test.onServer([&](server::Context& context) {
        id = static_cast<int>(context.db.insert(
            "INSERT INTO alliance_challenge_events (registration_time, start_time, end_time) VALUES (?, ?, ?)",
            context.now, context.now + startsIn, context.now + startsIn + lasts));
    });
    return id;
}

void jump(std::int64_t seconds) {
    // The clock counts milliseconds.
    Clock::advance(seconds * 1000);
}

// A list with only beast 0 becomes 0, -1, -1, -1, -1, -1. More than six beasts are not cut off.
ValueList party(std::initializer_list<int> beasts) {
    constexpr std::size_t kSlots = 6;
    ValueList slots(beasts.begin(), beasts.end());
    while (slots.size() < kSlots) slots.emplace_back(-1);
    return slots;
}

}  // namespace challenge

// Comets must be founded first to get id 1, and needs its leader before the main player can be
// added. The returned comets leave the main player out.
ChallengeOnlineTest::Sides ChallengeOnlineTest::makeTwoSides() {
    Sides sides{.comets = makeAlliance(kComets, 7), .dust = {}};
    addMember(kComets, mainPlayerId(), kCaptain, "Me");
    sides.dust = makeAlliance(kDust, 8, "Dust");
    openEvent(kHour, 24 * kHour);
    return sides;
}

// Both sides register before the jump to the start. The notices that the refresh raises are then
// closed.
ChallengeOnlineTest::Sides ChallengeOnlineTest::enterChallenge() {
    Sides sides = makeTwoSides();
    callAs(mainPlayerId(), "registerForChallenge");
    callAs(sides.dust[0], "registerForChallenge");
    jump(kHour);
    refreshClient();
    DialogManager::closeAll();
    EXPECT_TRUE(AllianceManager::isInAllianceChallenge());
    return sides;
}

std::int64_t ChallengeOnlineTest::serverNow() {
    std::int64_t now = 0;
    onServer([&](server::Context& context) { now = context.now; });
    return now;
}

void ChallengeOnlineTest::refreshClient() {
    AllianceManager::refreshPlayerAlliance();
    settle();
}

}  // namespace driftkin::test
