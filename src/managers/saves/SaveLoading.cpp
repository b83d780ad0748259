#include "managers/saves/SaveDataManager.h"

#include "game/Debug.h"
#include "game/Globals.h"
#include "managers/network/TransactionManager.h"
#include "managers/saves/SaveDataState.h"
#include "managers/saves/SaveTreeLoader.h"
#include "wire/SaveFormat.h"

#include <utility>

namespace driftkin {

using namespace saveData;

namespace {

/// A row that a newer client stored may be sound, and only unknown to this one.
void noteBadBlob(const StoredRow& row) {
    if (row.appVersion > s_AppVersion) return;
    Debug::log(fmt::format("onIo2LoadComplete BADBLOB fieldSpec: {} fieldSpecNameHash: {} local/blob version ({}/{})",
                           row.path, row.storedPathHash, s_AppVersion, row.appVersion));
    s_BadBlobs.insert(row.storedPathHash);
}

Value rowsOf(const Value& item) {
    return item[1];
}

std::int64_t playerIdOf(const Value& item) {
    return item[2].asInt64();
}

/// What the server added to the answer that loaded the session's own save, until it is taken: the losses that it
/// counted for this device, and the raids whose loss this device's own reports counted.
Value s_LoadNotes;
Value s_LossesTakenAtLoad;

void onIo2LoadCompleteEvent(const Value& item) {
    // Taken out first, because the callback may ask for the same player again.
    const auto request = s_CompleteFunctions.extract(playerIdOf(item));
    if (!request) throw std::runtime_error(fmt::format("UNKNOWN PLAYER ID: {}", playerIdOf(item)));
    if (request.mapped().cancelled) return;
    if (playerIdOf(item) == Globals::playerID) {
        s_LoadNotes = item[3];
        s_LossesTakenAtLoad = item[4];
    }
    SaveDataManager::onIo2LoadComplete(request.mapped().onComplete, item);
}

void requestLoad(const char* serviceName, std::int64_t playerId, Callback<void()> onComplete, ValueList params) {
    if (playerId < 0) throw std::invalid_argument("-1 playerid");
    if (const auto pending = s_CompleteFunctions.find(playerId); pending != s_CompleteFunctions.end()) {
        // The load on its way answers this request too; a second one would come back to nobody.
        if (pending->second.cancelled && pending->second.purgeCount == TransactionManager::s_PurgeAllCount) {
            pending->second = {std::move(onComplete), TransactionManager::s_PurgeAllCount};
            return;
        }
        Debug::log(fmt::format("replacing loadPersistentData callback for playerId: {}", playerId));
    }
    s_CompleteFunctions[playerId] = {std::move(onComplete), TransactionManager::s_PurgeAllCount};
    TransactionManager::queueCall(serviceName, &onIo2LoadCompleteEvent, std::move(params));
}

}  // namespace

// Loading

Value SaveDataManager::acceptedVersions() {
    return listOf(kOldVersion, kVersion);
}

void SaveDataManager::loadMainPlayerData(std::int64_t playerId, Callback<void()> onComplete, bool firstInTheRun) {
    requestLoad(saveFormat::kLoadMain, playerId, std::move(onComplete),
                firstInTheRun ? listOf(acceptedVersions(), true) : listOf(acceptedVersions()));
}

void SaveDataManager::loadPvpPlayerData(std::int64_t playerId, Callback<void()> onComplete) {
    requestLoad(saveFormat::kLoadPvp, playerId, std::move(onComplete), listOf(playerId, acceptedVersions()));
}

void SaveDataManager::loadLeaderboardPlayerData(std::int64_t playerId, Callback<void()> onComplete) {
    requestLoad(saveFormat::kLoadLeaderboard, playerId, std::move(onComplete), listOf(playerId, acceptedVersions()));
}

void SaveDataManager::cancelLoad(std::int64_t playerId) {
    if (const auto pending = s_CompleteFunctions.find(playerId); pending != s_CompleteFunctions.end()) {
        pending->second.onComplete = nullptr;
        pending->second.cancelled = true;
    }
}

bool SaveDataManager::isLoadPending(std::int64_t playerId) {
    const auto found = s_CompleteFunctions.find(playerId);
    return found != s_CompleteFunctions.end() && found->second.purgeCount == TransactionManager::s_PurgeAllCount;
}

Value SaveDataManager::takeLoadNotes() {
    return std::exchange(s_LoadNotes, Value());
}

Value SaveDataManager::takeLossesTakenAtLoad() {
    return std::exchange(s_LossesTakenAtLoad, Value());
}

void SaveDataManager::onIo2LoadComplete(const Callback<void()>& onComplete, const Value& item) {
    Debug::log("SaveDataManager.onIo2LoadComplete");
    const std::vector<StoredRow> unattached = SaveTreeLoader::load(playerIdOf(item), rowsOf(item).list());
    if (playerIdOf(item) == Globals::playerID) std::ranges::for_each(unattached, noteBadBlob);
    if (onComplete) onComplete();
}

}  // namespace driftkin
