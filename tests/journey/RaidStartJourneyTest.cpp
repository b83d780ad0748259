// A raid's start as the whole client makes it: the server registers each battle and answers with its id, which the
// battle then carries to its report.

#include "game/hud/dialog/DialogCodes.h"
#include "game/player/Player.h"
#include "game/screen/Game.h"
#include "generated/io2/PlayerSaveData.h"
#include "server/Features.h"
#include "server/core/Database.h"
#include "support/game/Journey.h"

namespace driftkin::test {
namespace {

class RaidStart : public Journey {
protected:
    /// Another player whose homeworld the main player holds, loaded as a raid's search loads it.
    Ref<Player> heldOpponent(const std::string& name) {
        const std::int64_t id = addPlayer(name, {{"level", 10}, {"party", ValueList{0, -1, -1, -1, -1, -1}}});
        // Held for the main player, as a search that found it holds it.
        onServer([&](server::Context& context) {
            context.db.run("INSERT OR REPLACE INTO raid_views (defender_id, attacker_id, viewed_at) VALUES (?, ?, ?)",
                           id, Player::player->playerID, context.now);
        });
        const Ref<Player> other = Player::createInstance(id, {.loadBlobData = false});
        other->m_PlayerSaveData->setPlanetId(Player::kHomeLevelId);
        other->loadPlayerHandler();
        return other;
    }

    /// The battles that the server has registered for the main player, oldest first.
    std::vector<int> registrations() {
        std::vector<int> ids;
        onServer([&](server::Context& context) {
            for (const Value& row : context.db.rows("SELECT id FROM raid_battles WHERE attacker_id = ? ORDER BY id",
                                                    Player::player->playerID))
                ids.push_back(row["id"].asInt());
        });
        return ids;
    }
};

TEST_F(RaidStart, ARegistrationAnsweredAfterItsBattleHasEndedIsNotTakenForTheNextOne) {
    start(Save::afterTutorial());
    Game& game = *Game::getInstance();

    // The raid is left at once, before the server has answered for it. Leaving a raid lets its opponent go, so each
    // raid has its own.
    ASSERT_TRUE(game.startBattleWithPlayer(*heldOpponent("First")));
    game.endBattle(kReturnTypeExit);
    ASSERT_FALSE(game.m_Battle);
    settle();
    ASSERT_EQ(registrations().size(), 1U) << "the registration went out";
    EXPECT_EQ(game.m_BattleId, -1) << "the ended raid's id is not kept";

    // The next raid waits for its own answer and takes that.
    ASSERT_TRUE(game.startBattleWithPlayer(*heldOpponent("Second")));
    EXPECT_EQ(game.m_BattleId, -1);
    settle();
    const std::vector<int> ids = registrations();
    ASSERT_EQ(ids.size(), 2U);
    EXPECT_EQ(game.m_BattleId, ids.back());
}

}  // namespace
}  // namespace driftkin::test
