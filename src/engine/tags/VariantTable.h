#pragma once

#include <unordered_map>

#include "engine/tags/DefsTag.h"
#include "engine/tags/TagLookup.h"

namespace driftkin {

/// A table of definitions as `ABTestManager` sees it. It is remembered by address, so it must be a static.
class VariantTableBase {
public:
    VariantTableBase() = default;
    VariantTableBase(const VariantTableBase&) = delete;
    VariantTableBase& operator=(const VariantTableBase&) = delete;
    virtual ~VariantTableBase() = default;

    /// The record that applies under this id, or null.
    Ref<DefsTag> findById(int id) const { return m_Lookup.get(id); }
    /// Makes a record of this table the one that applies under its id and its stored name.
    void put(DefsTag& tag);
    /// Gives `replacement` the position of `old` in the list, if that is listed.
    virtual void replaceInList(DefsTag& old, DefsTag& replacement) = 0;

protected:
    void reset();
    /// Files the record with `ABTestManager`, and enters it if it applies to the player.
    void offer(DefsTag& tag);
    Ref<DefsTag> findByName(const std::string& name) const { return m_Lookup.get(name); }

private:
    TagLookup<DefsTag> m_Lookup;
    // An owner may translate `name` after loading, but lookups stay keyed by the name in the file.
    std::unordered_map<const DefsTag*, std::string> m_StoredNames;
};

/// A list of definitions whose lookups hold the base records and the variants of the player's A/B test group.
template <class T>
class VariantTable : public VariantTableBase {
public:
    /// The last applying record of an id or a name wins.
    void load(std::vector<Ref<T>> tags) {
        reset();
        m_List = std::move(tags);
        for (const Ref<T>& tag : m_List) offer(*tag);
    }

    /// Every record in file order, variants of other groups included.
    const std::vector<Ref<T>>& list() const { return m_List; }
    Ref<T> get(int id) const { return refCast<T>(findById(id)); }
    Ref<T> get(const std::string& name) const { return refCast<T>(findByName(name)); }

    void replaceInList(DefsTag& old, DefsTag& replacement) override {
        for (Ref<T>& tag : m_List) {
            if (tag.get() != &old) continue;
            tag = &static_cast<T&>(replacement);
            return;
        }
    }

private:
    std::vector<Ref<T>> m_List;
};

}  // namespace driftkin
