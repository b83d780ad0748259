// The form in which battle records store a beast. Records come from other players, so nothing in one is trusted.

#include "engine/objects/Monster.h"
#include "engine/tags/MonsterTag.h"
#include "game/tracked/CrystalDataVO.h"
#include "game/tracked/TalismanCrystalDataVO.h"
#include "game/tracked/TalismanDataVO.h"
#include "managers/beasts/MonsterManager.h"
#include "managers/talismans/TalismanManager.h"

namespace driftkin {

namespace {

using StatIncreases = std::array<int, Monster::kStatCount>;

ValueList statsAsList(const StatIncreases& stats) {
    ValueList list(stats.begin(), stats.end());
    // Marks the list as a vector of integers rather than leaving the default form.
    list.form = ValueList::kIntVector;
    return list;
}

StatIncreases statsFromList(const Value& list) {
    StatIncreases stats;
    // Reads exactly as many entries as there are stats, so a longer list in the record cannot
    // write past the array.
    for (std::size_t stat = 0; stat < stats.size(); ++stat) stats[stat] = list[stat].asInt();
    return stats;
}

/// A position in a list of `count` entries; anything else becomes the first.
int positionWithin(const Value& stored, std::size_t count) {
    const int position = stored.asInt();
    // In a list of 3 entries, 2 stays 2, while 3 and -1 become 0. The sign is tested first, so the
    // cast to an unsigned type sees no negative number. An empty list also gives 0.
    return position >= 0 && static_cast<std::size_t>(position) < count ? position : 0;
}

// Both slotAsObject and slotFromObject ask this, so the writer and the reader agree on which slots
// carry "mod" and "pow".
bool hasModifier(const TalismanCrystalDataVO& slot) {
    return slot.m_Type == TalismanManager::kCrystalTypeElemental ||
           slot.m_Type == TalismanManager::kCrystalTypePrismatic;
}

Value slotAsObject(const Ref<TalismanCrystalDataVO>& slot) {
    // Missing and locked slots are both written as null, and slotFromObject turns that into a
    // missing slot.
    if (!slot || !slot->m_IsUnlocked) return nullptr;

    ValueMap record{{"type", slot->m_Type}};
    const Ref<CrystalDataVO>& crystal = slot->m_CrystalData;
    // A crystal with neither attack nor defense is written just like no crystal at all; the reader
    // creates a crystal object in either case.
    if (crystal && (crystal->getAttack() != 0 || crystal->getDefense() != 0))
        record.set("attack", crystal->getAttack()).set("defense", crystal->getDefense());
    if (slot->m_Type == TalismanManager::kCrystalTypeElemental) record.set("lock", slot->m_ElementLock);
    if (hasModifier(*slot)) record.set("mod", slot->m_TypeModifiers).set("pow", slot->m_PercentPower);
    return record;
}

Ref<TalismanCrystalDataVO> slotFromObject(const Value& record) {
    if (record.isNull()) return nullptr;

    const auto slot = make<TalismanCrystalDataVO>();
    slot->m_IsUnlocked = true;
    slot->m_Type = record["type"].asInt();
    slot->m_CrystalData = make<CrystalDataVO>();
    slot->m_CrystalData->setAttack(record["attack"].asInt());
    slot->m_CrystalData->setDefense(record["defense"].asInt());
    if (slot->m_Type == TalismanManager::kCrystalTypeElemental) slot->m_ElementLock = record["lock"].asInt();
    if (hasModifier(*slot)) slot->m_TypeModifiers = record["mod"].asInt();
    // The writer leaves out the power of slots without a modifier, so these get full power here.
    slot->m_PercentPower = hasModifier(*slot) ? record["pow"].asInt() : TalismanCrystalDataVO::kFullPower;
    return slot;
}

}  // namespace

Value Monster::createObject() const {
    ValueList options;
    // The current stage is included, so a beast at stage 2 writes three options, and the position
    // in the list is the stage.
    for (int stage = 0; stage <= m_EvolutionStage; ++stage) options.emplace_back(getEvolutionSkillOption(stage));

    ValueMap record{{"tagId", id()},
                    {"level", level()},
                    {"crystalEnhancement", getCrystalEnhancement()},
                    {"echelon", m_Echelon},
                    {"evolutionStage", m_EvolutionStage},
                    {"skinIndex", m_SkinIndex},
                    {"crystalStats", statsAsList(m_CrystalStats)},
                    {"echelonStats", statsAsList(m_EchelonStats)},
                    {"skillOptions", std::move(options)}};
    // The key is left out when no talisman is worn, and talismanFromObject answers a null value
    // with no talisman.
    if (const Ref<TalismanDataVO> talisman = getEquipedTalisman()) record.set("tal", talismanAsObject(*talisman));
    return record;
}

// Builds a beast from createObject's format, forcing echelon, skin and stage into range as it
// goes. Returns null if the id is absent or names no known species, so callers must check the
// result.
Ref<Monster> Monster::objectConstructor(const Value& record, const MobyOptions& options) {
    const int tagId = record.has("tagId") ? record["tagId"].asInt() : -1;
    const Ref<MonsterTag> species = tagId != -1 ? MonsterManager::getTagByID(tagId) : nullptr;
    if (!species) return nullptr;

    const auto beast = make<Monster>(species, record["level"].asInt(), options);
    // Negative points are raised to 0. There is no upper bound here, because getCrystalEnhancement
    // caps the value on reading, by the echelon set next.
    beast->incCrystalEnhancement(std::max(record["crystalEnhancement"].asInt(), 0));
    // The echelon selects entries in the Macro tables, such as the enhancement maximum, so it has
    // to lie between 0 and kEchelonMax.
    beast->setEchelon(clampTo(record["echelon"].asInt(), 0, kEchelonMax));
    // The skin comes first, because setting the stage loads the art.
    beast->m_SkinIndex = positionWithin(record["skinIndex"], species->m_Skins.size());
    beast->setEvolutionStage(clampTo(record["evolutionStage"].asInt(), 0, beast->getMaxEvolutionStage()));
    beast->m_EchelonStats = statsFromList(record["echelonStats"]);
    beast->m_CrystalStats = statsFromList(record["crystalStats"]);

    const Value skillOptions = record["skillOptions"];
    // Runs up to the highest stage of the species, not the current one, and reads stage 0 even if
    // that maximum is negative. An empty option leaves the stage's choice as it was.
    for (int stage = 0; stage <= std::max(beast->getMaxEvolutionStage(), 0); ++stage) {
        const std::string option = skillOptions[static_cast<std::size_t>(stage)].asText();
        if (!option.empty()) beast->setEvolutionSkillOption(stage, option);
    }
    beast->m_EquipedTalismanData = talismanFromObject(record["tal"]);
    // Comes last, when the stage, stats, skill options and talisman from the record are all in
    // place.
    beast->updateSkills();
    return beast;
}

Value Monster::talismanAsObject(const TalismanDataVO& talisman) {
    ValueMap record{{"id", talisman.m_RecipeId}};
    ValueList slots;
    // Null entries are kept in the list, so each remaining slot keeps its position when read back.
    for (const Ref<TalismanCrystalDataVO>& slot : talisman.m_CrystalSlots) slots.push_back(slotAsObject(slot));
    if (!slots.empty()) record.set("slots", std::move(slots));
    return record;
}

Ref<TalismanDataVO> Monster::talismanFromObject(const Value& record) {
    if (record.isNull()) return nullptr;

    const auto talisman = make<TalismanDataVO>();
    talisman->m_RecipeId = record["id"].asInt();
    for (const Value& slot : record["slots"].list()) {
        // Tested before each append, so a record with more slots than a talisman can hold loses
        // the surplus.
        if (std::ssize(talisman->m_CrystalSlots) == TalismanManager::kMaxCrystalsInTalisman) break;
        talisman->m_CrystalSlots.push_back(slotFromObject(slot));
    }
    return talisman;
}

}  // namespace driftkin
