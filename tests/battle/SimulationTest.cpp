/*
 * Checks the battle rules by setting up small battles and comparing exact ticks, health and random
 * numbers with values worked out by hand. Most tests follow one path: register a skill, status or
 * item, give its id to a beast or a start action, place beasts in the fixture's simulation, run it
 * to a tick, then read the beasts or the recorded events. Skills and start actions have to be in
 * place before the battle starts, because the start itself applies them and sets the first attack
 * times. Tests that loop over cases replace the simulation for each one, so its beasts are placed
 * afresh.
 */
#include <gmock/gmock.h>

#include "battle/SimulationFixture.h"
#include "engine/util/RandUtils.h"
#include "game/battle/BattleItem.h"
#include "game/battle/entities/BattleStatusEffect.h"
#include "managers/battle/ElementManager.h"
#include "managers/talismans/TalismanManager.h"
#include "platform/core/Random.h"
#include "support/game/BattleTables.h"

namespace driftkin::test {
namespace {

using testing::ElementsAre;

// Describes one action of a skill. What sets it off and at which stage are no part of the map;
// they go to addSkill beside it. With percent set, the value is a share, so 0.4 stands for 40
// percent.
ValueMap action(const char* type, const char* target, double value, bool percent = false) {
    return {{"m_Type", type}, {"m_Target", target}, {"m_Value", value}, {"m_PercentBased", percent}, {"m_ShapeId", -1}};
}

// Registers a status with a single action and returns the id that applyStatusEffect and m_Statuses
// take. The limits come in by value, so adding the action leaves the caller's map alone. An action
// that works over time repeats every 30 ticks.
int statusThat(const char* type, double value, ValueMap limits = {}) {
    return addStatus(limits.set("m_Actions", listOf(ValueMap{{"m_Type", type}, {"m_Value", value}, {"m_OnTime", 30}})));
}

// The damage results agree with 30 times the first argument over the second, with the second held
// to at least 1: 30 * 100 / 200 is 15, while 0 and -50 both give 3000. A negative first argument
// gives 0 and not a negative blow.
TEST(Formulas, GiveTheKnownValues) {
    EXPECT_EQ(CombatManager::calculateBaseDamage(100, 200), 15);
    EXPECT_EQ(CombatManager::calculateBaseDamage(100, 0), 3000);
    EXPECT_EQ(CombatManager::calculateBaseDamage(100, -50), 3000);
    EXPECT_EQ(CombatManager::calculateBaseDamage(-10, 100), 0);
    EXPECT_DOUBLE_EQ(CombatManager::calculateHealth(2), 84);
    EXPECT_EQ(CombatManager::calculateStatAtLevel(200, 10), 140);
    EXPECT_EQ(CombatManager::userFriendlyPower(100, 20, 100, 84), 630);
    EXPECT_EQ(CombatManager::userFriendlyPower(100, 0, 100, 84), 0);
}

// A slot number is x * 3 + y, with x from 0 to 1 and y from 0 to 2, so slot 5 is (1, 2). The three
// points tried in the loop each step over one edge of that grid and must give the undefined
// position rather than wrap into another slot.
TEST(Grid, ConvertsSlotsAndReadsChestWords) {
    EXPECT_EQ(BattleGrid::positionToGrid(5), (GridPoint{1, 2}));
    for (const GridPoint point : {GridPoint{2, 0}, GridPoint{-1, 1}, GridPoint{0, 3}}) {
        EXPECT_EQ(BattleGrid::gridToPosition(point), BattleGrid::kPositionUndefined) << point.x << ", " << point.y;
    }
    EXPECT_EQ(BattleGrid::gridToPosition({1, 1}), BattleGrid::kPositionMidFront);
    // Hits per chest, then the number of chests.
    const std::array<int, 3> words[] = {{0, 1, 0}, {31, 3, 3}, {47, 3, 3}, {5, 1, 2}, {20, 2, 1}};
    // The rows agree with the low three bits marking the chests and the bits above them holding
    // the hits, kept between 1 and 3. So 20 is 4 + 2 * 8, one chest of 2 hits; 47 is 7 + 5 * 8,
    // three chests whose 5 is cut to 3; and 5 has no hits set, which counts as 1.
    for (const auto& [word, hits, chests] : words) {
        EXPECT_EQ(BattleGrid::chestHits(word), hits) << word;
        EXPECT_EQ(BattleGrid::chestCount(word), chests) << word;
    }
    EXPECT_EQ(BattleGrid::createChestOptions(2, BattleGrid::kChestFlagRowBottom), 20u);
    EXPECT_EQ(SimulationLayout::getDamageFalloff(7), 0.05);
}

// The number of shares is chests times hits, so options 27 (two chests of 3 hits) give six. The
// shares rise from hit to hit and add up to the whole amount, with the rounding settled in the
// first one: 999 instead of 1000 changes only 97 to 96.
TEST(Chests, ShareTheLunarAlongTheCurve) {
    const std::tuple<int, int, std::vector<int>> cases[] = {
        {1000, 31, {97, 98, 100, 105, 110, 115, 120, 125, 130}},
        {999, 47, {96, 98, 100, 105, 110, 115, 120, 125, 130}},
        {1000, 7, {295, 330, 375}},
        {1000, 27, {146, 149, 160, 170, 182, 193}},
        {1000, 1, {1000}},
    };
    for (const auto& [lunar, options, hits] : cases) {
        const auto source = make<BattleTreasureSource>(lunar, options);
        for (const int amount : hits) {
            // The amount read is that of the coming hit, so it has to be read before addHit moves
            // the source on to the next share.
            EXPECT_EQ(source->getLunarOnHit(), amount) << options;
            source->addHit();
        }
        EXPECT_EQ(source->getLunarJacked(), lunar);
    }
}

// Each string holds one character per comparison code, so "-y-----" means that only code 1 holds.
// An element compared with itself meets codes 3 and 5, and a missing element (-1) falls under code
// 4 with a multiplier of 1. The "element compare" conditions further down use the same codes.
TEST_F(Rules, ElementsCompare) {
    // By code, from 0 to 6, and the multiplier of the first attacking the second.
    const std::tuple<int, int, std::string, double> cases[] = {
        {kFire, kIce, "-y-----", 2},   {kFire, kLeaf, "--y----", 0.5}, {kFire, kFire, "---y-y-", 1},
        {kFire, kPlain, "----y--", 1}, {kPlain, -1, "----yy-", 1},     {kIce, -1, "----y--", 1},
        {-1, kFire, "----y--", 1},
    };
    for (const auto& [first, second, expected, multiplier] : cases) {
        std::string results;
        for (int code = 0; code <= 6; ++code)
            results += ElementManager::elementCompare(first, code, second) ? 'y' : '-';
        EXPECT_EQ(results, expected) << first << " against " << second;
        EXPECT_EQ(ElementManager::getElementMultiplier(first, second), multiplier) << first << " against " << second;
    }
}

// The modifier decides which side of the beast a crystal strengthens, and the type decides against
// whom. The elemental crystal locked to ice shows up only in the attack against ice, while the
// prismatic one gives the same defense against fire and ice. Neither counts against no element or
// against one missing from the table.
TEST_F(Rules, ATalismanAddsItsCrystalsAgainstElements) {
    using Talismans = TalismanManager;
    const ValueMap slots[] = {
        {{"type", Talismans::kCrystalTypeElemental},
         {"attack", 30},
         {"defense", 20},
         {"lock", kIce},
         {"mod", Talismans::kCrystalModifierAttack},
         {"pow", 50}},
        {{"type", Talismans::kCrystalTypePrismatic},
         {"attack", 10},
         {"defense", 10},
         {"mod", Talismans::kCrystalModifierDefense},
         {"pow", 100}},
        {{"type", Talismans::kCrystalTypePower},
         {"attack", 40},
         {"defense", 40},
         {"mod", Talismans::kCrystalModifierAttack},
         {"pow", 100}},
    };
    ValueMap stored = storedBeast({}).map();
    stored.set("tal", ValueMap{{"id", 0}, {"slots", listOf(slots[0], slots[1], slots[2])}});
    const BattleMonster& beast = place(*sim, 1, 0, stored);

    // Against, by element: none, fire, ice, and one that the table lacks.
    const std::array<int, 4> elements = {ElementManager::kElementIdNone, kFire, kIce, 99};
    std::vector<double> attack, defense;
    for (const int element : elements) {
        attack.push_back(beast.getBonusAttackFromElement(element));
        defense.push_back(beast.getBonusDefenseFromElement(element));
    }
    EXPECT_THAT(attack, ElementsAre(0, 0, 25, 0));
    EXPECT_THAT(defense, ElementsAre(0, 20, 20, 0));
}

// With more than two beasts, the first attacks are spread by the rank of the period and not by its
// length. The periods 60, 73 and 120 give 120, 140 and 160, in even steps of 20 although the
// periods lie 13 and 47 apart. Beasts with equal periods share a time.
TEST_F(Rules, FirstAttacksAreStaggeredByPeriod) {
    const BattleMonster* beasts[] = {&player(0, {.speed = 20}), &player(1, {.speed = 40}), &enemy(0, {.speed = 40}),
                                     &enemy(1, {.speed = 33})};
    EXPECT_EQ(beasts[3]->getSpeed(), 73);
    sim->startBattle();
    std::vector<int> times;
    for (const BattleMonster* beast : beasts) times.push_back(beast->getAttackTime());
    EXPECT_THAT(times, ElementsAre(160, 120, 120, 140));
}

TEST_F(Rules, PeriodsAndStartTimesFollowSpeed) {
    // A plan's speed is a rating, but getSpeed returns the ticks between two attacks, so a higher
    // rating gives a smaller number. The pairs agree with 2400 / speed, rounded: 2400 / 33 is 72.7
    // and becomes 73.
    for (const auto& [speed, period] : {std::pair{20, 120}, {33, 73}, {25, 96}, {40, 60}}) {
        EXPECT_EQ(player(0, {.speed = speed}).getSpeed(), period) << speed;
        sim = make<TimeActiveSimulation>();
    }

    // Two attackers keep the period that they start with.
    BattleMonster &fast = player(0, {.speed = 40}), &slow = enemy(0);
    sim->startBattle();
    EXPECT_EQ(fast.getAttackTime(), 60);
    EXPECT_EQ(slow.getAttackTime(), 120);

    // A start status that halves the period is in place before the attacks are staggered.
    sim = make<TimeActiveSimulation>();
    const BattleMonster* beasts[] = {&player(0), &player(1, {.speed = 40}), &enemy(0), &enemy(1)};
    const auto haste = make<StartBattleActionVO>();
    haste->m_Type = StartBattleActionVO::kTypeStartStatus;
    haste->m_Side = 2;
    // An undefined position aims the start action at the whole side, which is why both enemies
    // come out changed.
    haste->m_Position = BattleGrid::kPositionUndefined;
    haste->m_Statuses = {statusThat("atb speed change", 0.5)};
    sim->setStartActions({haste});
    sim->startBattle();
    std::vector<int> times;
    for (const BattleMonster* beast : beasts) times.push_back(beast->getAttackTime());
    // The halved enemies have a period of 60, like the fast player, so only two distinct periods
    // remain and the step is 30. Staggering before the status took hold would rank the enemies
    // with the slow player at 150.
    EXPECT_THAT(times, ElementsAre(150, 120, 120, 120));
}

// The clock stands at 100 and the period is 120, so a moved timer may not pass 220 nor be pulled
// back before 100. A timer that has already run out is pushed on from now, so 90 moved by 10 gives
// 110, and pulling it back leaves it at 90.
TEST_F(Rules, AttackTimersMoveWithinTheirLimits) {
    BattleMonster& beast = player(0);
    enemy(0);
    runTo(100);
    const std::array<int, 3> cases[] = {
        {90, 10, 110}, {150, 100, 220}, {150, -80, 100}, {150, -30, 120}, {90, -30, 90}};
    for (const auto& [timer, delta, expected] : cases) {
        beast.setAttackTime(timer);
        beast.adjustAttackTime(delta);
        EXPECT_EQ(beast.getAttackTime(), expected) << timer << " by " << delta;
    }

    beast.setAttackTime(160);
    // A change of speed rescales only the ticks left. At 100 there are 60 left, halved to 30,
    // which gives 130. When the status ends at 110 the remaining 20 are doubled again, which gives
    // 150.
    sim->applyStatusEffect(&beast, statusThat("atb speed change", 0.5, {{"m_Time", 10}}));
    EXPECT_EQ(beast.getAttackTime(), 130);
    runTo(110);
    EXPECT_EQ(beast.getAttackTime(), 150);
    // Frozen for 60 ticks from 110 on, the timer is carried along with the clock and ends at 150 +
    // 60 = 210.
    sim->applyStatusEffect(&beast, statusThat("atb freeze", 0, {{"m_Time", 60}}));
    runTo(200);
    EXPECT_EQ(beast.getAttackTime(), 210);

    beast.setAttackTime(190);
    sim->applyStatusEffect(&beast, statusThat("atb speed change", 0.5));
    // Time overdue is scaled as well: the timer ran out 10 ticks before 200, and half of that
    // leaves 195. The restart then drops the status and brings back the first attack time of 120.
    EXPECT_EQ(beast.getAttackTime(), 195);
    sim->restart();
    EXPECT_EQ(beast.getAttackTime(), 120);
}

// A revive is refused for a beast that still stands, and one worth 0 still leaves the beast with 1
// health. The new timer is the tick of the revive plus a full period, 50 + 120 = 170, and an
// attack is accepted only once the clock is past it, at 171.
TEST_F(Rules, ARevivedBeastWaitsAPeriod) {
    BattleMonster &beast = player(0), &foe = enemy(0);
    runTo(50);
    beast.adjustHealth(-1000);
    EXPECT_FALSE(sim->applyRevive(foe, 10));
    EXPECT_TRUE(sim->applyRevive(beast, 0));
    EXPECT_EQ(beast.getHealth(), 1);
    runTo(170);
    EXPECT_FALSE(sim->startAttackWithCheck(&beast, &foe));
    runTo(171);
    EXPECT_TRUE(sim->startAttackWithCheck(&beast, &foe));
}

TEST_F(Rules, AShapedAttackLandsBlowByBlow) {
    const int cross = addSkill("", {}, listOf(ValueMap{{"m_Type", "shape attack"}, {"m_ShapeId", kCrossShape}}));
    BattleMonster& attacker = player(0, {.element = kFire, .skills = {cross}});
    BattleMonster &centre = enemy(4, {.element = kIce}), &behind = enemy(1), &above = enemy(3, {.element = kLeaf});
    const auto &starts = ticksOf(BattleEvent::kStartAttack), &hits = ticksOf(BattleEvent::kTakeDamage);

    runTo(120);
    EXPECT_FALSE(sim->startAttackWithCheck(&attacker, &centre));
    runTo(121);
    EXPECT_FALSE(sim->startAttackWithCheck(&attacker, nullptr));
    EXPECT_FALSE(sim->startAttackWithCheck(nullptr, &centre));
    EXPECT_TRUE(sim->startAttackWithCheck(&attacker, &centre));
    runTo(200);

    // The struck slot comes first, its neighbours follow 9 and 12 ticks later, and each blow lands
    // 6 ticks after its start. The next attack is counted from the accepted one and not from the
    // last blow: 121 + 120 is 241.
    EXPECT_THAT(starts, ElementsAre(121, 130, 133));
    EXPECT_THAT(hits, ElementsAre(127, 136, 139));
    EXPECT_EQ(attacker.getAttackTime(), 241);
    // A plain blow takes 15. Fire doubles it on ice to 30, and the neighbours receive a quarter:
    // 15 * 0.25 = 3.75 for the plain beast and half of that, 1.875, for the leaf one.
    EXPECT_EQ(centre.getHealth(), 70);
    EXPECT_EQ(behind.getHealth(), 96.25);
    EXPECT_EQ(above.getHealth(), 98.125);

    // A second attack by a beast whose blows are still under way queues behind the last of them.
    heard[BattleEvent::kStartAttack].clear();
    runTo(241);
    sim->startAttack(attacker, centre);
    runTo(243);
    // The first attack has its last start at 253, so this one begins 3 ticks after that, at 256,
    // and keeps the gap of 3 throughout. startAttack does not ask about the timer, which is what
    // lets a second attack come at 243.
    sim->startAttack(attacker, centre);
    runTo(300);
    EXPECT_THAT(starts, ElementsAre(241, 250, 253, 256, 259, 262));
}

TEST_F(Rules, AnAcceptedAttackGoesOnWhateverBecomesOfItsBlow) {
    BattleMonster &attacker = player(0), &fallen = enemy(0), &foe = enemy(1);
    player(1);
    const auto& starts = ticksOf(BattleEvent::kStartAttack);
    runTo(121);
    fallen.adjustHealth(-1000);
    // Accepting the attack and starting a blow are separate. The target is already down, so no
    // blow starts, yet the attacker still pays its full period.
    EXPECT_TRUE(sim->startAttackWithCheck(&attacker, &fallen));
    EXPECT_TRUE(starts.empty());
    EXPECT_EQ(attacker.getAttackTime(), 241);

    // Its own statuses may knock the attacker out as it attacks, and the blow still lands.
    BattleMonster& doomed = player(2);
    // This beast joins while the battle is running, so its timer is set to the past by hand to
    // make the check accept it at once.
    doomed.setAttackTime(0);
    sim->applyStatusEffect(&doomed, statusThat("damage per turn", 200));
    EXPECT_TRUE(sim->startAttackWithCheck(&doomed, &foe));
    EXPECT_FALSE(doomed.isActive());
    runTo(130);
    // The blow began at 121 and lands at 127, after its attacker is down. Once down, the same
    // beast is refused a further attack.
    EXPECT_EQ(foe.getHealth(), 85);
    EXPECT_FALSE(sim->startAttackWithCheck(&doomed, &foe));
}

// Both attacks are accepted at 121 and land at 127, and neither fall cancels the other blow. With
// both sides empty, the tie goes to the player. The clock stays at 127 because runTo stops as soon
// as the battle has ended.
TEST_F(Rules, BothSidesFallingTogetherIsAVictory) {
    BattleMonster &beast = player(0, {.attack = 5000}), &foe = enemy(0, {.attack = 5000});
    std::vector<std::string> events;
    for (const char* type : {BattleEvent::kBattleEnded, BattleEvent::kUpdateTime, BattleEvent::kLunarFrenzy}) {
        sim->addEventListener(type, [&events, type] { events.emplace_back(type); });
    }
    runTo(121);
    EXPECT_TRUE(sim->startAttackWithCheck(&beast, &foe));
    EXPECT_TRUE(sim->startAttackWithCheck(&foe, &beast));
    events.clear();
    runTo(200);
    EXPECT_EQ(sim->getBattleTime(), 127);
    EXPECT_TRUE(sim->isVictory());
    // Taking the last two elements of a shorter span is undefined, so the test has to stop here if
    // fewer events came. The time update follows the end of the battle, so a listener still
    // receives the final tick.
    ASSERT_GE(events.size(), 2u);
    EXPECT_THAT(std::span(events).last(2), ElementsAre("kBattleEnded", "kUpdateTime"));
    EXPECT_THAT(events, testing::Not(testing::Contains("kLunarFrenzy")));
    EXPECT_FALSE(sim->startAttackWithCheck(&beast, &foe));
}

// As in a raid whose last blows of both sides land together: the raid is won, its quick win counts, and the chests
// that the last enemy's fall opens stay whole, since no beast is left to strike them.
TEST_F(Rules, BothSidesFallingTogetherBeforeTheChestsIsAWinThatTakesNoLunar) {
    BattleMonster &beast = player(0, {.attack = 5000}), &foe = enemy(0, {.attack = 5000});
    sim->setLunarJackAmount(2, *make<BattleTreasureSource>(1000, 31));
    runTo(121);
    EXPECT_TRUE(sim->startAttackWithCheck(&beast, &foe));
    EXPECT_TRUE(sim->startAttackWithCheck(&foe, &beast));
    // The limit lies far beyond the falls, so if the chests kept the battle open, the time read
    // below would be later than 127.
    runTo(1000);
    EXPECT_TRUE(sim->isBattleEnded());
    EXPECT_TRUE(sim->isVictory());
    EXPECT_EQ(sim->getBattleTime(), 127) << "the battle ends in the tick of the falls";
    EXPECT_EQ(sim->getBattleSide(2)->getLunarJacked(), 0);
}

// The status is applied at 100 and lasts 90 ticks, so it acts at 130, 160 and 190, the tick of its
// end included. The multiplier of 0 is used up by the first hit, which is still reported as damage
// but takes nothing; the other two bring 100 down to 80.
TEST_F(Rules, StatusesTickAbsorbAndReplace) {
    BattleMonster& beast = player(0);
    enemy(0);
    const auto& hits = ticksOf(BattleEvent::kTakeDamage);
    runTo(100);
    sim->applyStatusEffect(&beast, statusThat("damage per time", 10, {{"m_Time", 90}}));
    sim->applyStatusEffect(&beast, statusThat("multiply damage", 0, {{"m_Hits", 1}}));
    runTo(300);
    EXPECT_THAT(hits, ElementsAre(130, 160, 190));
    EXPECT_EQ(beast.getHealth(), 80);

    const int weaken = statusThat("stat change", -10, {{"m_Negative", true}, {"m_NegativeType", 1}});
    const int boost = statusThat("stat change", 20);
    // Applying the two in turn, twice over, shows whether a second copy adds to the first or takes
    // its place, and whether that differs for the status marked negative.
    for (const int status : {weaken, boost, weaken, boost}) sim->applyStatusEffect(&beast, status);
    EXPECT_EQ(beast.getAttack(), 80);
}

TEST_F(Rules, StatusesCountHealsAndKeepOneClock) {
    BattleMonster& beast = player(0);
    enemy(0);
    runTo(5);
    beast.adjustHealth(-50);
    sim->applyStatusEffect(&beast, statusThat("multiply healing", 2, {{"m_Heals", 1}}));
    // The multiplier is good for one heal: the first 10 counts double and lifts 50 to 70, and the
    // second counts once and gives 80.
    sim->applyHeal(beast, 10);
    sim->applyHeal(beast, 10);
    EXPECT_EQ(beast.getHealth(), 80);

    // Damage and heal over time share one clock, and the damage is asked first.
    const ValueMap damage{{"m_Type", "damage per time"}, {"m_Value", 5}, {"m_OnTime", 30}};
    sim->applyStatusEffect(&beast,
                           addStatus({{"m_Actions", listOf(damage, ValueMap(damage).set("m_Type", "heal per time"))}}));
    runTo(100);
    // The shared clock runs out at 35, 65 and 95, and the damage claims it each time, so 80 falls
    // by three times 5 and the heal does not get a turn.
    EXPECT_EQ(beast.getHealth(), 65);

    // Lengthening by a share of the time left.
    for (const auto& [factor, lastTick] : {std::pair{1.0, 299}, {-0.5, 149}}) {
        const Ref<BattleStatusEffect> status =
            sim->applyStatusEffect(&beast, statusThat("stat change", 0, {{"m_Time", 100}}));
        // At tick 100 the status has 100 ticks left. A factor of 1 adds as many again and moves
        // the end from 200 to 300, while -0.5 takes half away and moves it to 150. It may be
        // removed in the tick of the end itself.
        status->adjustTime(100, factor);
        EXPECT_FALSE(status->removeAtTime(lastTick)) << factor;
        EXPECT_TRUE(status->removeAtTime(lastTick + 1)) << factor;
    }
}

// The attacker starts at 50 health so that drained life can show. A skill set to the wrong stage
// changes nothing, as the rows with the plain result of 85 show. A flat block of 20 against a blow
// of 15 stops at 0 and does not heal.
TEST_F(Rules, SkillsChangeABlow) {
    struct Case {
        const char* trigger;
        ValueMap action;
        int timing;
        /// Of the attacker, the defender and the defender's ally, after a blow of 15.
        std::vector<double> healths;
    };
    const Case cases[] = {
        {"on defend", action("block", "owner", 0.4, true), 1, {50, 91, 100}},
        {"on defend", action("block", "owner", 0.4, true), 2, {50, 85, 100}},
        {"on defend", action("block", "owner", 20), 1, {50, 100, 100}},
        {"on defend", action("bonus attack", "owner", 0), 1, {35, 85, 100}},
        {"on ally defend", action("defend", "owner", 0.5, true), 1, {50, 92.5, 92}},
        {"on ally defend", action("meatshield", "owner", 0.5, true), 1, {50, 92.5, 92.5}},
        {"on ally defend", action("meatshield", "owner", 4), 1, {50, 89, 96}},
        {"on post ally defend", action("heal", "friend", 0.059, true), 3, {50, 90, 100}},
        {"on attack", action("bonus damage", "target", 0.5, true), 2, {50, 77.5, 100}},
        {"on attack", action("bonus damage", "target", 0.5, true), 0, {50, 85, 100}},
        {"on attack", action("drain life", "owner", 0.5), 2, {57.5, 85, 100}},
        {"on attack", action("ko", "target", 0), 2, {50, 0, 100}},
    };
    for (const Case& row : cases) {
        sim = make<TimeActiveSimulation>();
        // Held as a string so that the comparisons below look at the text; comparing the bare
        // pointers would look at addresses.
        const std::string trigger = row.trigger;
        const int skill = addSkill(trigger, {}, listOf(row.action), row.timing);
        const auto given = [&](bool owns) {
            return BeastPlan{.skills = owns ? std::vector{skill} : std::vector<int>{}};
        };
        BattleMonster& attacker = player(0, given(trigger == "on attack"));
        // The trigger decides who owns the skill, so in each row just one of the three beasts has
        // it. Both "ally" triggers belong to the beast beside the defender.
        BattleMonster &defender = enemy(0, given(trigger == "on defend")),
                      &ally = enemy(1, given(trigger.find("ally") != std::string::npos));
        attacker.adjustHealth(-50);
        strike(attacker, defender);
        EXPECT_EQ((std::vector{attacker.getHealth(), defender.getHealth(), ally.getHealth()}), row.healths)
            << trigger << ": " << row.action["m_Type"].asText() << " at stage " << row.timing;
    }
}

// The rows that set two modes show the order: a shape wins over a group element and over
// positions. The cross lies around the user in slot 0 and reaches neither slot 4 nor slot 2, so
// that heal misses the second fire beast and that revive finds nobody. With no mode set, the
// target role decides.
TEST_F(Rules, ActionsFindTheirEntitiesByTheFirstModeThatIsSet) {
    const auto act = [](const char* type, ValueMap mode) {
        return mode.set("m_Type", type).set("m_Target", "owner").set("m_PercentBased", true).set("m_Value", 0.2);
    };
    // Of the beasts in slots 0, 1, 4 and 2: a hurt fire beast, which uses the item, a plain beast at full health,
    // another hurt fire beast and a fire beast knocked out. With a chest, that last row has nothing else.
    const std::tuple<ValueMap, bool, std::vector<double>> cases[] = {
        {act("heal", {{"m_RandomCount", 3}}), false, {70, 100, 70, 0}},
        {act("heal", {{"m_GroupElementId", kFire}}), false, {70, 100, 70, 0}},
        {act("heal", {{"m_ShapeId", kCrossShape}, {"m_GroupElementId", kFire}}), false, {70, 100, 50, 0}},
        {act("heal", {{"m_Positions", listOf(4, 1)}}), false, {50, 100, 70, 0}},
        {act("heal", {}), false, {70, 100, 50, 0}},
        {act("revive", {{"m_RandomCount", 2}}), false, {50, 100, 50, 20}},
        {act("revive", {{"m_Positions", listOf(2)}}), false, {50, 100, 50, 20}},
        {act("revive", {{"m_Positions", listOf(2)}}), true, {50, 100, 50, 0}},
        {act("revive", {{"m_ShapeId", kCrossShape}, {"m_Positions", listOf(2)}}), false, {50, 100, 50, 0}},
    };
    for (const auto& [action, chest, healths] : cases) {
        sim = make<TimeActiveSimulation>();
        BattleMonster& user = player(0, {.element = kFire});
        BattleMonster* beasts[] = {&user, &player(1), &player(4, {.element = kFire}), &player(2, {.element = kFire})};
        enemy(0);
        user.adjustHealth(-50);
        beasts[2]->adjustHealth(-50);
        beasts[3]->adjustHealth(-100);
        // The word marks the bottom row with one hit. The knocked-out beast in slot 2 is the only
        // one in that row, so the chest opens there and the revive no longer finds the beast.
        if (chest) sim->setLunarJackAmount(1, *make<BattleTreasureSource>(100, 4 | 8));
        // A chest opens in the first tick in which its row is empty.
        runTo(1);
        const int item = addItem(addSkill("", {}, listOf(action)), 0);
        ASSERT_TRUE(sim->useItem(*BattleItem::itemFromItemInfo(item, 0), user));
        std::vector<double> after;
        for (const BattleMonster* beast : beasts) after.push_back(beast->getHealth());
        EXPECT_EQ(after, healths) << action["m_Type"].asText() << (chest ? " with a chest" : "");
    }
}

TEST_F(Rules, ActionsMoveTimersAndStatusesAndKnockOutThroughAWeakness) {
    BattleMonster& beast =
        player(0, {.element = kFire,
                   .skills = {addSkill("on entity status", {},
                                       listOf(ValueMap{{"m_Type", "multiply trigger status time"}, {"m_Value", 1}}))}});
    enemy(0);
    runTo(100);
    EXPECT_EQ(beast.getSpeed(), 120);
    // A positive change brings the attack nearer. The percent is a share of the period and not of
    // the time left: 0.25 * 120 is 30, the same as the flat change.
    for (const auto& [percent, value] : {std::pair{false, 30.0}, std::pair{true, 0.25}}) {
        beast.setAttackTime(150);
        const int item = addItem(addSkill("", {}, listOf(action("atb change", "owner", value, percent))), 0);
        ASSERT_TRUE(sim->useItem(*BattleItem::itemFromItemInfo(item, 0), beast));
        EXPECT_EQ(beast.getAttackTime(), 120) << (percent ? "percent" : "flat");
    }

    // The beast's own skill answers the new status and adds its full remaining time, so it ends at
    // 300 instead of 200.
    sim->applyStatusEffect(&beast, addStatus({{"m_Types", listOf(1)}, {"m_Time", 100}}));
    runTo(299);
    EXPECT_TRUE(beast.hasStatusEffectType(1));
    runTo(301);
    EXPECT_FALSE(beast.hasStatusEffectType(1));

    // Twice the health, halved by the element.
    sim = make<TimeActiveSimulation>();
    player(0, {.element = kFire, .skills = {addSkill("battle start", {}, listOf(action("ko", "target", 0)))}});
    BattleMonster& victim = enemy(0, {.element = kLeaf});
    // Leaves 37 health. The knockout deals 2 * 37 = 74, and the fire attack on leaf halves it to
    // 37, just enough. Without the doubling, the weak element would let the beast survive.
    victim.adjustHealth(-63);
    std::vector<double> damage;
    sim->addEventListener(BattleEvent::kTakeDamage,
                          [&](const BattleEvent& event) { damage.push_back(event.m_AttackInfo->getFinalDamage()); });
    sim->startBattle();
    EXPECT_THAT(damage, ElementsAre(37));
    EXPECT_FALSE(victim.isActive());
}

// The skill heals 10 when its condition holds, so 60 means yes and 50 means no. A role that is not
// known, such as "nobody", is read as the target, and a condition type that is not known fails
// instead of letting the skill through.
TEST_F(Rules, ConditionsTestTheirSubject) {
    // The owner is fire at half health in slot 4, beside another fire beast; its target is ice in slot 1.
    const std::tuple<const char*, const char*, ValueMap, bool> cases[] = {
        {"health", "owner", {{"m_Op", 3}, {"m_HealthPercent", 0.5}}, false},
        {"health", "owner", {{"m_Op", 5}, {"m_HealthPercent", 0.5}}, true},
        {"position", "target", {}, false},
        {"position", "target", {{"m_ShapeId", kCrossShape}}, true},
        {"position absolute", "target", {{"m_Positions", listOf(1, 2)}}, true},
        {"element", "nobody", {{"m_ElementId", kIce}}, true},
        {"element compare", "target", {{"m_ElementCompare", 1}, {"m_IsTrue", false}}, false},
        {"side compare", "target", {{"m_SideCompare", false}}, true},
        {"status type", "owner", {{"m_StatusTypeId", 1}, {"m_HasStatus", true}}, false},
        {"duplicate element", "owner", {{"m_Value", 2}}, true},
        {"duplicate monster", "owner", {{"m_Value", 2}}, false},
        {"ready", "owner", {}, false},
        {"unheard of", "owner", {}, false},
    };
    // Taken by value, because the table is const and set changes the condition map.
    for (auto [type, role, condition, holds] : cases) {
        sim = make<TimeActiveSimulation>();
        const int skill = addSkill("battle start", listOf(condition.set("m_Type", type).set("m_Target", role)),
                                   listOf(action("heal", "owner", 10)));
        BattleMonster& owner = player(4, {.element = kFire, .skills = {skill}});
        player(5, {.element = kFire});
        enemy(1, {.element = kIce});
        owner.adjustHealth(-50);
        sim->startBattle();
        EXPECT_EQ(owner.getHealth(), holds ? 60 : 50) << type;
    }
}

// The blow takes the owner from 50 to 35, and a condition that holds adds 10. Conditions that need
// no subject still work. A comparison treats the missing target as no element, so code 4 holds and
// 3 does not, and the duplicate counts fall back on the owner. The others fail, even when they ask
// for a status to be absent.
TEST_F(Rules, ConditionsWithoutASubject) {
    // "take damage" names neither target nor friend; the owner is plain, at half health.
    const std::tuple<const char*, const char*, ValueMap, bool> cases[] = {
        {"cooldown", "target", {{"m_Timer", 10}}, true},
        {"percent chance", "target", {{"m_Chance", 1}}, true},
        {"on status type", "target", {{"m_StatusTypeId", 1}}, false},
        {"element compare", "target", {{"m_ElementCompare", 3}, {"m_IsTrue", false}}, true},
        {"element compare", "target", {{"m_ElementCompare", 4}, {"m_IsTrue", true}}, true},
        {"duplicate element", "target", {{"m_Value", 1}}, true},
        {"duplicate element", "target", {{"m_Value", 2}}, false},
        {"duplicate monster", "friend", {{"m_Value", 1}}, true},
        {"status type", "target", {{"m_StatusTypeId", 1}, {"m_HasStatus", false}}, false},
        {"health", "target", {{"m_Op", 5}, {"m_HealthPercent", 1}}, false},
        {"health", "owner", {{"m_Op", 2}, {"m_HealthPercent", 0.5}}, true},
        {"side compare", "target", {{"m_SideCompare", false}}, false},
        {"position", "target", {}, false},
        {"ready", "target", {{"m_Timer", -1000}}, false},
        {"element", "target", {{"m_ElementId", kPlain}}, false},
        {"position absolute", "target", {{"m_Positions", listOf(0, 1, 2, 3, 4, 5)}}, false},
    };
    for (auto [type, role, condition, holds] : cases) {
        sim = make<TimeActiveSimulation>();
        const int skill = addSkill("take damage", listOf(condition.set("m_Type", type).set("m_Target", role)),
                                   listOf(action("heal", "owner", 10)), MonsterSkillVO::kTimingPostDamage);
        BattleMonster& owner = enemy(0, {.skills = {skill}});
        owner.adjustHealth(-50);
        strike(player(0), owner);
        EXPECT_EQ(owner.getHealth(), holds ? 45 : 35) << type << " of " << role;
    }
}

// The chance of 0 still takes a random number each time it is tested, which makes the tests
// countable. Four entities take four numbers, and the getRandom call in the check takes the fifth,
// hence five steps in the loop. Testing an entity twice would shift the sequence.
TEST_F(Rules, EntityStartSkillsAreTestedOncePerEntity) {
    const int skill =
        addSkill("on entity battle start", listOf(ValueMap{{"m_Type", "percent chance"}, {"m_Chance", 0}}), {});
    player(0, {.skills = {skill}});
    player(1);
    enemy(0);
    enemy(1);
    sim->setSeed(1);
    sim->startBattle();
    std::uint32_t seed = 1;
    for (int draw = 0; draw < 5; ++draw) seed = RandUtils::random(seed);
    EXPECT_EQ(sim->getRandom(), RandUtils::toNumber(seed));
}

// The block takes the beast's own skills away, its attack shape included, and the bonus action
// then adds one. Both use the same skill id, so a count of 1 shows that the own copy is gone and
// the bonus one remains. Attack and period are read before the start to show that the block leaves
// them alone.
TEST_F(Rules, BlockedAbilitiesLeaveTheBonusSkills) {
    const int cross = addSkill("", {}, listOf(ValueMap{{"m_Type", "shape attack"}, {"m_ShapeId", kCrossShape}}));
    const int onTime = addSkill("on time", {}, listOf(action("heal", "owner", 1)));
    BattleMonster& beast = player(0, {.skills = {cross, onTime}});
    enemy(0);
    const double attack = beast.getAttack();
    const int period = beast.getSpeed();
    const auto block = make<StartBattleActionVO>(), bonus = make<StartBattleActionVO>();
    block->m_Type = StartBattleActionVO::kTypeNoAbilities;
    block->m_Side = bonus->m_Side = 1;
    bonus->m_Type = StartBattleActionVO::kTypeBonusAbilities;
    bonus->m_Position = BattleGrid::kPositionUndefined;
    bonus->m_Skills = {onTime};
    sim->setStartActions({block, bonus});
    sim->startBattle();
    EXPECT_EQ(beast.getAttackShape(), nullptr);
    EXPECT_EQ(beast.getSkillsByTriggerType("on time").size(), 1u);
    EXPECT_EQ(beast.getAttack(), attack);
    EXPECT_EQ(beast.getSpeed(), period);
}

TEST_F(Rules, ACoolingSkillTakesNoDraw) {
    // The order matters: the cooldown comes first, so while it runs the chance behind it is not
    // asked and takes no number.
    const ValueMap cooldown{{"m_Type", "cooldown"}, {"m_Timer", 300}},
        chance{{"m_Type", "percent chance"}, {"m_Chance", 1}};
    player(0, {.skills = {addSkill("on time", listOf(cooldown, chance), {})}});
    enemy(0);
    const auto& applied = ticksOf(BattleEvent::kApplySkill);
    sim->setSeed(1);
    runTo(400);
    EXPECT_THAT(applied, ElementsAre(1, 301));
    // The third number from seed 1: one for each of the two uses, at 1 and 301, and one for this
    // call. A draw on each waiting tick would leave the sequence far further on.
    EXPECT_EQ(sim->getRandom(), 1622650073.0 / 2147483647);
}

// The bonus damage counts as an attack and sets off the same skill again. The depth limit ends the
// chain, so the blow of 15 is followed by 1 damage for each level.
TEST_F(Rules, ASkillThatRaisesItselfStops) {
    BattleMonster& attacker =
        player(0, {.skills = {addSkill("post attack", {}, listOf(action("bonus damage", "target", 1)))}});
    BattleMonster& defender = enemy(0);
    strike(attacker, defender);
    EXPECT_EQ(defender.getHealth(), 85 - SimulationLayout::kMaxSkillDepth);
}

// The only enemy falls at 6, which starts the frenzy and opens the chest of its row in slot 0. One
// hit out of three takes 295 and leaves the chest standing, so the battle runs on until 457. The
// victory time still belongs to the fall and not to that later end.
TEST_F(Rules, AnOpenChestProlongsAVictory) {
    BattleMonster& attacker = player(0, {.attack = 500});
    BattleMonster& defender = enemy(3);
    sim->setLunarJackAmount(2, *make<BattleTreasureSource>(1000, 25));
    const auto &frenzy = ticksOf(BattleEvent::kLunarFrenzy), &end = ticksOf(BattleEvent::kBattleEnded);

    strike(attacker, defender);
    EXPECT_EQ(sim->getBattleSpeed(), 5);
    EXPECT_EQ(sim->getEntity(2, 3), nullptr);
    strike(attacker, *sim->getEntity(2, 0)->asTarget());
    runTo(1000);
    EXPECT_THAT(frenzy, ElementsAre(6));
    EXPECT_THAT(end, ElementsAre(457));
    EXPECT_EQ(sim->getVictoryTimeInMilliseconds(), 199);
    EXPECT_EQ(sim->getBattleSide(2)->getLunarJacked(), 295);

    // The restart brings back the fallen enemy at full health and undoes the speed of the frenzy.
    sim->restart();
    EXPECT_EQ(resultOf(*sim), "0 lost 0 100 100");
    EXPECT_EQ(sim->getBattleSpeed(), 1);
}

// A lone beast gets speed 5, three get 4 and six get 3. The restart returns to the speed that was
// chosen before the battle, not to a fixed one.
TEST_F(Rules, TheFewerBeastsAreLeftTheFasterAFrenzy) {
    for (const auto& [alive, chosen, frenzy] : {std::tuple{6, 1, 3}, {5, 4, 4}, {3, 1, 4}, {1, 2, 5}}) {
        sim = make<TimeActiveSimulation>();
        sim->setBattleSpeed(chosen);
        for (int position = 0; position < alive; ++position) player(position, {.attack = 5000});
        BattleMonster& foe = enemy(0);
        sim->setLunarJackAmount(2, *make<BattleTreasureSource>(1000, 31));
        strike(*sim->getEntity(1, 0)->asMonster(), foe);
        EXPECT_TRUE(sim->isLunarFrenzy());
        EXPECT_EQ(sim->getBattleSpeed(), frenzy) << alive << " left";
        sim->restart();
        EXPECT_EQ(sim->getBattleSpeed(), chosen);
    }
}

// Falling in slot 3 empties the top row, and its chest opens in slot 0 while another enemy still
// stands. The target list puts that enemy first although its slot number is higher.
TEST_F(Rules, AnOpenChestComesAfterTheBeastsAndTakesAnyHit) {
    BattleMonster &attacker = player(0, {.attack = 5000}), &front = enemy(3), &middle = enemy(4);
    sim->setLunarJackAmount(2, *make<BattleTreasureSource>(1000, 25));
    strike(attacker, front);
    const BattleList<IBattleTarget> targets = sim->getTargets(2);
    ASSERT_EQ(targets.size(), 2);
    EXPECT_EQ(&targets[0], &middle);
    BattleTreasure* chest = targets[1].entity().asTreasure();
    ASSERT_EQ(chest, sim->getEntity(2, 0));
    // A chest's health counts hits, so a blow without attacker or damage still takes 1 of the 3
    // and pays the first share.
    sim->startDamage(nullptr, *chest, 0);
    EXPECT_EQ(chest->getHealth(), 2);
    EXPECT_EQ(sim->getBattleSide(2)->getLunarJacked(), 295);
}

TEST_F(Rules, AHealNeitherOpensNorDrainsAChest) {
    BattleMonster &attacker = player(0, {.attack = 5000}), &front = enemy(3), &healer = enemy(4);
    sim->setLunarJackAmount(2, *make<BattleTreasureSource>(1000, 25));
    strike(attacker, front);
    BattleTreasure* chest = sim->getEntity(2, 0)->asTreasure();
    ASSERT_TRUE(chest) << "the emptied row opens its chest";

    // The position mode aims the heal straight at slot 0, where the chest now stands. The item is
    // accepted, but the chest keeps its 3 hits and pays nothing.
    const ValueMap heal{{"m_Type", "heal"},
                        {"m_Target", "owner"},
                        {"m_PercentBased", true},
                        {"m_Value", 0.2},
                        {"m_Positions", listOf(0)}};
    const int item = addItem(addSkill("", {}, listOf(heal)), 0);
    EXPECT_TRUE(sim->useItem(*BattleItem::itemFromItemInfo(item, 0), healer));
    EXPECT_EQ(chest->getHealth(), 3);
    EXPECT_FALSE(sim->applyHeal(*chest, 10));
    EXPECT_EQ(chest->adjustHealth(5), 3) << "a gain is no blow";
    EXPECT_EQ(chest->getHealth(), 3);
    EXPECT_EQ(sim->getBattleSide(2)->getLunarJacked(), 0);

    sim->startDamage(nullptr, *chest, 0);
    EXPECT_EQ(chest->getHealth(), 2) << "a blow of no damage still counts";
    EXPECT_EQ(sim->getBattleSide(2)->getLunarJacked(), 295);
}

// An item is valid only for a hurt beast of the player's own side. The cooldown of 2.5 seconds is
// 75 ticks and is shared by the kind: after the use at 10, the second tonic is refused at 84 and
// accepted at 85.
TEST_F(Rules, ItemsAreUsedOnceAndCoolDownByKind) {
    sim = make<PlayerControlledSimulation>(0);
    BattleMonster &beast = player(0), &foe = enemy(0);
    const int tonic = addItem(addSkill("", {}, listOf(action("heal", "owner", 10))), 2.5);
    const auto first = BattleItem::itemFromItemInfo(tonic, 4), second = BattleItem::itemFromItemInfo(tonic, 0);
    sim->addItem(*first);
    sim->addItem(*second);
    EXPECT_FALSE(first->validEntity(beast));
    beast.adjustHealth(-50);
    foe.adjustHealth(-50);
    EXPECT_FALSE(first->validEntity(foe));

    runTo(10);
    EXPECT_TRUE(sim->useItem(*first, beast));
    runTo(84);
    EXPECT_FALSE(sim->useItem(*second, beast));
    runTo(85);
    // Has to come before the second tonic is used, since that starts the shared cooldown again. At
    // 85 the cooldown is over, so the refusal can only come from the item being spent.
    EXPECT_FALSE(sim->useItem(*first, beast));
    EXPECT_TRUE(sim->useItem(*second, beast));
    EXPECT_EQ(beast.getHealth(), 70);
}

}  // namespace
}  // namespace driftkin::test
