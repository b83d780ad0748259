// A raid's start as the whole client makes it: the server registers each battle and answers with its id, which the
// battle then carries to its report.

#include "game/hud/dialog/DialogCodes.h"
#include "game/player/Player.h"
#include "game/screen/Game.h"
#include "generated/io2/PlayerSaveData.h"
#include "server/Features.h"
#include "support/game/Journey.h"

namespace driftkin::test {
namespace {

class RaidStart : public Journey {
protected:
    /// The server is started again with the registration answered by these ids, one for each call, in order.
    void registerBattlesAs(std::vector<int> ids) {
        server::Registry registry = server::allFeatures();
        registry.addHandler("initBattle", [this, ids = std::move(ids)](server::Call&) {
            const int id = ids.at(static_cast<std::size_t>(m_Registrations++));
            return listOf(id);
        });
        stopServer();
        startServer(std::move(registry));
    }

    std::atomic<int> m_Registrations = 0;
};

TEST_F(RaidStart, ARegistrationAnsweredAfterItsBattleHasEndedIsNotTakenForTheNextOne) {
    start(Save::afterTutorial());
    registerBattlesAs({77, 78});
    Game& game = *Game::getInstance();
    // Other players, loaded as a raid's search loads them; only the registration matters here. Leaving a raid lets
    // its opponent go, so each raid has its own.
    const auto opponent = [](int offset) {
        const Ref<Player> other = Player::createInstance(Player::player->playerID + offset, {.loadBlobData = false});
        other->m_PlayerSaveData->setPlanetId(Player::kHomeLevelId);
        other->loadPlayerHandler();
        return other;
    };

    // The raid is left at once, before the server has answered for it.
    ASSERT_TRUE(game.startBattleWithPlayer(*opponent(1)));
    game.endBattle(kReturnTypeExit);
    ASSERT_FALSE(game.m_Battle);
    settle();
    ASSERT_EQ(m_Registrations, 1) << "the registration went out";
    EXPECT_EQ(game.m_BattleId, -1) << "the ended raid's id is not kept";

    // The next raid waits for its own answer and takes that.
    ASSERT_TRUE(game.startBattleWithPlayer(*opponent(2)));
    EXPECT_EQ(game.m_BattleId, -1);
    settle();
    EXPECT_EQ(m_Registrations, 2);
    EXPECT_EQ(game.m_BattleId, 78);
}

}  // namespace
}  // namespace driftkin::test
