#include "alliances/ChallengeFixture.h"

#include "game/Globals.h"
#include "game/hud/HudManager.h"
#include "game/player/Player.h"
#include "managers/alliances/AllianceManager.h"
#include "managers/network/TimeManager.h"
#include "platform/core/Clock.h"
#include "server/core/Call.h"
#include "support/game/RulesTest.h"
#include "support/game/ScreenTest.h"

namespace driftkin::test {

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

std::vector<std::int64_t> makeAlliance(OnlineTest& test, int allianceId, int members, const std::string& name) {
    test.onServer([&](server::Context& context) {
        context.db.run(
            "INSERT INTO alliances (id, name, name_key, description, icon_id, icon_evo_id, icon_skin_id, is_private, "
            "member_min_medals, founded_at) VALUES (?, ?, lower(?), '', 1, 0, 0, 0, 0, ?)",
            allianceId, name, name, context.now);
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
        context.players.setName(playerId, name);
        context.db.run(
            "REPLACE INTO alliance_members (player_id, alliance_id, rank, points, since) VALUES (?, ?, ?, 0, ?)",
            playerId, allianceId, rank, context.now);
    });
}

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
