/*
 * Loads assets and hands their bytes, or an error, to the callbacks of the request. Each load
 * becomes a PendingLoad that takes its cancel key along into a FileRead, an HttpProgressElement
 * or, from the stash, straight into s_AssetLoadedCallbacks; unload searches those lists by key.
 * Bytes from every source pass through queueCompletion and are delivered by update, so
 * m_OnComplete never runs inside loadAsset. Loads made before inited() turns true cannot find
 * stash entries. update has to be called regularly, since it opens waiting reads, restarts stalled
 * downloads and runs the queued callbacks.
 */
#include "managers/assets/AssetManager.h"

#include <deque>

#include "engine/util/Utils.h"
#include "engine/vo/FilenameTagVO.h"
#include "fileIoAne/FileIoAne.h"
#include "game/Debug.h"
#include "game/Globals.h"
#include "managers/assets/ClipAssetManager.h"
#include "managers/assets/TovinAssetManager.h"
#include "platform/codec/DecodeError.h"
#include "platform/core/Clock.h"
#include "platform/io/FileStream.h"
#include "platform/io/Files.h"
#include "platform/io/HttpLoader.h"

namespace driftkin {
namespace {

/// What was asked for, at any stage of its load.
struct PendingLoad {
    std::string m_Path;
    LoadArgumentsVO m_LoadArgumentsVO;
    int m_CancelKey = AssetManager::kInvalidCancelKey;

    // Calls m_OnError at once, or does nothing if the request has none. With willRetry true the
    // load is still alive, so a requester may hear of several errors for one load.
    void fail(const std::string& reason, bool willRetry = false) const {
        if (m_LoadArgumentsVO.m_OnError) m_LoadArgumentsVO.m_OnError({m_Path, reason, willRetry});
    }
};

/// An outcome that waits for `update`. A failure waits only when it was found inside the request.
struct LoadPendingCallbackVO {
    PendingLoad m_Load;
    Bytes m_ByteArray = {};
    // Decides the outcome in deliverOldest: when it is set, m_ByteArray is empty and m_OnError is
    // called instead of m_OnComplete.
    std::optional<std::string> m_Failure = {};
};

/// The read of a packaged or cached file.
struct FileRead : Object {
    FileRead(PendingLoad load, std::string file) : m_Load(std::move(load)), m_File(std::move(file)) {}

    void open();
    void fileCompleteHandler();
    void loadErrorHandler(IoErrorEvent& event);
    void close();

    PendingLoad m_Load;
    std::string m_File;
    Ref<FileStream> m_Stream = make<FileStream>();
};

/// A download, watched so that it is tried again when it stalls or fails.
struct HttpProgressElement : Object {
    HttpProgressElement(PendingLoad load, std::string url) : m_Load(std::move(load)), m_UrlStr(std::move(url)) {}

    void start() override;
    void request(std::int64_t now);
    void watch(std::int64_t now);
    void httpLoadCompleteHandler();
    // Leaves the element in s_HttpProgressElements; the new attempt comes from watch, once
    // kUrlStreamTimeout has passed without progress.
    void loadErrorHandler(IoErrorEvent& event) { m_Load.fail(event.text, true); }
    void close();

    PendingLoad m_Load;
    std::string m_UrlStr;
    Ref<HttpLoader> m_UrlStream = make<HttpLoader>();
    // Bytes seen in the current attempt. It goes back to 0 with each request, so that the first
    // bytes of a new attempt count as progress.
    int m_LastByteOffset = 0;
    std::int64_t m_LastTime = 0;
    bool m_Connected = false;
    // Counts over the whole download; progress does not reset it.
    int m_NumRetries = 0;
    bool m_Closed = false;
};

std::uint32_t s_CancelKeySeed = 0;
std::deque<Ref<FileRead>> s_PendingLoads;
std::vector<Ref<FileRead>> s_OpenFileStreams;
std::vector<Ref<HttpProgressElement>> s_HttpProgressElements;
std::deque<LoadPendingCallbackVO> s_AssetLoadedCallbacks;
AssetStash::Contents s_AssetsToc;
Ref<FileStream> s_TocStream;
bool s_InitStarted = false;
// Turns true when the contents are read, when reading them fails and when there is no stash, so a
// start that waits for inited() is not held up by a missing stash.
bool s_InitToc = false;
int s_NumTotalReadAssets = 0;

// Counts the load even if nobody wants the bytes, but queues it only with an m_OnComplete, because
// deliverOldest calls that without a check.
void queueCompletion(const PendingLoad& load, Bytes bytes) {
    ++s_NumTotalReadAssets;
    if (load.m_LoadArgumentsVO.m_OnComplete) s_AssetLoadedCallbacks.push_back({load, std::move(bytes)});
}

// Serves failures found while the request is still being made. Since they wait for update,
// m_OnError runs when the caller already holds the cancel key.
void queueFailure(const PendingLoad& load, const std::string& reason) {
    Debug::logError(fmt::format("Cannot load {}: {}", load.m_Path, reason));
    s_AssetLoadedCallbacks.push_back({.m_Load = load, .m_Failure = reason});
}

// ---- The stash ----

void assetTocCompleteHandler() {
    try {
        // If decoding throws, nothing is assigned: the table stays empty and assets are sought in
        // the other sources.
        s_AssetsToc = AssetStash::decodeContents(s_TocStream->takeData());
    } catch (const DecodeError& error) {
        Debug::logError(fmt::format("Cannot load {}: {}", AssetManager::kAssetStashTocPath, error.what()));
    }
    s_InitToc = true;
}

void assetTocErrorHandler() {
    s_InitToc = true;
}

// Reads and unpacks within the call and queues only the outcome. A failure here is final for the
// load: loadAssetFile still returns a key, so loadAsset does not go on to the cache or the
// network.
void readFromStash(const PendingLoad& load, const AssetStash::Entry& entry) {
    Bytes bytes;
    if (!Globals::s_FileIoAne->readBytes(bytes, 0, entry.offset, entry.length)) {
        return queueFailure(load, "the stash is cut short");
    }
    try {
        queueCompletion(load, AssetStash::unpack(entry, std::move(bytes)));
    } catch (const DecodeError& error) {
        queueFailure(load, error.what());
    }
}

// ---- Files ----

bool hasFreeStream() {
    return std::ssize(s_OpenFileStreams) < AssetManager::kMaxOpenFileStreams;
}

void FileRead::open() {
    s_OpenFileStreams.emplace_back(this);
    m_Stream->addEventListener(FileStream::kEventComplete, this, &FileRead::fileCompleteHandler);
    m_Stream->addEventListener(IoErrorEvent::kIoError, this, &FileRead::loadErrorHandler);
    m_Stream->openAsync(m_File);
}

void FileRead::fileCompleteHandler() {
    queueCompletion(m_Load, m_Stream->takeData());
    close();
}

void FileRead::loadErrorHandler(IoErrorEvent& event) {
    close();
    m_Load.fail(event.text);
}

void FileRead::close() {
    m_Stream->close();
    std::erase(s_OpenFileStreams, Ref<FileRead>(this));
}

// A request that arrives after a stream has closed but before the next update opens at once, ahead
// of older reads in s_PendingLoads.
void loadAssetFileWithCancelKey(const PendingLoad& load, const std::string& file) {
    const auto read = make<FileRead>(load, file);
    if (hasFreeStream()) {
        read->open();
    } else {
        s_PendingLoads.push_back(read);
    }
}

// ---- The network ----

void HttpProgressElement::start() {
    m_UrlStream->addEventListener(HttpLoader::kEventComplete, this, &HttpProgressElement::httpLoadCompleteHandler);
    m_UrlStream->addEventListener(IoErrorEvent::kIoError, this, &HttpProgressElement::loadErrorHandler);
    request(Clock::millis());
}

void HttpProgressElement::request(std::int64_t now) {
    HttpRequest get;
    get.url = m_UrlStr;
    m_UrlStream->load(get);
    m_LastByteOffset = 0;
    m_LastTime = now;
}

// Connecting for the first time and receiving more bytes both restart the timeout. For example, if
// the last new bytes were seen at 3000 ms, the element still waits at 11000 ms, when exactly 8000
// ms have passed, and asks again at the first update after that.
void HttpProgressElement::watch(std::int64_t now) {
    const bool connected = m_UrlStream->connected();
    if (connected && !m_Connected) {
        m_Connected = true;
        m_LastTime = now;
    } else if (connected && m_UrlStream->bytesAvailable() > m_LastByteOffset) {
        m_LastByteOffset = m_UrlStream->bytesAvailable();
        m_LastTime = now;
    } else if (now - m_LastTime <= AssetManager::kUrlStreamTimeout) {
        return;
    } else if (++m_NumRetries <= AssetManager::kMaxRetries) {
        Debug::log("Retrying load: " + m_UrlStr);
        request(now);
    } else {
        // Reached at the sixth timeout, when m_NumRetries is 6 and exceeds kMaxRetries. Without
        // any progress that is more than 48 seconds after the first request (6 times 8000 ms).
        close();
        Debug::logIssue("loadFailure", {.varData1 = m_UrlStr, .varData2 = Utils::getApplicationVersionString()});
        m_Load.fail("the download was given up");
    }
}

// An empty body is not stored, because loadAsset takes any existing cache file as the asset. The
// file is named from the full address here but from the versioned path in loadAsset, so
// getHttpCachedVersion must map both to the same file.
void writeToHttpCache(const std::string& url, const Bytes& body) {
    const auto file = AssetManager::getHttpCachedVersion(url);
    if (!file || body.empty() || !AssetManager::isPathCachable(url)) return;
    try {
        Files::write(*file, body);
        Files::excludeFromBackup(*file);
    } catch (const IoError& error) {
        // A full disk only costs another download next time.
        Debug::warning(error.what());
    }
}

void HttpProgressElement::httpLoadCompleteHandler() {
    Bytes body = m_UrlStream->takeData();
    close();
    // The cache comes first because the next step moves the body away.
    if (m_Load.m_LoadArgumentsVO.m_OnComplete) writeToHttpCache(m_UrlStr, body);
    queueCompletion(m_Load, std::move(body));
}

void HttpProgressElement::close() {
    m_Closed = true;
    m_UrlStream->close();
    std::erase(s_HttpProgressElements, Ref<HttpProgressElement>(this));
}

void loadAssetHttp(const PendingLoad& load, const std::string& versionedPath) {
    const auto url = AssetManager::getDownloadUrl(versionedPath);
    if (!url) return queueFailure(load, "it is not an address on the game's servers");
    s_HttpProgressElements.push_back(make<HttpProgressElement>(load, *url));
}

// ---- Delivery ----

/// Searches anew after each callback, which may queue or cancel others.
template <class Test>
bool deliverOldest(Test isDue) {
    const auto found = std::ranges::find_if(s_AssetLoadedCallbacks, [&](const LoadPendingCallbackVO& waiting) {
        return isDue(waiting.m_Load.m_LoadArgumentsVO);
    });
    if (found == s_AssetLoadedCallbacks.end()) return false;

    // The outcome is moved out and erased before its callback runs: the callback may add to or
    // erase from the deque, which would make the iterator invalid.
    const LoadPendingCallbackVO outcome = std::move(*found);
    s_AssetLoadedCallbacks.erase(found);
    if (outcome.m_Failure) {
        outcome.m_Load.fail(*outcome.m_Failure);
    } else {
        outcome.m_Load.m_LoadArgumentsVO.m_OnComplete(outcome.m_ByteArray);
    }
    return true;
}

void deliverCompletions(bool safeOnly) {
    for (const LoadPriority priority : {kPriorityHigh, kPriorityNormal}) {
        const auto isDue = [&](const LoadArgumentsVO& request) {
            return request.m_Priority == priority && (!safeOnly || (request.m_Flags & kFlagSafe) != 0);
        };
        // Runs until no match is left, including those that the callbacks add meanwhile.
        while (deliverOldest(isDue)) {
        }
    }
    // Spreads the rest over several updates. With 3 high, 2 normal and 25 other outcomes waiting,
    // a full update delivers the first 5 and 10 of the others, the next one 10 and the third the
    // last 5.
    for (int count = 0; count < AssetManager::kLowPriorityCallbackPerFrame; ++count) {
        if (!deliverOldest([](const LoadArgumentsVO&) { return true; })) break;
    }
}

}  // namespace

void AssetManager::init() {
    if (std::exchange(s_InitStarted, true)) return;

    createHttpCacheDirectory();
    if (Globals::s_FileIoAne && Globals::s_FileIoAne->init(kAssetStashPath)) {
        Debug::log("fileIoAne: using stash file");
        s_TocStream = make<FileStream>();
        s_TocStream->addEventListener(FileStream::kEventComplete, &assetTocCompleteHandler);
        s_TocStream->addEventListener(IoErrorEvent::kIoError, &assetTocErrorHandler);
        s_TocStream->openAsync(Files::inApplication(kAssetStashTocPath));
    } else {
        s_InitToc = true;
    }
    if (Globals::s_NewAppVersion) deleteHttpCacheDirectory();
}

bool AssetManager::inited() {
    return s_InitToc;
}

void AssetManager::update(int timeElapsed, std::uint32_t flags) {
    const std::int64_t now = Clock::millis();
    // open adds to s_OpenFileStreams, so each round tests the limit against the new count.
    for (; !s_PendingLoads.empty() && hasFreeStream(); s_PendingLoads.pop_front()) s_PendingLoads.front()->open();
    // Walks a copy, because watch may close an element and so erase it from the list, and an error
    // callback may start or cancel other downloads. m_Closed skips those cancelled on the way.
    for (const auto& transfer : std::vector(s_HttpProgressElements)) {
        if (!transfer->m_Closed) transfer->watch(now);
    }

    const bool safeOnly = (flags & kUpdateFlagSafeOnly) != 0;
    deliverCompletions(safeOnly);
    if (safeOnly) return;
    ClipAssetManager::update(timeElapsed);
    TovinAssetManager::update(timeElapsed);
}

int AssetManager::loadAsset(const std::string& relativeFilePath, LoadArgumentsVO request) {
    if (!isFilePath(relativeFilePath)) return kInvalidCancelKey;
    if (!Utils::isAbsoluteUrl(relativeFilePath)) {
        // Passes a copy of the request, which is needed again below when neither the stash nor the
        // package has the file.
        if (const int key = loadAssetFile(relativeFilePath, request); key != kInvalidCancelKey) return key;
    }

    const PendingLoad load{relativeFilePath, std::move(request), generateCancelKey()};
    // Only the cache and the network use the versioned name; the lookup in loadAssetFile uses the
    // plain path.
    const std::string versionedPath = FilenameTagVO::getVersionedFilename(relativeFilePath);
    const auto cached = getHttpCachedVersion(versionedPath);
    if (cached && isPathCachable(versionedPath) && Files::exists(*cached)) {
        loadAssetFileWithCancelKey(load, *cached);
    } else {
        loadAssetHttp(load, versionedPath);
    }
    return load.m_CancelKey;
}

int AssetManager::loadAssetFile(const std::string& relativeFilePath, LoadArgumentsVO request) {
    const auto stashed = s_AssetsToc.find(relativeFilePath);
    const bool inStash = stashed != s_AssetsToc.end();
    const auto packaged = inStash ? std::nullopt : findPackagedFile(relativeFilePath);
    // Leaves before a key is drawn and without calling m_OnError, so that loadAsset can try its
    // other sources.
    if (!inStash && !packaged) return kInvalidCancelKey;

    const PendingLoad load{relativeFilePath, std::move(request), generateCancelKey()};
    if (inStash) {
        readFromStash(load, stashed->second);
    } else {
        loadAssetFileWithCancelKey(load, Files::inApplication(*packaged));
    }
    return load.m_CancelKey;
}

// Looks through every stage, since the caller cannot know how far the load has come. An unknown
// key, or one whose outcome was already delivered, changes nothing.
void AssetManager::unload(int cancelKey) {
    const auto hasKey = [&](const auto& stage) { return stage->m_Load.m_CancelKey == cancelKey; };
    const auto closeOne = [&](auto& streams) {
        // Stops at the first match, because close erases from the list being searched.
        if (const auto found = std::ranges::find_if(streams, hasKey); found != streams.end()) (*found)->close();
    };
    std::erase_if(s_PendingLoads, hasKey);
    std::erase_if(s_AssetLoadedCallbacks, [&](const LoadPendingCallbackVO& waiting) { return hasKey(&waiting); });
    closeOne(s_OpenFileStreams);
    closeOne(s_HttpProgressElements);
}

int AssetManager::generateCancelKey() {
    // Skips 0, which is kInvalidCancelKey: after 4294967295 the next key is 1. Keys above
    // 2147483647 come out negative as int and are still valid, so compare with kInvalidCancelKey
    // rather than testing for a positive number.
    if (++s_CancelKeySeed == 0) ++s_CancelKeySeed;
    return static_cast<int>(s_CancelKeySeed);
}

// Leaves out downloads and the reads that still wait in s_PendingLoads.
int AssetManager::getNumLoadingAssets() {
    return static_cast<int>(s_OpenFileStreams.size());
}

int AssetManager::getNumTotalReadAssets() {
    return s_NumTotalReadAssets;
}

}  // namespace driftkin
