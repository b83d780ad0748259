/*
 * Sends a request and sees that at most one of its two callbacks runs. urlReq only packs its
 * arguments for urlReqEx, which adds both listeners before the load starts and lets them share one
 * PendingRequest. The listener that fires first empties it, runs its callback and closes the
 * loader.
 */
#include "managers/network/LoadManager.h"

#include "engine/util/MathUtils.h"
#include "game/Debug.h"

namespace driftkin {

namespace {

constexpr char kAntiCacheVariable[] = "anti_cach_hash_string";
constexpr int kMaxAntiCacheNumber = 100000;

/// The callbacks of a request in flight. The loader's listeners own them, so a request that its caller cancels
/// leaves nothing behind.
struct PendingRequest {
    LoadManager::CompleteCallback m_OnComplete{};
    LoadManager::FaultCallback m_OnError{};
};

// A GET gets a random number from 1 to 100000 as its first field, so that a repeated request is
// unlikely to be answered from a cache. A caller that sets the variable keeps its own value.
FormFields formFor(const UrlRequestOptions& options) {
    FormFields form = options.vars;
    const bool callerSetsIt = std::ranges::count(form, kAntiCacheVariable, &FormFields::value_type::first) > 0;
    if (options.method == LoadManager::kGet && !callerSetsIt) {
        form.emplace(form.begin(), kAntiCacheVariable,
                     std::to_string(MathUtils::randInRangeInt(1, kMaxAntiCacheNumber)));
    }
    return form;
}

void onLoaded(PendingRequest& pending, HttpLoader& loader) {
    // Emptied first, so that a further event raised by the callback or by close finds nothing to
    // call.
    const PendingRequest callbacks = std::exchange(pending, {});
    if (callbacks.m_OnComplete) callbacks.m_OnComplete(loader);
    // Closed last, because the callback reads the reply from the loader.
    loader.close();
}

void onFailed(PendingRequest& pending, HttpLoader& loader, IoErrorEvent& event) {
    const PendingRequest callbacks = std::exchange(pending, {});
    if (callbacks.m_OnError) {
        callbacks.m_OnError(event);
    } else {
        Debug::log("Load error: " + event.text);
    }
    loader.close();
}

}  // namespace

Ref<HttpLoader> LoadManager::urlReqEx(const std::string& url, CompleteCallback onComplete, UrlRequestOptions options) {
    const auto pending = std::make_shared<PendingRequest>(PendingRequest{std::move(onComplete), options.onFault});
    const auto loader = make<HttpLoader>();
    // The listeners belong to the loader, so they hold a plain reference; a Ref in them would make
    // the loader keep itself alive.
    HttpLoader& source = *loader;
    loader->addEventListener(HttpLoader::kEventComplete, [pending, &source] { onLoaded(*pending, source); });
    loader->addEventListener(IoErrorEvent::kIoError,
                             [pending, &source](IoErrorEvent& event) { onFailed(*pending, source, event); });
    loader->load({.url = url,
                  .method = options.method,
                  .form = formFor(options),
                  .idleTimeoutMs = options.timeout,
                  .useCache = options.cache,
                  .headers = options.headers});
    return loader;
}

Ref<HttpLoader> LoadManager::urlReq(const std::string& url, CompleteCallback onComplete, FormFields vars,
                                    const std::string& method, FaultCallback onFault) {
    return urlReqEx(url, std::move(onComplete),
                    {.vars = std::move(vars), .method = method, .onFault = std::move(onFault)});
}

}  // namespace driftkin
