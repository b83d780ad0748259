// A raid as a player makes it: from the campaign map's raid button to a search that finds one of the server's own
// players, the battle, and the battle log.

#include "game/hud/dialog/raids/InboxDialog.h"
#include "game/hud/dialog/raids/PvpPreBattleDialog.h"
#include "game/player/Player.h"
#include "game/screen/Game.h"
#include "managers/DialogManager.h"
#include "server/core/Database.h"
#include "server/saves/SaveStore.h"
#include "support/game/Journey.h"

namespace driftkin::test {
namespace {

constexpr int kRaidLevel = 10;

class RaidJourney : public Journey {
protected:
    /// The player has grown enough to raid, and has a name that others see.
    void growUp() {
        const std::int64_t id = Player::player->playerID;
        onServer([id](server::Context& context) {
            context.saves.setFields(id, {}, ValueMap{{"level", kRaidLevel}});
            context.players.setName(id, "Wren");
        });
        restart();
    }

    static Ref<PvpPreBattleDialog> raidScreen() { return refCast<PvpPreBattleDialog>(DialogManager::getActive()); }

    Value battlesOfThePlayer() {
        Value rows;
        const std::int64_t id = Player::player->playerID;
        onServer([&](server::Context& context) {
            rows = context.db.rows("SELECT * FROM raid_battles WHERE attacker_id = ? ORDER BY id", id);
        });
        return rows;
    }
};

TEST_F(RaidJourney, ARaidOnOneOfTheServersOwnPlayersIsFoundFoughtAndKept) {
    start(Save::afterTutorial());
    growUp();
    tap("AttackButtonMC").readNotices().tap("PvPAttackButtonMC").readNotices();
    ASSERT_TRUE(raidScreen()) << "the raid screen opens from the map";
    savePicture("raid-idle");
    tap("searchButton");
    runUntil([] { return raidScreen() && raidScreen()->enemy(); });
    const Ref<Player> enemy = raidScreen()->enemy();
    EXPECT_FALSE(enemy->getPlayerName().empty());
    savePicture("raid-found");

    const double fuel = Player::player->getFuel();
    tap("battleButton");
    runUntil([] { return Game::getInstance()->m_Battle != nullptr; });
    EXPECT_LT(Player::player->getFuel(), fuel) << "the search and the battle took their fuel";
    runUntil([this] { return battlesOfThePlayer().size() == 1; });
    const Value registered = battlesOfThePlayer();
    EXPECT_EQ(registered[0]["defender_id"].asInt64(), enemy->playerID);
    EXPECT_EQ(registered[0]["battle_type"].asInt(), 1);
}

}  // namespace
}  // namespace driftkin::test
