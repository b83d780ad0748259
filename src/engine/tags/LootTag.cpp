/*
 * Turns the stored keys of an item definition into what is shown, and lists its members by name.
 * The display name and the icon path are worked out from `nameTag` and `filenames` on each call
 * and are not kept here, so a change to either field takes effect at the next call. The same two
 * results are registered as getters beside the plain fields.
 */
#include "engine/tags/LootTag.h"

#include "engine/vo/CostVO.h"
#include "engine/vo/FilenameTagVO.h"
#include "engine/vo/MonsterRecords.h"
#include "engine/vo/MonsterSkillVO.h"
#include "managers/data/LocalizationManager.h"
#include "managers/data/RegisterClassAliases.h"

namespace driftkin {

std::string LootTag::localizedName() const {
    return LocalizationManager::msg(nameTag);
}

std::string LootTag::getFilename() const {
    return FilenameTagVO::pathAt(filenames, 0);
}

// Pairs three record types with dotted names. The strings stand on their own: renaming a struct in
// C++ does not change them.
void LootTag::registerClassAliases() {
    RegisterClassAliases::add<PetStatIncreaseVO>("engine.vo.PetStatIncreaseVO");
    RegisterClassAliases::add<BattleItemUpgradeVO>("engine.vo.BattleItemUpgradeVO");
    RegisterClassAliases::add<CostVO>("engine.vo.CostVO");
}

// These strings are separate from the C++ names too, so a new field needs its own line, and a
// renamed one keeps its string until that is edited as well.
void LootTag::describe(Members<LootTag>& m) {
    m.include<GameObjTag>()
        .field("type", &LootTag::type)
        .field("invenType", &LootTag::invenType)
        .field("crystalElementId", &LootTag::crystalElementId)
        .field("eggRarityTypeId", &LootTag::eggRarityTypeId)
        .field("eggElementId", &LootTag::eggElementId)
        .field("eggBreeding", &LootTag::eggBreeding)
        .field("nameTag", &LootTag::nameTag)
        .field("develName", &LootTag::develName)
        .field("scale", &LootTag::scale)
        .field("gameVar", &LootTag::gameVar)
        .field("value", &LootTag::value)
        .field("value2", &LootTag::value2)
        .field("rangeMin", &LootTag::rangeMin)
        .field("rangeMax", &LootTag::rangeMax)
        .field("shareable", &LootTag::shareable)
        .field("stealable", &LootTag::stealable)
        .field("sharedVia", &LootTag::sharedVia)
        .field("pickupSound", &LootTag::pickupSound)
        .field("description", &LootTag::description)
        .field("descTag", &LootTag::descTag)
        .field("m_ItemRarityId", &LootTag::m_ItemRarityId)
        .field("m_ItemElementId", &LootTag::m_ItemElementId)
        .field("m_RecipeId", &LootTag::m_RecipeId)
        .field("battleUpgradeInfo", &LootTag::battleUpgradeInfo)
        .field("invenCap", &LootTag::invenCap)
        .field("filenames", &LootTag::filenames)
        .getter("localizedName", &LootTag::localizedName)
        .getter("getFilename", &LootTag::getFilename);
}

}  // namespace driftkin
