/*
 * Shares one built animation library among the requests for its path and makes movies from it. The
 * first request starts the transfer, whose bytes are built into a library that answers everyone
 * waiting; requests that come after that are answered by the next update. Each request gets its
 * own id, which counts as one reference until it is unloaded. Unloading only queues the id, and
 * update does the release, disposing of the library with its last reference.
 */
#include "managers/assets/TovinAssetManager.h"

#include <deque>

#include "game/Debug.h"
#include "managers/assets/AssetManager.h"
#include "platform/core/RunLoop.h"
#include "platform/desktop/Application.h"
#include "platform/scene/Scene.h"
#include "tovin/display/Library.h"
#include "tovin/display/LibraryLoader.h"
#include "tovin/display/Movie.h"
#include "tovin/executor/Executor.h"

namespace driftkin {
namespace {

using tovin::Library;
using tovin::Movie;

constexpr const char* kFallbackAnimNames[] = {"default", "idle", "idle0"};

/// The library of one path, and the requests that wait for it.
struct TovinLibraryVO : Object {
    struct Waiter {
        // Lets release drop the request of one id and leave the others waiting.
        int assetId;
        TovinLoadArgumentsVO request;
    };

    explicit TovinLibraryVO(std::string path) : m_RelativeFilePath(std::move(path)) {}

    void fetch();
    void build(const Bytes& bytes);
    void onBuilt(const Ref<Object>& library);
    void onBuildFailed(const std::string& reason);
    void onError(const LoadError& error);
    void release(int assetId);
    void leaveCache();

    std::string m_RelativeFilePath;
    // Null until the build succeeds, and null again once the last reference is gone.
    Ref<Library> m_Library;
    // One for each id handed out by addReference and not yet released, whether or not a request
    // waits under it.
    int m_RefCount = 0;
    std::deque<Waiter> m_PendingUpdates;
    // Valid only during the transfer. Build clears it first, so a release during the build does
    // not cancel a transfer that has already ended.
    int m_CancelKey = AssetManager::kInvalidCancelKey;
};

/// An answer from a library that was built before it was asked for.
struct TovinAssetPendingVO {
    Ref<TovinLibraryVO> entry;
    TovinLoadArgumentsVO request;
};

int s_AssetIdSeed = TovinAssetManager::kInvalidAssetId;
int s_NumTotalLoads = 0;
std::map<std::string, Ref<TovinLibraryVO>> s_LibraryCache;
std::map<int, Ref<TovinLibraryVO>> s_KeyToLibrary;
std::vector<int> s_DeferredUnloads;
std::deque<TovinAssetPendingVO> s_TriggeredLoads;

/// Guarded, so that one caller's fault neither passes for a failed load nor strands the other callers.
void deliver(const TovinLoadArgumentsVO& request, Library& library) {
    if (request.m_OnComplete) RunLoop::guard([&] { request.m_OnComplete(library); });
}

void TovinLibraryVO::fetch() {
    m_CancelKey =
        AssetManager::loadAsset(m_RelativeFilePath, {.m_OnComplete = completion(this, &TovinLibraryVO::build),
                                                     .m_OnError = completion(this, &TovinLibraryVO::onError)});
}

void TovinLibraryVO::build(const Bytes& bytes) {
    m_CancelKey = AssetManager::kInvalidCancelKey;
    const auto building = tovin::LibraryLoader::loadBytes(bytes, nullptr);
    building->succeeded.add(tovin::Executor::OnSuccess(completion(this, &TovinLibraryVO::onBuilt)));
    building->failed.add(tovin::Executor::OnFailure(completion(this, &TovinLibraryVO::onBuildFailed)));
}

void TovinLibraryVO::onBuilt(const Ref<Object>& library) {
    m_Library = refCast<Library>(library);
    // The ids may all have been released while the build ran, which release does not stop. Nobody
    // is left to dispose of the library later, so it goes at once.
    if (m_RefCount == 0) return std::exchange(m_Library, nullptr)->dispose();
    // The queue is emptied before the callbacks run. A callback that loads the same path finds the
    // library built and is answered by update, and one that unloads only queues its id, so the
    // library lasts through the loop.
    for (const Waiter& waiter : std::exchange(m_PendingUpdates, {})) deliver(waiter.request, *m_Library);
}

void TovinLibraryVO::onBuildFailed(const std::string& reason) {
    Debug::error("Could not load: " + m_RelativeFilePath + " because " + reason);
    // Drops the cached file, so that the next request does not build from the same bytes. The
    // error below leaves willRetry false, so onError also clears the waiters and the cache entry.
    AssetManager::deleteHttpCachedVersion(m_RelativeFilePath);
    onError({.path = m_RelativeFilePath, .text = reason});
}

void TovinLibraryVO::onError(const LoadError& error) {
    // A copy, because the queue may be cleared below and callbacks may add to it. When a retry
    // follows, the waiters stay queued and hear the later outcome too.
    const std::deque<Waiter> waiters = m_PendingUpdates;
    if (!error.willRetry) {
        // The ids stay valid until they are released, but the next request starts afresh.
        m_CancelKey = AssetManager::kInvalidCancelKey;
        m_PendingUpdates.clear();
        leaveCache();
    }
    for (const Waiter& waiter : waiters) {
        if (waiter.request.m_OnError) RunLoop::guard([&] { waiter.request.m_OnError(error); });
    }
}

void TovinLibraryVO::release(int assetId) {
    std::erase_if(m_PendingUpdates, [&](const Waiter& waiter) { return waiter.assetId == assetId; });
    // Three loads of one path count 3, so two releases leave 1 and the library stays.
    if (--m_RefCount > 0) return;
    // A waiter holds a reference of its own, so at zero the queue must be empty. Anything left
    // means that the count is broken.
    if (!m_PendingUpdates.empty()) throw std::logic_error("pending update wasn't 0");

    // Must come before the disposal, because update dereferences the library of each queued
    // answer.
    std::erase_if(s_TriggeredLoads, [&](const TovinAssetPendingVO& pending) { return pending.entry == this; });
    if (m_Library) std::exchange(m_Library, nullptr)->dispose();
    if (m_CancelKey != AssetManager::kInvalidCancelKey) {
        AssetManager::unload(std::exchange(m_CancelKey, AssetManager::kInvalidCancelKey));
    }
    leaveCache();
}

void TovinLibraryVO::leaveCache() {
    const auto cached = s_LibraryCache.find(m_RelativeFilePath);
    // After a failure this entry has left the cache, and a new one may stand under the same path.
    // Releasing the old ids must not throw that one out.
    if (cached != s_LibraryCache.end() && cached->second == this) s_LibraryCache.erase(cached);
}

int generateAssetId() {
    do {
        // Added as a double, so that the sum does not overflow an int at 2147483647. The loop
        // skips the invalid id, which load returns for a refused path.
        s_AssetIdSeed = toInt(s_AssetIdSeed + 1.0);
    } while (s_AssetIdSeed == TovinAssetManager::kInvalidAssetId);
    return s_AssetIdSeed;
}

struct Reference {
    int assetId;
    Ref<TovinLibraryVO> entry;
    bool isFirst;
};

Reference addReference(const std::string& path) {
    // The lookup inserts an empty reference for an unknown path, and that marks the first request.
    // Only then does the total go up, so three loads of one cached path add 1.
    Ref<TovinLibraryVO>& entry = s_LibraryCache[path];
    const bool isFirst = !entry;
    if (isFirst) {
        entry = make<TovinLibraryVO>(path);
        ++s_NumTotalLoads;
    }
    ++entry->m_RefCount;
    const int assetId = generateAssetId();
    s_KeyToLibrary[assetId] = entry;
    return {assetId, entry, isFirst};
}

std::string availableAnimName(const Library& library, const std::string& wanted) {
    const std::vector<std::string> movies = library.movieSymbols();
    if (std::ranges::count(movies, wanted) > 0) return wanted;
    for (const char* fallback : kFallbackAnimNames) {
        if (std::ranges::count(movies, fallback) > 0) return fallback;
    }
    // With "run" wanted, a library that has "walk" and "idle" gives "idle". If no fallback exists
    // either, the wanted name goes back, so that a failure in create concerns the name the caller
    // asked for.
    return wanted;
}

scene::Juggler& juggler() {
    return Application::current().scene().juggler();
}

Movie& movieOf(Event& event) {
    return dynamic_cast<Movie&>(*event.currentTarget());
}

// A movie takes itself off the juggler when it leaves the stage.

void onLoopingAdded(Event& event) {
    juggler().add(movieOf(event).loop());
}

void onLoopingRemoved(Event& event) {
    movieOf(event).stop();
}

void onOneShotAdded(Event& event) {
    juggler().add(movieOf(event).playOnce());
}

}  // namespace

void TovinAssetManager::update(int /*timeElapsed*/) {
    // Releases come before answers, so that a library given up for good takes its queued answers
    // along. An id that is unknown or queued twice finds nothing to extract and is ignored.
    for (const int assetId : std::exchange(s_DeferredUnloads, {})) {
        if (const auto held = s_KeyToLibrary.extract(assetId)) held.mapped()->release(assetId);
    }
    // The queue is swapped out first, so loads made inside a callback wait for the next update.
    for (const auto& [entry, request] : std::exchange(s_TriggeredLoads, {})) deliver(request, *entry->m_Library);
}

int TovinAssetManager::load(const std::string& relativeFilePath, TovinLoadArgumentsVO request) {
    if (!AssetManager::isFilePath(relativeFilePath)) return kInvalidAssetId;
    const auto [assetId, entry, isFirst] = addReference(relativeFilePath);
    if (entry->m_Library) {
        // Not answered here, because the caller must have its id before the completion runs.
        s_TriggeredLoads.push_back({entry, std::move(request)});
    } else {
        entry->m_PendingUpdates.push_back({assetId, std::move(request)});
    }
    if (isFirst) entry->fetch();
    return assetId;
}

int TovinAssetManager::loadSimple(const std::string& relativeFilePath, Callback<void(Library&)> onComplete) {
    return load(relativeFilePath, {.m_OnComplete = std::move(onComplete)});
}

int TovinAssetManager::insertIntoCache(const std::string& relativeFilePath, const Bytes& bytes) {
    const auto [assetId, entry, isFirst] = addReference(relativeFilePath);
    // If the path is already known, the bytes are ignored and the id just adds a reference. The
    // caller must unload it like one from load.
    if (isFirst) entry->build(bytes);
    return assetId;
}

Ref<Library> TovinAssetManager::getLibrary(int assetId) {
    // Null for an unknown id and also while the library is not built. An unloaded id still works
    // until the next update.
    const auto held = s_KeyToLibrary.find(assetId);
    return held == s_KeyToLibrary.end() ? nullptr : held->second->m_Library;
}

void TovinAssetManager::unload(int assetId) {
    s_DeferredUnloads.push_back(assetId);
}

void TovinAssetManager::create(Library& library, const std::string& animName, const MovieLoadArgumentsVO& request,
                               const MovieOptions& options) {
    Ref<Movie> movie;
    try {
        // Only the creation is guarded. The completion runs outside the try block, so its own
        // logic_error is not reported as a missing movie.
        movie = library.createMovie(availableAnimName(library, animName));
    } catch (const std::logic_error& error) {
        if (!request.m_OnError) throw;
        return request.m_OnError({.path = animName, .text = error.what()});
    }
    // Listeners go on before the completion, which may put the movie on the stage at once.
    movie->addEventListener(Event::ADDED_TO_STAGE, options.looping ? &onLoopingAdded : &onOneShotAdded);
    if (options.looping) movie->addEventListener(Event::REMOVED_FROM_STAGE, &onLoopingRemoved);
    if (request.m_OnComplete) request.m_OnComplete(*movie);
}

void TovinAssetManager::uncreate(const Ref<Movie>& movie) {
    if (!movie) return;
    // Taken off the juggler first, so that it does not go on advancing a disposed movie.
    juggler().remove(movie);
    movie->dispose();
}

int TovinAssetManager::getNumTotalLoads() {
    return s_NumTotalLoads;
}

}  // namespace driftkin
