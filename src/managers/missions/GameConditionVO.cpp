/*
 * Derives a condition's displayed count from its stored numbers, and describes the fields of the
 * condition types to the data layer. The status type measures progress from a baseline, while the
 * data types further down hold the smaller state that is kept for the condition list of an owner.
 */
#include "managers/missions/GameConditionVO.h"

namespace driftkin {

int GameConditionStatusVO::getRealCount() const {
    // Progress is counted from the baseline: startCount 20 and curCount 26 give 6. A counter that
    // has dropped below its baseline, say to 15, gives 0 instead of -5.
    return std::max(0, curCount - startCount);
}

int GameConditionStatusVO::getCount() const {
    // Once complete, the count is pinned to the goal: with reqCount 10 it reads 10, whether the
    // real count has gone on to 12 or fallen back to 7.
    return complete ? reqCount : getRealCount();
}

void GameConditionStatusVO::describe(Members<GameConditionStatusVO>& m) {
    // The last two entries are getters because no member stores them; they are worked out from
    // complete and the counts at each read.
    m.field("complete", &GameConditionStatusVO::complete)
        .field("startCount", &GameConditionStatusVO::startCount)
        .field("curCount", &GameConditionStatusVO::curCount)
        .field("reqCount", &GameConditionStatusVO::reqCount)
        .field("percentComplete", &GameConditionStatusVO::percentComplete)
        .field("lastChange", &GameConditionStatusVO::lastChange)
        .getter("getRealCount", &GameConditionStatusVO::getRealCount)
        .getter("getCount", &GameConditionStatusVO::getCount);
}

void GameConditionVO::describe(Members<GameConditionVO>& m) {
    m.field("m_Type", &GameConditionVO::m_Type)
        .field("m_Status", &GameConditionVO::m_Status)
        .field("m_Count", &GameConditionVO::m_Count)
        .field("m_CountTwo", &GameConditionVO::m_CountTwo)
        .field("m_TileId", &GameConditionVO::m_TileId)
        .field("m_TileGroupId", &GameConditionVO::m_TileGroupId)
        .field("m_TutorialId", &GameConditionVO::m_TutorialId)
        .field("m_SkillPointId", &GameConditionVO::m_SkillPointId)
        .field("m_Level", &GameConditionVO::m_Level)
        .field("m_GameVar", &GameConditionVO::m_GameVar)
        .field("m_ComparisonFunction", &GameConditionVO::m_ComparisonFunction)
        .field("m_CampaignPlanetId", &GameConditionVO::m_CampaignPlanetId)
        .field("m_CampaignBattleId", &GameConditionVO::m_CampaignBattleId)
        .field("m_ZeroSkillPointCollect", &GameConditionVO::m_ZeroSkillPointCollect)
        .field("m_BeastConditionType", &GameConditionVO::m_BeastConditionType)
        .field("m_BeastConditionTypeTwo", &GameConditionVO::m_BeastConditionTypeTwo)
        .field("m_Overrider", &GameConditionVO::m_Overrider)
        .field("m_SpecialOffer", &GameConditionVO::m_SpecialOffer);
}

void GameConditionVectorVO::describe(Members<GameConditionVectorVO>& m) {
    m.field("m_Conditions", &GameConditionVectorVO::m_Conditions);
}

void GameConditionDataVO::describe(Members<GameConditionDataVO>& m) {
    // Only the status and the baseline are described here; the current count is not part of this
    // record.
    m.field("status", &GameConditionDataVO::status).field("startCount", &GameConditionDataVO::startCount);
}

void GameConditionListDataVO::describe(Members<GameConditionListDataVO>& m) {
    m.field("manager", &GameConditionListDataVO::manager)
        .field("id", &GameConditionListDataVO::id)
        .field("conditions", &GameConditionListDataVO::conditions);
}

}  // namespace driftkin
