// The first-time tutorial's place in its set, and the flow from one step to the next.

#include "managers/tutorial/TutorialManager.h"
#include "managers/tutorial/TutorialTag.h"
#include "missions/MissionsTest.h"
#include "platform/core/Clock.h"
#include "support/game/RulesTest.h"

namespace driftkin {
namespace {

using test::EventLog;
using testing::ElementsAre;

// Drives the first-time tutorial through sets of steps whose conditions hang on the player's
// level. useSteps() installs a set, the test writes the saved place, and
// TutorialManager::onGameLoadComplete() reconciles the two and sets up the step that is due. After
// that, reachLevel() sets off start and end conditions and tick() the abandon check. Progress is
// an index into the set, saved beside the current step's id and the id of the set's last step. An
// EventLog records from the moment it is made, so its place in a test decides which events it
// holds.
class Tutorial : public test::MissionsTest {
protected:
    using C = ConditionTypes;

    /// A step that starts, is abandoned and ends by the player's level; a level of 0 leaves that list out, so that a
    /// step without levels starts at once and ends as soon as it starts.
    struct Levels {
        double start = 0;
        // Belongs below start, so that the two do not hold at once: with start 2 and 1 here, level
        // 2 runs the step and a drop to 1 abandons it.
        double unstartAtMost = 0;
        double end = 0;
    };

    /// One set of these steps, in this order, read as the game reads its data.
    void useSteps(const std::vector<std::pair<int, Levels>>& steps) {
        std::vector<Ref<TutorialTag>> tutorials;
        std::vector<int> ids;
        for (const auto& [id, levels] : steps) {
            auto tag = make<TutorialTag>();
            tag->id = id;
            if (levels.start > 0) tag->m_StartConditions = {atLeast(levels.start)};
            if (levels.unstartAtMost > 0) {
                tag->m_UnstartConditions = std::vector{
                    condition(C::kConditionPlayerLevel, levels.unstartAtMost, GameConditionVO::kCompareLessOrEqual)};
            }
            if (levels.end > 0) tag->m_EndConditions = {atLeast(levels.end)};
            tutorials.push_back(tag);
            // Ids may repeat: 10, 20, 30, 20 makes four places, and the index tells the two 20s
            // apart.
            ids.push_back(id);
        }
        auto set = make<TutorialSetTag>();
        set->m_Id = 1;
        set->m_Tutorials = ids;
        GlobalDataManager::setList<TutorialTag>("TutorialManager.s_TutorialTags", tutorials);
        GlobalDataManager::setList<TutorialSetTag>("TutorialManager.s_TutorialSetTags", {set});
        TutorialManager::init();
        // TutorialManager's own load is left to the test, because it reads the save and the test
        // has to fill that first.
        EventManager::onGameLoadComplete();
    }
    static Ref<GameConditionVO> atLeast(double level) {
        return condition(C::kConditionPlayerLevel, level, GameConditionVO::kCompareGreaterOrEqual);
    }
    static void reachLevel(int level) {
        // Stored before it is announced, so that a condition judged during the event sees the new
        // level.
        save().setLevel(level);
        announce(Player::EVENT_PLAYER_LEVEL_CHANGE);
    }
    static void tick() {
        // The abandon check runs off the timers, so a test lowers the level and then ticks.
        Clock::advance(1000);
        TimeManager::update();
    }
};

TEST_F(Tutorial, ThePlaceInTheSetSaysWhatIsComplete) {
    TutorialManager::init();
    EXPECT_TRUE(TutorialManager::tutorialComplete(10)) << "without a set everything is complete";

    useSteps({{10, {}}, {20, {}}, {30, {}}, {20, {}}});
    // Index 1 means that place 0 is done: 10 is complete, 20 and 30 are not. 99 has no place in
    // the set and counts as complete.
    save().setTutorialIndex(1);
    EXPECT_TRUE(TutorialManager::tutorialComplete(10));
    EXPECT_FALSE(TutorialManager::tutorialComplete(20));
    EXPECT_FALSE(TutorialManager::tutorialComplete(30));
    EXPECT_TRUE(TutorialManager::tutorialComplete(99));
    EXPECT_FALSE(TutorialManager::tutorialStarted(20));
    // Index 3 is the second place of 20, yet tutorialComplete(20) looks at its first, place 1, and
    // says true.
    save().setTutorialIndex(3);
    EXPECT_TRUE(TutorialManager::tutorialComplete(20)) << "an id is judged by its first place";
    EXPECT_TRUE(TutorialManager::tutorialComplete(30));
}

// 10 and 20 have no conditions, so completing one leads straight into the next within the load. 30
// needs level 5 and stops the run at index 2.
TEST_F(Tutorial, StepsWhoseEndsHoldCompleteInOneCall) {
    useSteps({{10, {}}, {20, {}}, {30, {.end = 5}}});
    save().setLevel(1);
    const auto finished = EventLog::of(player(), Player::kEventFinishTutorial);
    TutorialManager::onGameLoadComplete();
    EXPECT_THAT(finished->ids(), ElementsAre(10, 20));
    EXPECT_EQ(save().getTutorialIndex(), 2);
    EXPECT_EQ(save().getTutorialId(), 30);
    // The id of the set's last step, not of the last one finished, which is 20.
    EXPECT_EQ(save().getTutorialLastId(), 30);
    EXPECT_TRUE(TutorialManager::tutorialStarted(30));
    EXPECT_FALSE(TutorialManager::tutorialComplete(30));
    EXPECT_FALSE(TutorialManager::finishedTutorial());
}

TEST_F(Tutorial, ACompletedStepCannotStartAgain) {
    useSteps({{10, {}}, {20, {.start = 5, .end = 9}}});
    save().setLevel(1);
    TutorialManager::onGameLoadComplete();
    ASSERT_EQ(save().getTutorialIndex(), 1);
    ASSERT_FALSE(TutorialManager::isRunning()) << "the second step waits for its start";
    const auto started = EventLog::of(player(), Player::kEventStartTutorial);
    // 10 is at place 0, before index 1, so the request is refused with no event and the index does
    // not move back.
    TutorialManager::startTutorial(10);
    EXPECT_EQ(started->count(), 0);
    EXPECT_FALSE(TutorialManager::isRunning());
    EXPECT_EQ(save().getTutorialIndex(), 1);
    reachLevel(5);
    EXPECT_THAT(started->ids(), ElementsAre(20)) << "the step that is due still starts";
}

// Both loads set up the waiting step. If the registrations of the first stayed beside those of the
// second, reaching level 5 could finish a step twice or push the index past 2.
TEST_F(Tutorial, AStepSetUpTwiceWhileItWaitsStartsAndCompletesOnce) {
    useSteps({{10, {.start = 5}}, {20, {.start = 5}}});
    save().setLevel(1);
    TutorialManager::onGameLoadComplete();
    TutorialManager::onGameLoadComplete();  // the return to the foreground
    const auto finished = EventLog::of(player(), Player::kEventFinishTutorial);
    reachLevel(5);
    EXPECT_THAT(finished->ids(), ElementsAre(10, 20));
    EXPECT_EQ(save().getTutorialIndex(), 2);
    EXPECT_FALSE(TutorialManager::isRunning());
}

TEST_F(Tutorial, AnAbandonedStepWaitsForItsStartAgainWithoutMovingThePlace) {
    useSteps({{10, {.start = 2, .unstartAtMost = 1, .end = 9}}, {20, {}}});
    save().setLevel(2);
    TutorialManager::onGameLoadComplete();
    ASSERT_EQ(TutorialManager::currentTutorialId(), 10);
    const auto started = EventLog::of(player(), Player::kEventStartTutorial);
    const auto abandoned = EventLog::of(player(), Player::kEventUnstartTutorial);
    tick();
    EXPECT_EQ(abandoned->count(), 0);
    save().setLevel(1);
    tick();
    EXPECT_EQ(abandoned->count(), 1);
    EXPECT_FALSE(TutorialManager::isRunning());
    EXPECT_FALSE(TutorialManager::tutorialStarted(10));
    EXPECT_EQ(save().getTutorialIndex(), 0);
    tick();
    EXPECT_EQ(abandoned->count(), 1) << "the check stops with the step";
    // Abandoning left the index at 0 and the step waiting for its start condition, so level 2
    // starts 10 a second time.
    reachLevel(2);
    EXPECT_THAT(started->ids(), ElementsAre(10));
    EXPECT_TRUE(TutorialManager::tutorialStarted(10));
    reachLevel(9);
    EXPECT_EQ(TutorialManager::currentTutorialId(), 0) << "20 completes at once and closes the set";
    EXPECT_TRUE(TutorialManager::finishedTutorial());
}

// A load while a step runs counts as one abandon and one new start. The logs are made after the
// first load and hold the events of the second.
TEST_F(Tutorial, AGameLoadAbandonsTheRunningStepAndSetsItUpAgain) {
    useSteps({{10, {.end = 9}}});
    TutorialManager::onGameLoadComplete();
    const auto started = EventLog::of(player(), Player::kEventStartTutorial);
    const auto abandoned = EventLog::of(player(), Player::kEventUnstartTutorial);
    TutorialManager::onGameLoadComplete();
    EXPECT_EQ(abandoned->count(), 1);
    EXPECT_THAT(started->ids(), ElementsAre(10));
    reachLevel(9);
    EXPECT_EQ(save().getTutorialIndex(), 1) << "one end registration completes it once";
    EXPECT_EQ(save().getTutorialId(), TutorialManager::kTutorialSaveIdEnd);
}

TEST_F(Tutorial, TheLastStepGivesBackTheStargemsSpentInTheTutorial) {
    useSteps({{10, {}}, {TutorialManager::kTutorialLAST, {.end = 5}}});
    save().setLevel(1);
    TutorialManager::onGameLoadComplete();
    // Setting the balance is not counted as spending, the adjustment by -30 is. That leaves 70,
    // and the end of the last step adds the 30 back and clears the counter.
    player().setCurrency2(100);
    player().adjustGameVar("currency2", -30, "test");
    ASSERT_EQ(save().getTutorialStargems(), 30);
    const auto finished = EventLog::of(player(), Player::kEventFinishTutorial);
    reachLevel(5);
    EXPECT_THAT(finished->ids(), ElementsAre(TutorialManager::kTutorialLAST));
    EXPECT_EQ(player().getCurrency2(), 100);
    EXPECT_EQ(save().getTutorialStargems(), 0);
    EXPECT_EQ(save().getTutorialId(), TutorialManager::kTutorialSaveIdEnd);
    EXPECT_TRUE(TutorialManager::finishedTutorial());
}

TEST_F(Tutorial, TheAdministratorsFinishTellsOfTheLastStepOnceWithoutItsRewards) {
    useSteps({{10, {}}, {20, {.end = 5}}, {TutorialManager::kTutorialLAST, {.end = 9}}});
    save().setLevel(1);
    TutorialManager::onGameLoadComplete();
    ASSERT_EQ(TutorialManager::currentTutorialId(), 20);
    player().setCurrency2(100);
    player().adjustGameVar("currency2", -30, "test");
    const auto finished = EventLog::of(player(), Player::kEventFinishTutorial);
    // Finishes the running step 20 and reports the last one without running it, so the refund that
    // comes with its normal end stays out and the balance remains 100 - 30.
    TutorialManager::debugCompleteTutorial();
    EXPECT_THAT(finished->ids(), ElementsAre(20, TutorialManager::kTutorialLAST));
    EXPECT_EQ(save().getTutorialIndex(), 200);
    EXPECT_EQ(save().getTutorialId(), TutorialManager::kTutorialSaveIdEnd);
    EXPECT_TRUE(TutorialManager::finishedTutorial());
    EXPECT_EQ(player().getCurrency2(), 70) << "no stargems come back";
    EXPECT_FALSE(TutorialManager::isRunning());

    // Level 9 meets the ends of both 20 and the last step, so a registration left behind would
    // show as a third event.
    reachLevel(9);
    TutorialManager::debugCompleteTutorial();
    EXPECT_EQ(finished->count(), 2) << "the old end registration and a second finish do nothing";
    EXPECT_EQ(save().getTutorialIndex(), 200);
}

TEST_F(Tutorial, TheAdministratorsFinishWithNoStepRunningTellsOfNoneAndTheLast) {
    useSteps({{10, {.start = 5}}, {TutorialManager::kTutorialLAST, {}}});
    save().setLevel(1);
    TutorialManager::onGameLoadComplete();
    ASSERT_FALSE(TutorialManager::isRunning());
    const auto finished = EventLog::of(player(), Player::kEventFinishTutorial);
    TutorialManager::debugCompleteTutorial();
    // With no current step, 0 is reported in its place.
    EXPECT_THAT(finished->ids(), ElementsAre(0, TutorialManager::kTutorialLAST));
    reachLevel(5);
    EXPECT_FALSE(TutorialManager::isRunning()) << "its start registrations are gone";
}

// The first place of 20 is 1. Going by the id alone, the load would move the index back there and
// 30 would be due again; index 3 already holds 20, so it stays.
TEST_F(Tutorial, AStepThatTheSetRepeatsGoesOnFromItsLaterPlace) {
    useSteps({{10, {}}, {20, {.end = 5}}, {30, {.start = 3}}, {20, {.end = 5}}});
    save().setLevel(1);
    save().setTutorialIndex(3);
    save().setTutorialId(20);
    save().setTutorialLastId(20);
    TutorialManager::onGameLoadComplete();
    EXPECT_EQ(save().getTutorialIndex(), 3) << "the saved place holds the saved id";
    ASSERT_EQ(TutorialManager::currentTutorialId(), 20);
    reachLevel(5);
    EXPECT_EQ(save().getTutorialIndex(), 4);
    EXPECT_EQ(save().getTutorialId(), TutorialManager::kTutorialSaveIdEnd);
    EXPECT_TRUE(TutorialManager::finishedTutorial());
    // Level 6 is above the start of 30, so a start registration for it would fire here.
    reachLevel(6);
    EXPECT_FALSE(TutorialManager::isRunning()) << "30 does not come back";
}

TEST_F(Tutorial, TheViewedMaskKeepsItsTopBitAndMarksEveryDialogThatSharesABit) {
    std::vector<Ref<TutorialDialogTag>> dialogs;
    // 31 is the highest bit of the mask, 3 is shared by two dialogs, and -1 stands for no bit.
    for (const auto& [id, bit] : {std::pair{1, 31}, {2, 3}, {3, 3}, {4, -1}}) {
        auto tag = make<TutorialDialogTag>();
        tag->m_Id = id;
        tag->m_SaveIndex = bit;
        dialogs.push_back(tag);
    }
    GlobalDataManager::setList<TutorialDialogTag>("TutorialManager.s_TutorialDialogTags", dialogs);
    TutorialManager::init();

    TutorialManager::setTutorialDialogViewed(1);
    // Bit 31 is the sign bit of the stored int, so the number turns negative while the other bits
    // must still read as clear.
    EXPECT_LT(save().getTutorialDialogs(), 0) << "stored as a signed number";
    EXPECT_TRUE(TutorialManager::isTutorialDialogViewed(1));
    EXPECT_FALSE(TutorialManager::isTutorialDialogViewed(2));
    TutorialManager::setTutorialDialogViewed(2);
    EXPECT_TRUE(TutorialManager::isTutorialDialogViewed(3));
    // Taken with bits 31 and 3 set. Neither a save index of -1 nor an id without a definition may
    // change it.
    const int mask = save().getTutorialDialogs();
    TutorialManager::setTutorialDialogViewed(4);
    TutorialManager::setTutorialDialogViewed(99);
    EXPECT_EQ(save().getTutorialDialogs(), mask);
    EXPECT_FALSE(TutorialManager::isTutorialDialogViewed(4)) << "never remembered";
    EXPECT_FALSE(TutorialManager::isTutorialDialogViewed(99));
}

/// What a game load finds in the save, and what it leaves there.
struct SavedPlace {
    // Becomes part of the generated test's name, so it is limited to letters, digits and
    // underscores.
    const char* name;
    int index;
    int id;
    int lastId;
    int wantIndex;
    int wantId;
    bool finished;
};

class GameLoadCheck : public Tutorial, public testing::WithParamInterface<SavedPlace> {};

TEST_P(GameLoadCheck, ReconcilesTheSavedPlaceWithTheSet) {
    const SavedPlace& c = GetParam();
    // The ends are at level 9 and the player is at 1, so the load completes no step and the result
    // comes from the reconciling alone.
    useSteps({{10, {.end = 9}}, {20, {.end = 9}}, {30, {.end = 9}}});
    save().setLevel(1);
    save().setTutorialIndex(c.index);
    save().setTutorialId(c.id);
    save().setTutorialLastId(c.lastId);
    TutorialManager::onGameLoadComplete();
    EXPECT_EQ(save().getTutorialIndex(), c.wantIndex);
    EXPECT_EQ(save().getTutorialId(), c.wantId);
    // Whether the save held 30, 99 or the unset value, the load leaves the id of the set's last
    // step.
    EXPECT_EQ(save().getTutorialLastId(), 30);
    EXPECT_EQ(TutorialManager::finishedTutorial(), c.finished);
    // At index 3, past the last place, no step runs, even in the case where finishedTutorial() is
    // false. Otherwise the step at the wanted place is running.
    EXPECT_EQ(TutorialManager::currentTutorialId(), c.finished || c.wantIndex >= 3 ? 0 : c.wantId);
}

constexpr int kEnd = TutorialManager::kTutorialSaveIdEnd;
constexpr int kUnset = TutorialManager::kTutorialSaveIdDefault;

// In IdMovedInTheSet the saved id 20 is found at place 1, so it overrides index 0. In IdLeftTheSet
// 77 has no place, so index 1 stands and gives id 20. The two finished saves keep index 3 and the
// end id; they differ in the saved last id, and with 99, which is not in the set,
// finishedTutorial() is false.
INSTANTIATE_TEST_SUITE_P(Saves, GameLoadCheck,
                         testing::Values(SavedPlace{"NewPlayer", 0, kUnset, kUnset, 0, 10, false},
                                         SavedPlace{"Finished", 3, kEnd, 30, 3, kEnd, true},
                                         SavedPlace{"FinishedWithALastIdThatLeftTheSet", 3, kEnd, 99, 3, kEnd, false},
                                         SavedPlace{"IdMovedInTheSet", 0, 20, 30, 1, 20, false},
                                         SavedPlace{"IdLeftTheSet", 1, 77, 30, 1, 20, false}),
                         [](const testing::TestParamInfo<SavedPlace>& info) { return std::string(info.param.name); });

// The save finished a set that ended with 20. The set now goes on to 30, so the load gives up the
// end id and makes the step at index 2 the current one.
TEST_F(Tutorial, AppendedStepsReopenAFinishedTutorial) {
    useSteps({{10, {}}, {20, {}}, {30, {.end = 5}}});
    save().setTutorialIndex(2);
    save().setTutorialId(TutorialManager::kTutorialSaveIdEnd);
    save().setTutorialLastId(20);
    save().setLevel(1);
    TutorialManager::onGameLoadComplete();
    EXPECT_EQ(save().getTutorialIndex(), 2);
    EXPECT_EQ(save().getTutorialId(), 30);
    EXPECT_EQ(TutorialManager::currentTutorialId(), 30);
}

}  // namespace
}  // namespace driftkin
