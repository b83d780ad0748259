// The main tab of the missions screen keeps a next goal for as long as the game has one.

#include "engine/tags/SkillPointTag.h"
#include "managers/data/GlobalDataManager.h"
#include "managers/missions/GameConditionVO.h"
#include "support/game/RulesTest.h"

namespace driftkin {
namespace {

class MissionsMainTab : public test::ScreenTest {
protected:
    void SetUp() override {
        ScreenTest::SetUp();
        test::initRuleManagers();
    }
};

bool completesOn(const SkillPointTag& mission, const std::string& kind) {
    for (const Ref<GameConditionVO>& condition : mission.m_CompleteConditions) {
        if (condition->m_Type == kind) return true;
    }
    return false;
}

/// The missions that collecting this one unlocks.
std::vector<Ref<SkillPointTag>> followersOf(const SkillPointTag& mission,
                                            const std::vector<Ref<SkillPointTag>>& missions) {
    std::vector<Ref<SkillPointTag>> followers;
    for (const Ref<SkillPointTag>& other : missions) {
        for (const Ref<GameConditionVO>& condition : other->m_Prerequisites) {
            if (condition->m_Type == "collect skill point" && condition->m_SkillPointId == mission.id)
                followers.push_back(other);
        }
    }
    return followers;
}

TEST_F(MissionsMainTab, TheLevelsAndThePlanetsLeadOnFromMainMissionToMainMissionToTheLastOfThem) {
    // A main mission of levels or planets that hands on to a mission of the other tab leaves the main tab empty once
    // the earlier main missions are collected.
    const auto missions = GlobalDataManager::getList<SkillPointTag>("SkillPointManager.s_AllSkillTags");
    for (const char* kind : {"player level", "complete planet"}) {
        int mainMissions = 0;
        for (const Ref<SkillPointTag>& mission : missions) {
            if (!mission->m_PrimaryAchievement || !completesOn(*mission, kind)) continue;
            ++mainMissions;
            for (const Ref<SkillPointTag>& follower : followersOf(*mission, missions)) {
                EXPECT_TRUE(follower->m_PrimaryAchievement)
                    << "mission " << follower->id << " (" << kind << ") follows main mission " << mission->id
                    << " on the other tab only";
            }
        }
        EXPECT_GT(mainMissions, 0) << kind;
    }
}

}  // namespace
}  // namespace driftkin
