#pragma once

#include <map>
#include <utility>
#include <vector>

#include "platform/core/Value.h"

namespace driftkin {

namespace display {
class MovieClip;
}

/// The rows of a list of records that carry an `m_Id`, one row for each id, as the chat lists keep them.
namespace rows {

/// The records of type T in a bound list, in order and at most `most` of them; anything else in it is passed over.
template <class T>
std::vector<Ref<T>> recordsOf(const Value& list, std::size_t most) {
    std::vector<Ref<T>> records;
    if (!list.isList()) return records;
    for (const Value& each : list.list()) {
        if (records.size() == most) break;
        if (const auto record = each.object<T>()) records.push_back(record);
    }
    return records;
}

/// Keeps one row for each shown record: the row of a record still shown stays as it is, the others go through
/// `remove`, and each new record gets one from `create`. Says whether any row came or went.
template <class T, class Create, class Remove>
bool keepOnePerId(const std::vector<Ref<T>>& shown, std::map<int, Ref<display::MovieClip>>& byId, Create&& create,
                  Remove&& remove) {
    std::map<int, Ref<display::MovieClip>> kept;
    for (const auto& record : shown) {
        const auto found = byId.find(record->m_Id);
        if (found == byId.end()) continue;
        kept.insert(*found);
        byId.erase(found);
    }
    bool changed = !byId.empty();
    for (const auto& [id, row] : std::exchange(byId, {})) remove(*row);
    for (const auto& record : shown) {
        if (kept.contains(record->m_Id)) continue;
        kept[record->m_Id] = create(*record);
        changed = true;
    }
    byId = std::move(kept);
    return changed;
}

}  // namespace rows
}  // namespace driftkin
