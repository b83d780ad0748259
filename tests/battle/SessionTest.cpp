// A battle session from its start to the moment the game may leave it: the wait after the end, the time limits and
// their warning, the stars, and a restart.

#include "engine/models/ModelManager.h"
#include "engine/objects/Pet.h"
#include "engine/tags/MonsterTag.h"
#include "game/Globals.h"
#include "game/battle/BattleRecordData.h"
#include "game/battle/BattleReplay.h"
#include "game/battle/EndBattleItemsVO.h"
#include "game/battle/PlayerBattle.h"
#include "game/battle/entities/BattleMonster.h"
#include "game/battle/simulation/PlayerControlledSimulation.h"
#include "game/battle/view/BattleViewReplay.h"
#include "game/hud/HudCreationManager.h"
#include "game/hud/dialog/Dialog.h"
#include "game/screen/Game.h"
#include "managers/DialogManager.h"
#include "managers/assets/AssetManager.h"
#include "managers/battle/ElementManager.h"
#include "managers/beasts/MonsterManager.h"
#include "managers/beasts/MonsterRarityManager.h"
#include "managers/beasts/SpawnInfoVO.h"
#include "platform/core/Clock.h"
#include "platform/scene/Events.h"
#include "platform/scene/Stage.h"
#include "support/game/BattleScreenTest.h"

namespace driftkin::test {
namespace {

/// Lets a test see the simulation that the session runs.
class OpenBattle : public PlayerBattle {
public:
    using PlayerBattle::m_Simulation;
};

// Runs a battle one frame at a time and moves the clock by hand, so the tests can check times to
// the exact step or millisecond.
class Sessions : public BattleScreenTest {
protected:
    /// A beast of the player's against a much weaker enemy.
    void build(int style, int playerLevel = 60, int enemyLevel = 1) {
        // The beasts stand at position 1 on the player's side and 4 on the enemy's; frame() looks
        // up the player's beast at that position. The default levels, 60 against 1, make a win
        // certain enough for the tests that need a victory.
        battle = make<OpenBattle>();
        battle->addMonster(*addPet(playerLevel), Battle::kSidePlayer, 1);
        battle->addMonster(*addPet(enemyLevel), Battle::kSideEnemy, 4);
        battle->setBattleStyle(style);
        warnings = EventLog::of(*battle->m_Simulation, BattleEvent::kTimeLimitWarning);
    }
    void TearDown() override {
        // Runs before the base class tears down. A test that destroys its battle early also sets
        // the pointer to null, so that it is not destroyed twice here.
        if (battle) battle->destroy();
        BattleScreenTest::TearDown();
    }

    void frame() {
        // Heals by the beast's full health before the battle moves on, so damage cannot build up
        // from frame to frame and the time limit is what ends the battle.
        if (keepAlive) {
            IBattleTarget& beast = *battle->getTarget(Battle::kSidePlayer, 1);
            battle->m_Simulation->applyHeal(beast, beast.getMaxHealth());
        }
        // Assets and models are updated before the battle, and the clock moves last, so the whole
        // frame runs at a single time.
        AssetManager::update(kFrameMs);
        ModelManager::update(kFrameMs);
        battle->update();
        Clock::advance(kFrameMs);
    }
    void runUntil(const std::function<bool()>& done) {
        // The condition is tested before each frame, so one that already holds costs no frame. The
        // cap makes a battle that never gets there fail instead of running forever.
        for (int step = 0; step < kMaxFrames && !done(); ++step) frame();
        ASSERT_TRUE(done());
    }
    void runToTheEnd() {
        runUntil([&] { return battle->m_Simulation->isBattleEnded(); });
    }
    int battleTime() const { return battle->m_Simulation->getBattleTime(); }
    // Sends a single phase of a touch to the stage, so that a test can tell the press from the
    // lift.
    void tap(scene::TouchPhase phase) {
        Globals::stage->dispatchEvent(scene::TouchEvent({scene::Touch{.id = 1, .phase = phase, .position = {9, 9}}}));
    }

    Ref<OpenBattle> battle;
    // Filled by build() only, and stays null in a test that makes its battle itself. It goes on
    // counting across a restart.
    Ref<EventLog> warnings;
    bool keepAlive = false;
};

TEST_F(Sessions, AnEndedBattleMayBeLeftTwoSecondsAfterTheEndIsFirstSeenOrAtATap) {
    build(PlayerBattle::kBattleStyleAuto);
    runUntil([&] { return battle->isStarted(); });
    // A tap during the battle must not be remembered as leave to go once it ends.
    tap(scene::TouchPhase::kEnded);
    EXPECT_FALSE(battle->isFinished());
    runToTheEnd();
    ASSERT_TRUE(battle->isVictory());

    // The wait starts at the first isFinished() call after the end, not at the end itself. Five
    // seconds pass unseen here, and the first call still gives false. The wait must then be
    // exceeded: exactly kFinishTimerMs later is too early, one millisecond more is enough.
    Clock::advance(5000);
    EXPECT_FALSE(battle->isFinished());
    Clock::advance(Battle::kFinishTimerMs);
    EXPECT_FALSE(battle->isFinished());
    Clock::advance(1);
    EXPECT_TRUE(battle->isFinished());

    // Gives the battle a star rating first, so that the restart has something to clear.
    battle->calculateStarRating();
    battle->restart();
    EXPECT_FALSE(battle->isFinished());
    EXPECT_EQ(battle->getStarRating(), 0u);
    EXPECT_EQ(battle->m_Simulation->getBattleTime(), 0);
    // The restart keeps the style: the player's beast fights by itself again.
    runToTheEnd();
    EXPECT_TRUE(battle->isVictory());
    // The press alone changes nothing; the lift does. The clock stands still between the checks,
    // so the timer cannot be what finishes the battle here.
    tap(scene::TouchPhase::kBegan);
    EXPECT_FALSE(battle->isFinished());
    tap(scene::TouchPhase::kEnded);
    EXPECT_TRUE(battle->isFinished());
}

TEST_F(Sessions, StarsCountTheVictoryTheChestsAndTheTime) {
    build(PlayerBattle::kBattleStyleAuto);
    runToTheEnd();
    const auto victoryMs = static_cast<int>(battle->getVictoryTimeInMilliseconds());
    ASSERT_GT(victoryMs, 0);
    // One unit of battle time counts as 33.3 ms, so 100 units make 3330 ms.
    EXPECT_EQ(victoryMs, toInt(battle->m_Simulation->getBattleTime() * 33.3));

    // Without chests there is no second star.
    battle->setThreeStarTime(victoryMs - 1);
    battle->calculateStarRating();
    EXPECT_EQ(battle->getStarRating(), Battle::kStarVictory);
    // The limit is inclusive: a victory in exactly this time earns the star, while a limit one
    // millisecond shorter did not. The rating is a set of bits, and the star count is the number
    // of bits set, here 2.
    battle->setThreeStarTime(victoryMs);
    battle->calculateStarRating();
    EXPECT_EQ(battle->getStarRating(), Battle::kStarVictory | Battle::kStarInTime);
    EXPECT_EQ(battle->getStarCount(), 2);
}

TEST_F(Sessions, TheThirdStarTimeGrowsWithTheAverageRarityOfTheKnownSpecies) {
    // The time is 45 s plus 5 s for each step of the average rarity order. One species of order 1
    // gives 50 s.
    setTuning(Macro::kBattleThirdStarTimeSeconds, {{45, 5}});
    const auto spawnOfOrder = [](int order) {
        for (const Ref<MonsterTag>& species : MonsterManager::tagsArray) {
            if (MonsterRarityManager::getRarityOrder(species->getRarityId()) != order) continue;
            const auto spawn = make<SpawnInfoVO>();
            spawn->m_MonsterId = species->id;
            return spawn;
        }
        // Stops the test with a clear reason when the content lacks such a species.
        throw std::logic_error("the content has no species of that rarity");
    };
    // An id that matches no species. It is left out of the average instead of counting as order 0:
    // beside a species of order 1 the result stays 50 s, not 47.5 s.
    const auto unknown = make<SpawnInfoVO>();
    unknown->m_MonsterId = -5;

    const std::pair<std::vector<Ref<SpawnInfoVO>>, int> cases[] = {
        {{}, 45000},
        {{unknown}, 45000},
        {{spawnOfOrder(1), unknown}, 50000},
        // 47.5 s: a half second rounds up.
        {{spawnOfOrder(0), spawnOfOrder(1)}, 48000},
        {{spawnOfOrder(0), spawnOfOrder(0), spawnOfOrder(1)}, 47000},
    };
    // Results are rounded to whole seconds. Orders 0, 0 and 1 average a third, which gives 46.67 s
    // and so 47000.
    for (const auto& [spawns, milliseconds] : cases) EXPECT_EQ(Battle::thirdStarTime(spawns), milliseconds);
}

TEST_F(Sessions, AClientLimitWarnsThirtySecondsAheadOnceAndEndsTheBattleWithoutAVictory) {
    // The player's beast waits for orders that never come, and is healed whatever the enemy does.
    build(PlayerBattle::kBattleStyleNormal);
    keepAlive = true;
    // The client limit is in units of battle time. The warning comes at 100, when 900 units
    // remain, and 900 times 33.3 ms is about 30 s.
    battle->setClientTimeout(1000);
    runUntil([&] { return battle->isStarted(); });
    runUntil([&] { return battleTime() >= 99; });
    EXPECT_FALSE(battle->almostOutOfTime());
    EXPECT_EQ(warnings->count(), 0);
    // In this battle one frame advances the time by one unit, so this frame moves it from 99 to
    // exactly the warning point.
    frame();
    EXPECT_EQ(battleTime(), 100);
    EXPECT_TRUE(battle->almostOutOfTime());
    EXPECT_EQ(warnings->count(), 1);

    runToTheEnd();
    EXPECT_EQ(battleTime(), 1000);
    EXPECT_FALSE(battle->isVictory());
    // Running out of time is recorded as a loss, with the limit itself as the end time.
    EXPECT_EQ(battle->getRecord()->m_Outcome, BattleRecordData::kOutcomeLoss);
    EXPECT_EQ(battle->getRecord()->m_EndTime, 1000);
    EXPECT_EQ(warnings->count(), 1);

    battle->restart();
    runToTheEnd();
    EXPECT_EQ(battleTime(), 1000);
    // The restart keeps the limit and arms the warning again. The log still holds the first
    // warning, so the second run brings it to 2.
    EXPECT_EQ(warnings->count(), 2);
}

TEST_F(Sessions, AServerDeadlineCountsFromTheServersTimeNow) {
    build(PlayerBattle::kBattleStyleNormal);
    keepAlive = true;
    runUntil([&] { return battle->isStarted(); });
    // The server last answered a minute ago.
    wait(std::chrono::seconds(60));
    // The server limit is in seconds from now. Counted from the last answer it would already have
    // passed 20 seconds ago, and the next frame would end the battle.
    battle->setServerTimeout(40);
    frame();
    EXPECT_FALSE(battle->m_Simulation->isBattleEnded());
    EXPECT_FALSE(battle->almostOutOfTime());
    // Leaves 30 of the 40 seconds, which is just enough for the warning; the 30 seconds after it
    // use up the rest.
    wait(std::chrono::seconds(10));
    frame();
    EXPECT_TRUE(battle->almostOutOfTime());
    EXPECT_EQ(warnings->count(), 1);
    wait(std::chrono::seconds(30));
    frame();
    EXPECT_TRUE(battle->m_Simulation->isBattleEnded());
    EXPECT_FALSE(battle->isVictory());
}

TEST_F(Sessions, TheReportCountsRefusedAttacksAndOutlivesARestart) {
    using Stats = BattleReportStats;
    const Ref<MonsterTag> first = MonsterManager::tagsArray.at(0);
    // Picks an element that the first species' element is strong against, then looks for a species
    // of that element to be the enemy, so that the attack below counts as a strong one.
    const int beaten = ElementManager::getElement(first->getElementId())->m_Strong.at(0);
    const auto prey = std::ranges::find(MonsterManager::tagsArray, beaten, &MonsterTag::getElementId);
    ASSERT_NE(prey, MonsterManager::tagsArray.end());
    battle = make<OpenBattle>();
    battle->addMonster(*addPet(20), Battle::kSidePlayer, 1);
    battle->addMonster(*addPet(1, (*prey)->id), Battle::kSideEnemy, 4);
    PlayerControlledSimulation& simulation = *battle->m_Simulation;

    // Before the start nothing is ready, but trying counts.
    EXPECT_FALSE(simulation.startAttackWithCheck(battle->getAttacker(1, 1).get(), battle->getTarget(2, 4).get()));
    EXPECT_TRUE(battle->getRecord()->m_Attacks.empty());
    const std::uint32_t taught = Stats::kExecuteStrongElementAttack | Stats::kBeastAssignedTarget;
    // The efficiency bit is masked out because it depends on the player's ship and idle beasts,
    // not on this battle.
    EXPECT_EQ(battle->report(player()) & ~Stats::kPartyEfficient, taught);

    // The parties reach the record when the battle starts.
    runUntil([&] { return battle->isStarted(); });
    EXPECT_EQ(battle->report(player()) & ~Stats::kPartyEfficient, taught | Stats::kHigherLevelBeasts);
    battle->restart();
    // The restart clears neither the refused attack nor the level comparison from the report.
    EXPECT_EQ(battle->report(player()) & ~Stats::kPartyEfficient, taught | Stats::kHigherLevelBeasts);
}

TEST_F(Sessions, ABattleThatFoughtItselfGivesNoAdviceOnChoosingTargets) {
    // Nothing has attacked yet: a battle steered by hand lacks the targets, one on automatic chose them itself.
    const auto advised = [&] { return (battle->report(player()) & BattleReportStats::kBeastAssignedTarget) == 0; };
    build(PlayerBattle::kBattleStyleNormal);
    EXPECT_TRUE(advised());
    battle->setBattleStyle(PlayerBattle::kBattleStyleAuto);
    EXPECT_FALSE(advised());
    battle->setBattleStyle(PlayerBattle::kBattleStyleTotalControl);
    EXPECT_TRUE(advised()) << "switched back to steering by hand";
}

TEST_F(Sessions, APartyIsEfficientWhenFullOrWhenNoIdleBeastWouldFit) {
    build(PlayerBattle::kBattleStyleNormal);
    const auto efficient = [&] { return (battle->report(player()) & BattleReportStats::kPartyEfficient) != 0; };
    // Empties every slot, which leaves the beasts idle and the ship with room for them.
    for (int slot = 0; slot < Player::kMaxPetsInParty; ++slot) player().setPartySlot(slot, -1);
    EXPECT_FALSE(efficient());
    // Once the beasts in the party fill the ship, nobody else fits.
    int slot = 0;
    // The loop stops at whichever comes first, a full ship or the last slot, and the party is
    // efficient in both cases.
    while (player().getCurrentSpaceShipSize() < player().getTotalSpaceShipSize() && slot < Player::kMaxPetsInParty)
        player().setPartySlot(slot++, addPet(5)->getIndex());
    EXPECT_TRUE(efficient());
}

TEST_F(Sessions, AReplayTakesItsChestsFromTheRecordAndEndsAsTheBattleDid) {
    build(PlayerBattle::kBattleStyleAuto);
    battle->setLunarTreasure(Battle::kSideEnemy, 500, Battle::kDefaultChestOptions);
    runToTheEnd();
    ASSERT_TRUE(battle->isVictory());
    // Read before the battle is destroyed, to be compared with the replay's own values.
    const int lunar = battle->getLunarJacked(Battle::kSideEnemy);
    const std::uint32_t victoryMs = battle->getVictoryTimeInMilliseconds();
    const Ref<BattleRecordData> record = BattleRecordData::toRecord(BattleRecordData::toString(*battle->getRecord()));
    ASSERT_TRUE(record);
    EXPECT_EQ(record->m_ChestOptions, Battle::kDefaultChestOptions);
    battle->destroy();
    battle = nullptr;

    const auto replay = make<BattleReplay>(*record);
    int frames = 0;
    // isFinished() is asked in every round, so the wait after the end starts by itself and the
    // advancing clock runs it out.
    for (; frames < kMaxFrames && !replay->isFinished(); ++frames) {
        AssetManager::update(kFrameMs);
        ModelManager::update(kFrameMs);
        replay->update();
        Clock::advance(kFrameMs);
    }
    EXPECT_TRUE(replay->isVictory());
    EXPECT_EQ(replay->getVictoryTimeInMilliseconds(), victoryMs);
    EXPECT_EQ(replay->getLunarJacked(Battle::kSideEnemy), lunar);
    // Without this, the comparison above would also pass if neither battle had yielded anything.
    EXPECT_GT(lunar, 0);
    replay->destroy();
}

// The replay's own way out: its exit button, but not under a dialog, and the back key, which needs no wait after it.
TEST_F(Sessions, AReplayIsLeftByItsExitButtonOutsideADialogOrAtOnceByTheBackKey) {
    build(PlayerBattle::kBattleStyleAuto);
    runToTheEnd();
    const Ref<BattleRecordData> record = BattleRecordData::toRecord(BattleRecordData::toString(*battle->getRecord()));
    ASSERT_TRUE(record);
    battle->destroy();
    battle = nullptr;
    // Starts a fresh replay from the same record and runs it until it has started. It is put on
    // the stage so that injected touches can reach its exit button.
    const auto watch = [&] {
        const auto replay = make<BattleReplay>(*record);
        Globals::stage->addChild(replay);
        for (int frames = 0; frames < kMaxFrames && !replay->isStarted(); ++frames) {
            AssetManager::update(kFrameMs);
            ModelManager::update(kFrameMs);
            replay->update();
            Clock::advance(kFrameMs);
        }
        EXPECT_TRUE(BattleViewReplay::s_BattleViewReplay);
        return replay;
    };
    // Aims at the middle of the stage's width, 10 units below the line that lies kExitButtonBottom
    // above the lower edge. With a height of 600 and a value of 50, y would be 560.
    const Point exit{Globals::stage->stageWidth() / 2.0,
                     Globals::stage->stageHeight() - BattleViewReplay::kExitButtonBottom + 10};
    const auto press = [&exit](scene::TouchPhase phase) { Globals::stage->injectTouch(1, phase, exit); };

    const Ref<BattleReplay> tapped = watch();
    // The same press is made twice, first under an open dialog and then without one, so the dialog
    // is the only difference.
    const Ref<Dialog> notice = HudCreationManager::infoDialog("", "");
    press(scene::TouchPhase::kBegan);
    press(scene::TouchPhase::kEnded);
    EXPECT_TRUE(BattleViewReplay::s_BattleViewReplay) << "a dialog keeps the replay going";
    notice->close();
    ASSERT_FALSE(DialogManager::hasDialog());
    press(scene::TouchPhase::kBegan);
    press(scene::TouchPhase::kEnded);
    // The static reference is weak and empties when the replay view goes away, which makes it a
    // direct sign that the replay was left.
    EXPECT_FALSE(BattleViewReplay::s_BattleViewReplay);
    tapped->destroy();

    const Ref<BattleReplay> backed = watch();
    // The game has to hold the replay as its current battle while the back key is handled.
    game->m_Battle = backed;
    BattleViewReplay::s_BattleViewReplay.lock()->onAndroidBackButton();
    // The clock has not moved since the key, so no wait stands between it and the finish.
    EXPECT_TRUE(backed->isFinished());
    EXPECT_FALSE(BattleViewReplay::s_BattleViewReplay);
    // Cleared before the replay is destroyed, so that the game does not keep hold of a destroyed
    // battle.
    game->m_Battle = nullptr;
    backed->destroy();
}

}  // namespace
}  // namespace driftkin::test
