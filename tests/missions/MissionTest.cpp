// Missions moving through their statuses.

#include "engine/tags/SkillPointTag.h"
#include "generated/io2/SkillPointSaveData.h"
#include "managers/missions/SkillPointManager.h"
#include "missions/MissionsTest.h"
#include "support/game/RulesTest.h"

namespace driftkin {
namespace {

using S = SkillPointManager;

// Follows missions from locked to collected through SkillPointManager, with statuses read back
// from the manager and from the player's records. The load tests put their mission tags into
// GlobalDataManager first, then call init and onGameLoadComplete, whose first pass gives the
// unlocked missions their status. Later changes come from marking a mission as seen or from a
// forced check of its prerequisites.
class Missions : public test::MissionsTest {
protected:
    /// Missions that need the player's level: the first to unlock (none for no prerequisite), the second to complete.
    static Ref<SkillPointTag> mission(int id, std::optional<double> unlockLevel, double completeLevel) {
        auto tag = make<SkillPointTag>();
        tag->id = id;
        // Without an unlock level the prerequisites stay as the tag was made, and the mission is
        // open at once. mission(3, 4, 9) unlocks at level 4 and completes at level 9.
        if (unlockLevel) tag->m_Prerequisites = {condition(ConditionTypes::kConditionPlayerLevel, *unlockLevel)};
        tag->m_CompleteConditions = {condition(ConditionTypes::kConditionPlayerLevel, completeLevel)};
        return tag;
    }
};

TEST_F(Missions, TheFirstLoadPassSendsOneChangeNotice) {
    // Level 1 is below every level used here, so missions 1 and 2 start without completing and
    // mission 3 stays locked.
    save().setLevel(1);
    GlobalDataManager::setList<SkillPointTag>("SkillPointManager.s_AllSkillTags",
                                              {mission(1, {}, 5), mission(2, {}, 6), mission(3, 4, 9)});
    S::init();
    // Listens from after init, so the count covers the load pass alone: two missions change their
    // status in it, yet one notice goes out.
    const auto notices = test::EventLog::of(player(), Player::EVENT_SKILL_POINTS_CHANGE);
    S::onGameLoadComplete();
    EXPECT_EQ(notices->count(), 1);
    EXPECT_EQ(S::getStatus(1), S::kStatusInProgressButNotSeen);
    EXPECT_EQ(S::getStatus(2), S::kStatusInProgressButNotSeen);
    EXPECT_EQ(S::getStatus(3), S::kStatusNone) << "a locked mission without a record stays at 0";
    EXPECT_FALSE(player().getSkillPointProgress(3));

    const auto viewed = test::EventLog::of(player(), Player::kEventViewedSkillPoint);
    S::setSeenSkillPoint(1);
    // The second call must change nothing: the viewed event is heard once for mission 1, and the
    // notices rise only from 1 to 2.
    S::setSeenSkillPoint(1);
    EXPECT_EQ(S::getStatus(1), S::kStatusInProgress);
    EXPECT_EQ(S::hasBeenSeen(1), S::kSeenStatusTrue);
    EXPECT_EQ(S::hasBeenSeen(2), S::kSeenStatusFalse);
    EXPECT_THAT(viewed->ids(), testing::ElementsAre(1));
    EXPECT_EQ(notices->count(), 2) << "every change after the first pass sends one";

    S::forceSetSkillPointStatus(1, S::kStatusLocked);
    EXPECT_EQ(S::getStatus(1), S::kStatusInProgress) << "a status only rises";
}

TEST_F(Missions, APrerequisiteThatHoldsUnlocksTheMission) {
    save().setLevel(1);
    // Keeps the tag, since its own prerequisites are handed to the check below and its own status
    // is read afterwards.
    const auto locked = mission(3, 4, 9);
    GlobalDataManager::setList<SkillPointTag>("SkillPointManager.s_AllSkillTags", {locked});
    S::init();
    S::onGameLoadComplete();
    save().setLevel(4);
    EventManager::forceConditionCheck(locked->m_Prerequisites);
    EXPECT_EQ(S::getStatus(3), S::kStatusInProgressButNotSeen);
    // The status is held on the tag as well as in the player's record, and the two must agree.
    EXPECT_EQ(locked->m_ProgressStatus, S::kStatusInProgressButNotSeen);
    EXPECT_TRUE(S::isInProgress(3));
    EXPECT_FALSE(S::isLocked(3));
}

TEST_F(Missions, StatusQueries) {
    player().addSkillPointProgress(8);
    // Writes the state straight into the record, past the manager, so the queries are tested on a
    // collected mission without playing through the steps before it.
    player().getSkillPointProgress(8)->setState(S::kStatusCollected);
    // Mission 9 has no record, which counts as both none and locked, and its seen status is
    // neither true nor false.
    EXPECT_TRUE(S::isNone(9));
    EXPECT_TRUE(S::isLocked(9));
    EXPECT_EQ(S::hasBeenSeen(9), S::kSeenStatusElse);
    EXPECT_TRUE(S::isCompleteOrCollected(8));
    EXPECT_TRUE(S::isCollected(8));
    EXPECT_TRUE(S::isLockedOrCollected(8));
    // Collected is a status of its own beyond complete, so isComplete is false although
    // isCompleteOrCollected is true.
    EXPECT_FALSE(S::isComplete(8));
}

}  // namespace
}  // namespace driftkin
