#pragma once

// What the save manager's files share: the records that wait to go up or for an answer, the rewards that the server
// holds, the loads on their way, and what `SaveDataManager::init` resets.

#include "managers/saves/SaveDataManager.h"

#include <algorithm>
#include <cstdint>
#include <map>
#include <memory>
#include <optional>
#include <set>
#include <string>
#include <unordered_map>
#include <utility>
#include <vector>

namespace driftkin::saveData {

/// Records in the order of their arrival, each at most once; for the records that await an answer, with the number
/// of the latest upload that carried each.
class RecordList {
public:
    void add(VEZObject& record, int upload = 0) {
        const auto [member, added] = m_Members.try_emplace(&record, upload);
        if (added) {
            m_Records.emplace_back(record);
        } else {
            member->second = upload;
        }
    }

    void remove(VEZObject& record) {
        if (m_Members.erase(&record) > 0) std::erase(m_Records, Ref<VEZObject>(record));
    }

    bool empty() const { return m_Records.empty(); }
    bool contains(const VEZObject& record) const { return m_Members.contains(&record); }
    /// The number of the latest upload that carried the record, or 0.
    int uploadOf(const VEZObject& record) const {
        const auto member = m_Members.find(&record);
        return member == m_Members.end() ? 0 : member->second;
    }
    const std::vector<Ref<VEZObject>>& records() const { return m_Records; }

    std::vector<Ref<VEZObject>> takeAll() {
        m_Members.clear();
        return std::exchange(m_Records, {});
    }

    /// Takes the records whose latest upload is that one or an earlier one, with the number of that upload.
    std::vector<std::pair<Ref<VEZObject>, int>> takeUpTo(int upload) {
        std::vector<std::pair<Ref<VEZObject>, int>> taken;
        std::erase_if(m_Records, [&](const Ref<VEZObject>& record) {
            const auto member = m_Members.find(record.get());
            if (member->second > upload) return false;
            taken.emplace_back(record, member->second);
            m_Members.erase(member);
            return true;
        });
        return taken;
    }

private:
    std::vector<Ref<VEZObject>> m_Records;
    std::unordered_map<const VEZObject*, int> m_Members;
};

/// A reward that the server holds, applied to the save, with the call that marks it given on the server.
struct Grant {
    std::string confirmation;
    ValueList params;
    /// Names this giving of the reward to the server, which marks it given once, whichever upload that carries the
    /// call is stored first.
    std::string token;
    /// Whose save holds it.
    std::int64_t playerId = 0;
    /// What the reward changed, record by record.
    std::vector<std::pair<Weak<VEZObject>, VEZObject::ChangeBits>> changes;
    /// The same records' figures as the reward found them (none for a record that it made) and as it left them, so
    /// that a reward that is not given can be taken back by its amounts, whatever else changed the records since.
    struct Share {
        Weak<VEZObject> record;
        std::optional<Value> before;
        Value after;
    };
    std::vector<Share> shares;
    /// The number of the latest upload that carries the call; 0 while it waits for the next one.
    int carriedBy = 0;
    /// Every upload that carries the call and has not been answered yet. Each holds the whole reward, so the first of
    /// them that the server stores gives it, even when a later one carries the call again.
    std::vector<int> carriers;
    /// A raid's report: a refusal goes to `onRefused`, which takes the results back, and a reload that finds its
    /// fields overtaken keeps it, since the raid is settled by the report whatever figures the save holds.
    SaveDataManager::ReportRefused onRefused;
    /// Hears that an upload that held the report was stored.
    SaveDataManager::ReportTaken onTaken;
    /// For the report of a change (`SaveDataManager::reportChange`): what names it, the change, and what it did.
    std::string key;
    std::function<void()> reapply;
    std::shared_ptr<SaveDataManager::NotedChanges> noted;
    /// While set, neither its records nor its call go up: a raid's report that is still being written.
    bool held = false;

    bool holds(const VEZObject& record) const {
        return std::ranges::any_of(changes, [&](const auto& change) { return change.first.get() == &record; });
    }

    /// Whether the records that hold the reward are still those of the player's tree, to go up.
    bool intact() const {
        return std::ranges::all_of(changes, [](const auto& change) {
            const Ref<VEZObject> record = change.first.lock();
            return record && !record->isUnregistered();
        });
    }
};

struct VersionUpgradeFunction {
    std::string m_OldVersion;
    SaveDataManager::UpgradeFunction m_Function;
};

extern std::uint32_t s_AppVersion;

extern std::unordered_map<std::uint32_t, std::vector<VersionUpgradeFunction>> s_VersionUpgrades;

/// Records with changes that have not been written yet.
extern RecordList s_DirtyObjects;
/// Records whose entries await the server's confirmation.
extern RecordList s_PendingWriteObjects;

/// In the order in which they were given.
extern std::vector<Grant> s_Grants;

/// A load asked for, with the channel's count of purges when it was asked: a purge since then dropped it.
struct PendingLoad {
    Callback<void()> onComplete;
    int purgeCount = 0;
    /// Nobody wants it any more: its answer is dropped when it comes.
    bool cancelled = false;
};
extern std::map<std::int64_t, PendingLoad> s_CompleteFunctions;
extern std::set<std::string> s_BadBlobs;

}  // namespace driftkin::saveData
