/*
 * Keeps the tables through which the save code finds live records and the functions tied to a
 * class: factories, merge functions and version upgrades. A record is filed under two hashes, the
 * current and the older kind, and leaves both tables when it is unregistered. Lookups by hash,
 * class or label give null when nothing is found, so callers have to test the result. Changed
 * records are collected in a shared set of dirty records, which the code for rewards reads too.
 */
#include "managers/saves/SaveDataManager.h"

#include "game/Debug.h"
#include "managers/saves/SaveDataState.h"

namespace driftkin {

using namespace saveData;

namespace {

using RecordsByHash = std::unordered_map<std::string, Ref<VEZObject>>;

// Rises with each saveDirty call on a writable record, even one that was dirty already, so two
// readings tell whether anything was marked in between.
int s_ChangeCount = 0;

std::unordered_map<std::uint32_t, SaveDataManager::RecordFactory> s_ClassDefinitions;
std::map<std::pair<std::uint32_t, std::string>, SaveDataManager::MergeFunction> s_ServerChangeMerges;
RecordsByHash s_VEZObjectsByHash;
RecordsByHash s_VEZObjectsByOldHash;

Ref<VEZObject> findIn(const RecordsByHash& records, const std::string& hash) {
    const auto found = records.find(hash);
    return found == records.end() ? nullptr : found->second;
}

/// By now the hash may belong to a record that took this one's place.
void eraseFrom(RecordsByHash& records, const std::string& hash, const VEZObject& record) {
    if (findIn(records, hash).get() == &record) records.erase(hash);
}

// A stored object without a version counts as the default version, so that an upgrade step can
// still match it.
std::string versionOf(const ValueMap& object) {
    const Value& version = object[VEZObject::kFieldLabelVersion];
    return version.isNull() ? VEZObject::kDefaultVersion : version.asText();
}

}  // namespace

// The registry

void SaveDataManager::registerClassDefinition(std::uint32_t classNameHash, RecordFactory factory) {
    s_ClassDefinitions[classNameHash] = factory;
}

SaveDataManager::RecordFactory SaveDataManager::getClassDefinition(std::uint32_t classNameHash) {
    const auto found = s_ClassDefinitions.find(classNameHash);
    return found == s_ClassDefinitions.end() ? nullptr : found->second;
}

void SaveDataManager::registerSaveObject(VEZObject& record) {
    // The insert doubles as the test for duplicates: if the hash is taken, this throws before the
    // table of older hashes is touched.
    if (!s_VEZObjectsByHash.emplace(record.getFieldSpecificationHash(), record).second) {
        throw DuplicateSaveObject("duplicate registerSaveObject with field: " + record.getSaveObjectName());
    }
    // Overwrites without a test. If two records share an older hash, the later one is found, and
    // eraseFrom leaves it in place when the earlier one goes.
    s_VEZObjectsByOldHash[record.getOldFieldSpecificationHash()] = record;
}

void SaveDataManager::unregisterSaveObject(VEZObject& record) {
    eraseFrom(s_VEZObjectsByHash, record.getFieldSpecificationHash(), record);
    eraseFrom(s_VEZObjectsByOldHash, record.getOldFieldSpecificationHash(), record);
    // A destroyed record's delete still goes up, unless its whole tree is dropped: the tree that replaces it may hold
    // that record again.
    if (record.getIsDeleted() && !record.isUnregistered()) return;
    s_DirtyObjects.remove(record);
    s_PendingWriteObjects.remove(record);
}

Ref<VEZObject> SaveDataManager::getObjectByHash(const std::string& pathHash) {
    return findIn(s_VEZObjectsByHash, pathHash);
}

std::vector<Ref<VEZObject>> SaveDataManager::registeredRecords() {
    // The list is a copy, so a caller may register or unregister records while walking it. Its
    // order is that of a hash table and means nothing.
    std::vector<Ref<VEZObject>> records;
    records.reserve(s_VEZObjectsByHash.size());
    for (const auto& [hash, record] : s_VEZObjectsByHash) records.push_back(record);
    return records;
}

Ref<VEZObject> SaveDataManager::getObjectByOldHash(const std::string& oldPathHash) {
    return findIn(s_VEZObjectsByOldHash, oldPathHash);
}

void SaveDataManager::saveDirty(VEZObject& record) {
    if (!record.isReadWrite()) return;
    s_DirtyObjects.add(record);
    ++s_ChangeCount;
}

int SaveDataManager::changeCount() {
    return s_ChangeCount;
}

// Fields that the server changes too

void SaveDataManager::addServerChangeMerge(std::uint32_t classNameHash, const std::string& label, MergeFunction merge) {
    s_ServerChangeMerges[{classNameHash, label}] = merge;
}

SaveDataManager::MergeFunction SaveDataManager::getServerChangeMerge(std::uint32_t classNameHash,
                                                                     const std::string& label) {
    const auto found = s_ServerChangeMerges.find(std::pair(classNameHash, label));
    return found == s_ServerChangeMerges.end() ? nullptr : found->second;
}

// Class versions

void SaveDataManager::addVersionUpgrade(std::uint32_t classNameHash, const std::string& oldVersion,
                                        UpgradeFunction upgrade) {
    s_VersionUpgrades[classNameHash].push_back({oldVersion, upgrade});
}

// Within a round, each step sees the version that the step before it set: with steps from "1" and
// from "2" registered in that order, an object at "1" reaches "3" in one round. Steps registered
// the other way round need two. The limit on rounds ends the loop when no step leads to the
// target; the object then keeps whatever the steps did to it.
void SaveDataManager::upgradeData(std::uint32_t classNameHash, const std::string& targetVersion, ValueMap& object) {
    for (int tries = 0; tries < kMaxUpgradeTries && versionOf(object) != targetVersion; ++tries) {
        for (const VersionUpgradeFunction& step : s_VersionUpgrades[classNameHash]) {
            if (step.m_OldVersion == versionOf(object)) step.m_Function(object);
        }
    }
    if (versionOf(object) != targetVersion) Debug::log(fmt::format("Unable to upgrade data: {}", classNameHash));
}

}  // namespace driftkin
