// What the server tells a player who is alone on it, through the channel: nobody has raided or messaged them, they
// are in no alliance and no tournament, and the leaderboards and public information come from the stored players.

#include <gmock/gmock.h>

#include "game/Globals.h"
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
    EXPECT_THAT(call("getAlliances", "", 20)[1].list(), IsEmpty());
    // Tournaments are offered on a schedule, and nothing closes for a player who registered for none.
    for (const Value& event : call("getTournamentInfo")[1].list()) EXPECT_NE(event["status"].asInt(), 5);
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
