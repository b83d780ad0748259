/*
 * Shows a reward in pictures and words, copies it and moves it to and from a save record. The type
 * decides which members count and what `m_Id` refers to: an item, a tile, a recipe, a species or,
 * for a talisman without data, a rarity. Game variables take their symbol and wording from a
 * table, while several other types have a picture path. Missing data gives an empty text or path,
 * or a null symbol.
 */
#include "engine/tags/RewardTag.h"

#include "engine/tags/LootTag.h"
#include "engine/tags/MonsterTag.h"
#include "engine/tags/TalismanRecipeTag.h"
#include "engine/tags/TileTag.h"
#include "engine/util/Utils.h"
#include "engine/vo/FilenameTagVO.h"
#include "engine/vo/TimeLengthVO.h"
#include "game/tracked/CrystalDataVO.h"
#include "game/tracked/TalismanDataVO.h"
#include "generated/io2/CrystalSaveData.h"
#include "generated/io2/RewardSaveData.h"
#include "generated/io2/TalismanSaveData.h"
#include "managers/battle/ElementManager.h"
#include "managers/beasts/MonsterManager.h"
#include "managers/beasts/SpawnInfoVO.h"
#include "managers/campaign/CampaignManager.h"
#include "managers/data/LocalizationManager.h"
#include "managers/data/UIManager.h"
#include "managers/loot/LootManager.h"
#include "managers/talismans/TalismanManager.h"
#include "platform/core/Random.h"
#include "platform/display/SymbolLibrary.h"

namespace driftkin {

namespace {

/// How an amount of a game variable is shown.
struct GameVarLook {
    const char* gameVar;
    const char* symbol;
    const char* nameKey;
    // Groups the digits, so that 12500 reads 12,500.
    bool withCommas;
};

// A variable without a row here has neither symbol nor text.
constexpr std::array<GameVarLook, 4> kGameVarLooks{{
    {"currency", "LunarMC", "currency", true},
    {"currency2", "StarGemMC", "currency2", false},
    {"token", "ChallengeTokenMC", "token", false},
    {"fuel", "IconDewMC", "loot_item_497_name", false},
}};

// The result points into the constant table, so it stays valid and must not be freed. It is null
// for rewards of other types, even if their `m_GameVar` is filled.
const GameVarLook* lookOf(const RewardTag& reward) {
    if (reward.m_Type != RewardTag::kRewardTypeGameVar) return nullptr;
    for (const GameVarLook& look : kGameVarLooks) {
        if (reward.m_GameVar == look.gameVar) return &look;
    }
    return nullptr;
}

Ref<CrystalDataVO> copyOf(const CrystalDataVO& source) {
    const auto crystal = make<CrystalDataVO>();
    crystal->copy(source);
    return crystal;
}

Ref<TalismanDataVO> copyOf(const TalismanDataVO& source) {
    const auto talisman = make<TalismanDataVO>();
    // The copy runs the other way round from the crystal's: here the source fills the object it is
    // given.
    source.copyToSource(*talisman);
    return talisman;
}

std::string iconOf(const Ref<LootTag>& item) {
    return item ? item->getFilename() : "";
}

std::string eggIcon(const Ref<SpawnInfoVO>& spawn) {
    // Only a specific spawn leads to a certain egg; other spawns, and an egg without spawn data,
    // share one general picture.
    if (!spawn || spawn->m_SpawnType != MonsterManager::kSpawnTypeSpecific) {
        return UIManager::getImageFilename("collectible_egg");
    }
    // Only a picture: it must not take a number from the rules' stream, or showing the reward would change the
    // battle and the breeding that follow.
    return iconOf(LootManager::getTagById(CampaignManager::getEggLootId(*spawn, &Random::look)));
}

std::string describeGameVar(const RewardTag& reward) {
    const GameVarLook* look = lookOf(reward);
    if (!look) return "";
    const std::string amount =
        look->withCommas ? Utils::numberWithCommas(reward.m_Value) : std::to_string(reward.m_Value);
    // The amount is used twice: as digits in the text and to pick the wording for that count.
    return amount + " " + LocalizationManager::msgForCount(look->nameKey, reward.m_Value);
}

std::string describeBeast(int speciesId) {
    const Ref<MonsterTag> species = MonsterManager::getTagById(speciesId);
    return species ? LocalizationManager::msg(species->nameTag) : "";
}

std::string describeCrystal(const CrystalDataVO& crystal) {
    const Ref<ElementVO> element = ElementManager::getElement(crystal.getElementId());
    const std::string elementName = element ? LocalizationManager::msg(element->m_Name) : "";
    // The layout is fixed here: attack 5 and defense 3 read "5 / 3", followed by the element's
    // name.
    return fmt::format("{} / {} {}", crystal.getAttack(), crystal.getDefense(), elementName);
}

std::string describeLoot(int itemId, int count) {
    const Ref<LootTag> item = LootManager::getTagById(itemId);
    if (!item) return "";
    // A count of 1 or less is left out; 3 is added as "(x3)".
    return count > 1 ? fmt::format("{} (x{})", item->localizedName(), count) : item->localizedName();
}

std::string describeCrystalWithFigures(const CrystalDataVO& crystal) {
    const Ref<ElementVO> element = ElementManager::getElement(crystal.getElementId());
    const std::string elementName = element ? LocalizationManager::msg(element->m_Name) : "";
    // The message sets the layout here, so the arguments must keep their order: element, attack,
    // defense.
    return LocalizationManager::msg("reward_crystal_stats", {elementName, std::to_string(crystal.getAttack()),
                                                             std::to_string(crystal.getDefense())});
}

}  // namespace

bool RewardTag::isCurrency2(const RewardTag& reward) {
    return reward.m_Type == kRewardTypeGameVar && reward.m_GameVar == LootTag::GAME_VAR_CURRENCY2;
}

Ref<RewardTag> RewardTag::clone() const {
    const auto reward = make<RewardTag>();
    reward->copyFrom(*this);
    return reward;
}

void RewardTag::copyFrom(const RewardTag& source) {
    *this = source;
    // The assignment leaves both rewards sharing these four objects. Each is replaced by a copy,
    // or a later change to one reward would show in the other.
    if (m_SpawnInfoVO) m_SpawnInfoVO = m_SpawnInfoVO->clone();
    if (m_ShieldTime) m_ShieldTime = make<TimeLengthVO>(*m_ShieldTime);
    if (m_CrystalData) m_CrystalData = copyOf(*m_CrystalData);
    if (m_TalismanData) m_TalismanData = copyOf(*m_TalismanData);
}

// Spawn data, building type, star reward, tile flags, instant function and sellability are not
// written, so they do not survive a save. Parts that are null leave the record's own values in
// place, so the record should start out new.
void RewardTag::copyToSaveData(RewardSaveData& record) const {
    // The type is saved as its number, so renumbering `Type` would change the meaning of existing
    // records.
    record.setType(m_Type);
    record.setGameVar(m_GameVar);
    record.setId(m_Id);
    record.setVal(m_Value);
    record.setCount(m_Count);
    record.setMonsterLevel(m_MonsterLevel);
    if (m_ShieldTime) record.setShieldTimeSeconds(toInt(m_ShieldTime->getTotalSeconds()));
    if (m_CrystalData) m_CrystalData->copyToSaveData(*record.m_Crystal);
    if (m_TalismanData) m_TalismanData->copyToSaveData(*record.m_Talisman);
}

Ref<RewardTag> RewardTag::newCopyFromSaveData(const RewardSaveData& record) {
    const auto reward = make<RewardTag>();
    reward->m_Type = static_cast<Type>(record.getType());
    reward->m_GameVar = record.getGameVar();
    reward->m_Id = record.getId();
    reward->m_Value = record.getVal();
    reward->m_Count = record.getCount();
    reward->m_MonsterLevel = record.getMonsterLevel();
    // Zero seconds stands for no shield time, so a shield time of zero length is not restored.
    if (record.getShieldTimeSeconds() != 0) reward->m_ShieldTime = make<TimeLengthVO>(record.getShieldTimeSeconds());
    // Both nested records are read whatever the type, so they must be present in the record.
    reward->m_CrystalData = CrystalDataVO::newCopyFromSaveData(*record.m_Crystal);
    reward->m_TalismanData = TalismanDataVO::newCopyFromSaveData(*record.m_Talisman);
    return reward;
}

// Game variables and beasts fall to the empty default; listed game variables have a symbol from
// `getIcon` instead.
std::string RewardTag::getIconPath() const {
    switch (m_Type) {
        case kRewardTypeLoot: return iconOf(LootManager::getTagById(m_Id));
        case kRewardTypeEgg: return eggIcon(m_SpawnInfoVO);
        case kRewardTypeTile: {
            const Ref<TileTag> tile = TileTag::getTagByID(m_Id);
            return tile ? FilenameTagVO::pathAt(tile->filenames, 0) : "";
        }
        case kRewardTypeCrystal:
            return m_CrystalData ? iconOf(LootManager::getCrystalForCrystalData(*m_CrystalData)) : "";
        case kRewardTypeRecipe: {
            const Ref<TalismanRecipeTag> recipe = TalismanManager::getRecipeTag(m_Id);
            return recipe ? recipe->getIconPath() : "";
        }
        case kRewardTypeTalisman:
            // Without talisman data, `m_Id` is read as a rarity and the item for that rarity lends
            // its icon.
            return m_TalismanData ? m_TalismanData->getIconPath() : iconOf(LootManager::getTalismanLootByRarity(m_Id));
        default: return "";
    }
}

Ref<display::MovieClip> RewardTag::getIcon() const {
    const GameVarLook* look = lookOf(*this);
    return look ? display::createSymbol(look->symbol) : nullptr;
}

std::string RewardTag::describeReward() const {
    switch (m_Type) {
        case kRewardTypeBeast: return describeBeast(m_Id);
        case kRewardTypeGameVar: return describeGameVar(*this);
        case kRewardTypeCrystal: return m_CrystalData ? describeCrystal(*m_CrystalData) : "";
        case kRewardTypeLoot: return describeLoot(m_Id, m_Count);
        // Words, like the picture, take no number from the rules' stream.
        case kRewardTypeEgg:
            // The egg is named after the item its spawn leads to, with a fixed count of 1, so
            // `m_Count` does not show.
            return m_SpawnInfoVO ? describeLoot(CampaignManager::getEggLootId(*m_SpawnInfoVO, &Random::look), 1) : "";
        // Tiles, recipes and talismans have no text here.
        default: return "";
    }
}

std::string RewardTag::describeWithFigures() const {
    // Only crystals have a wording of their own; one without data falls through to the plain
    // description, which is empty for it.
    if (m_Type == kRewardTypeCrystal && m_CrystalData) return describeCrystalWithFigures(*m_CrystalData);
    return describeReward();
}

// Members left out of the save record are still listed here, so a new member has to be considered
// for both places.
void RewardTag::describe(Members<RewardTag>& m) {
    m.field("m_Type", &RewardTag::m_Type)
        .field("m_GameVar", &RewardTag::m_GameVar)
        .field("m_Id", &RewardTag::m_Id)
        .field("m_Value", &RewardTag::m_Value)
        .field("m_Count", &RewardTag::m_Count)
        .field("m_SpawnInfoVO", &RewardTag::m_SpawnInfoVO)
        .field("m_ShieldTime", &RewardTag::m_ShieldTime)
        .field("m_InstantFunction", &RewardTag::m_InstantFunction)
        .field("m_BuildingType", &RewardTag::m_BuildingType)
        .field("m_StarReward", &RewardTag::m_StarReward)
        .field("m_TileFlags", &RewardTag::m_TileFlags)
        .field("m_MonsterLevel", &RewardTag::m_MonsterLevel)
        .field("m_MonsterIsSellable", &RewardTag::m_MonsterIsSellable)
        .field("m_CrystalData", &RewardTag::m_CrystalData)
        .field("m_TalismanData", &RewardTag::m_TalismanData)
        .getter("getId", &RewardTag::getId)
        .getter("getValue", &RewardTag::getValue)
        .getter("getCount", &RewardTag::getCount)
        .getter("getIconPath", &RewardTag::getIconPath)
        .getter("getIcon", &RewardTag::getIcon)
        .getter("describeReward", &RewardTag::describeReward)
        .getter("describeWithFigures", &RewardTag::describeWithFigures);
}

}  // namespace driftkin
