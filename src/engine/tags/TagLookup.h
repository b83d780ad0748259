#pragma once

#include <unordered_map>

#include "platform/core/Core.h"

namespace driftkin {

/// Finds records by id and by name. A later record replaces an earlier one of the same key; an unknown key gives null.
template <class T>
class TagLookup {
public:
    void put(int id, const Ref<T>& tag) { m_ById[id] = tag; }
    void put(const std::string& name, const Ref<T>& tag) { m_ByName[name] = tag; }
    void put(int id, const std::string& name, const Ref<T>& tag) {
        put(id, tag);
        put(name, tag);
    }

    Ref<T> get(int id) const { return find(m_ById, id); }
    Ref<T> get(const std::string& name) const { return find(m_ByName, name); }

    void clear() {
        m_ById.clear();
        m_ByName.clear();
    }

private:
    template <class Key>
    static Ref<T> find(const std::unordered_map<Key, Ref<T>>& map, const Key& key) {
        const auto found = map.find(key);
        return found == map.end() ? Ref<T>() : found->second;
    }

    std::unordered_map<int, Ref<T>> m_ById;
    std::unordered_map<std::string, Ref<T>> m_ByName;
};

}  // namespace driftkin
