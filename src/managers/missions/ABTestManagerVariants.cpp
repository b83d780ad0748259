#include "managers/missions/ABTestManager.h"

#include "engine/tags/VariantTable.h"
#include "game/Globals.h"

namespace driftkin {

namespace {

/// A filed record and the table that it belongs to.
struct ABTestPair {
    Ref<DefsTag> m_Tag;
    VariantTableBase* m_Table = nullptr;
};

/// Under this group a test files the records that its variants replace.
constexpr int kReplacedGroup = 0;

/// By test, then by group.
std::map<int, std::map<int, std::vector<ABTestPair>>> s_Filed;

void putVariant(const ABTestPair& variant, const std::vector<ABTestPair>& replaced) {
    variant.m_Table->put(*variant.m_Tag);
    // One test may vary several tables, whose ids have nothing to do with one another.
    const auto base = std::ranges::find_if(replaced, [&variant](const ABTestPair& pair) {
        return pair.m_Table == variant.m_Table && pair.m_Tag->id == variant.m_Tag->id;
    });
    if (base != replaced.end()) variant.m_Table->replaceInList(*base->m_Tag, *variant.m_Tag);
}

}  // namespace

bool ABTestManager::finalizeTag(DefsTag& tag, VariantTableBase& table) {
    const Ref<DefsTag> present = table.findById(tag.id);
    if (tag.m_AbTestId > 0) {
        s_Filed[tag.m_AbTestId][tag.m_AbTestGroupId].push_back({&tag, &table});
        // Another group's variant must not be taken for the base record, or a change of group would bring it back.
        if (present && present->m_AbTestId == 0) s_Filed[tag.m_AbTestId][kReplacedGroup].push_back({present, &table});
    } else if (present && present->m_AbTestId > 0) {
        s_Filed[present->m_AbTestId][kReplacedGroup].push_back({&tag, &table});
    }
    const bool isBase = tag.m_AbTestId == 0 && tag.m_AbTestGroupId == 0;
    return isBase || (tag.m_AbTestId == Globals::m_AbTestId && tag.m_AbTestGroupId == Globals::m_AbTestGroupId);
}

void ABTestManager::replaceTags(int testId, int testGroup) {
    for (auto& [test, groups] : s_Filed) {
        for (const ABTestPair& base : groups[kReplacedGroup]) base.m_Table->put(*base.m_Tag);
    }
    if (testGroup <= 0) return;
    auto& groups = s_Filed[testId];
    for (const ABTestPair& variant : groups[testGroup]) putVariant(variant, groups[kReplacedGroup]);
}

}  // namespace driftkin
