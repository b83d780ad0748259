/*
 * Loads the species, shapes, skins, skills and statuses, files them by id and answers queries from
 * those lookups. While loading, init also sets evolution costs from the rarities and replaces text
 * keys with localized text, so rarities and messages have to be ready before it. Searches by
 * rarity or element walk tagsArray and return species in its order. Skill groups are opened
 * through the skill lookup, so they too depend on init.
 */
#include "managers/beasts/MonsterManager.h"

#include "engine/tags/MonsterSkinTag.h"
#include "engine/tags/MonsterTag.h"
#include "engine/tags/TagLookup.h"
#include "engine/vo/MonsterRecords.h"
#include "engine/vo/MonsterSkillVO.h"
#include "engine/vo/MonsterStatusVO.h"
#include "managers/beasts/MonsterModShape.h"
#include "managers/beasts/MonsterRarityTagVO.h"
#include "managers/data/GlobalDataManager.h"
#include "managers/data/LocalizationManager.h"
#include "managers/data/RegisterClassAliases.h"

namespace driftkin {

namespace {

// As a filter value, switches that filter off.
constexpr int kAny = -1;

TagLookup<MonsterTag> s_Species;
TagLookup<MonsterModShape> s_Shapes;
TagLookup<MonsterSkinTag> s_Skins;
TagLookup<MonsterSkillVO> s_Skills;
TagLookup<MonsterStatusVO> s_Statuses;
TagLookup<MonsterStatusTypeVO> s_StatusTypes;
bool s_Inited = false;

// The returned list and the lookup refer to the same records, which is why init can localize the
// list afterwards and have the lookup show the result.
template <class T>
std::vector<Ref<T>> loadTable(const std::string& key, TagLookup<T>& lookup) {
    const auto records = GlobalDataManager::getList<T>(key);
    for (const Ref<T>& record : records) lookup.put(record->m_Id, record);
    return records;
}

// A cost sits on the stage that is evolved from, so the last stage gets none. Two stages use the
// single gate; three use the first and second gates. With any other number of stages, or without a
// rarity, the loaded costs stay as they are.
void setEvolutionCosts(MonsterTag& species) {
    const Ref<MonsterRarityTagVO> rarity = species.rarity();
    if (!rarity) return;
    if (species.m_Evos.size() == 2) {
        species.m_Evos[0]->m_EvolutionCost = rarity->m_OnlyGate;
    } else if (species.m_Evos.size() == 3) {
        species.m_Evos[0]->m_EvolutionCost = rarity->m_FirstGate;
        species.m_Evos[1]->m_EvolutionCost = rarity->m_SecondGate;
    }
}

// Names without a message fall back to debugName, for the stages as well as the species. The keys
// stay in their own fields, so the shown text can be built from them again.
void localizeSpecies(MonsterTag& species) {
    const auto nameOf = [&](const std::string& key) {
        return LocalizationManager::hasMsg(key) ? LocalizationManager::msg(key) : species.debugName;
    };
    // The name has to be set before the description, whose message has it filled in.
    species.name = nameOf(species.nameTag);
    species.description =
        LocalizationManager::msg(species.descTag, MsgOptions{.objects = listOf(ValueMap{{"name", species.name}})});
    for (const Ref<MonsterEvoVO>& stage : species.m_Evos) stage->m_Name = nameOf(stage->m_NameTag);
}

template <class T>
void localizeAll(const std::vector<Ref<T>>& records) {
    for (const Ref<T>& record : records) {
        // The text overwrites its own key here, so a record may pass through only once: a second
        // pass would look up the shown text as if it were a key. Empty fields are skipped and stay
        // empty.
        for (std::string* text : {&record->m_Name, &record->m_Description}) {
            if (!text->empty()) *text = LocalizationManager::msg(*text);
        }
    }
}

}  // namespace

void MonsterManager::registerClassAliases() {
    RegisterClassAliases::add<MonsterTag>("engine.MonsterTag");
    RegisterClassAliases::add<MonsterSkinTag>("engine.MonsterSkinTag");
    RegisterClassAliases::add<MonsterEvoVO>("engine.vo.MonsterEvoVO");
    RegisterClassAliases::add<MonsterSkillVO>("engine.vo.MonsterSkillVO");
    RegisterClassAliases::add<SkillTriggerVO>("engine.vo.SkillTriggerVO");
    RegisterClassAliases::add<SkillTriggerConditionVO>("engine.vo.SkillTriggerConditionVO");
    RegisterClassAliases::add<SkillActionVO>("engine.vo.SkillActionVO");
    RegisterClassAliases::add<MonsterSkillEffectVO>("engine.vo.MonsterSkillEffectVO");
    RegisterClassAliases::add<MonsterStatusVO>("engine.vo.MonsterStatusVO");
    RegisterClassAliases::add<MonsterStatusActionVO>("engine.vo.MonsterStatusActionVO");
    RegisterClassAliases::add<MonsterStatusTypeVO>("engine.vo.MonsterStatusTypeVO");
    RegisterClassAliases::add<MonsterSkinEvoVO>("engine.vo.MonsterSkinEvoVO");
    RegisterClassAliases::add<IntPoint>("managers.vo.IntPoint");
    RegisterClassAliases::add<MonsterModShape>("managers.vo.MonsterModShape");
}

void MonsterManager::init() {
    tagsArray = GlobalDataManager::getList<MonsterTag>("MonsterManager.tagsArray");
    for (const Ref<MonsterTag>& species : tagsArray) {
        s_Species.put(species->id, species);
        setEvolutionCosts(*species);
        localizeSpecies(*species);
    }
    loadTable("MonsterManager.s_ShapeArray", s_Shapes);
    loadTable("MonsterManager.s_SkinArray", s_Skins);
    loadTable("MonsterManager.s_StatusTypeArray", s_StatusTypes);
    // The table is filed first and localized second, through the same shared records.
    localizeAll(loadTable("MonsterManager.s_SkillArray", s_Skills));
    localizeAll(loadTable("MonsterManager.s_StatusArray", s_Statuses));
    s_Inited = true;
}

bool MonsterManager::inited() {
    return s_Inited;
}

// Looks at the species list alone: an empty species table leaves this false even when inited is
// true.
bool MonsterManager::tagsLoaded() {
    return !tagsArray.empty();
}

Ref<MonsterTag> MonsterManager::getTagByID(int id) {
    return s_Species.get(id);
}

Ref<MonsterTag> MonsterManager::getTagById(int id) {
    return getTagByID(id);
}

Ref<MonsterSkinTag> MonsterManager::getSkinById(int id) {
    return s_Skins.get(id);
}

Ref<MonsterModShape> MonsterManager::getShape(int id) {
    return s_Shapes.get(id);
}

Ref<MonsterSkillVO> MonsterManager::getSkill(int id) {
    return s_Skills.get(id);
}

Ref<MonsterStatusVO> MonsterManager::getStatus(int id) {
    return s_Statuses.get(id);
}

Ref<MonsterStatusTypeVO> MonsterManager::getStatusType(int id) {
    return s_StatusTypes.get(id);
}

// The three filters work independently. With rarity 3, any element and excluded id 7, the result
// is each species of rarity 3 except 7. No match gives an empty list.
std::vector<Ref<MonsterTag>> MonsterManager::getMonstersWithRarityAndElement(int rarityId, int elementId,
                                                                             int excludedId) {
    std::vector<Ref<MonsterTag>> matches;
    for (const Ref<MonsterTag>& species : tagsArray) {
        if (rarityId != kAny && species->rarityId != rarityId) continue;
        if (elementId != kAny && species->elementId != elementId) continue;
        if (excludedId == kAny || species->id != excludedId) matches.push_back(species);
    }
    return matches;
}

// Here -1 is no wildcard: it is compared like any other rarity id. The erasing works on a copy of
// the list, so tagsArray keeps its species.
std::vector<Ref<MonsterTag>> MonsterManager::getMonstersWithRarity(int rarityId) {
    std::vector<Ref<MonsterTag>> matches = tagsArray;
    std::erase_if(matches, [&](const Ref<MonsterTag>& species) { return species->rarityId != rarityId; });
    return matches;
}

// Passing -1 switches the element filter off too and so returns all species.
std::vector<Ref<MonsterTag>> MonsterManager::getMonstersWithElement(int elementId) {
    return getMonstersWithRarityAndElement(kAny, elementId);
}

// Unknown ids are dropped, so the result can be shorter than the input and positions need not
// match. Repeated ids give repeated skills.
std::vector<Ref<MonsterSkillVO>> MonsterManager::idsToSkills(const std::vector<int>& ids) {
    std::vector<Ref<MonsterSkillVO>> skills;
    for (const int id : ids) {
        if (const Ref<MonsterSkillVO> skill = getSkill(id)) skills.push_back(skill);
    }
    return skills;
}

// Opens one level only: a group inside the group is returned as a group. A skill that is no group
// gives an empty list, not itself.
std::vector<Ref<MonsterSkillVO>> MonsterManager::getSkillsFromSkill(const MonsterSkillVO& skill) {
    if (!skill.m_Group) return {};
    return idsToSkills(skill.m_GroupSkills);
}

// Replaces each group in place with its members in reverse order: A, G, B with G holding C and D
// becomes A, D, C, B. A group must not contain itself, directly or through another, or the loop
// would keep putting it back.
void MonsterManager::flattenSkills(std::vector<Ref<MonsterSkillVO>>& skills) {
    for (auto at = skills.begin(); at != skills.end();) {
        if ((*at)->m_Group) {
            // The members are fetched before the erase, which removes the entry they are read
            // from. Both erase and insert invalidate the iterator, so their results are taken
            // over. Insert returns the first new entry, so a nested group is opened next; an empty
            // group simply disappears.
            const auto members = getSkillsFromSkill(**at);
            at = skills.erase(at);
            at = skills.insert(at, members.rbegin(), members.rend());
        } else {
            ++at;
        }
    }
}

}  // namespace driftkin
