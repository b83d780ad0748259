// Game actions that patches run on the main player.

#include "engine/tags/RewardTag.h"
#include "managers/loot/LootManager.h"
#include "managers/loot/UnclaimedRewardVO.h"
#include "managers/missions/GameActionVO.h"
#include "missions/MissionsTest.h"

namespace driftkin {
namespace {

using Actions = test::MissionsTest;

// Builds game actions by hand, runs them through EventManager on the main player and reads the
// player back to see what took effect. Variable actions carry both name and value as text, so
// parsing and filtering happen where the action runs, not here. Actions in a list run in order,
// and several cases lean on that: a later action must still work after ones that were refused or
// had no effect.
Ref<GameActionVO> setVariable(const std::string& name, const std::string& value) {
    auto action = make<GameActionVO>();
    action->type = ActionTypes::ACTION_SET_PLAYER_VAR;
    action->playerVariable = name;
    action->playerVariableValue = value;
    return action;
}

TEST_F(Actions, APlayerVariableTakesOnlyAValueOfItsOwnKind) {
    save().setLevel(3);
    player().setShowGameplayTips(false);
    player().setNewRateAppLastVersion("1.0");
    EventManager::doGameActions(
        {setVariable("showGameplayTips", "TRUE"), setVariable("level", "0"), setVariable("rateAppLastVersion", "7")},
        "patch");
    // "TRUE" is read without regard to case here, while "0" leaves the level at 3 and the numeric
    // text "7" is refused by a variable that holds text.
    EXPECT_TRUE(player().showGameplayTips());
    EXPECT_EQ(player().level(), 3);
    EXPECT_EQ(player().getRateAppLastVersion(), "1.0");

    // A number beyond 32 bits wraps, as any real made an integer does; one beyond every range wraps to 0.
    EventManager::doGameActions({setVariable("level", "4294967301"), setVariable("level", "1e30")}, "patch");
    // 4294967301 is 2^32 + 5, so the first action sets 5. The second becomes 0, which the level
    // refuses just as it refused "0" above, so 5 stands.
    EXPECT_EQ(player().level(), 5);

    EventManager::doGameActions({setVariable("level", "7"), setVariable("level", "abc"),
                                 setVariable("rateAppLastVersion", "abc"), setVariable("showGameplayTips", "1")},
                                "patch");
    EXPECT_EQ(player().level(), 7);
    EXPECT_EQ(player().getRateAppLastVersion(), "abc");
    // The flag is still true from the first list, so this shows that "1" does not clear it.
    EXPECT_TRUE(player().showGameplayTips());
}

TEST_F(Actions, DownloadedDataSetsOnlyTheVariablesOnTheList) {
    const std::string name = player().getPlayerName();
    EventManager::doGameActions(
        {setVariable("playerName", "intruder"), setVariable("playerID", "99"), setVariable("m_PlayerType", "2")},
        "patch");
    EXPECT_EQ(player().getPlayerName(), name);
    // "99" is a well-formed number, so the name is what gets the action refused, not the value.
    EXPECT_EQ(player().playerID, 7);
    EXPECT_FALSE(player().isAdmin());
}

TEST_F(Actions, AGameVarIsAdjustedWithTheGivenSourceAndLootIsGivenAsAPatch) {
    save().setCurrency(100);
    LootManager::init();
    std::vector<std::string> sources;
    LootManager::registerUnclaimedRewardHandler(RewardTag::kRewardTypeGameVar, [&sources](UnclaimedRewardVO& offer) {
        sources.push_back(offer.m_Source);
        return true;
    });
    auto take = make<GameActionVO>();
    take->type = ActionTypes::ACTION_ADD_GAME_VAR;
    take->gameVar = Player::GAME_VAR_CURRENCY;
    take->gameVarVal = -50;
    auto give = make<GameActionVO>();
    give->type = ActionTypes::ACTION_GIVE_LOOT;
    auto lunar = make<RewardTag>();
    lunar->m_Type = RewardTag::kRewardTypeGameVar;
    lunar->m_GameVar = Player::GAME_VAR_CURRENCY;
    lunar->m_Value = 10;
    // The same reward object is listed twice and must be offered twice, once per entry.
    give->rewards = {lunar, lunar};
    EventManager::doGameActions({take, give}, "CRM");
    // 100 - 50 = 50, not 70: the handler only records the two offers of 10, so they never reach
    // the balance.
    EXPECT_EQ(player().currency(), 50);
    // The list ran with the source "CRM", yet both offers carry "patch": loot does not take the
    // caller's source.
    EXPECT_THAT(sources, testing::ElementsAre("patch", "patch"));
}

TEST_F(Actions, TypesWithoutAnEffectDoNotStopTheList) {
    std::vector<Ref<GameActionVO>> list;
    for (const char* type : {ActionTypes::ACTION_UNLOCK_LEVEL, ActionTypes::ACTION_UNLOCK_SECTOR,
                             ActionTypes::ACTION_SET_LOOT, "no such action", ActionTypes::ACTION_NONE}) {
        auto action = make<GameActionVO>();
        action->type = type;
        list.push_back(action);
    }
    // Placed last, so level 9 proves that the run got past all the entries before it.
    list.push_back(setVariable("level", "9"));
    EventManager::doGameActions(list, "patch");
    EXPECT_EQ(player().level(), 9);
    EXPECT_THAT(takeErrors(), testing::IsEmpty());
}

TEST_F(Actions, ATileActionForAnotherLevelReportsNothing) {
    auto action = make<GameActionVO>();
    action->type = ActionTypes::ACTION_SET_TILE_STATE;
    action->level = 12345;
    action->luid = 3;
    EventManager::doGameAction(*action, "patch");
    EXPECT_THAT(takeErrors(), testing::IsEmpty());
}

}  // namespace
}  // namespace driftkin
