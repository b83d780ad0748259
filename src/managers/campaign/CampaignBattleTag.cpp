/*
 * Gives a campaign battle its read access and its table of loadable members. `describe` ties each
 * member to its name in the data, on top of those of `BattleTag`. The getters return what loading
 * and `CampaignManager::init` left in the fields: the name is a key until it is localized, and the
 * background is looked up from its id.
 */
#include "managers/campaign/CampaignBattleTag.h"

#include "engine/tags/RewardTag.h"
#include "engine/vo/FilenameTagVO.h"

namespace driftkin {

std::string CampaignBattleTag::getLocName() const {
    return m_LocName;
}

std::string CampaignBattleTag::getIconPath() const {
    // The battle's icon is the first entry of its portrait list.
    return FilenameTagVO::pathAt(m_Portrait, 0);
}

Ref<FilenameTagVO> CampaignBattleTag::getBattleBackgroundTagVO() const {
    // May be null: an id that matches no background leaves none here.
    return m_BattleBackground;
}

void CampaignBattleTag::describe(Members<CampaignBattleTag>& m) {
    // The base is included first, so the spawns and the formation load with the battle. A new
    // member must be added to this chain to be read from the data.
    m.include<BattleTag>()
        .field("m_BattleIndex", &CampaignBattleTag::m_BattleIndex)
        .field("m_LocName", &CampaignBattleTag::m_LocName)
        .field("m_NpcBattleGreeting", &CampaignBattleTag::m_NpcBattleGreeting)
        .field("m_NpcBattleDefeated", &CampaignBattleTag::m_NpcBattleDefeated)
        .field("m_NpcBattleVictory", &CampaignBattleTag::m_NpcBattleVictory)
        .field("m_NpcName", &CampaignBattleTag::m_NpcName)
        .field("m_Type", &CampaignBattleTag::m_Type)
        .field("m_Portrait", &CampaignBattleTag::m_Portrait)
        .field("m_BattleBackgroundId", &CampaignBattleTag::m_BattleBackgroundId)
        .field("m_BattleBackground", &CampaignBattleTag::m_BattleBackground)
        .field("m_IsBossBattle", &CampaignBattleTag::m_IsBossBattle)
        .field("m_FuelCost", &CampaignBattleTag::m_FuelCost)
        .field("m_Rewards", &CampaignBattleTag::m_Rewards)
        .field("m_FirstStarReward", &CampaignBattleTag::m_FirstStarReward)
        .field("m_SecondStarReward", &CampaignBattleTag::m_SecondStarReward)
        .field("m_ThirdStarReward", &CampaignBattleTag::m_ThirdStarReward)
        .field("m_RewardProbability", &CampaignBattleTag::m_RewardProbability)
        .field("m_ChestFormation", &CampaignBattleTag::m_ChestFormation)
        .field("m_RuneRewards", &CampaignBattleTag::m_RuneRewards);
}

}  // namespace driftkin
