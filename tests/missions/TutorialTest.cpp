// The first-time tutorial's place in its set, and the flow from one step to the next.

#include "managers/tutorial/TutorialManager.h"
#include "managers/tutorial/TutorialTag.h"
#include "missions/MissionsTest.h"
#include "support/game/RulesTest.h"

namespace driftkin {
namespace {

using test::EventLog;
using testing::ElementsAre;

class Tutorial : public test::MissionsTest {
protected:
    /// One set of these ids; each step starts at once and ends when the player reaches its level, if it has one.
    void useSet(const std::vector<int>& ids, const std::map<int, double>& endLevels = {}) {
        std::vector<Ref<TutorialTag>> tutorials;
        for (const int id : ids) {
            auto tag = make<TutorialTag>();
            tag->id = id;
            if (endLevels.contains(id)) tag->m_EndConditions = {condition(C::kConditionPlayerLevel, endLevels.at(id))};
            tutorials.push_back(tag);
        }
        auto set = make<TutorialSetTag>();
        set->m_Id = 1;
        set->m_Tutorials = ids;
        GlobalDataManager::setList<TutorialTag>("TutorialManager.s_TutorialTags", tutorials);
        GlobalDataManager::setList<TutorialSetTag>("TutorialManager.s_TutorialSetTags", {set});
        TutorialManager::init();
    }
    using C = ConditionTypes;
};

TEST_F(Tutorial, ThePlaceInTheSetSaysWhatIsComplete) {
    TutorialManager::init();
    EXPECT_TRUE(TutorialManager::tutorialComplete(10)) << "without a set everything is complete";

    useSet({10, 20, 30, 20});
    save().setTutorialIndex(1);
    EXPECT_TRUE(TutorialManager::tutorialComplete(10));
    EXPECT_FALSE(TutorialManager::tutorialComplete(20));
    EXPECT_FALSE(TutorialManager::tutorialComplete(30));
    EXPECT_TRUE(TutorialManager::tutorialComplete(99));
    EXPECT_FALSE(TutorialManager::tutorialStarted(20));
    save().setTutorialIndex(3);
    EXPECT_TRUE(TutorialManager::tutorialComplete(20)) << "an id is judged by its first place";
    EXPECT_TRUE(TutorialManager::tutorialComplete(30));
}

TEST_F(Tutorial, StepsWhoseEndsHoldCompleteInOneCall) {
    useSet({10, 20, 30}, {{30, 5}});
    save().setLevel(1);
    const auto finished = EventLog::of(player(), Player::kEventFinishTutorial);
    TutorialManager::onGameLoadComplete();
    EXPECT_THAT(finished->ids(), ElementsAre(10, 20));
    EXPECT_EQ(save().getTutorialIndex(), 2);
    EXPECT_EQ(save().getTutorialId(), 30);
    EXPECT_EQ(save().getTutorialLastId(), 30);
    EXPECT_TRUE(TutorialManager::tutorialStarted(30));
    EXPECT_FALSE(TutorialManager::tutorialComplete(30));
    EXPECT_FALSE(TutorialManager::finishedTutorial());
}

TEST_F(Tutorial, ACompletedStepCannotStartAgain) {
    useSet({10, 20}, {{20, 5}});
    save().setLevel(1);
    TutorialManager::onGameLoadComplete();
    ASSERT_EQ(TutorialManager::currentTutorialId(), 20);
    TutorialManager::unstartTutorial();
    ASSERT_EQ(TutorialManager::currentTutorialId(), 20) << "abandoned, and started again at once";
    const auto started = EventLog::of(player(), Player::kEventStartTutorial);
    TutorialManager::startTutorial(10);
    EXPECT_EQ(started->count(), 0);
    EXPECT_EQ(save().getTutorialIndex(), 1);
}

TEST_F(Tutorial, AppendedStepsReopenAFinishedTutorial) {
    useSet({10, 20, 30}, {{30, 5}});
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
