// Counting conditions, and the engine that tells their listeners.

#include "engine/tags/MonsterTag.h"
#include "managers/beasts/EggDataVO.h"
#include "managers/beasts/MonsterManager.h"
#include "managers/beasts/MonsterRarityManager.h"
#include "managers/beasts/MonsterRarityTagVO.h"
#include "managers/data/LocalizationManager.h"
#include "missions/MissionsTest.h"

namespace driftkin {
namespace {

using Conditions = test::MissionsTest;
using Progress = EventManager::Progress;
using C = ConditionTypes;

// Exercises conditions in two ways: asking EventManager for a status directly, and registering
// listeners, then announcing player events. In both, the save is changed first, so that the check
// reads the new value. What a condition has reached is remembered between checks and belongs to
// the account, so the order of checks, resets and player changes decides the results. Listeners
// add to the static lists in Calls, which are cleared between steps where only the newest calls
// matter.
TEST_F(Conditions, ProgressCompletesAndStaysCompleteUntilAReset) {
    save().setLevel(7);
    const auto level = condition(C::kConditionPlayerLevel, 10);
    auto status = EventManager::checkConditionStatus(*level);
    EXPECT_EQ(status->getCount(), 7);
    EXPECT_DOUBLE_EQ(status->percentComplete, 0.7);
    EXPECT_FALSE(status->complete);

    save().setLevel(10);
    EXPECT_TRUE(EventManager::checkConditionStatus(*level)->complete);
    // Completion is kept once reached, so falling back to level 3 does not undo it. The reset
    // drops it, and the next check sees 3 of 10 again.
    save().setLevel(3);
    EXPECT_TRUE(EventManager::checkConditionStatus(*level)->complete);
    EventManager::resetConditions({level});
    EXPECT_FALSE(EventManager::checkConditionStatus(*level)->complete);
}

TEST_F(Conditions, AComparisonIsWorkedOutAfreshEachTime) {
    const auto equal = condition(C::kConditionPlayerLevel, 10, GameConditionVO::kCompareEqual);
    save().setLevel(10);
    EXPECT_TRUE(EventManager::checkConditionStatus(*equal)->complete);
    save().setLevel(12);
    const auto status = EventManager::checkConditionStatus(*equal);
    EXPECT_FALSE(status->complete);
    // Level 12 is past 10 but not equal to it, so the earlier completion is withdrawn and the
    // share is 0, not 1 or 1.2. A condition with a comparison keeps nothing from earlier checks.
    EXPECT_EQ(status->percentComplete, 0);
}

TEST_F(Conditions, RequiredCountsAndUnknownTypes) {
    // A required count of 0 or NaN is met at once, whatever the type.
    EXPECT_TRUE(EventManager::checkConditionStatus(*condition("no such type", 0))->complete);
    EXPECT_TRUE(EventManager::checkConditionStatus(*condition(C::kConditionPlayerLevel, NAN))->complete);
    // An unknown type acts like a count of 0: it falls short of 3, and for the same reason it
    // meets "less than 3" below.
    EXPECT_FALSE(EventManager::checkConditionStatus(*condition("no such type", 3))->complete);
    EXPECT_TRUE(
        EventManager::checkConditionStatus(*condition("no such type", 3, GameConditionVO::kCompareLess))->complete);
}

TEST_F(Conditions, ListSums) {
    EXPECT_TRUE(EventManager::checkConditionsComplete({}));
    // An empty list counts as complete but has no percentage, so a caller must allow for NaN
    // before showing or comparing it.
    EXPECT_TRUE(std::isnan(EventManager::getConditionsPercentage({})));
    // -1 says that the list holds no promotion condition. The 4.9 below is cut to 4, not rounded
    // to 5.
    EXPECT_EQ(EventManager::getPromotionLevel({condition(C::kConditionPlayerLevel, 3)}), -1);
    EXPECT_EQ(EventManager::getPromotionLevel({condition(C::kConditionPromotionLevel, 4.9)}), 4);

    save().setLevel(1);
    const EventManager::Conditions list = {condition(C::kConditionPlayerLevel, 3),
                                           condition(C::kConditionPlayerLevel, 1)};
    // The share comes from the sums, not from averaging the conditions: counts 1 + 1 = 2, required
    // 3 + 1 = 4, so 2 / 4 = 0.5. An average of 1/3 and 1 would give about 0.67.
    EXPECT_DOUBLE_EQ(EventManager::getConditionsPercentage(list), 0.5);
    EXPECT_EQ(EventManager::getConditionsCount(list), 2);
    EXPECT_EQ(EventManager::getConditionsTotalCount(list), 4);
    EXPECT_FALSE(EventManager::checkConditionsComplete(list));
}

TEST_F(Conditions, DaysSinceTheLastPurchaseCountWholeDays) {
    const auto days = condition(C::kConditionDaysSinceLastPurchase, 1);
    // One second short of a day still counts 0, because fractions are dropped. At 86400 the first
    // day is full.
    TimeManager::setServerTime(86399);
    EXPECT_EQ(EventManager::checkConditionStatus(*days)->curCount, 0);
    TimeManager::setServerTime(86400);
    EXPECT_EQ(EventManager::checkConditionStatus(*days)->curCount, 1);
}

TEST_F(Conditions, AnotherAccountDoesNotInheritCompletedConditions) {
    save().setLevel(10);
    const auto level = condition(C::kConditionPlayerLevel, 10);
    ASSERT_TRUE(EventManager::checkConditionStatus(*level)->complete);

    // The same condition object is asked again for the new account, so a completion kept without
    // regard to the account would wrongly answer true here.
    replacePlayer(8);
    save().setLevel(2);
    EXPECT_FALSE(EventManager::checkConditionStatus(*level)->complete);
    // A reload of the same account keeps what it had reached.
    save().setLevel(10);
    // The result is ignored, but the call is needed: checking is what records the completion that
    // must survive the reload.
    EventManager::checkConditionStatus(*level);
    replacePlayer(8);
    EXPECT_TRUE(EventManager::checkConditionStatus(*level)->complete);
}

/// Records the calls of the listeners under test.
struct Calls {
    // One entry per call: the listener's id and the progress code it was given.
    static inline std::vector<std::pair<int, int>> calls;
    // Filled by listener() but not by other(), so it lines up with calls only where listener()
    // alone was registered.
    static inline std::vector<bool> withEvent;
    static void listener(const CustomEvent* event, int id, Progress progress, const Ref<Object>&) {
        calls.emplace_back(id, progress);
        withEvent.push_back(event != nullptr);
    }
    static void other(const CustomEvent*, int id, Progress progress, const Ref<Object>&) {
        // The negative id tells this function's calls from those of listener() in the shared list.
        calls.emplace_back(-id, progress);
    }
};

using Listeners = test::MissionsTest;
using testing::ElementsAre;
using testing::IsEmpty;
using testing::Pair;

TEST_F(Listeners, ListenersAddedBeforeTheStartHearTheirEventsInTheOrderOfAdding) {
    save().setLevel(1);
    // Registered before onGameLoadComplete, so the engine must hold on to it until the start. Each
    // listener has a condition object of its own, so each has its own progress to report.
    EventManager::addConditionListener(&Calls::listener, 5, {condition(C::kConditionPlayerLevel, 2)});
    EventManager::addConditionListener(&Calls::listener, 6, {condition(C::kConditionPlayerLevel, 2)});
    EventManager::onGameLoadComplete();
    save().setLevel(2);
    announce(Player::EVENT_PLAYER_LEVEL_CHANGE);
    EXPECT_THAT(Calls::calls, ElementsAre(Pair(5, EventManager::CONDITION_PROGRESS_COMPLETE),
                                          Pair(6, EventManager::CONDITION_PROGRESS_COMPLETE)));
}

TEST_F(Listeners, TheFirstEventAfterAnotherAccountLoadsJudgesThatAccount) {
    EventManager::onGameLoadComplete();
    const auto lunar = condition(C::kConditionHasLunar, 100);
    const auto level = condition(C::kConditionPlayerLevel, 10);
    EventManager::addConditionListener(&Calls::listener, 4, {lunar, level});
    save().setCurrency(100);
    save().setLevel(10);
    // More than a precondition: this check leaves both conditions recorded as complete for the
    // first account. If those records outlived the switch, the level event below would report the
    // whole list complete.
    ASSERT_TRUE(EventManager::checkConditionsComplete({lunar, level}));

    // The next account has the level but not the lunar; only the level's event comes.
    replacePlayer(8);
    save().setCurrency(0);
    save().setLevel(10);
    announce(Player::EVENT_PLAYER_LEVEL_CHANGE);
    // Level is met and lunar stands at 0 of 100, so one condition of two is complete: major
    // progress, not completion.
    EXPECT_THAT(Calls::calls, ElementsAre(Pair(4, EventManager::CONDITION_PROGRESS_MAJOR)));
}

TEST_F(Listeners, ProgressCodesAndRemoval) {
    EventManager::onGameLoadComplete();
    save().setLevel(1);
    const auto reached = condition(C::kConditionPlayerLevel, 2);
    const auto later = condition(C::kConditionPlayerLevel, 5);
    EventManager::addConditionListener(&Calls::listener, 1, {reached, later});
    // A repeated registration is kept, not merged: id 1 is called twice once its list completes
    // below.
    EventManager::addConditionListener(&Calls::listener, 1, {reached, later});
    EventManager::addConditionListener(&Calls::other, 2, {later});

    save().setLevel(2);
    announce(Player::EVENT_PLAYER_LEVEL_CHANGE);
    // The later registrations share the records: the rise is already recorded for them.
    EXPECT_THAT(Calls::calls, ElementsAre(Pair(1, EventManager::CONDITION_PROGRESS_MAJOR)));

    Calls::calls.clear();
    // The level has not changed and this event does not concern it, so nobody is called.
    announce(Player::EVENT_NEW_PET);
    EXPECT_THAT(Calls::calls, IsEmpty());

    save().setLevel(5);
    announce(Player::EVENT_PLAYER_LEVEL_CHANGE);
    // Unlike a rise, completion reaches every registration, including the duplicate, even though
    // the condition records are shared.
    EXPECT_THAT(Calls::calls, ElementsAre(Pair(1, 3), Pair(1, 3), Pair(-2, 3)));

    Calls::calls.clear();
    // One removal takes out both registrations of this function and id.
    EventManager::removeConditionListener(&Calls::listener, 1);
    EXPECT_FALSE(EventManager::hasConditionListener(&Calls::listener, 1));
    announce(Player::EVENT_PLAYER_LEVEL_CHANGE);
    // The level is still 5, yet the listener is called again: a complete list is reported on each
    // matching event, so listeners must cope with repeats.
    EXPECT_THAT(Calls::calls, ElementsAre(Pair(-2, 3)));

    Calls::calls.clear();
    EventManager::addConditionListener(&Calls::other, 3, {later});
    // Removes by function whatever the id, so both 2 and 3 fall silent.
    EventManager::removeAllConditionListeners(&Calls::other);
    announce(Player::EVENT_PLAYER_LEVEL_CHANGE);
    EXPECT_THAT(Calls::calls, IsEmpty());
}

TEST_F(Listeners, TheForcedCheckCallsWithoutAnEvent) {
    save().setLevel(1);
    const EventManager::Conditions watched = {condition(C::kConditionPlayerLevel, 4)};
    EventManager::forceConditionCheck(watched);
    EXPECT_THAT(Calls::calls, IsEmpty());
    EventManager::addConditionListener(&Calls::listener, 9, watched);
    // Equal in content to the watched condition but a different object. Lists are matched by their
    // condition objects, so no listener is found.
    EventManager::forceConditionCheck({condition(C::kConditionPlayerLevel, 4)});
    EXPECT_THAT(Calls::calls, IsEmpty());
    EventManager::forceConditionCheck(watched);
    // A forced check calls the listener even with no progress to report. The event is null on this
    // path, so a listener must not rely on one.
    EXPECT_THAT(Calls::calls, ElementsAre(Pair(9, EventManager::CONDITION_PROGRESS_NONE)));
    EXPECT_THAT(Calls::withEvent, ElementsAre(false));
}

}  // namespace
}  // namespace driftkin

namespace driftkin {
namespace {

TEST_F(Conditions, ARarityFromBreedingIsFoundInEveryLanguage) {
    // Every language gets the same text, which differs from the key "rare". The condition names
    // the key, so comparing it directly with the displayed text would fail.
    GlobalDataManager::setData(LocalizationManager::kMessagesKey,
                               ValueMap{{"rare", ValueList(LocalizationManager::kLanguageMax, Value("Selten"))}});
    LocalizationManager::loadLocal();
    auto rare = make<MonsterRarityTagVO>();
    rare->m_Id = 3;
    rare->m_Name = "rare";
    GlobalDataManager::setList<MonsterRarityTagVO>("MonsterRarityManager.s_RarityTags", {rare});
    MonsterRarityManager::init();
    auto species = make<MonsterTag>();
    species->id = 21;
    // The match runs along a chain: the egg holds species 21, the species points to rarity 3, and
    // that rarity is named "rare".
    species->rarityId = 3;
    GlobalDataManager::setList<MonsterTag>("MonsterManager.tagsArray", {species});
    MonsterManager::init();

    const auto bred = condition(ConditionTypes::kConditionBreedBeastOfRarity, 1);
    bred->m_BeastConditionType = "rare";
    auto egg = make<EggDataVO>(save().m_BattleEggQueue.add());
    egg->setMonsterId(21);
    // The egg travels as the event's payload, so the first check needs the event to learn what was
    // bred.
    const CustomEvent finished(Player::kEventFinishBreeding, Ref<Object>(egg));
    EXPECT_TRUE(EventManager::checkConditionStatus(*bred, &finished)->complete);
    EXPECT_TRUE(EventManager::checkConditionStatus(*bred)->complete) << "stays complete without the event";
}

}  // namespace
}  // namespace driftkin
