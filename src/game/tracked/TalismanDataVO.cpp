/*
 * Ties a talisman's recipe to its crystal slots and its save record. The recipe id is the key to
 * the rest: the recipe tag found by it leads to the skill, the rarity and the icon, which are
 * looked up anew on each call. A talisman made in memory is filled first and then stored with
 * `createSaveData`, which also creates the records of its slots. Entries in the slot list can be
 * null, so code that walks the list has to test them.
 */
#include "game/tracked/TalismanDataVO.h"

#include <stdexcept>

#include "engine/tags/LootTag.h"
#include "engine/tags/TalismanRecipeTag.h"
#include "engine/vo/MonsterSkillVO.h"
#include "game/Debug.h"
#include "game/player/Player.h"
#include "game/tracked/TalismanCrystalDataVO.h"
#include "generated/io2/TalismanCrystalSaveData.h"
#include "generated/io2/TalismanSaveData.h"
#include "managers/beasts/MonsterManager.h"
#include "managers/beasts/MonsterRarityManager.h"
#include "managers/beasts/MonsterRarityTagVO.h"
#include "managers/loot/LootManager.h"
#include "managers/talismans/TalismanManager.h"

namespace driftkin {
namespace {

// Gives an empty text for a position past the end as well as for a null slot, so a talisman with
// two slots can still be asked for its third.
std::string slotName(const TalismanDataVO& talisman, std::size_t position) {
    if (position >= talisman.m_CrystalSlots.size() || !talisman.m_CrystalSlots[position]) return "";
    return talisman.m_CrystalSlots[position]->describeCrystalSlot();
}

std::string slotDescription(const TalismanDataVO& talisman, std::size_t position) {
    if (position >= talisman.m_CrystalSlots.size() || !talisman.m_CrystalSlots[position]) return "";
    return talisman.m_CrystalSlots[position]->describeCrystalSlotDescription();
}

}  // namespace

TalismanDataVO::TalismanDataVO(const Ref<TalismanSaveData>& saveData) {
    setSaveData(saveData);
}

void TalismanDataVO::describe(Members<TalismanDataVO>& m) {
    m.field("m_RecipeId", &TalismanDataVO::m_RecipeId)
        .field("m_EquipedPet", &TalismanDataVO::m_EquipedPet)
        .field("m_CrystalSlots", &TalismanDataVO::m_CrystalSlots)
        .getter("getIndex", &TalismanDataVO::getIndex)
        .getter("getIconPath", &TalismanDataVO::getIconPath)
        .getter("getRarityName", &TalismanDataVO::getRarityName)
        .getter("canAddCrystals", &TalismanDataVO::canAddCrystals)
        .getter("describeTalismanName", &TalismanDataVO::describeTalismanName)
        .getter("describeTalismanSkillName", &TalismanDataVO::describeTalismanSkillName)
        .getter("describeTalismanSkillDescription", &TalismanDataVO::describeTalismanSkillDescription)
        .getter("describeFirstSlot", &TalismanDataVO::describeFirstSlot)
        .getter("describeSecondSlot", &TalismanDataVO::describeSecondSlot)
        .getter("describeThirdSlot", &TalismanDataVO::describeThirdSlot)
        .getter("describeFirstSlotDescription", &TalismanDataVO::describeFirstSlotDescription)
        .getter("describeSecondSlotDescription", &TalismanDataVO::describeSecondSlotDescription)
        .getter("describeThirdSlotDescription", &TalismanDataVO::describeThirdSlotDescription);
}

Ref<TalismanSaveData> TalismanDataVO::getSaveData() const {
    return m_SaveData;
}

// Null drops the link but keeps the recipe and the slots. With a record, the slots are rebuilt as
// new objects, so references to the old ones no longer belong to this talisman. The wearer is not
// read from the record and keeps its value.
void TalismanDataVO::setSaveData(const Ref<TalismanSaveData>& saveData) {
    m_SaveData = saveData;
    if (!saveData) return;
    m_RecipeId = saveData->getRecipeId();
    // Without this, binding a record again would append its slots to those already listed.
    m_CrystalSlots.clear();
    for (const Ref<TalismanCrystalSaveData>& slot : saveData->m_TalismanCrystals.values()) {
        m_CrystalSlots.push_back(make<TalismanCrystalDataVO>(slot));
    }
}

// Needs `Player::player` to be set. The player first supplies an empty record and receives this
// object at the end, when the recipe and the slots are already in that record.
void TalismanDataVO::createSaveData() {
    if (m_SaveData) {
        Debug::log("trying to create talisman save data when save data already exists");
        return;
    }
    const Ref<TalismanSaveData> record = Player::player->addNewTalismanData();
    record->setRecipeId(m_RecipeId);
    m_SaveData = record;
    for (const Ref<TalismanCrystalDataVO>& slot : m_CrystalSlots) {
        // A null slot gets no record, so the record can hold fewer slots than the list.
        if (slot) slot->createSaveData(*record);
    }
    Player::player->addTalismanData(*this);
}

// Passes the slots through `setTalismanCrystalData`, so a slot of the same type in `target` is
// replaced rather than doubled. The copied slots are new objects without save records.
void TalismanDataVO::copyToSource(TalismanDataVO& target) const {
    target.setRecipeId(m_RecipeId);
    for (const Ref<TalismanCrystalDataVO>& slot : m_CrystalSlots) {
        if (!slot) continue;
        const auto copy = make<TalismanCrystalDataVO>();
        // The copy has to be filled before it is handed over, because `target` matches slots by
        // type and an unfilled one would still have type 0.
        slot->copyToSource(*copy);
        target.setTalismanCrystalData(*copy);
    }
}

// The result is not bound to `saveData`; it carries the recipe id and no slots.
Ref<TalismanDataVO> TalismanDataVO::newCopyFromSaveData(const TalismanSaveData& saveData) {
    if (saveData.m_TalismanCrystals.length() > 0) {
        throw std::logic_error("TalismanDataVO.copyFromSaveData() - crystals unimplemented");
    }
    const auto talisman = make<TalismanDataVO>();
    talisman->m_RecipeId = saveData.getRecipeId();
    return talisman;
}

void TalismanDataVO::copyToSaveData(TalismanSaveData& saveData) const {
    // Written before the check, so the recipe id is already in the record when the exception is
    // thrown.
    saveData.setRecipeId(m_RecipeId);
    if (!m_CrystalSlots.empty()) throw std::logic_error("TalismanDataVO.copyToSaveData() - crystals unimplemented");
}

// A result of -1 can also come from a record whose own index is -1; that case is logged, while a
// talisman without a record is not.
int TalismanDataVO::getIndex() const {
    if (!m_SaveData) return -1;
    if (m_SaveData->getIndex() == -1)
        Debug::log("we got some talisman data that has a bad index, maybe add index now?");
    return m_SaveData->getIndex();
}

// Changes the wearer in memory only; the save record is not touched.
void TalismanDataVO::setEquipPet(int petIndex) {
    m_EquipedPet = petIndex;
}

void TalismanDataVO::setRecipeId(int recipeId) {
    m_RecipeId = recipeId;
    if (m_SaveData) m_SaveData->setRecipeId(recipeId);
}

Ref<TalismanRecipeTag> TalismanDataVO::getRecipe() const {
    return TalismanManager::getRecipeTag(m_RecipeId);
}

// Goes from recipe id to recipe to skill id to skill. The result is null when the recipe is not
// found, and the text methods below turn null into an empty string.
Ref<MonsterSkillVO> TalismanDataVO::getSkill() const {
    const Ref<TalismanRecipeTag> recipe = getRecipe();
    return recipe ? MonsterManager::getSkill(recipe->m_SkillId) : nullptr;
}

Ref<MonsterSkillVO> TalismanDataVO::getMonsterSkill() const {
    return getSkill();
}

// The icon belongs to the loot item for the recipe's rarity; the skill plays no part in choosing
// it.
std::string TalismanDataVO::getIconPath() const {
    const Ref<TalismanRecipeTag> recipe = getRecipe();
    const Ref<LootTag> item = recipe ? LootManager::getTalismanLootByRarity(recipe->m_Rarity) : nullptr;
    return item ? item->getFilename() : "";
}

std::string TalismanDataVO::getRarityName() const {
    const Ref<TalismanRecipeTag> recipe = getRecipe();
    return recipe ? recipe->rarityName() : "";
}

// Changes the slot list and keeps the passed object itself, without creating or updating a save
// record.
void TalismanDataVO::setTalismanCrystalData(TalismanCrystalDataVO& slot) {
    // Compares addresses, not values: the same object is refused, while a separate slot with equal
    // contents goes on to the matching below.
    if (std::ranges::count(m_CrystalSlots, &slot, [](const auto& s) { return s.get(); }) > 0) {
        Debug::log("trying to add crystal data to a talisman that already knows of it");
        return;
    }
    if (m_CrystalSlots.empty()) {
        m_CrystalSlots.emplace_back(slot);
        return;
    }
    bool replaced = false;
    for (Ref<TalismanCrystalDataVO>& existing : m_CrystalSlots) {
        // A slot without a type counts as free. If the list holds a power slot and one without a
        // type, an elemental slot takes the place of the second and the size stays 2. Null entries
        // are not filled.
        if (existing && (existing->m_Type == slot.m_Type || existing->m_Type == TalismanManager::kCrystalTypeNone)) {
            existing = &slot;
            replaced = true;
        }
    }
    // Reached with a new type: the slot is appended while there is room. Null entries count
    // towards the limit, and a full list stays unchanged without a log entry.
    if (!replaced && std::ssize(m_CrystalSlots) < TalismanManager::kMaxCrystalsInTalisman) {
        m_CrystalSlots.emplace_back(slot);
    }
}

// Returns the talisman's own slot, not a copy, so changes to it affect this talisman. The first
// match in list order wins.
Ref<TalismanCrystalDataVO> TalismanDataVO::getCrystalByType(int crystalType) const {
    for (const Ref<TalismanCrystalDataVO>& slot : m_CrystalSlots) {
        if (slot && slot->m_Type == crystalType) return slot;
    }
    return nullptr;
}

// Looks only at whether the list has entries; it does not check that a slot is unlocked, empty or
// even non-null.
bool TalismanDataVO::canAddCrystals() const {
    return !m_CrystalSlots.empty();
}

std::string TalismanDataVO::describeTalismanName() const {
    return describeTalismanSkillName();
}

std::string TalismanDataVO::describeTalismanSkillName() const {
    const Ref<MonsterSkillVO> skill = getSkill();
    return skill ? skill->name() : "";
}

std::string TalismanDataVO::describeTalismanSkillDescription() const {
    const Ref<MonsterSkillVO> skill = getSkill();
    return skill ? skill->description() : "";
}

// First, second and third refer to the order in the list, not to the slot type.
std::string TalismanDataVO::describeFirstSlot() const {
    return slotName(*this, 0);
}

std::string TalismanDataVO::describeSecondSlot() const {
    return slotName(*this, 1);
}

std::string TalismanDataVO::describeThirdSlot() const {
    return slotName(*this, 2);
}

std::string TalismanDataVO::describeFirstSlotDescription() const {
    return slotDescription(*this, 0);
}

std::string TalismanDataVO::describeSecondSlotDescription() const {
    return slotDescription(*this, 1);
}

std::string TalismanDataVO::describeThirdSlotDescription() const {
    return slotDescription(*this, 2);
}

}  // namespace driftkin
