#include "managers/saves/SaveDataManager.h"

#include "engine/util/Utils.h"
#include "game/Debug.h"
#include "game/GameLoader.h"
#include "game/Globals.h"
#include "generated/io2/Io2Global.h"
#include "managers/network/TransactionManager.h"
#include "managers/saves/SaveDataState.h"
#include "managers/saves/SaveTreeLoader.h"
#include "platform/core/Clock.h"
#include "wire/Protocol.h"
#include "wire/SaveFormat.h"

#include <map>

namespace driftkin {

namespace saveData {

std::uint32_t s_AppVersion = 0;
std::unordered_map<std::uint32_t, std::vector<VersionUpgradeFunction>> s_VersionUpgrades;
RecordList s_DirtyObjects;
RecordList s_PendingWriteObjects;
std::vector<Grant> s_Grants;
std::map<std::int64_t, PendingLoad> s_CompleteFunctions;
std::set<std::string> s_BadBlobs;

}  // namespace saveData

using namespace saveData;

namespace {

constexpr int kMillisPerSecond = 1000;

bool s_Inited = false;
std::int64_t s_LastTime = 0;
/// Uploads refused one after the other.
int s_RefusedUploads = 0;
/// Uploads refused in all.
int s_RefusalCount = 0;
/// While set, the server has changed the save and this game has not yet seen the server's values (see `holdUploads`).
bool s_UploadsHeld = false;
/// The number of the latest upload written.
int s_Uploads = 0;

/// Whether the upload of that number holds any of the reward's figures: it must carry the reward's call as well, or a
/// save that the server stores would hold the reward while the server still holds it as waiting.
bool holdsFiguresOf(int upload, const Grant& grant) {
    return std::ranges::any_of(grant.changes, [upload](const auto& change) {
        const Ref<VEZObject> record = change.first.lock();
        return record && s_PendingWriteObjects.uploadOf(*record) == upload;
    });
}

/// Takes the reward back by its amounts: what it added leaves the figures, and whatever else changed them since (the
/// player's own play, other rewards of the same upload) stays, to go up with the next upload. The fields that the
/// server's values overtook keep those values. A reward of a tree that has been dropped is gone with that tree.
void takeBack(const Grant& grant, const std::unordered_map<const VEZObject*, VEZObject::ChangeBits>& overtaken = {}) {
    for (auto share = grant.shares.rbegin(); share != grant.shares.rend(); ++share) {
        const Ref<VEZObject> record = share->record.lock();
        if (!record || record->isUnregistered() || record->getIsDeleted()) continue;
        if (!share->before) {
            record->takeBackCreation();
            continue;
        }
        const auto found = overtaken.find(record.get());
        record->takeBack(*share->before, share->after,
                         found == overtaken.end() ? VEZObject::ChangeBits() : found->second);
        if (!record->hasChanges()) s_DirtyObjects.remove(*record);
    }
}

bool waitsForRecords(const Grant& grant) {
    return std::ranges::any_of(grant.changes, [](const auto& change) {
        const Ref<VEZObject> record = change.first.lock();
        return record && s_DirtyObjects.contains(*record);
    });
}

/// A reward whose call goes up again, with a record of it that changed since, goes up whole: its records that await
/// the answer of an earlier upload go again too. Should that earlier upload be refused after the next one is stored,
/// the server would otherwise count the reward given with only part of it stored.
void rewriteWholeRewards() {
    for (const Grant& grant : s_Grants) {
        if (grant.playerId != Globals::playerID || grant.carriedBy == 0 || !waitsForRecords(grant)) continue;
        for (const auto& change : grant.changes) {
            const Ref<VEZObject> record = change.first.lock();
            if (record && s_PendingWriteObjects.contains(*record)) s_DirtyObjects.add(*record);
        }
    }
}

/// The calls of the rewards for the upload of that number, which holds entries or not: those that wait for an upload,
/// and those that an earlier upload carries whose figures this one holds again. The rewards of a save that the device
/// has left, and those whose records are gone, wait on the server instead.
ValueList writeConfirmations(int upload) {
    std::erase_if(s_Grants, [](const Grant& grant) {
        return grant.carriedBy == 0 && (grant.playerId != Globals::playerID || !grant.intact());
    });
    ValueList calls;
    for (Grant& grant : s_Grants) {
        if (grant.playerId != Globals::playerID || grant.held) continue;
        // A reward whose records could not be written waits for them, and so do its other records (see
        // `writeChanges`): the server must not count it given before the save that holds it.
        const bool carried = grant.carriedBy == 0 ? !waitsForRecords(grant) : holdsFiguresOf(upload, grant);
        if (!carried) continue;
        grant.carriedBy = upload;
        if (std::ranges::find(grant.carriers, upload) == grant.carriers.end()) grant.carriers.push_back(upload);
        calls.emplace_back(listOf(grant.confirmation, grant.params, grant.token));
    }
    return calls;
}

/// The records of the rewards that hold any of those records, which could not be written, and those of the raids'
/// reports that are held.
std::unordered_set<const VEZObject*> recordsHeldBackBy(const std::vector<Ref<VEZObject>>& unwritten) {
    std::unordered_set<const VEZObject*> held;
    for (const Grant& grant : s_Grants) {
        const bool holdsUnwritten =
            std::ranges::any_of(unwritten, [&](const Ref<VEZObject>& record) { return grant.holds(*record); });
        if (!grant.held && !holdsUnwritten) continue;
        for (const auto& change : grant.changes) held.insert(change.first.get());
    }
    return held;
}

/// The server refused the reward of that token: it was given by another upload, or is gone. Its changes are not to go
/// up, and the save is loaded again, so that the game no longer shows what the server did not give.
void dropRefusedGrant(const std::string& token) {
    const auto refused = std::ranges::find(s_Grants, token, &Grant::token);
    if (refused == s_Grants.end() || refused->onRefused) return;
    Debug::logError(fmt::format("the server did not give the reward of {}: it is taken back", refused->confirmation));
    const Grant taken = std::move(*refused);
    s_Grants.erase(refused);
    takeBack(taken);
    GameLoader::forceReload();
}

/// The server refused the raid's report of that token, and with it the upload that held the results: they are no
/// longer to go up, and the report's owner takes them back for the reason given.
void dropRefusedReport(const std::string& tokenAndWhy) {
    const std::size_t space = tokenAndWhy.find(' ');
    const std::string token = tokenAndWhy.substr(0, space);
    const auto refused = std::ranges::find(s_Grants, token, &Grant::token);
    if (refused == s_Grants.end() || !refused->onRefused) return;
    const SaveDataManager::ReportRefused onRefused = std::move(refused->onRefused);
    s_Grants.erase(refused);
    onRefused(token, space == std::string::npos ? std::string() : tokenAndWhy.substr(space + 1));
}

/// The reload that the server forced dropped these changes, the server having made its own: a reward that changed
/// any of them is dropped whole, with its call, and taken back by its amounts from its other fields, so that the
/// player's own changes of those stay. The calls of the others go up with the next upload. A field whose changes add
/// up keeps the reward's change within its merged value, so no reward that changes only such fields (as lunar is,
/// when a raid takes some) is dropped.
void keepIntactGrants(const std::unordered_map<const VEZObject*, VEZObject::ChangeBits>& overtaken) {
    std::vector<Grant> dropped;
    std::erase_if(s_Grants, [&](Grant& grant) {
        grant.carriedBy = 0;
        if (grant.onRefused) return false;
        const bool wasOvertaken = std::ranges::any_of(grant.changes, [&](const auto& change) {
            const auto found = overtaken.find(change.first.get());
            return found != overtaken.end() && (found->second & change.second).any();
        });
        if (wasOvertaken) dropped.push_back(std::move(grant));
        return wasOvertaken;
    });
    for (auto grant = dropped.rbegin(); grant != dropped.rend(); ++grant) takeBack(*grant, overtaken);
}

/// The record's entry, or nothing when its write throws; the error is reported.
std::optional<Value> tryToWrite(VEZObject& record) {
    std::optional<std::string> failure;
    try {
        return record.writeToObject();
    } catch (const std::exception& error) {
        failure = error.what();
    } catch (...) {
        failure = "an exception that is not an error";
    }
    Debug::logError(fmt::format("{} could not be written: {}", record.getFieldSpecification(), *failure));
    return std::nullopt;
}

void sendBadBlobs() {
    if (s_BadBlobs.empty()) return;
    const ValueList hashes(s_BadBlobs.begin(), s_BadBlobs.end());
    s_BadBlobs.clear();
    TransactionManager::queue(saveFormat::kBadBlobs, &SaveDataManager::onIo2BadBlobs, hashes);
}

}  // namespace

void SaveDataManager::init() {
    Io2Global::init();
    s_VersionUpgrades.clear();
    s_CompleteFunctions.clear();
    s_BadBlobs.clear();
    s_RefusedUploads = 0;
    s_UploadsHeld = false;
    s_AppVersion = Utils::packVersion(Globals::s_BuildIdentifier);
    s_Inited = true;
}

bool SaveDataManager::inited() {
    return s_Inited;
}

// Uploading

void SaveDataManager::update() {
    const std::int64_t now = Clock::millis();
    if (now - s_LastTime < kSaveInterval) return;
    s_LastTime = now;
    exec();
    sendBadBlobs();
}

namespace {

/// The raids' losses that the device says it heard, by player and raid, each with the last upload that said so (0 while
/// none that may still be stored did).
std::map<std::pair<std::int64_t, std::string>, int> s_LossesHeard;

/// A loss heard of the session's player that no upload on its way names: it makes an upload of its own, or the loss
/// would be named again at every load until the player's next change goes up.
bool aLossHeardWaits() {
    return std::ranges::any_of(
        s_LossesHeard, [](const auto& heard) { return heard.first.first == Globals::playerID && heard.second == 0; });
}

/// The losses heard of the session's player that the upload of that number names, each once: those that no upload on
/// its way names first, then the others, no more than the server takes in one upload. Those left go up with the next
/// ones.
ValueList writeLossesHeard(int upload) {
    ValueList heard;
    for (const bool onItsWay : {false, true}) {
        for (auto& [loss, carriedBy] : s_LossesHeard) {
            if (heard.size() >= saveFormat::kMostLossesHeardPerUpload) return heard;
            // Those that this upload names already are on their way in it by the second turn.
            if (loss.first != Globals::playerID || (carriedBy != 0) != onItsWay || carriedBy == upload) continue;
            heard.emplace_back(loss.second);
            carriedBy = upload;
        }
    }
    return heard;
}

bool queueUpload(bool evenWhileHeld) {
    using Self = SaveDataManager;
    rewriteWholeRewards();
    ValueList entries = Self::writeChanges();
    const bool waiting =
        std::ranges::any_of(s_Grants, [](const Grant& grant) { return grant.carriedBy == 0 && !grant.held; });
    if (entries.empty() && waiting) ++s_Uploads;
    ValueList confirmations = waiting || !entries.empty() ? writeConfirmations(s_Uploads) : ValueList();
    const bool heardAlone = entries.empty() && confirmations.empty() && aLossHeardWaits();
    if (entries.empty() && confirmations.empty() && !heardAlone) return false;
    // A held upload is written and never sent: its records and calls wait as those of a dropped batch do, and the
    // merge with the server's save takes them back.
    if (s_UploadsHeld && !evenWhileHeld) return false;
    if (heardAlone) ++s_Uploads;
    ValueList heard = writeLossesHeard(s_Uploads);
    ValueList params = listOf(s_AppVersion, Self::kVersion, std::move(entries));
    if (!confirmations.empty() || !heard.empty()) params.emplace_back(std::move(confirmations));
    if (!heard.empty()) params.emplace_back(std::move(heard));
    TransactionManager::queueCall(
        saveFormat::kSave, [upload = s_Uploads](const Value& item) { Self::onUploadAnswered(upload, item); },
        std::move(params));
    return true;
}

}  // namespace

bool SaveDataManager::exec() {
    return queueUpload(false);
}

bool SaveDataManager::execMerged() {
    return queueUpload(true);
}

bool SaveDataManager::uploadTheRest() {
    // With nothing on its way, an upload that still awaits its answer lost its batch.
    for (const Ref<VEZObject>& record : s_PendingWriteObjects.takeAll()) s_DirtyObjects.add(*record);
    for (Grant& grant : s_Grants) grant.carriedBy = 0;
    for (auto& [loss, carriedBy] : s_LossesHeard) carriedBy = 0;
    return exec();
}

// A record that cannot be written costs only itself and the reward that it holds, if it holds one: they keep their
// changes for the next upload, the error is reported, and the other records go up as they are.
ValueList SaveDataManager::writeChanges() {
    std::vector<std::pair<Ref<VEZObject>, Value>> written;
    std::vector<Ref<VEZObject>> unwritten;
    for (const Ref<VEZObject>& record : s_DirtyObjects.takeAll()) {
        if (!record->isReadWrite()) {
            record->clearModifiedBits();
            continue;
        }
        if (std::optional<Value> entry = tryToWrite(*record)) {
            written.emplace_back(record, std::move(*entry));
        } else {
            unwritten.push_back(record);
        }
    }
    const std::unordered_set<const VEZObject*> heldBack = recordsHeldBackBy(unwritten);
    ValueList entries;
    for (auto& [record, entry] : written) {
        if (heldBack.contains(record.get())) {
            unwritten.push_back(record);
            continue;
        }
        if (entries.empty()) ++s_Uploads;
        entries.push_back(std::move(entry));
        s_PendingWriteObjects.add(*record, s_Uploads);
        record->saveWritePending(s_Uploads);
    }
    for (const Ref<VEZObject>& record : unwritten) s_DirtyObjects.add(*record);
    return entries;
}

int SaveDataManager::latestUpload() {
    return s_Uploads;
}

void SaveDataManager::forceIoWrite() {
    s_LastTime = 0;
}

void SaveDataManager::setNoSaveTimeInSecs(int seconds) {
    s_LastTime += std::int64_t{seconds} * kMillisPerSecond;
}

std::int64_t SaveDataManager::getLastSaveTime() {
    return s_LastTime;
}

void SaveDataManager::onIo2SaveComplete(const Value& item) {
    onUploadAnswered(s_Uploads, item);
}

void SaveDataManager::acknowledgeLossHeard(std::int64_t playerId, const std::string& raid) {
    s_LossesHeard.try_emplace({playerId, raid}, 0);
}

// Answers come in the order of their uploads, and an upload whose batch was dropped gets none. A record that a later
// upload carries again waits for that one's answer, since it holds everything that this one held.
void SaveDataManager::onUploadAnswered(int upload, const Value& item) {
    const bool refused = item[0].has(protocol::kItemError);
    // Said by an upload that is stored, a loss heard is known to the server; a later upload that said it again is
    // stored as well or refused, alike. Said by this one refused, or by an earlier one that got no answer, it goes up
    // again.
    for (auto heard = s_LossesHeard.begin(); heard != s_LossesHeard.end();) {
        if (heard->second == upload && !refused) {
            heard = s_LossesHeard.erase(heard);
            continue;
        }
        if (heard->second != 0 && heard->second <= upload) heard->second = 0;
        ++heard;
    }
    for (const auto& [record, carriedBy] : s_PendingWriteObjects.takeUpTo(upload)) {
        // A refused upload stored nothing, and one that was never answered may not have arrived: their records keep
        // what they had to send, and go up again with the next one.
        record->settleWrites(upload, !refused);
        if (refused || carriedBy != upload) {
            s_DirtyObjects.add(*record);
        } else {
            record->clearPendingBits();
            record->setSaveDataVersion(kVersion);
        }
    }
    // A record that a later upload carries again waits for that one's answer; what this one stored of it is known now,
    // for a reload that the server forces before that answer comes.
    for (const Ref<VEZObject>& record : s_PendingWriteObjects.records()) record->settleWrites(upload, !refused);
    // A reward is given once any upload that carried its call is stored, though a later one carries the call again:
    // that one finds the reward marked. Until then, the call goes the way of the latest upload that carried it.
    std::vector<std::pair<ReportTaken, std::string>> taken;
    std::erase_if(s_Grants, [&](Grant& grant) {
        const bool carried = std::ranges::find(grant.carriers, upload) != grant.carriers.end();
        std::erase_if(grant.carriers, [upload](int carrier) { return carrier <= upload; });
        if (!refused && carried) {
            if (grant.onTaken) taken.emplace_back(std::move(grant.onTaken), grant.token);
            return true;
        }
        if (grant.carriedBy == 0 || grant.carriedBy > upload) return false;
        grant.carriedBy = 0;
        return false;
    });
    if (refused) {
        ++s_RefusalCount;
        const std::string why = item[0][protocol::kItemError].asText();
        if (why.starts_with(saveFormat::kRewardRefused)) {
            dropRefusedGrant(why.substr(std::string_view(saveFormat::kRewardRefused).size()));
        }
        if (why.starts_with(saveFormat::kReportRefused)) {
            // The raid counts otherwise: an answer, not a failing connection.
            return dropRefusedReport(why.substr(std::string_view(saveFormat::kReportRefused).size()));
        }
        if (++s_RefusedUploads >= TransactionManager::kMaxRetriesBeforeReload) {
            s_RefusedUploads = 0;
            TransactionManager::reportFailedCall(fmt::format("{} was refused {} times in a row: {}", saveFormat::kSave,
                                                             TransactionManager::kMaxRetriesBeforeReload,
                                                             item[0][protocol::kItemError].asText()));
        }
        return;
    }
    s_RefusedUploads = 0;
    // Once the upload's own bookkeeping is done: a report's owner may change the save as it hears so.
    for (const auto& [onTaken, token] : taken) onTaken(token);
}

void SaveDataManager::holdUploads(bool held) {
    s_UploadsHeld = held;
}

bool SaveDataManager::uploadsHeld() {
    return s_UploadsHeld;
}

bool SaveDataManager::keepOwnChanges(const ValueList& rows) {
    std::unordered_map<std::string, Value> stored;
    for (const Value& row : rows) {
        StoredRow read = SaveTreeLoader::readRow(row);
        stored[read.path] = std::move(read.object);
    }
    // A reported change comes out before the player's own changes meet the server's values, and goes back in on top
    // of the merged figures, so that a later refusal takes back exactly what it did there.
    std::vector<std::pair<std::function<void()>, std::shared_ptr<NotedChanges>>> reported;
    for (const Grant& grant : s_Grants) {
        if (grant.reapply && grant.noted && grant.playerId == Globals::playerID) {
            reported.emplace_back(grant.reapply, grant.noted);
        }
    }
    for (auto change = reported.rbegin(); change != reported.rend(); ++change) {
        SaveDataManager::takeBack(*change->second);
    }
    std::vector<Ref<VEZObject>> changed = s_PendingWriteObjects.takeAll();
    for (const Ref<VEZObject>& record : s_DirtyObjects.takeAll()) changed.push_back(record);
    std::unordered_map<const VEZObject*, VEZObject::ChangeBits> overtaken;
    std::unordered_set<const VEZObject*> hadChanges;
    for (const Ref<VEZObject>& record : changed) {
        if (record->hasChanges()) hadChanges.insert(record.get());
        // A record that the server does not hold is the player's own, as a deleted one is.
        if (const auto found = stored.find(record->getFieldSpecification());
            found != stored.end() && !record->getIsDeleted()) {
            // A record changed again while its upload awaits the answer is in both lists: its second turn finds its
            // changes taken already, and must not clear what the first found overtaken.
            overtaken[record.get()] |= record->takeChangesTheServerMade(found->second);
        }
    }
    keepIntactGrants(overtaken);
    // The uploads that said so are taken as unstored too: the losses heard go up with the next.
    for (auto& [loss, carriedBy] : s_LossesHeard) carriedBy = 0;
    for (const Ref<VEZObject>& record : changed) {
        // Left without changes by the server's values or by a reward that was dropped, a record has nothing to send.
        const bool emptied = overtaken.contains(record.get()) || hadChanges.contains(record.get());
        if (emptied && !record->hasChanges() && !record->getIsDeleted()) continue;
        s_DirtyObjects.add(*record);
    }
    // Of the records that a reported change moved, the figures that add up and that the player did not change are
    // the server's now, which the change then goes back in on top of: left as this game last knew them, the change
    // would go up in place of what the server holds (medals that the other device won meanwhile).
    for (const auto& [reapply, noted] : reported) {
        for (const NotedChanges::Share& share : noted->shares) {
            const Ref<VEZObject> record = getObjectByHash(VEZObject::hashOfPath(share.path));
            const auto found = stored.find(share.path);
            if (record && found != stored.end() && record->isReadWrite() && !record->getIsDeleted()) {
                record->followServerAmounts(found->second);
            }
        }
    }
    for (const auto& [reapply, noted] : reported) *noted = noteChanges(reapply);
    return !s_DirtyObjects.empty() || !s_Grants.empty();
}

int SaveDataManager::refusedUploads() {
    return s_RefusalCount;
}

void SaveDataManager::onIo2BadBlobs(const Value&) {
    Debug::log("SaveDataManager.onIo2BadBlobs");
}

}  // namespace driftkin
