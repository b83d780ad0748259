/*
 * Turns the ids and records held by a talisman recipe into what a screen can show. Each getter
 * asks the manager concerned at the time of the call and keeps no result, and `recipeName` builds
 * on `skillName`. An id without a record gives an empty string instead of an error.
 */
#include "engine/tags/TalismanRecipeTag.h"

#include "engine/tags/LootTag.h"
#include "engine/vo/CostVO.h"
#include "engine/vo/MonsterSkillVO.h"
#include "engine/vo/TimeLengthVO.h"
#include "managers/beasts/MonsterManager.h"
#include "managers/beasts/MonsterRarityManager.h"
#include "managers/beasts/MonsterRarityTagVO.h"
#include "managers/data/LocalizationManager.h"
#include "managers/loot/LootManager.h"

namespace driftkin {

// The picture depends on the rarity alone: recipes of one rarity share the art of the same loot
// item, whatever their skill.
std::string TalismanRecipeTag::getIconPath() const {
    const Ref<LootTag> item = LootManager::getRecipeLootByRarity(m_Rarity);
    return item ? item->getFilename() : "";
}

// A recipe without a time record gives 0, which a caller cannot tell from a stored time of zero.
int TalismanRecipeTag::getConstructionTimeInSeconds() const {
    return m_ConstructionTime ? toInt(m_ConstructionTime->getTotalSeconds()) : 0;
}

std::string TalismanRecipeTag::skillName() const {
    const Ref<MonsterSkillVO> skill = MonsterManager::getSkill(m_SkillId);
    return skill ? skill->name() : "";
}

// With an unknown skill the message is still built, with an empty string in place of the skill's
// name.
std::string TalismanRecipeTag::recipeName() const {
    // The text places the skill's name: English puts it before the word, other languages after it.
    return LocalizationManager::msg("recipe_name", {skillName()});
}

// The name is returned as the rarity record holds it; no localization happens here.
std::string TalismanRecipeTag::rarityName() const {
    const Ref<MonsterRarityTagVO> rarity = MonsterRarityManager::getRarity(m_Rarity);
    return rarity ? rarity->m_Name : "";
}

// The getters are registered beside the fields so that the derived texts can be reached by name
// too.
void TalismanRecipeTag::describe(Members<TalismanRecipeTag>& m) {
    m.include<DefsTag>()
        .field("m_SkillId", &TalismanRecipeTag::m_SkillId)
        .field("m_Rarity", &TalismanRecipeTag::m_Rarity)
        .field("m_RollRarity", &TalismanRecipeTag::m_RollRarity)
        .field("m_ProgressStatus", &TalismanRecipeTag::m_ProgressStatus)
        .field("m_TalismanName", &TalismanRecipeTag::m_TalismanName)
        .field("m_TalismanType", &TalismanRecipeTag::m_TalismanType)
        .field("m_Costs", &TalismanRecipeTag::m_Costs)
        .field("m_ConstructionTime", &TalismanRecipeTag::m_ConstructionTime)
        .getter("getIconPath", &TalismanRecipeTag::getIconPath)
        .getter("getConstructionTimeInSeconds", &TalismanRecipeTag::getConstructionTimeInSeconds)
        .getter("skillName", &TalismanRecipeTag::skillName)
        .getter("recipeName", &TalismanRecipeTag::recipeName)
        .getter("rarityName", &TalismanRecipeTag::rarityName);
}

void TalismanTypeTag::describe(Members<TalismanTypeTag>& m) {
    m.include<DefsTag>().field("m_LocName", &TalismanTypeTag::m_LocName);
}

void TalismanNameTag::describe(Members<TalismanNameTag>& m) {
    m.include<DefsTag>().field("m_LocName", &TalismanNameTag::m_LocName);
}

}  // namespace driftkin
