/*
 * Hands out models and loads the files behind them, with one shared source for each URL and a
 * count of the models that hold it. getModel() finds or creates the source; once the file is
 * there, the waiting models get queued jobs that create their art. handleCallbacks(), run from
 * update(), works in a fixed order: new art, load callbacks, due re-bakes, deferred unloads.
 * removeModel() undoes the registration, and the last holder to go releases the source. The state
 * is kept in plain statics without locks, so the calls belong on one thread.
 */
#include "engine/models/ModelManager.h"

#include <deque>

#include "engine/models/Model.h"
#include "engine/models/ModelSourceVO.h"
#include "engine/vo/FilenameTagVO.h"
#include "game/Debug.h"
#include "managers/assets/ClipAssetManager.h"
#include "managers/data/UIManager.h"
#include "platform/core/Clock.h"
#include "platform/display/Bitmap.h"
#include "platform/display/MovieClip.h"
#include "platform/scene/Scene.h"
#include "tovin/display/Library.h"
#include "tovin/display/Movie.h"

namespace driftkin {
namespace {

/// Re-bakes and deferred unloads give way once a call has used this much time.
constexpr int kMaxTimeOptionalWorkMs = 5;
constexpr int kDefaultFrame = 1;

struct FunctionKeyPair {
    std::uint32_t m_Key;
    Callback<void()> m_Function;
};

struct LoadedCallback {
    Weak<Model> model;
    ModelCallback function;
};

struct DeferredReload {
    Weak<Model> model;
    std::int64_t remainingMs;
};

bool s_Inited = false;
// Has only the current source of each URL. A source that was released, or whose load reported an
// error, leaves the map, while its models keep it through sourceObj.
std::map<std::string, Ref<ModelSourceVO>> s_Sources;
// Holds a strong reference to each model, so one that its owner merely drops lives on until
// dispose() takes it out.
std::vector<Ref<Model>> s_Models;
std::deque<FunctionKeyPair> s_BestStageQualityCallbacks;
std::uint32_t s_KeyGenerator = 0;
std::deque<LoadedCallback> s_ModelLoadedCallbacks;
/// By URL, so that the models that will share a texture are baked together.
std::map<std::string, std::vector<DeferredReload>> s_DeferredReloads;
std::deque<Ref<Model>> s_DeferredUnloads;

// Removes the entry before it is used, so that a job or callback can add to or erase from the same
// queue while it runs.
template <class T>
T takeFirst(std::deque<T>& queue) {
    T first = std::move(queue.front());
    queue.pop_front();
    return first;
}

// Sources

bool isCurrent(const ModelSourceVO& source) {
    // Compares the object and not just the URL: after a release the same URL may have a new
    // source, and late reports of the old one must not touch it.
    const auto current = s_Sources.find(source.m_UrlStr);
    return current != s_Sources.end() && current->second.get() == &source;
}

void forget(const ModelSourceVO& source) {
    if (isCurrent(source)) s_Sources.erase(source.m_UrlStr);
}

// Returns a separate list of strong references, because failing a model can clean it up and so
// erase it from s_Models during the caller's loop.
std::vector<Ref<Model>> modelsWaitingFor(const ModelSourceVO& source) {
    std::vector<Ref<Model>> waiting;
    for (const auto& model : s_Models) {
        if (model->sourceObj.get() == &source && !model->getIsLoaded()) waiting.push_back(model);
    }
    return waiting;
}

void loadModelFromSource(const ModelSourceVO& source, const Ref<Model>& model) {
    if (!source.m_IsLoaded) return;
    const int frame = model->initFrame;
    Callback<void()> createArt;
    if (const auto library = TovinAssetManager::getLibrary(source.m_TovinAssetId)) {
        createArt = [=, movie = model->movieName] { model->loadTovin(*library, movie, frame); };
    } else if (const auto clip = source.m_ClipSource) {
        createArt = [=] { model->loadClip(*clip, frame); };
    } else if (const auto data = source.m_AtfData) {
        createArt = [=] { model->loadAtf(*data, frame); };
    }
    if (createArt) model->m_BestStageQualityKey = ModelManager::addBestStageQualityCallback(std::move(createArt));
}

void loadComplete(ModelSourceVO& source) {
    if (!isCurrent(source)) return;
    source.m_IsLoaded = true;
    for (const auto& model : modelsWaitingFor(source)) loadModelFromSource(source, model);
}

void atfLoadComplete(ModelSourceVO& source, const Bytes& bytes) {
    // The load is over, so releaseSource() must not unload under this key.
    source.m_AtfAssetId = AssetManager::kInvalidCancelKey;
    if (isCurrent(source)) source.m_AtfData = std::make_shared<Bytes>(bytes);
    loadComplete(source);
}

void loadError(ModelSourceVO& source, const LoadError& error) {
    if (error.willRetry || !isCurrent(source)) return;
    Debug::log("Model: unable to load " + source.m_UrlStr);
    // Forgotten first, so that an error callback can ask for the same art again.
    forget(source);
    source.m_HasFailed = true;
    for (const auto& model : modelsWaitingFor(source)) ModelManager::failModel(*model);
}

void startLoad(const Ref<ModelSourceVO>& source) {
    const std::string& url = source->m_UrlStr;
    if (!AssetManager::isFilePath(url)) {
        // Such a source stays in the map, unlike one that fails in loadError(), so later requests
        // for the URL find it already marked as failed.
        source->m_HasFailed = true;
        return;
    }
    const auto onError = weakly(source, &loadError);
    switch (AssetManager::getAssetTypeFromUrlStr(url)) {
        case AssetManager::kAssetTypeTovin:
            source->m_TovinAssetId = TovinAssetManager::load(url, {weakly(source, &loadComplete), onError});
            break;
        case AssetManager::kAssetTypeAtf:
            source->m_AtfAssetId = AssetManager::loadAsset(url, {weakly(source, &atfLoadComplete), onError});
            break;
        default: source->m_ClipSource = ClipAssetManager::load(url, {weakly(source, &loadComplete), onError});
    }
}

Ref<ModelSourceVO> createSource(const std::string& url, const ModelParams& params) {
    const auto source = make<ModelSourceVO>();
    source->m_UrlStr = url;
    // These settings come from the first request for the URL; as long as the source is in the map,
    // later requests with other values share it as it is.
    source->m_MipMapped = params.mipMapped;
    source->m_AntiSeamingPixels = params.antiSeamingPixels;
    source->m_BorderPixels = params.borderPixels;
    source->m_IsOpaque = params.opaque;
    // Entered before startLoad(), because loadComplete() and loadError() ignore a source that is
    // not in the map, and a loader that answered during the call would go unheard.
    s_Sources[url] = source;
    startLoad(source);
    return source;
}

void releaseClip(const Ref<display::MovieClip>& holder) {
    const auto picture = holder->numChildren() > 0 ? refCast<display::Bitmap>(holder->getChildAt(0)) : nullptr;
    if (picture && picture->bitmapData() && !scene::Scene::handleLostContext()) picture->bitmapData()->dispose();
    ClipAssetManager::unload(holder);
}

/// The hit masks stay, for the models that still show the source's art.
void releaseSource(ModelSourceVO& source) {
    forget(source);
    if (source.m_TovinAssetId != TovinAssetManager::kInvalidAssetId) {
        TovinAssetManager::unload(std::exchange(source.m_TovinAssetId, TovinAssetManager::kInvalidAssetId));
    }
    if (source.m_ClipSource) releaseClip(std::exchange(source.m_ClipSource, nullptr));
    if (source.m_AtfAssetId != AssetManager::kInvalidCancelKey) {
        AssetManager::unload(std::exchange(source.m_AtfAssetId, AssetManager::kInvalidCancelKey));
    }
    source.m_AtfData = nullptr;
    source.m_TextureArray.clear();
}

/// True when that released the source.
bool dropReference(Model& model) {
    // m_HoldsSource makes a model count once. With two holders, unloadBackingAsset() on the first
    // lowers the count from 2 to 1, its later removal changes nothing, and the second model brings
    // it to 0 and releases the source.
    if (!std::exchange(model.m_HoldsSource, false) || --model.sourceObj->m_RefCount > 0) return false;
    releaseSource(*model.sourceObj);
    return true;
}

// Models

Ref<Model> createModel(const std::string& url, const std::string& movieName, const ModelParams& params) {
    const auto model = make<Model>();
    model->m_UrlStr = url;
    model->movieName = movieName;
    model->initFrame = params.frame.value_or(kDefaultFrame);
    model->onLoadCallback = params.onLoadCallback;
    model->onErrorCallback = params.onErrorCallback;
    model->m_IsLooping = params.looping.value_or(ModelManager::kModelManagerLoopingDefault);
    model->setOffset(params.offsetX.value_or(0), params.offsetY.value_or(0));
    model->setBakeScaleTolerance(params.bakeScaleTolerance);
    // Full scale parameters win over a target size, which wins over plain factors. A missing
    // target width or height is passed on as NaN.
    if (params.scaleParams) {
        model->deserializeScaleParams(*params.scaleParams);
    } else if (params.targetScaleMode != kTargetSizeScaleNone) {
        model->setWidthHeight(params.targetWidth.value_or(kNaN), params.targetHeight.value_or(kNaN),
                              params.targetScaleMode);
    } else {
        model->setScale(params.scaleX.value_or(1), params.scaleY.value_or(1));
    }
    if (params.filters) model->setBakeInFilters(*params.filters);
    return model;
}

void dropLoadedCallback(Model& model) {
    std::erase_if(s_ModelLoadedCallbacks, [&](const LoadedCallback& pending) { return pending.model == &model; });
}

// The steps of the per-frame work. Each tells whether anything ran.

bool createQueuedArt(std::int64_t start) {
    if (s_BestStageQualityCallbacks.empty()) return false;
    // One job runs even when the time is already used up, so the queue keeps moving.
    do {
        takeFirst(s_BestStageQualityCallbacks).m_Function();
    } while (!s_BestStageQualityCallbacks.empty() &&
             Clock::millis() - start <= ModelManager::kMaxTimeBestQualityCallbacksMs);
    return true;
}

bool callLoadedCallbacks() {
    const bool any = !s_ModelLoadedCallbacks.empty();
    // Has no time limit, and callbacks queued by a callback run in the same pass.
    while (!s_ModelLoadedCallbacks.empty()) {
        const LoadedCallback pending = takeFirst(s_ModelLoadedCallbacks);
        if (pending.model) pending.function(*pending.model);
    }
    return any;
}

bool isLate(std::int64_t start) {
    return Clock::millis() - start > kMaxTimeOptionalWorkMs;
}

// A delay is due once it falls below zero: with 16 ms per update, a delay of 1 goes to -15 and is
// due, while 16 goes to 0 and waits for another update. Time is checked per URL, not per model, so
// models that share a URL are baked in one go. When time is short the countdown continues, but the
// models stay listed.
bool rebakeDueModels(int elapsedMs, std::int64_t start) {
    bool ran = false;
    for (auto& [url, reloads] : s_DeferredReloads) {
        const bool late = isLate(start);
        std::vector<Ref<Model>> due;
        for (DeferredReload& reload : reloads) {
            reload.remainingMs -= elapsedMs;
            if (!late && reload.remainingMs < 0 && reload.model) due.emplace_back(std::exchange(reload.model, nullptr));
        }
        std::erase_if(reloads, [](const DeferredReload& reload) { return !reload.model; });
        for (const auto& model : due) model->reload();
        ran = ran || !due.empty();
    }
    return ran;
}

}  // namespace

void ModelManager::init() {
    s_Inited = true;
    Model::initDefaultTexture();
}

bool ModelManager::inited() {
    return s_Inited;
}

void ModelManager::update(int elapsedMs) {
    handleCallbacks(elapsedMs);
}

// Art created in the first step can have its load callback called in the second. The steps share
// one start time, so slow art creation may leave no time for re-bakes and unloads until a later
// update. Unloads do not count in the result.
bool ModelManager::handleCallbacks(int elapsedMs) {
    const std::int64_t start = Clock::millis();
    const bool created = createQueuedArt(start);
    const bool called = callLoadedCallbacks();
    const bool rebaked = rebakeDueModels(elapsedMs, start);
    while (!s_DeferredUnloads.empty() && !isLate(start)) takeFirst(s_DeferredUnloads)->cleanup();
    return created || called || rebaked;
}

Ref<Model> ModelManager::getModel(const std::string& urlStr, const std::string& movieName, const ModelParams& params) {
    if (urlStr.empty()) {
        Debug::error("ModelManager::getModel called with no urlStr");
        const auto substitute = UIManager::getImageFile("unspecified_url");
        if (substitute && substitute->isSet()) {
            return getModel(substitute->getFilename(), substitute->getMovieName(), params);
        }
    }
    const auto model = createModel(urlStr, movieName, params);
    Ref<ModelSourceVO> source = findSource(urlStr);
    if (!source) source = createSource(urlStr, params);
    // Done before the model is listed. If the source finishes during createSource(),
    // loadComplete() does not find this model yet, and its job is queued once, here.
    loadModelFromSource(*source, model);

    model->sourceObj = source;
    model->m_HoldsSource = true;
    model->m_HasFailed = source->m_HasFailed;
    ++source->m_RefCount;
    s_Models.push_back(model);
    // Art whose load could not even start still answers, from the next update, so that its owner stops waiting.
    if (source->m_HasFailed) addModelLoadedCallback(&ModelManager::failModel, *model);
    return model;
}

Ref<Model> ModelManager::getModelByFilenameTag(const FilenameTagVO& file, const ModelParams& params) {
    ModelParams fileParams = params;
    // The file's flag can only switch opaque on; it does not clear what the caller asked for.
    if (file.m_IsOpaque) fileParams.opaque = true;
    return getModel(file.getFilename(), file.getMovieName(), fileParams);
}

Ref<Model> ModelManager::cloneModel(const Model& model, const ModelParams& params) {
    ModelParams clone{.frame = params.frame.value_or(model.curFrame()),
                      .onLoadCallback = params.onLoadCallback,
                      .onErrorCallback = params.onErrorCallback,
                      .scaleX = params.scaleX,
                      .scaleY = params.scaleY,
                      .offsetX = params.offsetX.value_or(model.getOffsetX()),
                      .offsetY = params.offsetY.value_or(model.getOffsetY()),
                      .looping = params.looping.value_or(model.m_IsLooping),
                      .filters = params.filters.value_or(model.getBakeInFilters())};
    // One given factor is enough to leave out the original's scale; otherwise explicit scale
    // parameters come before the original's.
    if (!params.scaleX && !params.scaleY) clone.scaleParams = params.scaleParams.value_or(model.serializeScaleParams());
    return getModel(model.m_UrlStr, model.movieName, clone);
}

bool ModelManager::allLoaded() {
    // A failed model counts as finished, or a wait for it would not end.
    return std::ranges::all_of(s_Models, [](const auto& model) { return model->getIsLoaded() || model->m_HasFailed; });
}

void ModelManager::deferredUnload(const Ref<Model>& model) {
    if (model && std::ranges::count(s_DeferredUnloads, model) == 0) s_DeferredUnloads.push_back(model);
}

std::uint32_t ModelManager::addBestStageQualityCallback(Callback<void()> function) {
    // Zero is skipped when the counter wraps, so no key is 0.
    if (++s_KeyGenerator == 0) ++s_KeyGenerator;
    s_BestStageQualityCallbacks.push_back({s_KeyGenerator, std::move(function)});
    return s_KeyGenerator;
}

void ModelManager::removeBestStageQualityCallback(std::uint32_t key) {
    std::erase_if(s_BestStageQualityCallbacks, [&](const FunctionKeyPair& queued) { return queued.m_Key == key; });
}

void ModelManager::addModelLoadedCallback(ModelCallback function, Model& model) {
    // Leaves one waiting callback per model, the newest.
    dropLoadedCallback(model);
    s_ModelLoadedCallbacks.push_back({model, std::move(function)});
}

void ModelManager::scheduleDeferredReload(Model& model, int delayMs) {
    // A new request replaces the waiting one, so a model rescaled on every update with a delay of
    // 100 ms is baked once, about 100 ms after the last change.
    unscheduleDeferredReload(model);
    if (delayMs <= 0) return model.reload();
    s_DeferredReloads[model.m_UrlStr].push_back({model, delayMs});
}

void ModelManager::unscheduleDeferredReload(Model& model) {
    const auto reloads = s_DeferredReloads.find(model.m_UrlStr);
    if (reloads == s_DeferredReloads.end()) return;
    std::erase_if(reloads->second, [&](const DeferredReload& reload) { return reload.model == &model; });
}

void ModelManager::removeModel(Model& model) {
    unscheduleDeferredReload(model);
    dropLoadedCallback(model);
    freeImageData(model);
    const auto listed = std::ranges::find(s_Models, &model, &Ref<Model>::get);
    // A model already taken out ends here, so a second dispose() does not drop its source
    // reference again.
    if (listed == s_Models.end()) return;
    s_Models.erase(listed);
    dropReference(model);
    model.sourceObj = nullptr;
    model.removeChildren();
}

bool ModelManager::unloadBackingAsset(Model& model) {
    if (!model.sourceObj) return true;
    // Nothing is dropped for a source with a Tovin asset. Otherwise true means that this call
    // released the source, not just that the model let go of it.
    return model.sourceObj->m_TovinAssetId == TovinAssetManager::kInvalidAssetId && dropReference(model);
}

void ModelManager::freeMovieData(Model& model) {
    TovinAssetManager::uncreate(refCast<tovin::Movie>(model.getDisplayObject()));
}

void ModelManager::failModel(Model& model) {
    model.m_HasFailed = true;
    // The callback is moved out first, so it is told at most once. A model without one is only
    // marked as failed and stays listed.
    if (const auto callback = std::exchange(model.onErrorCallback, nullptr)) {
        callback(model);
        model.cleanup();
    }
}

// This is the live list: getModel() and the disposal of a model change it, so take a copy before
// doing either in a loop.
const std::vector<Ref<Model>>& ModelManager::models() {
    return s_Models;
}

Ref<ModelSourceVO> ModelManager::findSource(const std::string& url) {
    const auto source = s_Sources.find(url);
    return source == s_Sources.end() ? nullptr : source->second;
}

}  // namespace driftkin
