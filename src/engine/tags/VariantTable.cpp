/*
 * Keeps records findable by id and by the name they were loaded with.
 */
#include "engine/tags/VariantTable.h"

#include "managers/missions/ABTestManager.h"

namespace driftkin {

void VariantTableBase::put(DefsTag& tag) {
    // `try_emplace` keeps a name that `offer` stored earlier, so a later rename changes nothing.
    const std::string& storedName = m_StoredNames.try_emplace(&tag, tag.name).first->second;
    m_Lookup.put(tag.id, storedName, &tag);
}

void VariantTableBase::reset() {
    m_Lookup.clear();
    m_StoredNames.clear();
}

void VariantTableBase::offer(DefsTag& tag) {
    m_StoredNames[&tag] = tag.name;
    if (ABTestManager::finalizeTag(tag, *this)) put(tag);
}

}  // namespace driftkin
