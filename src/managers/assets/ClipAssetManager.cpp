#include "managers/assets/ClipAssetManager.h"

#include <deque>
#include <unordered_map>

#include "engine/util/Utils.h"
#include "managers/assets/AssetManager.h"
#include "platform/display/Bitmap.h"
#include "platform/display/Loader.h"
#include "platform/display/MovieClip.h"

namespace driftkin {
namespace {

struct ClipAssetPendingVO;

/// The bytes of one path. It owns their transfer, which therefore goes on for as long as any holder waits.
struct ClipAssetCachePair : Object {
    explicit ClipAssetCachePair(std::string path) : m_RelativeFilePath(std::move(path)) {}

    void serve(ClipAssetPendingVO& request);
    void withdraw(ClipAssetPendingVO& request);
    void clipStage0LoadComplete(const Bytes& bytes);
    void onTransferError(const LoadError& error);

    std::string m_RelativeFilePath;
    std::shared_ptr<const Bytes> m_ByteArray;
    /// The holders of a picture share one copy of its pixels.
    std::shared_ptr<display::PictureShare> m_Picture = std::make_shared<display::PictureShare>();
    int m_RefCount = 0;
    bool m_IsLoaded = false;
    int m_CancelKey = AssetManager::kInvalidCancelKey;
    std::vector<Ref<ClipAssetPendingVO>> m_Waiting;
};

/// One holder's request, from when it is made until the holder is released.
struct ClipAssetPendingVO : Object {
    void decode();
    void clipStage1LoadComplete();
    void onDecodeError();
    void clipInvokeCallback();
    void fail(const LoadError& error);
    /// Lets go of the holder, the callbacks and the decoder; nothing more is heard of the request.
    void settle();
    bool isPending() const { return m_ReturnClip != nullptr; }

    Ref<ClipAssetCachePair> m_Entry;
    ClipLoadArgumentsVO m_LoadArgumentsVO;
    /// Held only while pending, so that a holder that is dropped unreleased is not kept alive.
    Ref<display::MovieClip> m_ReturnClip;
    Weak<display::MovieClip> m_Holder;
    Ref<display::Loader> m_Decoder;
};

/// The holders that died since the last update; they outlive every static, as holders may die at exit.
std::vector<const display::MovieClip*>& diedHolders() {
    static auto* died = new std::vector<const display::MovieClip*>;
    return *died;
}

/// The clip that a load returns. It tells the manager when it dies, so that the update looks only at the requests
/// of holders that died and not at every holder in every frame.
class HolderClip final : public display::MovieClip {
public:
    ~HolderClip() override { diedHolders().push_back(this); }
};

std::map<std::string, Ref<ClipAssetCachePair>> m_AssetCache;
std::unordered_map<const display::MovieClip*, Ref<ClipAssetPendingVO>> m_RequestsByHolder;
std::deque<Ref<ClipAssetPendingVO>> s_Stage1CompleteCallbacks;
std::vector<Ref<display::MovieClip>> s_DeferredUnloads;
int s_NumTotalLoads = 0;

ClipAssetCachePair& addReference(const std::string& path) {
    Ref<ClipAssetCachePair>& entry = m_AssetCache[path];
    if (!entry) entry = make<ClipAssetCachePair>(path);
    ++entry->m_RefCount;
    return *entry;
}

void release(ClipAssetPendingVO& request) {
    request.settle();
    request.m_Entry->withdraw(request);
    ClipAssetManager::removeFromCache(request.m_Entry->m_RelativeFilePath);
}

/// Gives back the bytes of holders that died without being released. A new holder may have come at the address of
/// one that died; its request is alive and stays.
void releaseDeadHolders() {
    for (const display::MovieClip* holder : std::exchange(diedHolders(), {})) {
        const auto found = m_RequestsByHolder.find(holder);
        if (found == m_RequestsByHolder.end() || found->second->m_Holder) continue;
        const Ref<ClipAssetPendingVO> request = found->second;
        m_RequestsByHolder.erase(found);
        release(*request);
    }
}

void ClipAssetCachePair::serve(ClipAssetPendingVO& request) {
    if (m_IsLoaded) return request.decode();

    m_Waiting.emplace_back(&request);
    if (m_CancelKey != AssetManager::kInvalidCancelKey) return;
    m_CancelKey = AssetManager::loadAsset(
        m_RelativeFilePath, {.m_OnComplete = completion(this, &ClipAssetCachePair::clipStage0LoadComplete),
                             .m_OnError = completion(this, &ClipAssetCachePair::onTransferError),
                             .m_Priority = request.m_LoadArgumentsVO.m_Priority});
}

void ClipAssetCachePair::withdraw(ClipAssetPendingVO& request) {
    std::erase(m_Waiting, Ref<ClipAssetPendingVO>(&request));
    if (m_Waiting.empty() && m_CancelKey != AssetManager::kInvalidCancelKey) {
        AssetManager::unload(std::exchange(m_CancelKey, AssetManager::kInvalidCancelKey));
    }
}

void ClipAssetCachePair::clipStage0LoadComplete(const Bytes& bytes) {
    m_CancelKey = AssetManager::kInvalidCancelKey;
    m_ByteArray = std::make_shared<const Bytes>(bytes);
    m_IsLoaded = true;
    for (const auto& request : std::exchange(m_Waiting, {})) request->decode();
}

void ClipAssetCachePair::onTransferError(const LoadError& error) {
    const auto waiting = m_Waiting;
    if (!error.willRetry) {
        m_CancelKey = AssetManager::kInvalidCancelKey;
        m_Waiting.clear();
    }
    for (const auto& request : waiting) request->fail(error);
}

void ClipAssetPendingVO::decode() {
    m_Decoder = make<display::Loader>();
    m_Decoder->addEventListener(display::Loader::kEventInit, this, &ClipAssetPendingVO::clipStage1LoadComplete);
    m_Decoder->addEventListener(display::Loader::kEventError, this, &ClipAssetPendingVO::onDecodeError);
    m_Decoder->loadBytes(
        m_Entry->m_ByteArray,
        {.decodeAtRender = (m_LoadArgumentsVO.m_Flags & kFlagDecodeAtRender) != 0, .share = m_Entry->m_Picture});
}

void ClipAssetPendingVO::clipStage1LoadComplete() {
    if (const auto bitmap = refCast<display::Bitmap>(m_Decoder->content())) bitmap->setSmoothing(true);
    s_Stage1CompleteCallbacks.emplace_back(this);
}

void ClipAssetPendingVO::onDecodeError() {
    m_Entry->m_IsLoaded = false;
    m_Entry->m_ByteArray = nullptr;
    m_Entry->m_Picture->pixels.reset();
    fail(AssetManager::rejectDamagedFile(m_Entry->m_RelativeFilePath, m_Decoder->errorText()));
}

void ClipAssetPendingVO::clipInvokeCallback() {
    const Ref<display::DisplayObject> content = m_Decoder->content();
    const Ref<display::MovieClip> holder = m_ReturnClip;
    const auto onComplete = m_LoadArgumentsVO.m_OnComplete;
    settle();
    ++s_NumTotalLoads;
    holder->addChild(content);
    if (onComplete) onComplete(*content);
    // A picture that is not shown keeps only its file, and is decoded again when it is drawn or read.
    const auto picture = refCast<display::Bitmap>(content);
    if (picture && !picture->stage()) picture->bitmapData()->releasePixels();
}

void ClipAssetPendingVO::fail(const LoadError& error) {
    const auto onError = m_LoadArgumentsVO.m_OnError;
    if (!error.willRetry) settle();
    if (onError) onError(error);
}

void ClipAssetPendingVO::settle() {
    if (m_Decoder) m_Decoder->unload();
    m_Decoder = nullptr;
    m_ReturnClip = nullptr;
    m_LoadArgumentsVO = {};
}

}  // namespace

void ClipAssetManager::init() {
    s_Stage1CompleteCallbacks.clear();
}

void ClipAssetManager::update(int /*timeElapsed*/) {
    for (const auto& holder : std::exchange(s_DeferredUnloads, {})) unload(holder);
    releaseDeadHolders();
    while (!s_Stage1CompleteCallbacks.empty()) {
        const Ref<ClipAssetPendingVO> decoded = s_Stage1CompleteCallbacks.front();
        s_Stage1CompleteCallbacks.pop_front();
        if (decoded->isPending()) decoded->clipInvokeCallback();
    }
}

Ref<display::MovieClip> ClipAssetManager::load(const std::string& relativeFilePath, ClipLoadArgumentsVO request) {
    if (!AssetManager::isFilePath(relativeFilePath)) return nullptr;
    if (relativeFilePath.find(".zip") != std::string::npos) {
        throw std::invalid_argument("An animation library cannot be loaded as a clip: " + relativeFilePath);
    }

    const Ref<display::MovieClip> holder = make<HolderClip>();
    holder->setName((m_AssetCache.contains(relativeFilePath) ? "dupe_" : "load_") + relativeFilePath);

    const auto pending = make<ClipAssetPendingVO>();
    pending->m_Entry = &addReference(relativeFilePath);
    pending->m_LoadArgumentsVO = std::move(request);
    pending->m_ReturnClip = holder;
    pending->m_Holder = holder;
    // The new holder may lie at the address of one that has just died.
    if (const auto stale = std::exchange(m_RequestsByHolder[&*holder], pending)) release(*stale);
    pending->m_Entry->serve(*pending);
    return holder;
}

Ref<display::MovieClip> ClipAssetManager::loadSimple(const std::string& relativeFilePath,
                                                     Callback<void(display::DisplayObject&)> onComplete) {
    return load(relativeFilePath, {.m_OnComplete = std::move(onComplete)});
}

void ClipAssetManager::unload(const Ref<display::MovieClip>& holder) {
    if (!holder) return;
    if (const auto item = m_RequestsByHolder.extract(&*holder)) release(*item.mapped());
}

void ClipAssetManager::deferredUnload(const Ref<display::MovieClip>& holder) {
    if (holder && std::ranges::count(s_DeferredUnloads, holder) == 0) s_DeferredUnloads.push_back(holder);
}

void ClipAssetManager::unloadChildren(display::DisplayObjectContainer& container) {
    for (const auto& child : container.children()) {
        if (const auto branch = refCast<display::DisplayObjectContainer>(child)) unloadChildren(*branch);
    }
    unload(dynamic_cast<display::MovieClip*>(&container));
}

void ClipAssetManager::insertIntoCache(const std::string& relativeFilePath, const Bytes& bytes) {
    const bool isNew = !m_AssetCache.contains(relativeFilePath);
    ClipAssetCachePair& entry = addReference(relativeFilePath);
    if (isNew) entry.clipStage0LoadComplete(bytes);
}

void ClipAssetManager::removeFromCache(const std::string& relativeFilePath) {
    const auto entry = m_AssetCache.find(relativeFilePath);
    if (entry != m_AssetCache.end() && --entry->second->m_RefCount == 0) m_AssetCache.erase(entry);
}

void ClipAssetManager::stopAllOnLoadCallback(display::DisplayObject& clip) {
    Utils::stopAll(clip);
}

int ClipAssetManager::getNumTotalLoads() {
    return s_NumTotalLoads;
}

int ClipAssetManager::getNumPendingLoads() {
    return static_cast<int>(
        std::ranges::count_if(m_RequestsByHolder, [](const auto& item) { return item.second->isPending(); }));
}

}  // namespace driftkin
