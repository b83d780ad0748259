// The players that the server keeps itself, as the database holds them and as the game loads them.

#include <gmock/gmock.h>

#include "engine/objects/Pet.h"
#include "game/player/Player.h"
#include "managers/buildings/BuildingManager.h"
#include "managers/saves/SaveDataManager.h"
#include "support/game/OnlineTest.h"
#include "support/game/RulesTest.h"
#include "support/game/ScreenTest.h"

namespace driftkin {
namespace {

// Runs a server and a game together to check the players listed in the residents table. Each test
// starts by reading their ids straight from the server's database. One test then deletes a row and
// restarts the server to see what is made again, while the other loads a resident through the
// game's own Player class and checks the figures that come back.
class Residents : public test::OnlineTest {
protected:
    void SetUp() override {
        test::OnlineTest::SetUp();
        test::loadPackedContent();
        SaveDataManager::init();
        test::initRuleManagers();
        test::makeMainPlayer();
    }

    void TearDown() override { Player::player = nullptr; }

    // The lambda fills a local by reference, so onServer must have run it to the end before it
    // returns. The sort makes front() the lowest id and back() the highest.
    std::vector<std::int64_t> residentIds() {
        std::vector<std::int64_t> ids;
        onServer([&](server::Context& context) {
            for (const Value& row : context.db.rows("SELECT player_id FROM residents ORDER BY player_id"))
                ids.push_back(row["player_id"].asInt64());
        });
        return ids;
    }

    int playerCount() {
        int count = 0;
        onServer([&](server::Context& context) { count = context.db.value("SELECT COUNT(*) FROM players").asInt(); });
        return count;
    }
};

TEST_F(Residents, ANewDatabaseHoldsThemOnceAndAnOldOneThatLacksThemGetsThem) {
    const std::vector<std::int64_t> ids = residentIds();
    // Has to stop the test when it fails, since ids.front() below needs a list that isn't empty.
    ASSERT_GE(ids.size(), 5U);
    const int players = playerCount();
    onServer([&](server::Context& context) {
        for (const std::int64_t id : ids) {
            EXPECT_FALSE(context.players.name(id).empty());
            EXPECT_EQ(context.db.value("SELECT COUNT(*) FROM devices WHERE player_id = ?", id).asInt(), 0)
                << "nobody can log in as a resident";
        }
        // One of them has gone missing, as from a database of an older server.
        context.db.run("DELETE FROM residents WHERE player_id = ?", ids.front());
    });

    stopServer();
    startServer();
    EXPECT_EQ(residentIds().size(), ids.size()) << "the missing one is made again";
    // The deletion took only the residents row and left the row in players, so the replacement
    // counts as a new player: with 5 residents among 5 players, the restart gives 5 residents and
    // 6 players.
    EXPECT_EQ(playerCount(), players + 1) << "and only that one";
    stopServer();
    startServer();
    EXPECT_EQ(playerCount(), players + 1) << "a restart adds nobody";
}

TEST_F(Residents, TheGameLoadsAResidentWithItsPartyItsHabitatAndItsLunar) {
    const std::vector<std::int64_t> ids = residentIds();
    ASSERT_FALSE(ids.empty());
    const std::int64_t id = ids.back();
    const Ref<Player> resident = Player::createInstance(id, {.playerID = id});
    // createInstance returns before the data is there, so every check below has to wait for this
    // flag.
    runUntil([&] { return resident->m_PlayerDataLoaded; });

    EXPECT_GT(resident->getLevel(), 1);
    EXPECT_GT(resident->getMedals(), 0);
    EXPECT_GT(resident->currency(), 0);
    // The party's six slots, of which a resident of four beasts leaves two empty.
    const auto party = resident->createPartyAsPets();
    EXPECT_GE(std::ranges::count_if(party, [](const Ref<Pet>& pet) { return pet != nullptr; }), 3);
    for (const Ref<Pet>& pet : party) {
        // Empty slots are null and were already allowed for by the count above.
        if (!pet) continue;
        EXPECT_TRUE(pet->tag) << "a species of the game data";
        EXPECT_GT(pet->level(), 1);
    }
    ASSERT_EQ(resident->getBuildingTiles(BuildingManager::kBuildingTypeHabitat).size(), 1U);
    EXPECT_GT(resident->getHabitatLunarMax(), 0) << "its beasts live in the habitat";
    EXPECT_GT(resident->getLunarJackAmount(*resident), 0) << "there is lunar to take";
    resident->cleanup();
}

}  // namespace
}  // namespace driftkin
