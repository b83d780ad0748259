/*
 * Applies changes that the server has to confirm, and notes each in s_Grants with the figures of
 * its records before and after. The change takes effect locally at once; the grant carries a fresh
 * token, the parameters of the call and the player's id. A plain grant goes straight to exec,
 * while a reported one is marked as held until releaseReport brings its report. noteChanges and
 * takeBack use the same pairs of figures without a grant, so that a refused change can be undone.
 */
#include "managers/saves/SaveDataManager.h"

#include "engine/util/Utils.h"
#include "game/Globals.h"
#include "managers/saves/SaveDataState.h"
#include "wire/SaveFormat.h"

namespace driftkin {

using namespace saveData;

// Rewards that the server holds

namespace {

/// Applies the change and notes it as a reward whose call goes up with the uploads that hold its records: those that
/// wait to go up, or with `onlyWhatChanged`, of those, the ones whose figures the change changed and the root of the
/// player's save (a raid's results, whose report must ride with the mark of the raid that the root holds).
Grant& addGrant(const std::function<void()>& apply, const std::string& confirmation, ValueList params,
                bool onlyWhatChanged = false) {
    // The figures as the reward finds them, so that it can be taken back by its amounts should it not be given.
    std::unordered_map<const VEZObject*, Value> before;
    // All writable records are measured, because nobody knows yet which of them the change will
    // touch.
    for (const Ref<VEZObject>& record : SaveDataManager::registeredRecords()) {
        if (record->isReadWrite()) before.emplace(record.get(), record->figures());
    }
    if (apply) apply();
    Grant granted{.confirmation = confirmation,
                  .params = std::move(params),
                  .token = Utils::createUid(),
                  .playerId = Globals::playerID};
    const std::string rootPath = std::to_string(Globals::playerID);
    for (const Ref<VEZObject>& record : s_DirtyObjects.records()) {
        if (!record->isReadWrite()) continue;
        const auto found = before.find(record.get());
        // A record without an entry in `before` was created, or became writable, during the
        // change, so there is nothing to compare and it goes in as it is.
        if (onlyWhatChanged && found != before.end() && record->getFieldSpecification() != rootPath) {
            const Value after = record->figures();
            if (VEZObject::sameStoredValue(&found->second, &after)) continue;
        }
        granted.changes.emplace_back(record, record->unwrittenChanges());
        granted.shares.push_back({.record = record,
                                  .before = found == before.end() ? std::nullopt : std::optional(found->second),
                                  .after = record->figures()});
    }
    // The reference leads into s_Grants, so a caller must be done with it before it calls anything
    // that may alter that list.
    return s_Grants.emplace_back(std::move(granted));
}

}  // namespace

void SaveDataManager::grant(const std::function<void()>& apply, const std::string& confirmation, ValueList params) {
    // What changed before goes up on its own, so that what is left to write is the reward's alone.
    exec();
    addGrant(apply, confirmation, std::move(params));
    exec();
}

// Calls no exec: the grant stays held, with empty parameters, until releaseReport gets the token
// returned here, or dropReport removes it. This lets the caller work out the report after the
// change has been applied.
std::string SaveDataManager::grantReported(const std::function<void()>& apply, ReportRefused onRefused,
                                           ReportTaken onTaken) {
    Grant& granted = addGrant(apply, saveFormat::kRaidReport, {}, true);
    granted.onRefused = std::move(onRefused);
    granted.onTaken = std::move(onTaken);
    granted.held = true;
    return granted.token;
}

std::string SaveDataManager::reportChange(const std::string& key, std::function<void()> apply, ValueList report,
                                          ChangeRefused onRefused, ReportTaken onTaken) {
    // Shared, because the refusal callback is built before the notes are filled and may run long
    // after this function has returned.
    auto noted = std::make_shared<NotedChanges>();
    const std::string token =
        grantReported([&] { *noted = noteChanges(apply); },
                      [noted, onRefused = std::move(onRefused)](const std::string& refused, const std::string& why) {
                          // The caller's handler comes first, so that whatever it takes back is in
                          // place when exec runs.
                          if (onRefused) onRefused(refused, why, *noted);
                          exec();
                      },
                      std::move(onTaken));
    // These fields have to be set before releaseReport, whose exec may already work with the
    // grant. `apply` can be moved away only now, since the lambda above used it by reference.
    if (const auto granted = std::ranges::find(s_Grants, token, &Grant::token); granted != s_Grants.end()) {
        granted->key = key;
        granted->reapply = std::move(apply);
        granted->noted = std::move(noted);
    }
    releaseReport(token, std::move(report));
    return token;
}

bool SaveDataManager::awaitsReportOf(const std::string& key) {
    return std::ranges::any_of(
        s_Grants, [&key](const Grant& grant) { return grant.key == key && grant.playerId == Globals::playerID; });
}

void SaveDataManager::releaseReport(const std::string& token, ValueList report) {
    const auto found = std::ranges::find(s_Grants, token, &Grant::token);
    // A token that is already gone, for example after dropReport, is no error; nothing is sent for
    // it.
    if (found == s_Grants.end()) return;
    found->params = std::move(report);
    found->held = false;
    exec();
}

// Forgets the grant only. The changes that were applied with it stay in the records.
void SaveDataManager::dropReport(const std::string& token) {
    std::erase_if(s_Grants, [&token](const Grant& grant) { return grant.token == token; });
}

bool SaveDataManager::awaitsReport(const std::string& token) {
    return std::ranges::find(s_Grants, token, &Grant::token) != s_Grants.end();
}

bool SaveDataManager::awaitsARewardsAnswer() {
    return std::ranges::any_of(
        s_Grants, [](const Grant& grant) { return grant.playerId == Globals::playerID && grant.carriedBy != 0; });
}

bool SaveDataManager::awaitsConfirmation(const std::string& confirmation,
                                         const std::function<bool(const ValueList& params)>& matches) {
    // `matches` is asked only about grants with the same confirmation, so it may rely on the
    // layout of that call's parameters.
    return std::ranges::any_of(
        s_Grants, [&](const Grant& grant) { return grant.confirmation == confirmation && matches(grant.params); });
}

bool SaveDataManager::awaitsConfirmation(const VEZObject& record) {
    return std::ranges::any_of(
        s_Grants, [&](const Grant& grant) { return grant.playerId == Globals::playerID && grant.holds(record); });
}

// Measures the current player's writable records around `apply` and keeps those whose figures
// differ. Records that are deleted afterwards are left out. Shares name their records by path, not
// by reference, so takeBack looks up whichever record is registered there at that time.
SaveDataManager::NotedChanges SaveDataManager::noteChanges(const std::function<void()>& apply) {
    const std::string rootPath = std::to_string(Globals::playerID);
    const auto ofTheSave = [&rootPath](const VEZObject& record) {
        const std::string& path = record.getFieldSpecification();
        return record.isReadWrite() && (path == rootPath || VEZObject::isPathBelow(path, rootPath));
    };
    std::unordered_map<const VEZObject*, Value> before;
    for (const Ref<VEZObject>& record : registeredRecords()) {
        if (ofTheSave(*record)) before.emplace(record.get(), record->figures());
    }
    if (apply) apply();
    NotedChanges noted{.playerId = Globals::playerID};
    for (const Ref<VEZObject>& record : registeredRecords()) {
        if (!ofTheSave(*record) || record->getIsDeleted()) continue;
        Value after = record->figures();
        const auto found = before.find(record.get());
        if (found != before.end() && VEZObject::sameStoredValue(&found->second, &after)) continue;
        noted.shares.push_back({.path = record->getFieldSpecification(),
                                .before = found == before.end() ? std::nullopt : std::optional(found->second),
                                .after = std::move(after)});
    }
    return noted;
}

void SaveDataManager::takeBack(const NotedChanges& noted, const std::function<bool(const VEZObject& record)>& kept) {
    // Paths start at the player's own root, so notes made for another player have nothing to
    // correct in this save.
    if (noted.playerId != Globals::playerID) return;
    for (auto share = noted.shares.rbegin(); share != noted.shares.rend(); ++share) {
        const Ref<VEZObject> record = getObjectByHash(VEZObject::hashOfPath(share->path));
        if (!record || !record->isReadWrite() || record->isUnregistered() || record->getIsDeleted()) continue;
        // Without earlier figures, the change created the record, so it is taken back whole unless
        // `kept` speaks for it. With no `kept` given, it always is.
        if (!share->before) {
            if (!kept || !kept(*record)) record->takeBackCreation();
            continue;
        }
        record->takeBack(*share->before, share->after, {});
        // Once taking back leaves nothing unsaved, the record has no reason to stay among the
        // dirty ones.
        if (!record->hasChanges()) s_DirtyObjects.remove(*record);
    }
}

}  // namespace driftkin
