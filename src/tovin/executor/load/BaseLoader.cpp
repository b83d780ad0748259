/*
 * Runs picture loading as executor tasks that end in callbacks. A download goes through fetch and
 * then decode, while bytes at hand go straight to decode. A finished decoder is passed to
 * handleSuccess, where a subclass picks the result. The listeners hold the loader, so the caller
 * need not keep it.
 */
#include "tovin/executor/load/BaseLoader.h"

#include "platform/codec/Image.h"
#include "platform/display/Loader.h"
#include "platform/io/HttpLoader.h"

namespace driftkin::tovin {
namespace {

Ref<Future> submitTo(const Ref<Executor>& executor, Callback<void(Executor::OnSuccess, Executor::OnFailure)> task) {
    return (executor ? executor : make<Executor>())->submit(std::move(task));
}

}  // namespace

Ref<Future> BaseLoader::loadFromBytes(Bytes bytes, const Ref<Executor>& executor) {
    return submitTo(executor, completion(this, &BaseLoader::decode, std::move(bytes)));
}

Ref<Future> BaseLoader::loadFromClass(std::span<const std::uint8_t> resource, const Ref<Executor>& executor) {
    // Copies the resource, so the task owns its bytes like any other.
    return loadFromBytes(Bytes(resource.begin(), resource.end()), executor);
}

Ref<Future> BaseLoader::loadFromUrl(const std::string& url, const Ref<Executor>& executor) {
    return submitTo(executor, completion(this, &BaseLoader::fetch, url));
}

// The transfer and the decoder keep themselves alive until they report, and their listeners go with them.

void BaseLoader::fetch(const Executor::OnSuccess& onSuccess, const Executor::OnFailure& onFailure,
                       const std::string& url) {
    const auto transfer = make<HttpLoader>();
    // The transfer owns this listener, so a strong reference back to it would be a cycle that
    // keeps both alive.
    transfer->addEventListener(HttpLoader::kEventComplete,
                               [self = Ref<BaseLoader>(this), source = Weak<HttpLoader>(transfer), onSuccess,
                                onFailure] { self->decode(onSuccess, onFailure, source->data()); });
    transfer->addEventListener(IoErrorEvent::kIoError, [onFailure](IoErrorEvent& event) { onFailure(event.text); });
    transfer->load({.url = url});
}

void BaseLoader::decode(const Executor::OnSuccess& onSuccess, const Executor::OnFailure& onFailure,
                        const Bytes& bytes) {
    // Also catches a download that succeeded but brought something else, such as a text page.
    if (!looksLikeImage(bytes)) return onFailure("The file is not a picture");
    const auto decoder = make<display::Loader>();
    const Weak<display::Loader> source = decoder;
    decoder->addEventListener(display::Loader::kEventInit, [self = Ref<BaseLoader>(this), source, onSuccess] {
        // The result holds the decoder, which must not hold the future in turn.
        source->removeEventListeners();
        // The override must call onSuccess, now or later. Otherwise the future stays open and
        // keeps its slot in the executor.
        self->handleSuccess(onSuccess, *source);
    });
    decoder->addEventListener(display::Loader::kEventError, [source, onFailure] { onFailure(source->errorText()); });
    decoder->loadBytes(bytes);
}

}  // namespace driftkin::tovin
