#include "alliances/ChallengeFixture.h"

#include "game/Globals.h"
#include "game/hud/HudManager.h"
#include "game/player/Player.h"
#include "managers/alliances/AllianceManager.h"
#include "managers/data/Macro.h"
#include "platform/core/Clock.h"
#include "server/Features.h"
#include "server/alliances/Challenges.h"
#include "server/core/Sessions.h"
#include "support/game/ScreenTest.h"

namespace driftkin::test {
namespace {

std::optional<server::AllianceSeat> seatOf(server::Context& context, std::int64_t playerId) {
    const Value row = context.db.row("SELECT alliance_id, rank FROM test_members WHERE player_id = ?", playerId);
    if (row.isNull()) return std::nullopt;
    return server::AllianceSeat{.allianceId = row["alliance_id"].asInt(), .rank = row["rank"].asInt()};
}

std::vector<std::int64_t> membersOf(server::Context& context, int allianceId) {
    std::vector<std::int64_t> members;
    for (const Value& row :
         context.db.rows("SELECT player_id FROM test_members WHERE alliance_id = ? ORDER BY player_id", allianceId))
        members.push_back(row["player_id"].asInt64());
    return members;
}

ValueMap allianceObject(server::Context& context, int allianceId) {
    ValueList members;
    for (const Value& row : context.db.rows(
             "SELECT player_id, alliance_id, rank AS alliance_rank, name FROM test_members WHERE alliance_id = ? "
             "ORDER BY player_id",
             allianceId))
        members.push_back(row);
    ValueMap alliance{{"id", allianceId},
                      {"name", context.db.value("SELECT name FROM test_alliances WHERE id = ?", allianceId)},
                      {"member_count", static_cast<int>(members.size())},
                      {"members", std::move(members)}};
    for (const auto& [key, value] : server::challengeFieldsOfAlliance(context, allianceId)) alliance.set(key, value);
    return alliance;
}

ValueList refreshPlayerAlliance(server::Call& call) {
    ValueMap reply{{"success", true}, {"refresh_time", call.now}};
    if (const auto seat = seatOf(call, call.playerId)) {
        reply.set("alliance_id", seat->allianceId);
        reply.set("alliance_rank", seat->rank);
        reply.set("alliance_data", allianceObject(call, seat->allianceId));
    } else {
        reply.set("alliance_id", -1);
        reply.set("alliance_rank", -1);
    }
    server::addRewardChallengeState(call, call.playerId, reply);
    return listOf(reply);
}

ValueList getAlliance(server::Call& call, int allianceId, bool /*withMembers*/) {
    if (call.db.value("SELECT id FROM test_alliances WHERE id = ?", allianceId).isNull())
        return listOf(ValueMap{{"error", true}, {"errorName", "noalliance"}});
    return listOf(allianceObject(call, allianceId));
}

}  // namespace

void ChallengeOnlineTest::SetUp() {
    loadPackedContent();
    Macro::init();
    useDialogStage(Globals::s_UIStageWidth, Globals::s_UIStageHeight);
    challenge::useStandIn();
    startServer(challenge::features());
    useServer(gameServer().url());
    logIn();
    m_MainPlayerId = Globals::playerID;
    Player::player = make<Player>(PlayerOptions{.mainPlayer = true, .loadBlobData = false});
    Player::player->m_PlayerDataLoaded = true;
    AllianceManager::init();
}

void ChallengeOnlineTest::TearDown() {
    HudManager::resetLoading();
    Player::player = nullptr;
    challenge::forget();
}

namespace challenge {

server::Registry features() {
    server::Registry registry;
    server::Players::registerTables(registry);
    server::Sessions::registerTables(registry);
    server::registerAccounts(registry);
    server::registerAdmin(registry);
    server::registerMissions(registry);
    server::registerArena(registry);
    server::registerChallenges(registry);
    server::registerChat(registry);
    server::registerGameServices(registry);
    server::registerGifts(registry);
    server::registerNotifications(registry);
    server::registerPlayerInfos(registry);
    server::registerRaids(registry);
    server::registerReferrals(registry);
    server::registerReports(registry);
    server::registerSaves(registry);
    server::registerSocialNetwork(registry);
    server::registerSharedBeasts(registry);
    server::registerSpecialOffers(registry);
    server::registerPurchases(registry);
    registry.schema("test_alliances",
                    {"CREATE TABLE test_alliances (id INTEGER PRIMARY KEY, name TEXT);"
                     "CREATE TABLE test_members (player_id INTEGER PRIMARY KEY, alliance_id, rank, name)"});
    registry.add("refreshPlayerAlliance", &refreshPlayerAlliance);
    registry.add("getAlliance", &getAlliance);
    registry.addHandler("getAllianceMessages", [](server::Call&) { return listOf(ValueList()); });
    return registry;
}

void useStandIn() {
    server::setAllianceRoster({.seatOf = &seatOf, .membersOf = &membersOf});
}

void forget() {
    server::setAllianceRoster({});
}

std::vector<std::int64_t> makeAlliance(OnlineTest& test, int allianceId, int members, const std::string& name) {
    test.onServer([&](server::Context& context) {
        context.db.run("INSERT INTO test_alliances (id, name) VALUES (?, ?)", allianceId, name);
    });
    std::vector<std::int64_t> ids;
    for (int i = 0; i < members; ++i) {
        const std::string memberName = name + " " + std::to_string(i + 1);
        ids.push_back(test.addPlayer(memberName));
        addMember(test, allianceId, ids.back(), i == 0 ? kLeader : kCadet, memberName);
    }
    return ids;
}

void addMember(OnlineTest& test, int allianceId, std::int64_t playerId, int rank, const std::string& name) {
    test.onServer([&](server::Context& context) {
        context.db.run("REPLACE INTO test_members (player_id, alliance_id, rank, name) VALUES (?, ?, ?, ?)", playerId,
                       allianceId, rank, name);
    });
}

int openEvent(OnlineTest& test, std::int64_t startsIn, std::int64_t lasts) {
    int id = 0;
    test.onServer([&](server::Context& context) {
        id = static_cast<int>(
            context.db.insert("INSERT INTO challenge_events (registration_time, start_time, end_time) VALUES (?, ?, ?)",
                              context.now, context.now + startsIn, context.now + startsIn + lasts));
    });
    return id;
}

void jump(std::int64_t seconds) {
    Clock::advance(seconds * 1000);
}

}  // namespace challenge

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
