// What the server tells a player who is alone on it, through the channel: nobody has raided or messaged them, no
// alliance exists and they are in none, the tournaments on the server's own schedule hold nobody yet, and the
// leaderboards and public information come from the stored players.

#include <gmock/gmock.h>

#include "game/Globals.h"
#include "managers/network/TimeManager.h"
#include "support/game/OnlineTest.h"

namespace driftkin {
namespace {

using testing::IsEmpty;

class LonePlayerOnline : public test::OnlineTest {};

TEST_F(LonePlayerOnline, TheServerAnswersTruthfullyThatNothingHasHappenedToThePlayer) {
    EXPECT_EQ(call("getLastViewTime")[1].asInt(), 0) << "never viewed nor raided";
    EXPECT_THAT(call("getBattleLog")[1].list(), IsEmpty());
    const Value alliance = call("refreshPlayerAlliance")[1];
    EXPECT_TRUE(alliance["success"].asBool());
    EXPECT_LE(alliance["alliance_id"].asInt(), 0) << "in no alliance";
    for (const auto& [filter, limit] : {std::pair{"join", 30}, {"top", 20}, {"search~", 50}}) {
        EXPECT_THAT(call("getAlliances", filter, limit)[1].list(), IsEmpty()) << filter;
    }
    // The events that the server runs by itself are listed once their registration has opened.
    const double now = TimeManager::getServerTime();
    for (const Value& event : call("getTournamentInfo")[1].list()) {
        EXPECT_LE(event["registration_started_at"].asNumber(), now) << event["id"].asInt();
        EXPECT_LT(event["registration_started_at"].asNumber(), event["started_at"].asNumber());
        EXPECT_LT(event["started_at"].asNumber(), event["finished_at"].asNumber());
        // Nothing closes for a player who registered for none.
        EXPECT_NE(event["status"].asInt(), 5);
    }
    EXPECT_THAT(call("getTournamentRegistrationInfo")[1].list(), IsEmpty());
    const Value pools = call("getTournamentPoolInfo");
    EXPECT_THAT(pools[1].list(), IsEmpty());
    EXPECT_THAT(pools[2].list(), IsEmpty());
    EXPECT_EQ(call("getTournamentPlayerInfo")[1]["player_id"].asInt64(), Globals::playerID);
    EXPECT_THAT(call("getGlobalChatMessages", 0)[1].list(), IsEmpty());
    EXPECT_THAT(call("getGiftsForPlayerId", Globals::playerID)[1].list(), IsEmpty());

    const Value referral = call("fetchReferralCode")[1];
    EXPECT_TRUE(referral["success"].asBool());
    const std::string code = referral["referralCode"].asText();
    EXPECT_EQ(code.size(), 9U);
    EXPECT_EQ(call("fetchReferralCode")[1]["referralCode"].asText(), code) << "the code is the player's own";
}

TEST_F(LonePlayerOnline, LeaderboardsAndPublicInformationComeFromTheStoredPlayers) {
    const std::int64_t other = addPlayer("Ona");
    const Value infos = call("getPlayerInfos", ValueList{other, 999'999, Globals::playerID})[1];
    ASSERT_EQ(infos.size(), 2U) << "a player who is not stored is left out";
    EXPECT_EQ(infos[0]["player_id"].asInt64(), other);
    EXPECT_EQ(infos[0]["username"].asText(), "Ona");
    EXPECT_EQ(infos[0]["level"].asInt(), 1);

    // The players that the server keeps itself are stored players too.
    std::vector<std::int64_t> stored = {other, Globals::playerID};
    onServer([&](server::Context& context) {
        for (const Value& row : context.db.rows("SELECT player_id FROM residents"))
            stored.push_back(row["player_id"].asInt64());
    });
    const Value boards = call("getLeaderboardTopPlayersAndAlliances", false);
    std::vector<std::int64_t> byMedals;
    for (const Value& row : boards[2].list()) byMedals.push_back(row["player_id"].asInt64());
    EXPECT_THAT(byMedals, testing::UnorderedElementsAreArray(stored));
    EXPECT_EQ(boards[1].size(), stored.size());
}

}  // namespace
}  // namespace driftkin
