#include "platform/display/Loader.h"

#include <future>

#include "platform/core/RunLoop.h"
#include "platform/core/Workers.h"
#include "platform/display/Bitmap.h"
#include "platform/display/SymbolFile.h"
#include "platform/display/SymbolLibrary.h"

namespace driftkin::display {

namespace {

/// The picture of `bytes`, with the pixels that another load of the file holds, else with `decoded`, else decoded now.
Ref<DisplayObject> pictureOf(std::shared_ptr<const Image> decoded, std::shared_ptr<const Bytes> bytes,
                             const LoaderOptions& options) {
    std::shared_ptr<const Image> pixels = options.share ? options.share->pixels.lock() : nullptr;
    if (!pixels) pixels = std::move(decoded);
    const auto data = make<BitmapData>(std::move(pixels), std::move(bytes));
    if (options.share) options.share->pixels = data->sharedImage();
    return make<Bitmap>(data);
}

}  // namespace

Ref<DisplayObject> Loader::decode(std::shared_ptr<const Bytes> bytes, const LoaderOptions& options) {
    if (looksLikeImage(*bytes)) return pictureOf(nullptr, std::move(bytes), options);
    if (!SymbolFile::hasSignature(*bytes)) throw DecodeError("The file is neither vector art nor a picture");

    const auto library = make<SymbolLibrary>(Bytes(*bytes));
    if (!options.decodeAtRender) library->decodeArtworks();
    return library->createRoot();
}

void Loader::loadBytes(Bytes bytes, LoaderOptions options) {
    loadBytes(std::make_shared<const Bytes>(std::move(bytes)), std::move(options));
}

void Loader::loadBytes(std::shared_ptr<const Bytes> bytes, LoaderOptions options) {
    unload();
    if (looksLikeImage(*bytes)) {
        // A picture is decoded on a worker meanwhile, unless another load of its file holds its pixels already; it is
        // still reported in the next turn, in the order of the loads: that turn waits for it if need be.
        std::shared_ptr<std::future<Image>> picture;
        if (!options.share || options.share->pixels.expired()) {
            picture = std::make_shared<std::future<Image>>(Workers::run([bytes] { return decodeImage(*bytes); }));
        }
        RunLoop::post([self = Ref<Loader>(this), number = m_LoadNumber, bytes = std::move(bytes),
                       options = std::move(options), picture] {
            if (number != self->m_LoadNumber) return;
            self->finish([&] {
                return pictureOf(picture ? std::make_shared<const Image>(picture->get()) : nullptr, bytes, options);
            });
        });
        return;
    }
    RunLoop::post(
        [self = Ref<Loader>(this), number = m_LoadNumber, bytes = std::move(bytes), options = std::move(options)] {
            if (number == self->m_LoadNumber) self->finish([&] { return decode(bytes, options); });
        });
}

void Loader::unload() {
    ++m_LoadNumber;
    m_Content = nullptr;
    m_Error.clear();
}

void Loader::finish(const std::function<Ref<DisplayObject>()>& decoded) {
    try {
        m_Content = decoded();
    } catch (const DecodeError& error) {
        m_Error = error.what();
        dispatchEvent(Event(kEventError));
        return;
    }
    dispatchEvent(Event(kEventInit));
    if (m_Content) dispatchEvent(Event(kEventComplete));
}

}  // namespace driftkin::display
