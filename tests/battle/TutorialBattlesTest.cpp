// The scripted tutorial battles, and the campaign content that their scripts expect, on the packed content.

#include "engine/display/GpuUtils.h"
#include "engine/objects/Monster.h"
#include "engine/objects/Pet.h"
#include "engine/tags/MonsterTag.h"
#include "engine/util/Rand.h"
#include "game/Globals.h"
#include "game/battle/entities/BattleMonster.h"
#include "game/battle/simulation/BattleAttackInfo.h"
#include "game/battle/simulation/PlayerControlledSimulation.h"
#include "game/battle/tutorial/BattleTutorialOne.h"
#include "game/battle/tutorial/BattleTutorialThree.h"
#include "game/battle/tutorial/BattleTutorialTwo.h"
#include "game/battle/view/BattleViewInput.h"
#include "managers/battle/ElementManager.h"
#include "managers/beasts/MonsterManager.h"
#include "managers/campaign/BattleTag.h"
#include "managers/campaign/CampaignBattleTag.h"
#include "managers/campaign/CampaignManager.h"
#include "managers/campaign/CampaignPlanetTag.h"
#include "platform/display/Sprite.h"
#include "platform/display/TextField.h"
#include "platform/scene/Scene.h"
#include "platform/scene/Stage.h"
#include "platform/scene/Tween.h"
#include "support/game/RulesTest.h"

namespace driftkin {
namespace {

// Builds the three scripted tutorial battles from chosen beasts and steps their frames by hand,
// and checks the campaign data, spotlight and text field that they rely on. A script test places
// its beasts with battleOf, calls begin to start the simulation and run one update, then goes on
// with frames or updateBattle. Whether a script holds the battle is read from the simulation's
// battle time, which then stays where it was. Each battle draws on the global stage that SetUp
// makes, so a test destroys its battles before TearDown takes the stage away.
constexpr int kFirstPlanet = 386;
constexpr int kFirstBattle = 464;

// Species of the content, and what their elements do to one another: flame beats snow, which beats flora.
constexpr int kFlame = 21;   // emberkit
constexpr int kFlora = 484;  // sproutle
constexpr int kSnow = 534;   // flurrin

using Grid = BattleGrid;

// ---- The content ----

class TutorialContent : public test::RulesTest {
protected:
    // Searches by the battle's index on the planet, which is not its id. It throws rather than
    // returning null, so callers can use the reference unchecked and a missing battle fails the
    // test.
    static CampaignBattleTag& battleWithIndex(int index) {
        for (const int id : CampaignManager::getCampaignPlanetTagById(kFirstPlanet)->m_BattleIds) {
            CampaignBattleTag& battle = *CampaignManager::getBattleTagById(id);
            if (battle.m_BattleIndex == index) return battle;
        }
        throw std::logic_error("no campaign battle of that index on the first planet");
    }

    static std::vector<Ref<Monster>> enemiesOf(const CampaignBattleTag& battle) {
        // The seed is fixed, so whatever the spawn draws from this generator does not vary from
        // run to run.
        Rand rand(1);
        return MonsterManager::createMonstersFromSpawnInfos(battle.m_SpawnInfo, Player::player, &rand, false);
    }
};

// Index 2 is not looked up here. The next test does that, and battleWithIndex throws if the planet
// has no such battle.
TEST_F(TutorialContent, TheTutorialBattlesAreTheFirstPlanetsBattlesOfIndexOneTwoAndFour) {
    EXPECT_EQ(battleWithIndex(1).id, kFirstBattle);
    EXPECT_EQ(CampaignManager::getPlanetFromBattle(kFirstBattle)->id, kFirstPlanet);
    // The first ends on a chest.
    EXPECT_GT(CampaignManager::getCampaignPlanetTagById(kFirstPlanet)->m_JackLoot, 0);
    EXPECT_GT(Grid::chestCount(toInt(battleWithIndex(1).m_ChestFormation)), 0);
    // The third switches between two enemies.
    EXPECT_GE(enemiesOf(battleWithIndex(4)).size(), 2U);
}

TEST_F(TutorialContent, InTheSecondTutorialBattleEveryStarterBeatsAnEnemyByElement) {
    for (const int starter : MonsterTag::STARTER_PET_IDS) {
        SCOPED_TRACE(starter);
        loadPlayer();
        // The starter goes into the party before enemiesOf runs, because the spawn is handed the
        // player and can depend on the party.
        player().setPartySlot(0, addPet(1, starter)->getIndex());
        const int element = MonsterManager::getTagById(starter)->elementId;
        const std::vector<Ref<Monster>> enemies = enemiesOf(battleWithIndex(2));
        EXPECT_TRUE(std::ranges::any_of(enemies, [element](const Ref<Monster>& enemy) {
            // A multiplier above 1 means that the starter's element is the stronger one. Empty
            // entries are skipped, and a battle without enemies fails, since any_of is false for
            // an empty list.
            return enemy && ElementManager::getElementMultiplier(element, enemy->getElementId()) > 1;
        }));
    }
}

TEST(TutorialSpotlight, IsClearInTheMiddleAndRisesToTheDimAtItsRim) {
    const int side = 100;
    const driftkin::Image pixels = BattleTutorial::spotlightPixels(side, 0.5, 0.7);
    // Alpha is the top byte of a pixel, so shifting by 24 bits leaves just that, from 0 to 255.
    const auto alphaAt = [&](int x, int y) { return static_cast<int>(pixels.at(x, y) >> 24); };
    // 0.7 * 255 is 178.5, which has to round up: the corner is compared exactly, so a cut to 178
    // would fail.
    const int dim = 179;  // 0.7 of 255
    EXPECT_EQ(alphaAt(50, 50), 0);
    EXPECT_EQ(alphaAt(50 + 20, 50), 0);  // inside half the radius
    EXPECT_EQ(alphaAt(0, 0), dim);       // a corner, beyond the circle
    // The centre of pixel 87 lies 37.5 from the middle, halfway between the clear radius of 25 and
    // the rim at 50. About half the dim is due there, 179 / 2 = 89, and the tolerance of 4 allows
    // for rounding.
    EXPECT_NEAR(alphaAt(50 + 37, 50), dim / 2, 4);
    // The last pixel of the row is just inside the rim, so it may fall slightly short of the full
    // dim.
    EXPECT_NEAR(alphaAt(99, 50), dim, 4);
    // Only black: the colour bytes stay empty.
    EXPECT_TRUE(std::ranges::all_of(pixels.pixels, [](std::uint32_t pixel) { return (pixel & 0xFFFFFF) == 0; }));
}

TEST(TutorialTextBox, TheWordsAreWhiteAndAsLargeAsTheBoxAllows) {
    // The box's background is dark: words in the field's plain black would not be read.
    const auto background = make<display::Sprite>();
    background->graphics().beginFill(0x2a1846);
    // The drawn rectangle gives the background its size, which is the room that createTextField
    // has to fit the words into.
    background->graphics().drawRect(0, 0, 448, 120);
    background->graphics().endFill();
    const std::string lengthy = "Drag your beast onto the chest to crack it open and take its lunar. ";
    // One text fits with ease. The other repeats its sentence four times, some 270 characters, to
    // force the font to shrink.
    for (const std::string& text : {std::string("Wait until it is ready!"), lengthy + lengthy + lengthy + lengthy}) {
        SCOPED_TRACE(text);
        const auto field = BattleTutorial::createTextField(text, background.get());
        const display::TextFormat format = field->getTextFormat();
        EXPECT_EQ(format.color, 0xFFFFFFU);
        // The size is optional and is dereferenced below, so the test has to stop here if it is
        // not set.
        ASSERT_TRUE(format.size);
        EXPECT_LE(*format.size, 18);
        EXPECT_GE(*format.size, 10) << "shrunk to fit, but still to be read";
        EXPECT_EQ(format.align, display::kAlignCenter);
    }
    EXPECT_EQ(BattleTutorial::createTextField("Wait until it is ready!", background.get())->getTextFormat().size,
              std::optional<double>(18))
        << "a short text keeps the full size";
}

// ---- The scripts ----

/// Opens what the game screen drives, so that a test steps the frames itself.
template <class Tutorial>
class Probe : public Tutorial {
public:
    using Tutorial::createTextBox;
    using Tutorial::showText;
    using Tutorial::Tutorial;
    using Tutorial::updateBattle;
    // The base class depends on the template parameter, so the compiler finds its members only
    // through this->.
    PlayerControlledSimulation& simulation() { return *this->m_Simulation; }
    BattleViewInput& view() { return *this->m_View; }
    /// What the dim shows: its spotlights and the covers around them.
    int dimParts() {
        // Gives 0 both for an empty holder and for a first child that is no container, so a result
        // above 0 proves that a dim with contents has been built.
        const scene::Container& holder = *this->dimHolder();
        if (holder.numChildren() == 0) return 0;
        const auto dim = refCast<scene::Container>(holder.getChildAt(0));
        return dim ? dim->numChildren() : 0;
    }
};

class TutorialScript : public test::RulesTest {
protected:
    // A battle draws itself on the GPU stage and listens to its touches, as in the game.
    void SetUp() override {
        // The stage is set after the base fixture and released before it in TearDown. It must be
        // in place before a test makes its battle.
        RulesTest::SetUp();
        Globals::stage = make<scene::Stage>(Globals::s_UIStageWidth, Globals::s_UIStageHeight);
    }

    void TearDown() override {
        Globals::stage = nullptr;
        RulesTest::TearDown();
    }

    // Each pair is a species and a position, so {kFlora, 4} puts a flora beast at position 4 of
    // its side. Beasts are added in list order, which may differ from position order, and the
    // battle is not started yet.
    template <class Tutorial>
    static Ref<Probe<Tutorial>> battleOf(const std::vector<std::pair<int, int>>& players,
                                         const std::vector<std::pair<int, int>>& enemies) {
        const auto battle = make<Probe<Tutorial>>();
        for (const auto& [species, position] : players)
            battle->addMonster(*MonsterManager::createMonster(species, 1), Grid::kSidePlayer, position);
        for (const auto& [species, position] : enemies)
            battle->addMonster(*MonsterManager::createMonster(species, 1), Grid::kSideEnemy, position);
        return battle;
    }

    /// Starts the simulation as the end of the view's countdown does.
    template <class Tutorial>
    static void begin(Probe<Tutorial>& battle) {
        battle.simulation().startBattle();
        // This first update lets the script take its opening step. Tests read playerAttacker and
        // getEnemy right after begin and depend on it.
        battle.updateBattle();
    }

    template <class Tutorial>
    static void frames(Probe<Tutorial>& battle, int count) {
        // The count is in updates, not in battle time: a running battle moves on by its battle
        // speed in each update, and a held one not at all.
        for (int frame = 0; frame < count; ++frame) battle.updateBattle();
    }

    // There must be an entity at that position that can be a target, because both results are
    // dereferenced unchecked. The reference points into the simulation, so it must not be used
    // once the battle is destroyed.
    static IBattleTarget& targetAt(TimeActiveSimulation& simulation, int side, int position) {
        return *simulation.getEntity(side, position)->asTarget();
    }
};

TEST_F(TutorialScript, TheScriptFollowsTheFirstBeastNotInSlotThreeOrTheOnlyOne) {
    // First means the lowest position, not the order of adding: the beasts arrive at 3, 4 and 0,
    // and the script picks 0. Position 3 is passed over although it was added first.
    const auto several = battleOf<BattleTutorialOne>({{kFlame, 3}, {kFlora, 4}, {kFlora, 0}}, {{kSnow, 1}});
    begin(*several);
    ASSERT_TRUE(several->playerAttacker());
    EXPECT_EQ(several->playerAttacker()->getPosition(), 0);
    several->destroy();

    // With nothing else to choose, the beast in slot 3 is followed after all, so the script is not
    // left without an attacker.
    const auto one = battleOf<BattleTutorialOne>({{kFlame, 3}}, {{kSnow, 1}});
    begin(*one);
    ASSERT_TRUE(one->playerAttacker());
    EXPECT_EQ(one->playerAttacker()->getPosition(), 3);
    one->destroy();
}

TEST_F(TutorialScript, TheEnemyPointedAtIsTheLastThatTheBeastBeatsOrNone) {
    // Flame beats the snow beasts at 0 and 2, and the later one wins. The flora at 1 and the flame
    // at 4 do not count, although 4 comes last.
    const auto battle = battleOf<BattleTutorialOne>({{kFlame, 0}}, {{kSnow, 0}, {kFlora, 1}, {kSnow, 2}, {kFlame, 4}});
    begin(*battle);
    PlayerControlledSimulation& simulation = battle->simulation();
    // The comparison is by address, so it must be that very enemy and not just one of the same
    // species.
    EXPECT_EQ(battle->getEnemy(), &targetAt(simulation, Grid::kSideEnemy, 2));

    const auto none = battleOf<BattleTutorialOne>({{kFlame, 0}}, {{kFlora, 0}, {kFlame, 1}});
    begin(*none);
    EXPECT_EQ(none->getEnemy(), nullptr);
    battle->destroy();
    none->destroy();
}

TEST_F(TutorialScript, TheFirstTutorialHoldsTheBattleUntilTheBeastHasATargetAndStrengthensItsAttacks) {
    const auto battle = battleOf<BattleTutorialOne>({{kFlame, 0}}, {{kSnow, 1}, {kFlora, 4}});
    begin(*battle);
    PlayerControlledSimulation& simulation = battle->simulation();
    // Taken after begin, so the updates that follow are measured from the moment at which the
    // script already holds the battle.
    const int startTime = simulation.getBattleTime();
    frames(*battle, 30);
    EXPECT_EQ(simulation.getBattleTime(), startTime);
    EXPECT_TRUE(battle->isDimmed());

    IBattleAttacker& beast = *battle->playerAttacker();
    IBattleTarget& enemy = targetAt(simulation, Grid::kSideEnemy, 1);
    // Setting the target directly takes the place of the player's drag. The script notices it at
    // the next update.
    beast.setTarget(&enemy);
    frames(*battle, 2);
    // Both updates count in full, so the hold ends within the first update after the target is
    // set, not one later.
    EXPECT_EQ(simulation.getBattleTime(), startTime + 2 * BattleTutorialOne::kBattleSpeed);
    EXPECT_FALSE(battle->isDimmed());
    // Charging, or charged already when the beast started ready.
    EXPECT_THAT(battle->textStage(),
                testing::AnyOf(BattleTutorialOne::kStageCharging, BattleTutorialOne::kStageCharged));

    // The frames above may have let the beast strike already.
    const int attacks = battle->attackCount();
    // The attack infos are made here and passed to handleStartAttack by hand, which changes
    // m_DamageMod in place. That way the test does not have to wait for a strike.
    auto ours = simulation.getAttackInfo(beast, enemy);
    ASSERT_FALSE(ours.empty());
    battle->handleStartAttack(ours.front());
    EXPECT_EQ(ours.front().m_DamageMod, BattleTutorialOne::kPlayerDamageMod);
    EXPECT_EQ(battle->attackCount(), attacks + 1);
    auto theirs = simulation.getAttackInfo(*simulation.getEntity(Grid::kSideEnemy, 4)->asAttacker(),
                                           targetAt(simulation, Grid::kSidePlayer, 0));
    ASSERT_FALSE(theirs.empty());
    // The enemy's modifier is compared with its own earlier value, because it is halved, while the
    // player's is checked against a constant. The enemy's attack also leaves attackCount as it
    // was, since only the beast's own attacks are counted.
    const double before = theirs.front().m_DamageMod;
    battle->handleStartAttack(theirs.front());
    EXPECT_DOUBLE_EQ(theirs.front().m_DamageMod, before / 2);
    EXPECT_EQ(battle->attackCount(), attacks + 1);
    battle->destroy();
}

TEST_F(TutorialScript, TheFirstTutorialLightsTheEnemyThatTheFingerShowsWhenTheBeastBeatsNone) {
    // A flame starter against the first planet's flame beast: no enemy is weak to it.
    const auto battle = battleOf<BattleTutorialOne>({{kFlame, 0}}, {{kFlame, 1}});
    begin(*battle);
    frames(*battle, 30);
    ASSERT_TRUE(battle->isDimmed());
    EXPECT_EQ(battle->getEnemy(), nullptr);
    // isDimmed alone would not show that anything was drawn. The dim needs contents even though
    // getEnemy gives null here.
    EXPECT_GT(battle->dimParts(), 0) << "the stage darkens around the beast and the enemy";
    battle->destroy();
}

TEST_F(TutorialScript, ANewLessonTextComesInOnlyOnceTheOldOneHasGone) {
    // The fades run on this scene's juggler. The test advances it by hand, so they move by exact
    // amounts and do not depend on updateBattle.
    GpuUtils::scene = make<scene::Scene>(Globals::s_UIStageWidth, Globals::s_UIStageHeight);
    scene::Juggler& juggler = GpuUtils::scene->juggler();
    const auto battle = battleOf<BattleTutorialOne>({{kFlame, 0}}, {{kSnow, 1}});
    begin(*battle);
    // The lesson that the battle opens with goes first.
    battle->showText(nullptr);
    // The extra hundredth takes the clock past the end of the fade, so the result does not hang on
    // rounding at the very end.
    juggler.advanceTime(BattleTutorial::kFadeTime + 0.01);
    const Ref<scene::Image> first = battle->createTextBox("tutorial_charging_0", 1);
    const Ref<scene::Image> second = battle->createTextBox("tutorial_treasure_0", 3);
    battle->showText(first);
    juggler.advanceTime(BattleTutorial::kFadeTime);
    ASSERT_DOUBLE_EQ(first->alpha(), 1);

    battle->showText(second);
    // A change takes two fades in a row, first out and then in. Half a fade after the call the old
    // box is at 0.5 and the new one still at 0; after one fade the old box is removed, and after
    // two the new one is at 1.
    juggler.advanceTime(BattleTutorial::kFadeTime / 2);
    EXPECT_NEAR(first->alpha(), 0.5, 0.01);
    EXPECT_DOUBLE_EQ(second->alpha(), 0) << "the two boxes are never seen together";
    juggler.advanceTime(BattleTutorial::kFadeTime / 2 + 0.01);
    EXPECT_FALSE(first->parent()) << "the old box is gone";
    juggler.advanceTime(BattleTutorial::kFadeTime);
    EXPECT_DOUBLE_EQ(second->alpha(), 1);
    EXPECT_EQ(battle->tutorialText(), second);
    battle->destroy();
    // The scene is global and TearDown does not clear it, so the test must. It goes after the
    // battle is destroyed, and the juggler reference is not to be used from here on.
    GpuUtils::scene = nullptr;
}

TEST_F(TutorialScript, TheSecondTutorialStrengthensOnlyAttacksThatAreStrongByElement) {
    const auto battle = battleOf<BattleTutorialTwo>({{kFlame, 0}}, {{kSnow, 1}, {kFlora, 4}});
    begin(*battle);
    PlayerControlledSimulation& simulation = battle->simulation();
    IBattleAttacker& beast = *battle->playerAttacker();
    const int startTime = simulation.getBattleTime();
    // The beast has no target yet, so ten updates must leave the battle time unchanged.
    frames(*battle, 10);
    EXPECT_EQ(simulation.getBattleTime(), startTime);
    EXPECT_TRUE(battle->characterDimmed());

    // Both attacks come from the same beast, so only the target's element differs: flora at 4 is
    // not weak to flame, snow at 1 is.
    auto plain = simulation.getAttackInfo(beast, targetAt(simulation, Grid::kSideEnemy, 4));
    auto strong = simulation.getAttackInfo(beast, targetAt(simulation, Grid::kSideEnemy, 1));
    ASSERT_FALSE(plain.empty());
    ASSERT_FALSE(strong.empty());
    const double plainBefore = plain.front().m_DamageMod;
    battle->handleStartAttack(plain.front());
    battle->handleStartAttack(strong.front());
    EXPECT_DOUBLE_EQ(plain.front().m_DamageMod, plainBefore);
    EXPECT_EQ(strong.front().m_DamageMod, BattleTutorialTwo::kStrongDamageMod);
    // Both attacks are counted, also the one whose damage was left alone.
    EXPECT_EQ(battle->attackCount(), 2);
    // The lesson is over, so the battle runs without an order.
    frames(*battle, 1);
    EXPECT_GT(simulation.getBattleTime(), startTime);
    battle->destroy();
}

TEST_F(TutorialScript, TheThirdTutorialWaitsForATapAndThenForTheSwitchOfTarget) {
    const auto battle = battleOf<BattleTutorialThree>({{kFlame, 0}}, {{kSnow, 1}, {kFlora, 4}});
    // Dragging is off from construction, before the battle starts, and comes back only with the
    // closing text checked at the end.
    EXPECT_FALSE(battle->view().m_CanDrag);
    begin(*battle);
    PlayerControlledSimulation& simulation = battle->simulation();
    const int startTime = simulation.getBattleTime();
    frames(*battle, 5);
    EXPECT_EQ(simulation.getBattleTime(), startTime);
    EXPECT_EQ(battle->targetPhase(), BattleTutorialThree::kPhaseTapEnemy);
    EXPECT_TRUE(battle->characterDimmed());
    EXPECT_TRUE(battle->isShowingClick());

    IBattleAttacker& beast = *battle->playerAttacker();
    // The flora at 4 is tapped first, which leaves the snow at 1 as the other enemy to switch to.
    IBattleTarget& first = targetAt(simulation, Grid::kSideEnemy, 4);
    beast.setTarget(&first);
    battle->updateBattle();
    EXPECT_EQ(battle->targetPhase(), BattleTutorialThree::kPhaseSwitchTarget);
    EXPECT_FALSE(battle->characterDimmed());
    // It charges to half, then waits for the other enemy.
    frames(*battle, beast.getSpeed());
    const int heldAt = simulation.getBattleTime();
    frames(*battle, 5);
    EXPECT_EQ(simulation.getBattleTime(), heldAt);
    EXPECT_EQ(battle->targetPhase(), BattleTutorialThree::kPhaseSwitchTarget);

    // Only a different target ends the hold; five more updates with the old one changed neither
    // the time nor the phase.
    beast.setTarget(&targetAt(simulation, Grid::kSideEnemy, 1));
    battle->updateBattle();
    EXPECT_EQ(battle->targetPhase(), BattleTutorialThree::kPhaseClosingText);
    EXPECT_TRUE(battle->view().m_CanDrag);
    battle->destroy();
}

/// While a script holds the battle, the numbers already shown must still rise and fade: their clock, the continuous
/// time, runs on at the battle's speed while the battle time stands still.
template <class Tutorial>
void expectTheNumbersRunOnWhileHeld(Probe<Tutorial>& battle) {
    // The battle must have begun and have no target set, so that the script is holding it during
    // both updates.
    PlayerControlledSimulation& simulation = battle.simulation();
    const int battleTime = simulation.getBattleTime();
    const int continuous = simulation.getContinuousTime();
    battle.updateBattle();
    battle.updateBattle();
    EXPECT_EQ(simulation.getBattleTime(), battleTime) << "the script holds the battle";
    // Each update adds the battle speed, not 1: at a speed of 3, two updates would add 6.
    EXPECT_EQ(simulation.getContinuousTime(), continuous + 2 * simulation.getBattleSpeed());
}

TEST_F(TutorialScript, EveryScriptLetsTheNumbersShownFinishWhileItHoldsTheBattle) {
    const auto one = battleOf<BattleTutorialOne>({{kFlame, 0}}, {{kSnow, 1}});
    begin(*one);
    // At a speed of 1, a clock that counted updates would pass as well, so the check needs a
    // faster battle to mean anything.
    ASSERT_GT(one->simulation().getBattleSpeed(), 1) << "the first lesson runs fast, which the count must follow";
    expectTheNumbersRunOnWhileHeld(*one);
    one->destroy();

    const auto two = battleOf<BattleTutorialTwo>({{kFlame, 0}}, {{kSnow, 1}});
    begin(*two);
    expectTheNumbersRunOnWhileHeld(*two);
    two->destroy();

    const auto three = battleOf<BattleTutorialThree>({{kFlame, 0}}, {{kSnow, 1}, {kFlora, 4}});
    begin(*three);
    expectTheNumbersRunOnWhileHeld(*three);
    three->destroy();
}

TEST_F(TutorialScript, TheThirdTutorialCanBeDestroyedBeforeItsBattleStarts) {
    // begin is left out on purpose, so there is no dim when destroy runs. The second call checks
    // that destroying can be repeated.
    const auto battle = battleOf<BattleTutorialThree>({{kFlame, 0}}, {{kSnow, 1}});
    EXPECT_FALSE(battle->characterDim());
    battle->destroy();
    battle->destroy();
}

}  // namespace
}  // namespace driftkin
