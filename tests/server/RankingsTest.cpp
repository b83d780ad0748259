// The leaderboards rank the players and alliances by figures that the server keeps beside the saves, rather than by
// reading every save for each board. The figures must follow every way in which a save changes, and a database
// written before they were kept must get them from its saves.

#include <gmock/gmock.h>

#include "server/ServerClient.h"

namespace driftkin::server {
namespace {

class Rankings : public Server {
protected:
    void upload(const Login& login, const ValueMap& root) {
        const Value reply = batch(login, listOf(save(listOf(update(std::to_string(login.playerId), root)))));
        ASSERT_TRUE(reply.isList()) << "HTTP " << reply.asInt();
    }

    /// The boards in the reply's order: players by lunar taken and by medals, alliances by medals...
    Value boards(const Login& login) {
        const Value reply = batch(login, listOf(call("getLeaderboardTopPlayersAndAlliances", listOf(false))));
        EXPECT_TRUE(reply.isList()) << "HTTP " << reply.asInt();
        const ValueList& item = reply[1][0].list();
        return ValueList(item.begin() + 1, item.end());
    }

    /// The ids of a board's rows, in its order, of those players only.
    static std::vector<std::int64_t> orderOf(const Value& board, const std::set<std::int64_t>& among) {
        std::vector<std::int64_t> order;
        for (const Value& row : board.list()) {
            if (among.contains(row["player_id"].asInt64())) order.push_back(row["player_id"].asInt64());
        }
        return order;
    }

    static Value rowOf(const Value& board, const char* idKey, std::int64_t id) {
        for (const Value& row : board.list()) {
            if (row[idKey].asInt64() == id) return row;
        }
        return {};
    }

    std::int64_t addAlliance(const std::string& name, const std::vector<std::int64_t>& members) {
        std::int64_t id = 0;
        server->backend().with([&](Context& context) {
            id = context.db.insert(
                "INSERT INTO alliances (name, name_key, description, icon_id, icon_evo_id, icon_skin_id, is_private, "
                "member_min_medals, founded_at) VALUES (?, ?, '', 1, 0, 0, 0, 0, ?)",
                name, name, context.now);
            for (std::size_t index = 0; index < members.size(); ++index) {
                context.db.run("INSERT INTO alliance_members (player_id, alliance_id, rank, since) VALUES (?, ?, ?, ?)",
                               members[index], id, index == 0 ? 0 : 3, context.now);
            }
        });
        return id;
    }
};

TEST_F(Rankings, TheBoardsFollowEveryChangeOfTheStoredSaves) {
    const Login ann = logIn("ann");
    const Login bob = logIn("bob");
    const Login cyd = logIn("cyd");
    const std::set<std::int64_t> both = {ann.playerId, bob.playerId};
    const std::int64_t older = addAlliance("Reef", {cyd.playerId});
    const std::int64_t alliance = addAlliance("Tide", {ann.playerId, bob.playerId});
    upload(ann, {{"medals", 700}, {"totalLunarJacked", 1200}});
    upload(bob, {{"medals", 900}, {"totalLunarJacked", 100}});
    upload(cyd, {{"medals", 1000}});

    Value board = boards(ann);
    EXPECT_THAT(orderOf(board[0], both), testing::ElementsAre(ann.playerId, bob.playerId)) << "by lunar taken";
    EXPECT_THAT(orderOf(board[1], both), testing::ElementsAre(bob.playerId, ann.playerId)) << "by medals";
    EXPECT_EQ(rowOf(board[1], "player_id", ann.playerId)["medals"].asInt(), 700);
    EXPECT_EQ(rowOf(board[2], "id", alliance)["trophies"].asInt(), 1600);
    ASSERT_GE(board[2].size(), 2U);
    EXPECT_EQ(board[2][0]["id"].asInt64(), alliance) << "the alliance with more medals first";
    EXPECT_EQ(board[2][1]["id"].asInt64(), older);

    // An upload merges into the record: the lunar taken stays as it was.
    upload(ann, {{"medals", 1000}});
    board = boards(ann);
    EXPECT_THAT(orderOf(board[0], both), testing::ElementsAre(ann.playerId, bob.playerId));
    EXPECT_THAT(orderOf(board[1], both), testing::ElementsAre(ann.playerId, bob.playerId));
    EXPECT_EQ(rowOf(board[0], "player_id", ann.playerId)["lunarJacked"].asNumber(), 1200);
    EXPECT_EQ(rowOf(board[2], "id", alliance)["trophies"].asInt(), 1900);

    // The server itself changes saves too, as a raid's settlement moves the defender's medals.
    server->backend().with(
        [&](Context& context) { context.saves.setFields(ann.playerId, {}, ValueMap{{"medals", 5}}); });
    board = boards(bob);
    EXPECT_THAT(orderOf(board[1], both), testing::ElementsAre(bob.playerId, ann.playerId));
    EXPECT_EQ(rowOf(board[2], "id", alliance)["trophies"].asInt(), 905);
    const Value page = batch(bob, listOf(call("getAlliance", listOf(alliance, false))));
    EXPECT_EQ(page[1][0][1]["trophies"].asInt(), 905) << "the alliance's own page counts alike";

    // A figure that is no number ranks as none.
    upload(bob, {{"medals", "many"}, {"totalLunarJacked", "lots"}});
    board = boards(bob);
    EXPECT_THAT(orderOf(board[1], both), testing::ElementsAre(ann.playerId, bob.playerId));
    EXPECT_EQ(rowOf(board[2], "id", alliance)["trophies"].asInt(), 5);
}

// On a server of a new player and the server's own, each players' board holds them all, the new player too, since a
// board has room for fifty.
TEST_F(Rankings, ThePlayersBoardsHoldEveryoneTheCallerTooUpToTheirFiftyRows) {
    server.reset();
    server = std::make_unique<GameServer>(
        ServerOptions{.dataDir = folder.path(), .appDir = std::filesystem::path(DRIFTKIN_BINARY_DIR) / "app"});
    port = server->port();
    const Login newcomer = logIn("newcomer");
    upload(newcomer, {{"medals", 12}});
    std::size_t residents = 0;
    server->backend().with(
        [&](Context& context) { residents = context.db.rows("SELECT player_id FROM residents").size(); });
    ASSERT_GT(residents, 0U);
    ASSERT_LT(residents, 50U);
    const Value board = boards(newcomer);
    for (const int index : {0, 1}) {
        SCOPED_TRACE(index == 0 ? "by lunar taken" : "by medals");
        EXPECT_EQ(board[index].size(), residents + 1);
        EXPECT_FALSE(rowOf(board[index], "player_id", newcomer.playerId).isNull());
    }
    ASSERT_FALSE(board[1].list().empty());
    EXPECT_EQ(board[1].list().back()["player_id"].asInt64(), newcomer.playerId) << "the fewest medals, last";
}

// Members' medals together may pass what 32 bits hold: the sum does not wrap round to a small or negative figure,
// and stands at the most that the game's figure holds.
TEST_F(Rankings, AnAlliancesMedalsDoNotWrap) {
    const Login ann = logIn("ann");
    const Login bob = logIn("bob");
    const Login cyd = logIn("cyd");
    const std::int64_t big = addAlliance("Big", {ann.playerId, bob.playerId});
    const std::int64_t small = addAlliance("Small", {cyd.playerId});
    upload(ann, {{"medals", 2'000'000'000}});
    upload(bob, {{"medals", 2'000'000'000}});
    upload(cyd, {{"medals", 10}});

    const Value board = boards(cyd)[2];
    ASSERT_GE(board.size(), 2U);
    EXPECT_EQ(board[0]["id"].asInt64(), big);
    EXPECT_EQ(board[0]["trophies"].asNumber(), std::numeric_limits<int>::max());
    EXPECT_EQ(rowOf(board, "id", small)["trophies"].asNumber(), 10);
    const Value page = batch(cyd, listOf(call("getAlliance", listOf(big, false))));
    EXPECT_EQ(page[1][0][1]["trophies"].asNumber(), std::numeric_limits<int>::max());
}

TEST_F(Rankings, ADatabaseWrittenBeforeTheFiguresWereKeptGetsThemFromItsSavesAtStart) {
    const Login ann = logIn("ann");
    const Login bob = logIn("bob");
    upload(ann, {{"medals", 300}, {"totalLunarJacked", 50}});
    upload(bob, {{"medals", 200}, {"totalLunarJacked", 80}});
    server->backend().with([](Context& context) {
        context.db.run("DROP TABLE save_figures");
        context.db.run("UPDATE schema_versions SET version = 1 WHERE feature = 'saves'");
    });
    server.reset();
    start();

    const Login again = logIn("ann");
    const Value board = boards(again);
    const std::set<std::int64_t> both = {ann.playerId, bob.playerId};
    EXPECT_THAT(orderOf(board[0], both), testing::ElementsAre(bob.playerId, ann.playerId));
    EXPECT_THAT(orderOf(board[1], both), testing::ElementsAre(ann.playerId, bob.playerId));
    EXPECT_EQ(rowOf(board[1], "player_id", bob.playerId)["medals"].asInt(), 200);
}

}  // namespace
}  // namespace driftkin::server
