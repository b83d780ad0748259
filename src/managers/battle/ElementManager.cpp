/*
 * Keeps the element table in one sorted list and answers lookups and affinity questions by
 * scanning it. init fills the list, so it has to run before a query can find an element. A search
 * yields a position from 0, or -1 for a miss; the public index is one more, so a miss becomes 0,
 * and getElementByIndex turns that into null. Affinity questions look up the attacker and search
 * its lists for the defender's id.
 */
#include "managers/battle/ElementManager.h"

#include "engine/util/MathUtils.h"
#include "engine/vo/FilenameTagVO.h"
#include "managers/data/GlobalDataManager.h"
#include "managers/data/RegisterClassAliases.h"

namespace driftkin {

namespace {

constexpr char kElementsKey[] = "ElementManager.s_Elements";

bool s_Inited = false;
/// So short that searching it beats hashing.
std::vector<Ref<ElementVO>> s_Elements;

// The pointer is borrowed from s_Elements and must not be kept across another init, which replaces
// the list.
const ElementVO* find(int id) {
    for (const Ref<ElementVO>& element : s_Elements) {
        if (element->m_Id == id) return element.get();
    }
    return nullptr;
}

// The member pointer chooses the strong or the weak list. A null element lists nothing, so an
// unknown attacker comes out as neither strong nor weak.
bool lists(const ElementVO* element, std::vector<int> ElementVO::* list, int id) {
    return element && std::ranges::find(element->*list, id) != (element->*list).end();
}

// The empty check has to come first, because the range would otherwise run from 0 to -1.
int pickFrom(const ElementVO* element, std::vector<int> ElementVO::* list) {
    if (!element || (element->*list).empty()) return ElementManager::kElementIdNone;
    const std::vector<int>& ids = element->*list;
    return ids[MathUtils::randInRangeInt(0, static_cast<int>(ids.size()) - 1)];
}

// Gives kElementIdNone when the chain cannot go on, a value that can be passed back in as the next
// step's id.
int primaryStrongOf(int id) {
    const ElementVO* element = find(id);
    return element && !element->m_Strong.empty() ? element->m_Strong.front() : ElementManager::kElementIdNone;
}

// One search serves both ids and names. If two elements share a key, the first in sorted order
// wins.
template <class Key>
int positionOf(Key ElementVO::* field, const Key& key) {
    const auto found = std::ranges::find_if(s_Elements, [&](const auto& element) { return (*element).*field == key; });
    return found == s_Elements.end() ? -1 : static_cast<int>(found - s_Elements.begin());
}

}  // namespace

void ElementVO::describe(Members<ElementVO>& m) {
    m.field("m_Id", &ElementVO::m_Id)
        .field("m_Name", &ElementVO::m_Name)
        .field("m_AttackSoundId", &ElementVO::m_AttackSoundId)
        .field("m_AttackShaftFilename", &ElementVO::m_AttackShaftFilename)
        .field("m_AttackTipFilename", &ElementVO::m_AttackTipFilename)
        .field("m_AttackImpactSmallFilename", &ElementVO::m_AttackImpactSmallFilename)
        .field("m_AttackImpactMediumFilename", &ElementVO::m_AttackImpactMediumFilename)
        .field("m_AttackImpactLargeFilename", &ElementVO::m_AttackImpactLargeFilename)
        .field("m_Strong", &ElementVO::m_Strong)
        .field("m_Weak", &ElementVO::m_Weak);
}

void ElementManager::registerClassAliases() {
    RegisterClassAliases::add<ElementVO>("managers.vo.ElementVO");
    RegisterClassAliases::add<FilenameTagVO>("engine.vo.FilenameTagVO");
}

void ElementManager::init() {
    s_Elements = GlobalDataManager::getList<ElementVO>(kElementsKey);
    // False sorts before true, so the random element goes last whatever its name; the rest compare
    // by m_Name, not by the translated text. Equal names keep their order from the data, which
    // keeps the indices repeatable.
    std::ranges::stable_sort(s_Elements, {}, [](const Ref<ElementVO>& element) {
        return std::pair(element->m_Id == kRandomElementId, std::string_view(element->m_Name));
    });
    s_Inited = true;
}

bool ElementManager::inited() {
    return s_Inited;
}

Ref<ElementVO> ElementManager::getElement(int id) {
    return getElementByIndex(getIndex(id));
}

Ref<ElementVO> ElementManager::getElement(const std::string& name) {
    return getElementByIndex(getIndex(name));
}

int ElementManager::nameToId(const std::string& name) {
    const Ref<ElementVO> element = getElement(name);
    return element ? element->m_Id : kElementIdNone;
}

std::string ElementManager::idToName(int id) {
    const ElementVO* element = find(id);
    return element ? element->m_Name : kElementNameNone;
}

int ElementManager::getIndex(int id) {
    return getPositionOfElement(id) + 1;
}

int ElementManager::getIndex(const std::string& name) {
    return getPositionOfElement(name) + 1;
}

// With three elements, indices 1 to 3 reach slots 0 to 2, while 0 and 4 give null.
Ref<ElementVO> ElementManager::getElementByIndex(int index) {
    return index >= 1 && index <= std::ssize(s_Elements) ? s_Elements[index - 1] : nullptr;
}

int ElementManager::getPositionOfElement(int id) {
    return positionOf(&ElementVO::m_Id, id);
}

int ElementManager::getPositionOfElement(const std::string& name) {
    return positionOf(&ElementVO::m_Name, name);
}

// The ids come out in the sorted order of the list.
std::vector<int> ElementManager::getAllIds() {
    std::vector<int> ids;
    for (const Ref<ElementVO>& element : s_Elements) {
        if (element->m_Id != kWildCardElementId && element->m_Id != kRandomElementId) ids.push_back(element->m_Id);
    }
    return ids;
}

// The strong list is checked first, so a defender in both lists takes double damage. One in
// neither list, or an unknown attacker, gives the normal multiplier of 1.
double ElementManager::getElementMultiplier(int attackerId, int defenderId) {
    const ElementVO* attacker = find(attackerId);
    if (lists(attacker, &ElementVO::m_Strong, defenderId)) return kDamageStrong;
    return lists(attacker, &ElementVO::m_Weak, defenderId) ? kDamageWeak : kDamageNormal;
}

bool ElementManager::isStrongAttack(int attackerId, int defenderId) {
    return lists(find(attackerId), &ElementVO::m_Strong, defenderId);
}

bool ElementManager::isWeakAttack(int attackerId, int defenderId) {
    return lists(find(attackerId), &ElementVO::m_Weak, defenderId);
}

// If the first strong elements run 1, 2, 3, 4, then 4 is complementary to 1. Only the front entry
// of each strong list counts, so the order of those lists in the data matters.
bool ElementManager::isComplementary(int attackerId, int defenderId) {
    return defenderId == primaryStrongOf(primaryStrongOf(primaryStrongOf(attackerId)));
}

// Neutral also requires different ids, so it cannot hold together with same. Complementary is
// tested on its own and may hold for a pair that is also neutral. kElementCompareNone and unknown
// codes give false.
bool ElementManager::elementCompare(int firstId, int comparison, int secondId) {
    switch (comparison) {
        case kElementCompareStrong: return isStrongAttack(firstId, secondId);
        case kElementCompareWeak: return isWeakAttack(firstId, secondId);
        case kElementCompareSame: return firstId == secondId;
        case kElementCompareNeutral:
            return firstId != secondId && !isWeakAttack(firstId, secondId) && !isStrongAttack(firstId, secondId);
        case kElementCompareComplementary: return isComplementary(firstId, secondId);
        default: return false;
    }
}

// Weak describes the opponent, so the pick comes from this element's strong list;
// getStrongOpponentId does the reverse.
int ElementManager::getWeakOpponentId(int id) {
    return pickFrom(find(id), &ElementVO::m_Strong);
}

int ElementManager::getStrongOpponentId(int id) {
    return pickFrom(find(id), &ElementVO::m_Weak);
}

}  // namespace driftkin
