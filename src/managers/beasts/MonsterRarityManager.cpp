/*
 * Loads the rarity records, puts their names into the player's language and answers lookups by id,
 * name and order. A rarity's order is its position in `s_RarityNamesInOrder`, and an id reaches it
 * through the record's localized name, so that text links the records to the ordering. Steps up or
 * down, comparisons and indexes are all worked out from the order. `init` has to run first: until
 * it fills the shared tables, the list of names is empty and an order comes out as -1.
 */
#include "managers/beasts/MonsterRarityManager.h"

#include "engine/tags/TagLookup.h"
#include "managers/beasts/MonsterRarityTagVO.h"
#include "managers/data/GlobalDataManager.h"
#include "managers/data/LocalizationManager.h"
#include "managers/data/RegisterClassAliases.h"
#include "platform/core/Unicode.h"
#include "wire/Rarities.h"

namespace driftkin {

namespace {

std::vector<Ref<MonsterRarityTagVO>> s_RarityList;
TagLookup<MonsterRarityTagVO> s_Rarities;
bool s_Inited = false;

// Clamping makes a step past either end stay there: order 6 becomes 5, and -1 becomes 0. The
// result is -1 only when no record is found at the clamped order.
int idAtOrder(int order) {
    const auto rarity =
        MonsterRarityManager::getRarityByOrder(clampTo(order, 0, MonsterRarityManager::kRarityCount - 1));
    return rarity ? rarity->m_Id : -1;
}

}  // namespace

void MonsterRarityManager::registerClassAliases() {
    RegisterClassAliases::add<MonsterRarityTagVO>("managers.vo.MonsterRarityTagVO");
    RegisterClassAliases::add<LunarPerLevelVO>("managers.vo.LunarPerLevelVO");
}

void MonsterRarityManager::init() {
    s_RarityList = GlobalDataManager::getList<MonsterRarityTagVO>("MonsterRarityManager.s_RarityTags");
    for (const Ref<MonsterRarityTagVO>& rarity : s_RarityList) {
        // The text replaces the key in the record itself, before the record is stored, so lookups
        // by name expect the localized text.
        rarity->m_Name = LocalizationManager::msg(rarity->m_Name);
        s_Rarities.put(rarity->m_Id, rarity->m_Name, rarity);
    }
    // Clearing first keeps a repeated `init` from appending the names twice. The names pass
    // through the same localization as the records', because `getRarityOrder` matches the two as
    // text.
    s_RarityNamesInOrder.clear();
    for (const char* key : rarities::kNamesInOrder) s_RarityNamesInOrder.push_back(LocalizationManager::msg(key));
    s_Inited = true;
}

bool MonsterRarityManager::inited() {
    return s_Inited;
}

std::string MonsterRarityManager::getDefaultRarityName() {
    // Throws `std::out_of_range` while the list of names is still empty.
    return s_RarityNamesInOrder.at(0);
}

int MonsterRarityManager::getDefaultRarityId() {
    return idAtOrder(0);
}

int MonsterRarityManager::nameToId(const std::string& name) {
    const Ref<MonsterRarityTagVO> rarity = getRarity(name);
    return rarity ? rarity->m_Id : -1;
}

std::string MonsterRarityManager::idToName(int id) {
    const Ref<MonsterRarityTagVO> rarity = getRarity(id);
    return rarity ? rarity->m_Name : "none";
}

std::vector<int> MonsterRarityManager::getAllIds() {
    std::vector<int> ids;
    for (const Ref<MonsterRarityTagVO>& rarity : s_RarityList) ids.push_back(rarity->m_Id);
    return ids;
}

std::vector<int> MonsterRarityManager::getAllIdsInOrder() {
    std::vector<int> ids;
    // A name without a record contributes -1, so positions in the result still match the orders.
    for (const std::string& name : s_RarityNamesInOrder) ids.push_back(nameToId(name));
    return ids;
}

Ref<MonsterRarityTagVO> MonsterRarityManager::getRarity(int id) {
    return s_Rarities.get(id);
}

Ref<MonsterRarityTagVO> MonsterRarityManager::getRarity(const std::string& name) {
    return s_Rarities.get(name);
}

Ref<MonsterRarityTagVO> MonsterRarityManager::getRarityByNameCaseless(const std::string& name) {
    // A known localization key is turned into its text first; other input is taken as the text
    // itself. Both sides are lowercased before they are compared.
    const std::string wanted =
        unicode::toLower(LocalizationManager::hasMsg(name) ? LocalizationManager::msg(name) : name);
    for (const Ref<MonsterRarityTagVO>& rarity : s_RarityList) {
        if (unicode::toLower(rarity->m_Name) == wanted) return rarity;
    }
    return nullptr;
}

Ref<MonsterRarityTagVO> MonsterRarityManager::getRarityByOrder(int order) {
    // An order out of range gives null here, whereas `idAtOrder` clamps it.
    return order >= 0 && order < std::ssize(s_RarityNamesInOrder) ? getRarity(s_RarityNamesInOrder[order]) : nullptr;
}

Ref<MonsterRarityTagVO> MonsterRarityManager::getRarityByIndex(int index) {
    // Index 1 is order 0; index 0 becomes order -1 and gives null.
    return getRarityByOrder(index - 1);
}

Ref<MonsterRarityTagVO> MonsterRarityManager::getHighestRarityByPlayerLevel(int playerLevel) {
    // Sorts a copy, because `getAllIds` relies on the list keeping the order of the data.
    std::vector<Ref<MonsterRarityTagVO>> sorted = s_RarityList;
    std::ranges::stable_sort(sorted, [](const auto& a, const auto& b) { return rarityCompare(*a, *b) < 0; });

    Ref<MonsterRarityTagVO> highest;
    for (const Ref<MonsterRarityTagVO>& rarity : sorted) {
        // Stops at the first rarity with no cap, even if a rarer one has a positive cap. Caps of
        // 5, 2, 0, 1 give the second rarity.
        if (rarity->getBreedingCapAtPlayerLevel(playerLevel) <= 0) break;
        highest = rarity;
    }
    return highest;
}

int MonsterRarityManager::getRarerId(int id) {
    // An unknown id has order -1, so this gives the id at order 0, as `getLessRareId` does for it
    // too.
    return idAtOrder(getRarityOrder(id) + 1);
}

int MonsterRarityManager::getLessRareId(int id) {
    return idAtOrder(getRarityOrder(id) - 1);
}

int MonsterRarityManager::getRarityOrder(const MonsterRarityTagVO& rarity) {
    return getRarityOrder(rarity.m_Name);
}

int MonsterRarityManager::getRarityOrder(int id) {
    const Ref<MonsterRarityTagVO> rarity = getRarity(id);
    return rarity ? getRarityOrder(*rarity) : -1;
}

int MonsterRarityManager::getRarityOrder(const std::string& name) {
    // The match is exact, including case.
    const auto found = std::ranges::find(s_RarityNamesInOrder, name);
    return found == s_RarityNamesInOrder.end() ? -1 : static_cast<int>(found - s_RarityNamesInOrder.begin());
}

std::string MonsterRarityManager::nameAgreeingWith(const std::string& name, const std::string& nounKey) {
    // The records hold the names as texts; the order leads back to the key whose forms the texts give.
    const int order = getRarityOrder(name);
    // The order can index the keys because `init` built the localized names from them in the same
    // sequence. An unknown name is returned unchanged.
    if (order < 0 || order >= std::ssize(rarities::kNamesInOrder)) return name;
    const std::string key = rarities::kNamesInOrder[order];
    const std::string form = LocalizationManager::keyForGender(key, nounKey);
    // Getting the same key back means there is no separate form for this noun, so the name already
    // fits.
    return form == key ? name : LocalizationManager::msg(form);
}

std::string MonsterRarityManager::sentenceNaming(const std::string& key, const std::string& name,
                                                 const std::string& nounKey) {
    const int order = getRarityOrder(name);
    if (order >= 0 && order < std::ssize(rarities::kNamesInOrder)) {
        const std::string whole = key + "_" + rarities::kNamesInOrder[order];
        // The check comes first so that a sentence without a text for this rarity falls through to
        // the general one below. An unknown name goes there directly.
        if (LocalizationManager::hasMsg(whole)) return LocalizationManager::msg(whole);
    }
    return LocalizationManager::msg(key, {LocalizationManager::labelInPhrase(nameAgreeingWith(name, nounKey))});
}

int MonsterRarityManager::getRarityIndex(const MonsterRarityTagVO& rarity) {
    return getRarityOrder(rarity) + 1;
}

int MonsterRarityManager::getRarityIndex(int id) {
    // An unknown id gives 0, just below the valid indexes, which start at 1.
    return getRarityOrder(id) + 1;
}

int MonsterRarityManager::getRarityIndex(const std::string& name) {
    return getRarityOrder(name) + 1;
}

int MonsterRarityManager::rarityCompare(const MonsterRarityTagVO& rarity, const MonsterRarityTagVO& reference) {
    // The size of the result is the number of steps between the two: orders 4 and 1 give 3. An
    // unknown rarity has order -1 and so ranks below the most common, and two unknown ones compare
    // as equal.
    return getRarityOrder(rarity) - getRarityOrder(reference);
}

int MonsterRarityManager::rarityCompare(int id, int referenceId) {
    return getRarityOrder(id) - getRarityOrder(referenceId);
}

int MonsterRarityManager::rarityCompare(const std::string& name, const std::string& referenceName) {
    return getRarityOrder(name) - getRarityOrder(referenceName);
}

}  // namespace driftkin
